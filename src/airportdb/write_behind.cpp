// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/write_behind.h"

#include <span>
#include <utility>

namespace velquist::airportdb {

// Hands buffers from their owner to one writer thread through a queue, with one mutex guarding the
// queue, the flags and the failure offset. start() queues a write and wakes the thread, run()
// takes writes from the front and does the file work with the mutex released, and
// wait_until_at_most() blocks until few enough are left. The destructor lets the queue drain
// before it sets the ending flag and joins.
WriteBehind::WriteBehind(platform::RegularFile& file)
    : m_file(file)
    , m_thread([this] { run(); }) {}

WriteBehind::~WriteBehind() {
    static_cast<void>(wait_until_at_most(0));
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_started.notify_one();
    m_thread.join();
}

void WriteBehind::start(std::uint64_t offset, Buffers buffers) {
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(Write{offset, std::move(buffers)});
    }
    m_started.notify_one();
}

std::optional<std::uint64_t> WriteBehind::wait_until_at_most(std::size_t writes) {
    std::unique_lock lock(m_mutex);
    // The write in progress counts too: two waiting and one being written make 3, so a caller that
    // allows 2 stays blocked.
    m_finished.wait(lock, [&] { return m_waiting.size() + (m_writing ? 1 : 0) <= writes; });
    return m_failed_at;
}

void WriteBehind::run() {
    std::vector<std::span<const std::uint8_t>> pieces;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_started.wait(lock, [this] { return m_ending || !m_waiting.empty(); });
        if (m_waiting.empty()) {
            return;
        }
        Write write = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Set under the same lock as the pop, so a waiting owner never sees the count drop while
        // the write is still to be done.
        m_writing = true;
        const bool skipped = m_failed_at.has_value();
        lock.unlock();
        bool written = true;
        if (!skipped) {
            pieces.assign(write.buffers.begin(), write.buffers.end());
            written = m_file.write_at(write.offset, pieces);
            pieces.clear();
        }
        // Freed here rather than by the thread that gathers the next ones.
        write.buffers.clear();
        lock.lock();
        if (!written) {
            m_failed_at = write.offset;
        }
        m_writing = false;
        m_finished.notify_all();
    }
}

} // namespace velquist::airportdb
