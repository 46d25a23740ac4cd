// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/regular_file.h"
#include "scan/bgl_image.h"

#include <cstddef>

namespace velquist::scan {

// What reading a scenery file gave the scan.
enum class BglFileRead {
    Walkable,      // the image holds the whole file, to be walked
    NotBgl,        // no signature (or too short to hold one): the file is not used
    NothingToWalk, // the header gives the walk nothing to do, so only the header was read
    TooLarge,      // longer than an image can hold, with a facility section to walk
    Unreadable,    // the system could not tell its length or read it
};

// One read of this many bytes from the start holds every header word the walk looks at, and the
// whole of a small file.
inline constexpr std::size_t bgl_head_length = 4096;

// Reads the file's head into `image` and, only when its header says the walk has something to do,
// the rest behind it, so that a scenery file without a facility section costs one small read.
// The image is built in the bytes it held before, so a scan reuses one buffer. On Walkable the
// image holds every byte of the file as it was read from its first byte, as one sequential read
// would give them; the walk of it is the walk of the whole file. Otherwise its contents are of no
// use.
[[nodiscard]] BglFileRead read_bgl_file(platform::RegularFile& file, BglImage& image);

} // namespace velquist::scan
