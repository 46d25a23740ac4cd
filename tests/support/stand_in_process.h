// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/quick_transport.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velquist::testing {

// tools/fsuipc-sim as a real process serving sockets in `directory`. Every wait is bounded: a
// stand-in that does not come up or go down in time fails the test instead of hanging it.
class StandInProcess {
public:
    StandInProcess(const std::string& directory, const std::vector<std::string>& arguments);
    // Any program, `command` being its path and arguments, ready once it prints `ready_text`
    // and a line end.
    StandInProcess(const std::vector<std::string>& command, const std::string& ready_text);
    ~StandInProcess();
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    // It printed its serving line within the start-up bound.
    bool ready() const { return m_ready; }
    pid_t pid() const { return m_pid; }

    // Sends `signal` and waits for the end; the exit status, or nullopt when it was killed by a
    // signal or did not end in time.
    std::optional<int> stop(int signal);
    // Waits for an end the stand-in reaches by itself (also one before it was ready).
    std::optional<int> wait_for_exit(std::chrono::milliseconds bound);
    // Everything it printed so far.
    std::string output();

private:
    void drain();
    // Reaps the process if it has ended; true then, with m_exit set.
    bool reaped();

    pid_t m_pid = -1;
    int m_output = -1;
    bool m_ready = false;
    std::optional<int> m_exit;
    std::string m_printed;
};

} // namespace velquist::testing
