// The per-user settings that do not belong in "Tarsion.cfg": a small file
// "Tarsion.user" in the user's settings folder ($TARSION_CONFIG_DIR, else
// $XDG_CONFIG_HOME or ~/.config, then "Oxil")
// holding named binary values, one "Name=hex digits" line each. Only the
// main window's placement lives here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace UserProfile {
std::filesystem::path FilePath();
// False when the file or the value is missing or malformed.
bool GetBinary(const std::string& name, std::vector<uint8_t>& out);
// Replaces (or adds) the value, keeping the others; the file is written
// whole through a temporary file. False on failure.
bool WriteBinary(const std::string& name, const std::vector<uint8_t>& bytes);
}  // namespace UserProfile
