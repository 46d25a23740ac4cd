// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/native_files.h"

#include <climits>
#include <windows.h>

namespace velquist::platform {

namespace {

// The program's texts are Windows-1252 whatever the system's ANSI code page is.
constexpr UINT program_code_page = 1252;

} // namespace

// The conversion takes two calls: the first, with no buffer, returns the length needed, the second
// fills the string. The byte count is passed explicitly, so no terminator is counted or stored.
std::filesystem::path native_path(std::string_view text) {
    // An empty text must stop here because MultiByteToWideChar fails on a length of zero; the
    // upper bound keeps the cast to int exact.
    if (text.empty() || text.size() > INT_MAX) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int wide_length =
        MultiByteToWideChar(program_code_page, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    MultiByteToWideChar(program_code_page, 0, text.data(), length, wide.data(), wide_length);
    return std::filesystem::path(wide);
}

// No best fit: a character Windows-1252 cannot hold becomes "?", never a look-alike that could
// name another file. `lossy` is set when that happened.
static std::string narrow_text(const std::wstring& wide, BOOL& lossy) {
    lossy = FALSE;
    if (wide.empty() || wide.size() > INT_MAX) {
        return {};
    }
    const int length = static_cast<int>(wide.size());
    // This pass only measures, so it asks for no loss flag; the pass that writes the text sets
    // `lossy`.
    const int narrow_length = WideCharToMultiByte(program_code_page, WC_NO_BEST_FIT_CHARS,
                                                  wide.data(), length, nullptr, 0, "?", nullptr);
    std::string narrow(static_cast<std::size_t>(narrow_length), '\0');
    WideCharToMultiByte(program_code_page, WC_NO_BEST_FIT_CHARS, wide.data(), length, narrow.data(),
                        narrow_length, "?", &lossy);
    return narrow;
}

std::string path_text(const std::filesystem::path& path) {
    BOOL lossy = FALSE;
    return narrow_text(path.native(), lossy);
}

// A name with a Greek omega converts to a text with "?" and sets the flag, giving nullopt. An
// empty path is not lossy and gives an empty text.
std::optional<std::string> exact_path_text(const std::filesystem::path& path) {
    BOOL lossy = FALSE;
    std::string text = narrow_text(path.native(), lossy);
    if (lossy) {
        return std::nullopt;
    }
    return text;
}

std::filesystem::path argument_path(std::string_view argument) {
    return native_path(argument);
}

bool hidden_or_system(const std::filesystem::path& path) {
    // A missing path returns INVALID_FILE_ATTRIBUTES, which has every bit set, so without the
    // first test it would count as hidden.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

} // namespace velquist::platform
