// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/scan_progress.h"
#include "session/scan_tick.h"
#include "support/sim_world.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace velquist::session {
namespace {

using namespace std::chrono_literals;
using testing::SimWorld;

// Runs a scan over ten small scenery files in time-limited ticks and checks how many files each
// tick handles, then how progress becomes text and a bar width. The fixture arms the driver before
// each tick test, so a test body can call run_scan_tick at once. Time moves only when the clock is
// read, which makes the file counts exact at any machine speed.
class SilentView : public ScanView {
public:
    void show_status(std::string_view) override {}
    void show_progress(const ScanProgress&) override {}
};

// A clock that moves on by `step` each time it is read.
class SteppingClock {
public:
    explicit SteppingClock(std::chrono::microseconds step)
        : m_step(step) {}
    // The returned function points back to this clock, so the clock must outlive it. Functions
    // taken from one clock share m_time, so a second tick goes on from where the first stopped.
    SteadyNow now() {
        return [this] {
            m_time += m_step;
            return m_time;
        };
    }

private:
    std::chrono::microseconds m_step;
    std::chrono::steady_clock::time_point m_time;
};

class ScanTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 10; ++i) {
            world.write_bgl("Scenery/World/scenery/f" + std::to_string(i) + ".bgl",
                            {{"KA" + std::to_string(i), "A"}});
        }
        world.write_library({{"World", "Scenery\\World"}});
        // A failed ASSERT in SetUp skips the test body, so no tick runs on an unarmed driver.
        ASSERT_EQ(driver.prepare(), Preparation::ScanArmed);
    }
    int files_handled() const { return static_cast<int>(driver.progress().value); }

    // Members are built in this order: state comes from world, and driver takes state and view, so
    // driver has to stay last.
    SimWorld world;
    AppState state = world.first_run_state();
    SilentView view;
    ScanDriver driver{state, ScanSource::of(state.settings), view};
};

// Each reading of the clock after the tick's start counts one step's time.
TEST_F(ScanTickTest, HandlesFilesUntilTheBudgetHasPassed) {
    SteppingClock clock(1ms);
    // The tick starts at the reading 1ms; the reading after the fourth file is 5ms, so the 4ms are
    // used up.
    EXPECT_EQ(run_scan_tick(driver, clock.now(), 4ms), ScanTick::Scanning);
    EXPECT_EQ(files_handled(), 4);
    EXPECT_EQ(run_scan_tick(driver, clock.now(), 4ms), ScanTick::Scanning);
    EXPECT_EQ(files_handled(), 8);
}

TEST_F(ScanTickTest, HandlesOneFileEvenWhenTheBudgetIsSpentAtOnce) {
    SteppingClock clock(10ms);
    EXPECT_EQ(run_scan_tick(driver, clock.now(), 4ms), ScanTick::Scanning);
    EXPECT_EQ(files_handled(), 1);
}

// Ten files, the step that finds the listing exhausted and the finishing step.
TEST_F(ScanTickTest, StopsWhenTheScanFinishes) {
    SteppingClock clock(1us);
    EXPECT_EQ(run_scan_tick(driver, clock.now(), 1s), ScanTick::Finished);
    EXPECT_EQ(files_handled(), 10);
    EXPECT_FALSE(driver.scanning());
}

TEST(ScanProgress, TextCountsTheFilesAndWidthTheShareOfTheScale) {
    // The scale ends one above the file count, so 3000 files give 3001. Widths round down: 8 * 380
    // / 3001 is 1.01 and fills 1, while 3000 * 380 / 3001 is 379.87 and fills 379.
    const struct {
        ScanProgress progress;
        int width;
        const char* text;
        int filled;
    } cases[] = {
        {{0, 0, 3001}, 380, "0 of 3000 files", 0},
        {{1, 0, 3001}, 380, "1 of 3000 files", 0},
        {{8, 0, 3001}, 380, "8 of 3000 files", 1},
        {{1500, 0, 3001}, 380, "1500 of 3000 files", 189},
        {{3000, 0, 3001}, 380, "3000 of 3000 files", 379},
        {{3001, 0, 3001}, 380, "3001 of 3000 files", 380},
        {{0, 0, 1}, 380, "0 of 0 files", 0},
        {{2, 0, 3}, 0, "2 of 2 files", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(progress_text(c.progress), c.text);
        EXPECT_EQ(filled_width(c.progress, c.width), c.filled);
    }
}

} // namespace
} // namespace velquist::session
