// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_folder.h"

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace velquist::testing {

namespace fs = std::filesystem;

// Gives tests a private folder to fill and read back, and a way to change the current directory
// for a while. The folder's name joins the process id, a counter and a random number, so parallel
// processes and several objects in one process stay apart. Paths passed to the methods are joined
// to that folder, and writing creates the parent folders first. Both destructors use the
// error-code overloads, so a failed clean-up does not throw out of a destructor.
TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    const std::string name = "velquist-test-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++) + "-" + std::to_string(rd());
    m_path = fs::temp_directory_path() / name;
    fs::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

fs::path TempFolder::write(std::string_view relative, std::string_view content) const {
    fs::path file = m_path / relative;
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given, without line-end translation on Windows.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // The stream state covers a failed open as well as a failed write.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

fs::path TempFolder::write(std::string_view relative,
                           const std::vector<std::uint8_t>& content) const {
    return write(relative,
                 std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

fs::path TempFolder::make_folder(std::string_view relative) const {
    fs::path dir = m_path / relative;
    fs::create_directories(dir);
    return dir;
}

bool TempFolder::exists(std::string_view relative) const {
    return fs::exists(m_path / relative);
}

std::vector<std::uint8_t> TempFolder::read(std::string_view relative) const {
    std::ifstream in(m_path / relative, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, so use exists to tell the two apart.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path utf8_path(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

CurrentDirectory::CurrentDirectory(const fs::path& dir)
    : m_previous(fs::current_path()) {
    fs::current_path(dir);
}

CurrentDirectory::~CurrentDirectory() {
    std::error_code ec;
    fs::current_path(m_previous, ec);
}

} // namespace velquist::testing
