// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/scan_workers.h"

#include <utility>

namespace velquist::session {

ScanWorkers::ScanWorkers(unsigned count, const geo::MagVarGrid& grid)
    : m_grid(grid) {
    m_gathering.reserve(files_per_run);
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

void ScanWorkers::give(FileJob job) {
    m_gathering.push_back(std::make_shared<Slot>(Slot{std::move(job), std::nullopt}));
    if (m_gathering.size() == files_per_run) {
        hand_over_run();
    }
}

void ScanWorkers::hand_over_run() {
    m_given.insert(m_given.end(), m_gathering.begin(), m_gathering.end());
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(m_gathering));
    }
    m_gathering = Run();
    m_gathering.reserve(files_per_run);
    m_work.notify_one();
}

std::pair<std::string, ScannedFile> ScanWorkers::take_oldest() {
    // The end of the listing: the last run goes out short.
    if (m_given.empty()) {
        hand_over_run();
    }
    const std::shared_ptr<Slot> oldest = std::move(m_given.front());
    m_given.pop_front();
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return oldest->result.has_value(); });
    return {std::move(oldest->job.name), std::move(*oldest->result)};
}

void ScanWorkers::work() {
    scan::BglImage image;
    for (;;) {
        Run run;
        {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping) {
                return;
            }
            run = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        for (const std::shared_ptr<Slot>& slot : run) {
            ScannedFile scanned = scan_bgl_file(slot->job.path, image, m_grid);
            {
                const std::lock_guard lock(m_mutex);
                if (m_stopping) {
                    return;
                }
                slot->result = std::move(scanned);
            }
            m_done.notify_all();
        }
    }
}

} // namespace velquist::session
