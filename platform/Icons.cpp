/*
 * Finds the folder of the program's icons and turns an icon id into the path of an existing file
 * there.
 */
#include "platform/Icons.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "foundation/Folders.h"
#include "resources/Templates.h"

namespace fs = std::filesystem;

std::string IconFolder() {
    // An empty variable counts as unset; a set one is returned without a check that the folder
    // exists.
    if (const char* env = std::getenv("TARSION_ICON_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path beside = Folders::ProgramFolder() / "icons";
    if (fs::is_directory(beside, ec)) return beside.string();
#ifdef TARSION_SOURCE_ICON_DIR
    return TARSION_SOURCE_ICON_DIR;
#else
    return beside.string();
#endif
}

std::string FindIconPath(int iconId) {
    const char* file = KTemplates::FindIconFile(iconId);
    if (!file) return std::string();
    fs::path p = fs::path(IconFolder()) / file;
    std::error_code ec;
    // With the error code, a failed lookup gives an empty string instead of an exception.
    return fs::is_regular_file(p, ec) ? p.string() : std::string();
}
