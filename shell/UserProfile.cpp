/*
 * Stores and finds named binary values in one small text file, one line of hex digits per value.
 * Both calls work out the path afresh from the environment, read the whole file into memory and
 * split it into lines, so no state is held between calls. A write carries over the lines of other
 * names and puts the new value last.
 */
#include "shell/UserProfile.h"

#include <system_error>

#include "foundation/FileEx.h"
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as unset; both give an empty path.
fs::path FromEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? fs::path(v) : fs::path();
}

// $TARSION_CONFIG_DIR, else $XDG_CONFIG_HOME (or ~/.config) / "Oxil".
fs::path SettingsFolder() {
    if (fs::path p = FromEnv("TARSION_CONFIG_DIR"); !p.empty()) return p;
    fs::path config = FromEnv("XDG_CONFIG_HOME");
    // A relative path is ignored, as the XDG base directory rules ask; the file's place would
    // otherwise change with the current directory.
    if (config.empty() || !config.is_absolute()) {
        const fs::path home = FromEnv("HOME");
        // Without a home there is no folder, and the empty path makes GetBinary and WriteBinary
        // return false.
        if (home.empty()) return {};
        config = home / ".config";
    }
    return config / "Oxil";
}

constexpr uint64_t MaxProfileSize = 64 * 1024;

bool ReadAll(const fs::path& path, std::string& text) {
    CFileEx file;
    file.SetPath(path);
    try {
        if (!file.Open(CFileEx::modeRead | CFileEx::typeBinary)) return false;
        const uint64_t length = file.GetLength();
        // Checked before the resize, so a huge file costs no memory.
        if (length > MaxProfileSize) {
            file.Abort();
            return false;
        }
        text.resize(static_cast<size_t>(length));
        const size_t got = text.empty() ? 0 : file.Read(text.data(), text.size());
        text.resize(got);
        file.Abort();
        return true;
    } catch (const KX&) {
        file.Abort();
        return false;
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

namespace UserProfile {

fs::path FilePath() {
    fs::path folder = SettingsFolder();
    return folder.empty() ? fs::path() : folder / "Tarsion.user";
}

bool GetBinary(const std::string& name, std::vector<uint8_t>& out) {
    out.clear();
    std::string text;
    if (FilePath().empty() || !ReadAll(FilePath(), text)) return false;
    // The '=' belongs to the key: without it a search for "Main" would also match "MainFrame=00".
    const std::string key = name + "=";
    for (const std::string& line : Lines(text)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const std::string hex = line.substr(key.size());
        if (hex.size() % 2 != 0) return false;
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) {
                // Bytes decoded before the bad digit are already in out; a caller must not get
                // half a value.
                out.clear();
                return false;
            }
            out.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        return true;
    }
    return false;
}

bool WriteBinary(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = FilePath();
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::string old, text;
    ReadAll(path, old);
    const std::string key = name + "=";
    for (const std::string& line : Lines(old))
        if (line.compare(0, key.size(), key) != 0) text += line + "\n";
    static const char digits[] = "0123456789ABCDEF";
    text += key;
    // High digit first, as GetBinary reads them: 0x3F becomes "3F".
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    text += "\n";
    CFileEx file;
    file.SetPath(path);
    try {
        // With modeReplace the old file stays until Close, so a write that fails midway does not
        // lose the stored values.
        if (!file.Open(CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace | CFileEx::typeBinary))
            return false;
        file.Write(text.data(), text.size());
        file.Close();
        return true;
    } catch (const KX&) {
        file.Abort();
        return false;
    }
}

}  // namespace UserProfile
