/*
 * Works out where the program's files live from environment variables, the account's home folder,
 * the desktop's user-dirs file and what exists on disk. Nothing is cached, so a changed
 * environment shows at the next call. DataFolder builds on DocumentsFolder, and DataFolderChoices
 * puts the data, fallback and program folders in the order that PrepareDataFolder also follows, so
 * FindDataFile can find what was saved to a later choice. Only PrepareDataFolder creates folders.
 * An empty path stands for "none", and file system errors are taken as "not there" rather than
 * thrown.
 */
#include "foundation/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace Folders {

namespace {

// Both names are part of the path to files already saved; with a changed name existing data would
// no longer be found.
const char* const FamilyFolder = "Oxil";
const char* const ProductFolder = "Tarsion";

// A variable that is unset and one set to nothing look the same to the callers. The value is
// copied because a later change of the environment may overwrite getenv's storage.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// HOME wins over the account database, and the path is empty when neither gives a folder.
fs::path HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return fs::path(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return fs::path(pw->pw_dir);
    return fs::path();
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

// The documents entry of the desktop's user-dirs file, "$HOME/..." or an
// absolute path.
fs::path UserDirsDocuments(const fs::path& home) {
    std::string config = Env("XDG_CONFIG_HOME");
    fs::path file = config.empty() ? home / ".config" / "user-dirs.dirs" : fs::path(config) / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        // The key must start the line, so commented-out entries are passed over. The first line
        // with the key decides; later ones are not looked at.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) {
            if (home.empty()) return fs::path();
            // The slashes after $HOME have to go, since appending an absolute path replaces the
            // left side: home / "/Docs" would be just "/Docs".
            std::string rest = value.substr(5);
            while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
            return rest.empty() ? home : home / rest;
        }
        if (!value.empty() && value.front() == '/') return fs::path(value);
        return fs::path();
    }
    return fs::path();
}

// Makes the last levels of a folder below a parent that must exist.
bool MakeBelow(const fs::path& parent, const fs::path& folder) {
    // Without the test of the parent, create_directories would make the missing parent as well.
    if (IsFolder(folder)) return true;
    if (!IsFolder(parent)) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder itself is checked instead of ec, so one that another process made in the meantime
    // counts too.
    return IsFolder(folder);
}

}  // namespace

fs::path ProgramFolder() {
    std::string over = Env("TARSION_PROGRAM_DIR");
    if (!over.empty()) return fs::path(over);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the current folder stands in, or an empty path if that fails
    // as well.
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

fs::path DocumentsFolder() {
    std::string over = Env("TARSION_DOCUMENTS_DIR");
    // An override is taken as given, without a check that it exists.
    if (!over.empty()) return fs::path(over);
    const fs::path home = HomeFolder();
    std::string xdg = Env("XDG_DOCUMENTS_DIR");
    // A relative or missing folder in the variable is ignored and the search goes on.
    if (!xdg.empty() && xdg.front() == '/' && IsFolder(xdg)) return fs::path(xdg);
    fs::path fromDirs = UserDirsDocuments(home);
    if (IsFolder(fromDirs)) return fromDirs;
    if (!home.empty() && IsFolder(home / "Documents")) return home / "Documents";
    return home;
}

fs::path DataFolder() {
    std::string over = Env("TARSION_DATA_DIR");
    if (!over.empty()) return fs::path(over);
    const fs::path documents = DocumentsFolder();
    if (documents.empty()) return fs::path();
    return documents / FamilyFolder / ProductFolder;
}

fs::path FallbackDataFolder() {
    std::string data = Env("XDG_DATA_HOME");
    fs::path base;
    // Only an absolute XDG_DATA_HOME counts; otherwise the home folder is used.
    if (!data.empty() && data.front() == '/')
        base = fs::path(data);
    else if (fs::path home = HomeFolder(); !home.empty())
        base = home / ".local" / "share";
    if (base.empty()) return fs::path();
    return base / FamilyFolder / ProductFolder;
}

std::vector<fs::path> DataFolderChoices() {
    std::vector<fs::path> out;
    for (const fs::path& p : {DataFolder(), FallbackDataFolder(), ProgramFolder()})
        if (!p.empty()) out.push_back(p);
    return out;
}

fs::path PrepareDataFolder() {
    const std::string over = Env("TARSION_DATA_DIR");
    const fs::path data = DataFolder();
    if (!data.empty()) {
        // The documents folder itself is not made; its "Oxil/Tarsion" is. A
        // folder given for tests is made whole.
        const fs::path parent = over.empty() ? DocumentsFolder() : data.root_path();
        if (MakeBelow(parent.empty() ? data.root_path() : parent, data)) return data;
    }
    const fs::path fallback = FallbackDataFolder();
    if (!fallback.empty() && MakeBelow(fallback.root_path(), fallback)) return fallback;
    const fs::path program = ProgramFolder();
    // The last resort is used only if it exists; it is not created.
    if (IsFolder(program)) return program;
    return fs::path();
}

fs::path FindDataFile(const fs::path& name) {
    for (const fs::path& folder : DataFolderChoices()) {
        std::error_code ec;
        const fs::path file = folder / name;
        // The first folder in order wins, even when a later one holds a newer file of the same
        // name.
        if (fs::is_regular_file(file, ec)) return file;
    }
    return fs::path();
}

}  // namespace Folders
