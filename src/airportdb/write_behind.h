// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/regular_file.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace velquist::airportdb {

// One thread that writes buffers into a file while their owner gathers the next ones: one write at
// a time, each of several buffers back to back, which the thread frees once they are written. The
// thread lives as long as the object, so a run of writes pays for starting it once.
class WriteBehind {
public:
    using Buffers = std::vector<std::vector<std::uint8_t>>;

    // `file` must outlive the object.
    explicit WriteBehind(platform::RegularFile& file);
    // Waits for the write in progress.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Starts writing `buffers` back to back from `offset`; only once the write before is waited
    // for.
    void start(std::uint64_t offset, Buffers buffers);
    // Waits for the write started last: true when it was written whole, or when none was started.
    [[nodiscard]] bool wait();

private:
    void run();

    platform::RegularFile& m_file;
    std::mutex m_mutex;
    std::condition_variable m_started;
    std::condition_variable m_finished;
    Buffers m_buffers;
    std::uint64_t m_offset = 0;
    bool m_writing = false;
    bool m_written = true;
    bool m_ending = false;
    // Started last, so that everything it touches is there before it runs.
    std::thread m_thread;
};

} // namespace velquist::airportdb
