// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/scan_workers.h"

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
        // Set under the mutex: a worker that has just found nothing to do cannot then miss the
        // wake-up and sleep on, which would leave the join below waiting forever.
        m_stopping = true;
        m_waiting.clear();
    }
    m_work.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void ScanWorkers::give(platform::ListedFile file) {
    auto slot = std::make_shared<Slot>();
    slot->file = std::move(file);
    m_gathering.push_back(std::move(slot));
    if (m_gathering.size() == files_per_run) {
        hand_over_run();
    }
}

// One worker is woken; it wakes the next while files are left, so the giving thread pays for one
// wake-up per run at most.
void ScanWorkers::hand_over_run() {
    // Each slot is shared by two queues: `m_given` keeps the order for taking back, `m_waiting`
    // the order for starting. The pointers are copied here, before the moves below empty them.
    m_given.insert(m_given.end(), m_gathering.begin(), m_gathering.end());
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.insert(m_waiting.end(), std::make_move_iterator(m_gathering.begin()),
                         std::make_move_iterator(m_gathering.end()));
        // With nobody asleep no wake-up is needed, since a busy worker looks at `m_waiting` again
        // before it sleeps.
        wake = m_sleeping > 0;
    }
    m_gathering.clear();
    if (wake) {
        m_work.notify_one();
    }
}

std::pair<platform::ListedFile, ScannedFile> ScanWorkers::take_oldest() {
    // The end of the listing: the last run goes out short.
    if (m_given.empty()) {
        hand_over_run();
    }
    const std::shared_ptr<Slot> oldest = std::move(m_given.front());
    m_given.pop_front();
    // Waits for this slot alone, even if later files are done already; that is what keeps the
    // order. The acquire pairs with the worker's release, so the result is complete when it is
    // moved out.
    oldest->scanned.wait(false, std::memory_order_acquire);
    return {std::move(oldest->file), std::move(oldest->result)};
}

void ScanWorkers::work() {
    scan::BglImage image;
    for (;;) {
        std::shared_ptr<Slot> slot;
        bool more = false;
        {
            std::unique_lock lock(m_mutex);
            ++m_sleeping;
            m_work.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
            --m_sleeping;
            if (m_stopping) {
                return;
            }
            slot = std::move(m_waiting.front());
            m_waiting.pop_front();
            // Decided under the lock, but the wake-up comes after it, so the woken worker need not
            // wait for this one to let go.
            more = !m_waiting.empty() && m_sleeping > 0;
        }
        if (more) {
            m_work.notify_one();
        }
        // Runs without the lock, so workers scan side by side; until `scanned` is set, only this
        // worker touches the slot's result.
        slot->result = scan_bgl_file(slot->file.path(), image, m_grid);
        slot->scanned.store(true, std::memory_order_release);
        // The taker may drop its share as soon as it sees the store; this worker's own pointer
        // keeps the slot alive for the notification.
        slot->scanned.notify_one();
    }
}

} // namespace velquist::session
