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
// writer appends their airports in listing order. Each worker holds one image, so memory stays
// one file's bytes per worker and the records of the files in flight. The grid must not change
// while the workers live.
class ScanWorkers {
public:
    ScanWorkers(unsigned count, const geo::MagVarGrid& grid);
    // Drops the files not started and waits for the ones being scanned.
    ~ScanWorkers();
    ScanWorkers(const ScanWorkers&) = delete;
    ScanWorkers& operator=(const ScanWorkers&) = delete;

    unsigned count() const { return static_cast<unsigned>(m_threads.size()); }
    // Files given and not yet taken back.
    std::size_t in_flight() const;

    void submit(FileJob job);
    // The oldest file given, once it is scanned; its job's name with it. Only while in_flight().
    std::pair<std::string, ScannedFile> take_oldest();

private:
    struct Slot {
        FileJob job;
        std::optional<ScannedFile> result;
    };
    void work();

    const geo::MagVarGrid& m_grid;
    mutable std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<std::shared_ptr<Slot>> m_given;
    std::deque<std::shared_ptr<Slot>> m_waiting;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace velquist::session
