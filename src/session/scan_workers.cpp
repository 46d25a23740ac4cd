// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/scan_workers.h"

#include <utility>

namespace velquist::session {

ScanWorkers::ScanWorkers(unsigned count, const geo::MagVarGrid& grid)
    : m_grid(grid) {
    for (unsigned i = 0; i < count; ++i) {
        m_threads.emplace_back([this] { work(); });
    }
}

ScanWorkers::~ScanWorkers() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting.clear();
    }
    m_work.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

std::size_t ScanWorkers::in_flight() const {
    const std::lock_guard lock(m_mutex);
    return m_given.size();
}

void ScanWorkers::submit(FileJob job) {
    auto slot = std::make_shared<Slot>(Slot{std::move(job), std::nullopt});
    {
        const std::lock_guard lock(m_mutex);
        m_given.push_back(slot);
        m_waiting.push_back(std::move(slot));
    }
    m_work.notify_one();
}

std::pair<std::string, ScannedFile> ScanWorkers::take_oldest() {
    std::unique_lock lock(m_mutex);
    const std::shared_ptr<Slot> oldest = m_given.front();
    m_done.wait(lock, [&] { return oldest->result.has_value(); });
    m_given.pop_front();
    return {std::move(oldest->job.name), std::move(*oldest->result)};
}

void ScanWorkers::work() {
    scan::BglImage image;
    for (;;) {
        std::shared_ptr<Slot> slot;
        {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping) {
                return;
            }
            slot = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        ScannedFile scanned = scan_bgl_file(slot->job.path, image, m_grid);
        {
            const std::lock_guard lock(m_mutex);
            slot->result = std::move(scanned);
        }
        m_done.notify_all();
    }
}

} // namespace velquist::session
