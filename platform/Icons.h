// Where the program's icon and bitmap files are: $TARSION_ICON_DIR, else
// the "icons" folder beside the program, else the source tree's.
#pragma once

#include <string>

std::string IconFolder();
// The file of an icon id, or empty when the id has none or it is missing.
std::string FindIconPath(int iconId);
