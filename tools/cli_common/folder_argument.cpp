// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_common/folder_argument.h"

#include "platform/ansi_text.h"
#include "platform/native_files.h"
#include "platform/paths.h"

#include <filesystem>
#include <system_error>

namespace velquist::tools {

std::optional<std::string> folder_argument(const std::string& argument, const char* who,
                                           std::FILE* err) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(platform::argument_path(argument), ec);
    // If the absolute path cannot be worked out, the argument is used as it was given.
    if (ec) {
        path = platform::argument_path(argument);
    }
    // Normalising works on the text alone and does not follow links: /a/b/../c becomes /a/c even
    // when b is a link to somewhere else.
    auto text = platform::exact_path_text(path.lexically_normal());
    if (!text) {
        std::fprintf(err,
                     "%s: the name of the folder %s holds characters that "
                     "Windows-1252 cannot, so the program cannot use this folder.\n",
                     who, argument.c_str());
        return std::nullopt;
    }
    // A text of one character, such as the root "/", is left alone, because it would be empty
    // without its separator.
    if (text->size() > 1) {
        *text = platform::program_folder_from(*text);
    }
    return text;
}

std::string printed_path(const std::string& text) {
    return platform::cp1252_to_utf8(platform::shown_path(text));
}

} // namespace velquist::tools
