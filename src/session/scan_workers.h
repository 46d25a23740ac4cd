// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geo/magnetic_variation.h"
#include "platform/file_listing.h"
#include "session/file_scan.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace velquist::session {

// Files scanned on worker threads and handed back in the order they were given, so that one
// writer appends their airports in listing order. Files are handed over in runs of consecutive
// ones: waking a sleeping worker costs the giving thread far more than listing a file, so it is
// paid once per run rather than once per file. A worker takes one file at a time, the oldest not
// yet started, so that no worker idles while a file waits and the oldest file, the one the writer
// needs next, is always scanned first. Each worker holds one image, which every file it scans
// reuses, so memory stays one file's bytes per worker, and the records waiting to be taken are
// those of at most `most_in_flight()` files. One thread gives and takes; the grid must not change
// while the workers live.
class ScanWorkers {
public:
    static constexpr std::size_t files_per_run = 16;

    ScanWorkers(unsigned count, const geo::MagVarGrid& grid);
    // Drops the files not started and waits for the ones being scanned.
    ~ScanWorkers();
    ScanWorkers(const ScanWorkers&) = delete;
    ScanWorkers& operator=(const ScanWorkers&) = delete;

    // Files given and not yet taken back, the run still being gathered included.
    std::size_t in_flight() const { return m_given.size() + m_gathering.size(); }
    // One run per worker.
    std::size_t most_in_flight() const { return m_threads.size() * files_per_run; }
    bool full() const { return in_flight() >= most_in_flight(); }

    // Adds the file to the run being gathered, which is handed over once it is whole. Only while
    // not full().
    void give(platform::ListedFile file);
    // The oldest file given, once it is scanned, with what it gave. Only while in_flight().
    std::pair<platform::ListedFile, ScannedFile> take_oldest();

private:
    struct Slot {
        platform::ListedFile file;
        ScannedFile result;
        std::atomic<bool> scanned = false;
    };
    void hand_over_run();
    void work();

    const geo::MagVarGrid& m_grid;
    // Touched by the giving thread alone.
    std::deque<std::shared_ptr<Slot>> m_given;
    std::vector<std::shared_ptr<Slot>> m_gathering;
    // The rest under the mutex.
    std::mutex m_mutex;
    std::condition_variable m_work;
    // Handed over and not yet started, oldest first.
    std::deque<std::shared_ptr<Slot>> m_waiting;
    unsigned m_sleeping = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace velquist::session
