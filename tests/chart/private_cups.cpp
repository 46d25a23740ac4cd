// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_cups.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velquist::testing {

namespace fs = std::filesystem;

namespace {

// Runs a private cupsd for the print tests and drives it with the CUPS command-line tools. The
// constructor creates a folder, writes the configuration into it, points the environment at it and
// starts the daemon; a failure on the way is left in the start error instead of being thrown, so a
// test has to look there first. Queues added later use a shell backend that stores each job as a
// PDF in the queue's folder, and the wait functions poll for the outcome. The destructor stops the
// daemon before it deletes the folder.
const fs::path cupsd_path = "/usr/sbin/cupsd";
const fs::path system_server_bin = "/usr/lib/cups";
constexpr auto patience = std::chrono::seconds(10);
constexpr auto poll_interval = std::chrono::milliseconds(20);

// Stores the document under a temporary name first, so a waiting test never reads half of it;
// a failed write exits 1, which CUPS takes as a failed device and stops the queue.
constexpr const char* storing_backend = R"(#!/bin/sh
[ $# -eq 0 ] && exit 0
folder=${DEVICE_URI#*:}
cat "${6:--}" > "$folder/.job-$1" && mv "$folder/.job-$1" "$folder/job-$1.pdf" || exit 1
)";

void write_text(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// A file that cannot be opened reads as empty, so a start error can still be put together when
// cupsd wrote no log.
std::string read_text(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// A connection shows that cupsd is listening, which the mere presence of the socket file would
// not. The path has to fit the address; the constructor checks that before anything gets here.
bool socket_answers(const fs::path& socket_path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

// Polls until the condition holds or the patience runs out. The last check after the deadline
// catches a condition that came true during the final sleep.
template <typename Done> bool wait_for(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(poll_interval);
    }
    return done();
}

} // namespace

bool PrivateCups::installed() {
    return fs::exists(cupsd_path);
}

PrivateCups::PrivateCups(const fs::path& parent) {
    std::string pattern = (parent / "private-cups-XXXXXX").string();
    // mkdtemp replaces the X's in the string with the name it chose, so the pattern is the real
    // path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_start_error = "cannot create a folder under " + parent.string();
        return;
    }
    m_root = pattern;
    // The comparison keeps room for the terminating zero: where the field has 108 bytes, a path of
    // 107 characters is the longest accepted.
    if ((m_root / "cups.sock").string().size() >= sizeof(sockaddr_un{}.sun_path)) {
        m_start_error = "the socket path under " + m_root.string() + " is too long";
        return;
    }
    write_configuration();
    ::setenv("CUPS_SERVER", (m_root / "cups.sock").c_str(), 1);
    ::setenv("CUPS_SERVERROOT", (m_root / "conf").c_str(), 1);
    // A user's own default printer (~/.cups/lpoptions, LPDEST, PRINTER) must not leak in.
    ::setenv("HOME", m_root.c_str(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    // Comes last because cupsd reads the files written above and inherits this environment.
    start();
}

PrivateCups::~PrivateCups() {
    // The pid is -1 when cupsd never ran or was already reaped, and kill with -1 would signal
    // every process this user may signal. Waiting after the signal makes sure cupsd no longer
    // writes into the folder while it is deleted.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void PrivateCups::write_configuration() const {
    for (const char* folder :
         {"conf", "spool", "spool/tmp", "cache", "state", "log", "bin/backend", "documents"}) {
        fs::create_directories(m_root / folder);
    }
    // Running as root, cupsd runs only backends that root owns and no one else may write, in a
    // folder no one else may write; the umask must not decide that.
    fs::permissions(m_root / "bin" / "backend", fs::perms::owner_all | fs::perms::group_read |
                                                    fs::perms::group_exec | fs::perms::others_read |
                                                    fs::perms::others_exec);
    // Its helpers (cups-exec above all) come from the system; only the backend is ours.
    for (const char* folder : {"daemon", "filter", "cgi-bin", "notifier", "monitor", "driver"}) {
        // Links sit beside the real backend folder, so ServerBin can name one directory that mixes
        // the system's helpers with the test's backend.
        fs::create_directory_symlink(system_server_bin / folder, m_root / "bin" / folder);
    }
    // CUPS finds a backend by the scheme of the device URI, so this file name must match the one
    // add_printer uses.
    const fs::path backend = m_root / "bin" / "backend" / "velquist-store";
    write_text(backend, storing_backend);
    fs::permissions(backend, fs::perms::owner_all);

    const std::string root = m_root.string();
    // The stop-printer policy is what turns a failed backend into a stopped queue, which
    // wait_until_stopped looks for.
    write_text(m_root / "conf" / "cupsd.conf", "Listen " + root + "/cups.sock\n" +
                                                   R"(LogLevel info
Browsing No
DefaultShared No
WebInterface No
ErrorPolicy stop-printer
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)");
    write_text(m_root / "conf" / "cups-files.conf",
               "ServerRoot " + root + "/conf\nServerBin " + root + "/bin\nRequestRoot " + root +
                   "/spool\nTempDir " + root + "/spool/tmp\nCacheDir " + root +
                   "/cache\nStateDir " + root + "/state\nAccessLog " + root +
                   "/log/access_log\nErrorLog " + root + "/log/error_log\nPageLog " + root +
                   "/log/page_log\n");
}

void PrivateCups::start() {
    const std::string conf = (m_root / "conf" / "cupsd.conf").string();
    const std::string files = (m_root / "conf" / "cups-files.conf").string();
    const std::string output = (m_root / "log" / "cupsd_output").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Runs after the open above, so that both streams end up in the one output file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The -f keeps cupsd in the foreground. If it detached, the child's pid would no longer be the
    // daemon's, and neither the exit check nor the destructor would reach it.
    std::vector<char*> argv{const_cast<char*>(cupsd_path.c_str()),
                            const_cast<char*>("-f"),
                            const_cast<char*>("-c"),
                            const_cast<char*>(conf.c_str()),
                            const_cast<char*>("-s"),
                            const_cast<char*>(files.c_str()),
                            nullptr};
    const int spawned =
        ::posix_spawn(&m_pid, cupsd_path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and leaves the pid unspecified on failure, hence
    // the reset.
    if (spawned != 0) {
        m_pid = -1;
        m_start_error = "cannot run " + cupsd_path.string() + ": " + std::strerror(spawned);
        return;
    }
    bool exited = false;
    const bool answered = wait_for([&] {
        // waitpid reports an exited child just once, so the result is kept. An early exit also
        // ends the wait at once instead of using up the ten seconds.
        exited = exited || ::waitpid(m_pid, nullptr, WNOHANG) == m_pid;
        return exited || socket_answers(m_root / "cups.sock");
    });
    if (exited || !answered) {
        // The child is reaped and its pid may be given to another process, so the destructor must
        // not signal it. A cupsd that runs but does not answer keeps its pid and is still stopped
        // there.
        if (exited) {
            m_pid = -1;
        }
        m_start_error = std::string(exited ? "cupsd exited" : "cupsd does not answer") +
                        "; its output:\n" + read_text(output) + "\nits log:\n" +
                        read_text(m_root / "log" / "error_log");
    }
}

void PrivateCups::run(const std::string& command) const {
    // Only standard output is dropped; what the tool writes to standard error stays visible in the
    // test's output.
    const int status = std::system((command + " >/dev/null").c_str());
    ASSERT_EQ(status, 0) << command << "\nthe scheduler's log:\n"
                         << read_text(m_root / "log" / "error_log");
}

std::filesystem::path PrivateCups::documents(const std::string& name) const {
    return m_root / "documents" / name;
}

void PrivateCups::add_printer(const std::string& name, bool failing_device) const {
    // Without the folder the backend cannot create its temporary file and exits 1, which makes the
    // device fail.
    if (!failing_device) {
        fs::create_directories(documents(name));
    }
    run("lpadmin -p " + name + " -E -v velquist-store:" + documents(name).string());
}

void PrivateCups::make_default(const std::string& name) const {
    run("lpadmin -d " + name);
}

void PrivateCups::reject_jobs(const std::string& name) const {
    run("cupsreject " + name);
}

void PrivateCups::remove_printer(const std::string& name) const {
    run("lpadmin -x " + name);
}

std::vector<fs::path> PrivateCups::wait_for_documents(const std::string& name) const {
    std::vector<fs::path> found;
    wait_for([&] {
        // Each poll starts afresh, or a document seen twice would be listed twice. The backend's
        // unfinished .job-N files have no .pdf extension and are passed over. The result is empty
        // if nothing arrives in time, and the queue's folder must exist, as the iterator throws
        // otherwise.
        found.clear();
        for (const auto& entry : fs::directory_iterator(documents(name))) {
            if (entry.path().extension() == ".pdf") {
                found.push_back(entry.path());
            }
        }
        return !found.empty();
    });
    return found;
}

bool PrivateCups::wait_until_stopped(const std::string& name) const {
    const std::string command = "lpstat -p " + name + " | grep -q disabled";
    return wait_for([&] { return std::system(command.c_str()) == 0; });
}

} // namespace velquist::testing
