// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32_stand_in.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace velquist::testing {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Starts the simulator program as a child process, takes it as up once a top-level window of the
// right class belongs to that process, and ends it again. The constructor leaves its outcome in
// two members: a process handle if the start worked, and a window handle only if the window
// appeared within the bound. stop() needs the window, wait_for_exit() only the process, and the
// destructor kills a child that still runs.
constexpr auto start_bound = 15s;
constexpr auto stop_bound = 10s;

std::wstring quoted(const std::string& argument) {
    std::wstring text(argument.begin(), argument.end());
    return L"\"" + text + L"\"";
}

// A trailing --class without a value counts as absent: {"--class", "UIPCMAIN"} gives UIPCMAIN,
// {"--class"} alone gives FS98MAIN.
std::string window_class_of(const std::vector<std::string>& arguments) {
    const auto found = std::find(arguments.begin(), arguments.end(), "--class");
    return found != arguments.end() && std::next(found) != arguments.end() ? *std::next(found)
                                                                           : "FS98MAIN";
}

} // namespace

std::filesystem::path program_folder() {
    std::wstring name(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    name.resize(length);
    return std::filesystem::path(name).parent_path();
}

Win32StandIn::Win32StandIn(const std::filesystem::path& folder,
                           const std::vector<std::string>& arguments)
    : m_output(folder / "stand-in-output.txt") {
    const std::filesystem::path program = program_folder() / "fsuipc-sim.exe";
    std::wstring command_line = L"\"" + program.wstring() + L"\"";
    for (const std::string& argument : arguments) {
        command_line += L" " + quoted(argument);
    }
    // The TRUE makes the file handle inheritable; without it the child could not write to it.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE output = CreateFileW(m_output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        return;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    // The command line is passed as a writable buffer because CreateProcessW may change it in
    // place.
    const BOOL started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr,
                                        TRUE, 0, nullptr, nullptr, &startup, &m_process);
    CloseHandle(output);
    if (!started) {
        // A null hProcess is how wait_for_exit() and the destructor recognise that nothing was
        // started.
        m_process = {};
        return;
    }
    const std::string window_class = window_class_of(arguments);
    const Clock::time_point deadline = Clock::now() + start_bound;
    while (Clock::now() < deadline) {
        // The search covers windows of other processes too, so the process id decides whether this
        // one is the child's.
        m_window = FindWindowA(window_class.c_str(), nullptr);
        DWORD window_process = 0;
        if (m_window != nullptr && GetWindowThreadProcessId(m_window, &window_process) != 0 &&
            window_process == m_process.dwProcessId) {
            return;
        }
        m_window = nullptr;
        // The wait is also the 10 ms pause between searches. A child that ends early stops the
        // search at once, and its handle stays open so that wait_for_exit() can still fetch the
        // exit code.
        if (WaitForSingleObject(m_process.hProcess, 10) == WAIT_OBJECT_0) {
            return;
        }
    }
}

Win32StandIn::~Win32StandIn() {
    if (m_process.hProcess != nullptr) {
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_process.hProcess, 9);
            // TerminateProcess only starts the end; waiting lets the child release its output
            // file.
            WaitForSingleObject(m_process.hProcess, 10000);
        }
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
}

std::optional<DWORD> Win32StandIn::stop() {
    if (m_window == nullptr) {
        return std::nullopt;
    }
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    return wait_for_exit(stop_bound);
}

std::optional<DWORD> Win32StandIn::wait_for_exit(std::chrono::milliseconds bound) {
    if (m_process.hProcess == nullptr ||
        WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(bound.count())) !=
            WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(m_process.hProcess, &code)) {
        return std::nullopt;
    }
    return code;
}

std::string Win32StandIn::output() const {
    std::ifstream in(m_output, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace velquist::testing
