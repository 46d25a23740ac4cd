// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/setup_step.h"
#include "settings/settings_record.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace velquist::session {
namespace {

using testing::TempFolder;

// Each refusal says why and writes nothing; only a folder with FS2002.EXE and a program folder
// that takes the settings file finish the setup.
TEST(SetupStep, FinishesOnlyWithTheSimulatorAndAWrittenSettingsFile) {
    // Each of the first three rows breaks exactly one condition, so its message can be traced to
    // that condition; the last row breaks none.
    const struct {
        const char* name;
        bool name_held, has_exe, program_folder_exists, finished;
        const char* message_part;
    } cases[] = {
        {"a name Windows-1252 cannot hold", false, true, true, false,
         "Please choose another folder"},
        {"no FS2002.EXE", true, false, true, false, "didn't found the FS2002.EXE file"},
        {"a program folder that cannot be written", true, true, false, false,
         "Please check that this folder can be written to"},
        {"the simulator's folder", true, true, true, true, "Settings file created successfully!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        dir.make_folder("program");
        dir.make_folder("Fs2002");
        if (c.has_exe) {
            // An empty file is enough, since the step must finish on the presence of FS2002.EXE
            // and not on its content.
            dir.write("Fs2002/FS2002.EXE", "");
        }
        const std::string sim = (dir.path() / "Fs2002").string();
        AppState state;
        // The folder "gone" is never created, so there is nowhere to write the settings file.
        state.program_folder =
            (dir.path() / (c.program_folder_exists ? "program" : "gone")).string();
        // An empty optional as the second argument stands for a name that could not be converted;
        // the plain path is passed in every row.
        const SetupOutcome outcome =
            take_setup_step(state, c.name_held ? std::optional(sim) : std::nullopt, sim,
                            settings::SimulatorVersion::Fs2002);
        EXPECT_NE(outcome.message.find(c.message_part), std::string::npos) << outcome.message;
        EXPECT_EQ(outcome.warning, !c.finished);
        EXPECT_EQ(outcome.finished, c.finished);
        // In the "gone" row this looks into the real program folder, which must stay without a
        // settings file too.
        EXPECT_EQ(dir.exists("program/vlq_config.cfg"), c.finished);
        // The settings in state are compared after success only; the refusal rows make no claim
        // about them.
        if (c.finished) {
            EXPECT_EQ(state.settings,
                      settings::default_settings(sim, settings::SimulatorVersion::Fs2002));
        }
    }
}

} // namespace
} // namespace velquist::session
