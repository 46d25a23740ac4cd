// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velquist::testing {

// Makes an existing file impossible to write while it lives, also for root: a write that fails
// on a file that is there. Needs the right to set the immutable flag (root); held() says whether
// it was set.
class Immutable {
public:
    explicit Immutable(const std::filesystem::path& file)
        : m_file(file) {
        m_held = set(true);
    }
    ~Immutable() {
        if (m_held) {
            set(false);
        }
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    bool held() const { return m_held; }

private:
    bool set(bool on) {
        const int fd = ::open(m_file.c_str(), O_RDONLY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path m_file;
    bool m_held = false;
};

} // namespace velquist::testing
