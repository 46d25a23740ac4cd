// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/write_behind.h"

#include <span>
#include <utility>

namespace velquist::airportdb {

WriteBehind::WriteBehind(platform::RegularFile& file)
    : m_file(file)
    , m_thread([this] { run(); }) {}

WriteBehind::~WriteBehind() {
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return !m_writing; });
        m_ending = true;
    }
    m_started.notify_one();
    m_thread.join();
}

void WriteBehind::start(std::uint64_t offset, Buffers buffers) {
    {
        const std::lock_guard lock(m_mutex);
        m_offset = offset;
        m_buffers = std::move(buffers);
        m_writing = true;
    }
    m_started.notify_one();
}

bool WriteBehind::wait() {
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return !m_writing; });
    return m_written;
}

void WriteBehind::run() {
    std::vector<std::span<const std::uint8_t>> pieces;
    for (;;) {
        Buffers buffers;
        std::uint64_t offset = 0;
        {
            std::unique_lock lock(m_mutex);
            m_started.wait(lock, [this] { return m_ending || m_writing; });
            if (m_ending) {
                return;
            }
            buffers = std::move(m_buffers);
            offset = m_offset;
        }
        pieces.assign(buffers.begin(), buffers.end());
        const bool written = m_file.write_at(offset, pieces);
        pieces.clear();
        // Freed here rather than by the thread that gathers the next ones.
        buffers.clear();
        {
            const std::lock_guard lock(m_mutex);
            m_written = written;
            m_writing = false;
        }
        m_finished.notify_one();
    }
}

} // namespace velquist::airportdb
