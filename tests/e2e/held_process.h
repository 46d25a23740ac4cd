// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velquist::testing {

// A program running in its own process whose standard output goes into a pipe of one page that
// the test drains as it pleases: a program that prints more than that waits in its write until the
// test reads, which holds it at a known point for as long as the test needs.
class HeldProcess {
public:
    HeldProcess(const std::string& program, const std::vector<std::string>& args);
    ~HeldProcess();
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

    // Reads up to `bytes` of the output, waiting for the first of them; the number read, 0 at its
    // end.
    std::size_t drain(std::size_t bytes);
    void drain_to_end();

    void send(int signal) const;
    // The exit status, or 128 + the signal that ended the process.
    int wait();
    bool running();

private:
    // Reaps the process when it has ended (waiting for that when `block`); whether it has.
    bool reap(bool block);

    pid_t m_pid = -1;
    int m_output = -1;
    bool m_reaped = false;
    int m_status = 0;
};

} // namespace velquist::testing
