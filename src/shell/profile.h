// The profile "WORTLUX.PRO": every setting, one CR LF line each, read once at start and
// written once at the orderly end.
#pragma once

#include <string>
#include <string_view>

#include "session/settings.h"
#include "tui/colors.h"

namespace shell {

using session::Settings;

constexpr const char* kProfileName = "WORTLUX.PRO";

// The whole file as it is written from these settings (CP437 bytes, CR LF lines).
std::string FormatProfile(const Settings& settings, const tui::ColorSettings& colors);

// Takes every setting found in the file's text; what is missing keeps its value.
void ParseProfile(std::string_view text, Settings& settings, tui::ColorSettings& colors);

// The number rule of the profile: blanks removed, then characters that spoil a decimal
// integer removed from the front until one is left; nothing left gives 0.
long ProfileNumber(std::string_view line);

// Reads the profile into the settings and tui::Colors() when it exists; a read error
// shows a message and keeps what was read so far. False after a read error.
bool ReadProfile(Settings& settings);

// Rewrites the profile from the settings; a write error shows a message. False after a
// write error.
bool WriteProfile(const Settings& settings);

// A box name as the user gives it: the name after the last "/" upper-cased and cut at
// its first "."; a directory part keeps its case (a folder of that name must exist).
std::string WorkFileName(std::string_view given);

}  // namespace shell
