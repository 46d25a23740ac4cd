// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/regular_file.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace velquist::airportdb {

// One thread that writes buffers into a file while their owner gathers the next ones: the writes
// in the order they were started, each of several buffers back to back, which the thread frees
// once they are written. After a write that fails, nothing more is written. The thread lives as
// long as the object, so a run of writes pays for starting it once.
class WriteBehind {
public:
    using Buffers = std::vector<std::vector<std::uint8_t>>;

    // `file` must outlive the object.
    explicit WriteBehind(platform::RegularFile& file);
    // Waits for the writes started.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Starts writing `buffers` back to back from `offset`, behind the writes started before.
    void start(std::uint64_t offset, Buffers buffers);
    // Waits until at most `writes` are started and not yet done; where the write that failed
    // starts, if one did (nothing behind it was written).
    [[nodiscard]] std::optional<std::uint64_t> wait_until_at_most(std::size_t writes);

private:
    struct Write {
        std::uint64_t offset = 0;
        Buffers buffers;
    };
    void run();

    platform::RegularFile& m_file;
    std::mutex m_mutex;
    std::condition_variable m_started;
    std::condition_variable m_finished;
    // Started and not yet taken up by the thread.
    std::deque<Write> m_waiting;
    bool m_writing = false;
    std::optional<std::uint64_t> m_failed_at;
    bool m_ending = false;
    // Started last, so that everything it touches is there before it runs.
    std::thread m_thread;
};

} // namespace velquist::airportdb
