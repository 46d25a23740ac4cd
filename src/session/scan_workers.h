// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geo/magnetic_variation.h"
#include "session/file_scan.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace velquist::session {

// Files scanned on worker threads and handed back in the order they were given, so that one
// writer appends their airports in listing order. Files go to the workers in runs of consecutive
// ones: waking a sleeping worker costs the giving thread far more than listing a file, so it is
// paid once per run rather than once per file. Each worker holds one image, which every file of
// its run reuses, so memory stays one file's bytes per worker, and the records waiting to be taken
// are those of at most `most_in_flight()` files. One thread gives and takes; the grid must not
// change while the workers live.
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

    // Adds the file to the run being gathered, which goes to a worker once it is whole. Only while
    // not full().
    void give(FileJob job);
    // The oldest file given, once it is scanned; its job's name with it. Only while in_flight().
    std::pair<std::string, ScannedFile> take_oldest();

private:
    struct Slot {
        FileJob job;
        std::optional<ScannedFile> result;
    };
    using Run = std::vector<std::shared_ptr<Slot>>;
    void hand_over_run();
    void work();

    const geo::MagVarGrid& m_grid;
    // Touched by the giving thread alone.
    std::deque<std::shared_ptr<Slot>> m_given;
    Run m_gathering;
    // The rest under the mutex.
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<Run> m_waiting;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace velquist::session
