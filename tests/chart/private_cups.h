// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velquist::testing {

// A CUPS scheduler of the test's own: configuration, spool, cache, state, logs and its domain
// socket in a fresh folder, CUPS_SERVER and CUPS_SERVERROOT pointing this process (and the CUPS
// tools it runs) at it, and no default printer until one is set. Its printers hand each document
// to a small backend that stores it, as it came from the program, in a folder of the queue's
// choice: a folder that does not exist makes the device fail. libcups keeps the server for the
// life of a thread, so a process starts one of these at most.
class PrivateCups {
public:
    // Whether cupsd is installed. When it is, a scheduler that cannot run is an error.
    static bool installed();
    explicit PrivateCups(const std::filesystem::path& parent);
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Empty when the scheduler answers, else what went wrong with its log.
    const std::string& start_error() const { return m_start_error; }

    // A queue whose documents land in `documents` (created here unless `failing_device`).
    void add_printer(const std::string& name, bool failing_device = false) const;
    std::filesystem::path documents(const std::string& name) const;
    void make_default(const std::string& name) const;
    void reject_jobs(const std::string& name) const;
    void remove_printer(const std::string& name) const;
    // Waits up to a few seconds for the first stored document or for the queue to stop.
    std::vector<std::filesystem::path> wait_for_documents(const std::string& name) const;
    bool wait_until_stopped(const std::string& name) const;

private:
    void write_configuration() const;
    void run(const std::string& command) const;
    void start();

    std::filesystem::path m_root;
    pid_t m_pid = -1;
    std::string m_start_error;
};

} // namespace velquist::testing
