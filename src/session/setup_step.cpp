// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/setup_step.h"

#include "platform/files.h"
#include "platform/paths.h"

namespace velquist::session {

SetupOutcome take_setup_step(AppState& state, const std::optional<std::string>& folder,
                             const std::string& shown, settings::SimulatorVersion version) {
    if (!folder) {
        return {platform::folder_name_not_held(shown) +
                    " Please choose another folder, or rename this one, and try again.",
                true, false};
    }
    if (!platform::normal_file_exists(platform::join_path(*folder, "fs2002.exe"))) {
        return {"The directory or path that you selected is not your currently FS2002 main "
                "folder, because this program didn't found the FS2002.EXE file. Please try again.",
                true, false};
    }
    state.settings = settings::default_settings(*folder, version);
    // A program folder that cannot be written would otherwise be reported as a success and then
    // lose the scan's database too; the user stays in the setup to fix it.
    if (!settings::create_settings(state.program_folder, state.settings)) {
        return {settings::settings_not_written(state.program_folder) +
                    " Please check that this folder can be written to and try again.",
                true, false};
    }
    return {"Settings file created successfully!", false, true};
}

} // namespace velquist::session
