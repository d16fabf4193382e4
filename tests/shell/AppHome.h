// A home of its own for one run of the program: the program, documents,
// data, settings and runtime folders all point into a temporary folder
// (through the TARSION_* variables), and the splash does not wait.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Format.h"
#include "tests/TestFiles.h"

// Redirects the program's folders by changing the process environment for as long as the object
// lives. The constructor records the old variables, builds a fresh folder tree and points the
// variables into it; the destructor deletes the tree and puts the variables back. Create it before
// the code under test reads its folders. The two functions after the class read and build the text
// files such a run uses.
class AppHome {
public:
    AppHome() {
        // Each variable changed below must be in this list, or the destructor will not restore it.
        for (const char* name : {"TARSION_PROGRAM_DIR", "TARSION_DOCUMENTS_DIR", "TARSION_CONFIG_DIR",
                                 "TARSION_RUNTIME_DIR", "HOME", "XDG_DATA_HOME", "TARSION_DATA_DIR",
                                 "TARSION_SPLASH_MS"}) {
            const char* value = std::getenv(name);
            // The value is copied at once, as a later setenv may invalidate getenv's pointer. The
            // flag tells an unset variable from an empty one.
            m_saved.emplace_back(name, value ? std::make_pair(true, std::string(value)) : std::make_pair(false, std::string()));
        }
        // The process id separates test programs running side by side, the serial separates
        // objects within one: process 4321 gets tarsion-app-4321-0, then tarsion-app-4321-1.
        static std::atomic<int> serial{0};
        m_root = std::filesystem::temp_directory_path() /
                 ToUtf8(Format(u"tarsion-app-%ld-%ld", long(::getpid()), long(serial++)));
        // A process id can be reused, so a folder left by an earlier run is cleared first.
        std::filesystem::remove_all(m_root);
        for (const char* sub : {"program", "docs", "settings", "run", "home"})
            std::filesystem::create_directories(m_root / sub);
        Set("TARSION_PROGRAM_DIR", Program());
        Set("TARSION_DOCUMENTS_DIR", m_root / "docs");
        Set("TARSION_CONFIG_DIR", m_root / "settings");
        Set("TARSION_RUNTIME_DIR", m_root / "run");
        Set("HOME", m_root / "home");
        Set("XDG_DATA_HOME", m_root / "home" / "share");
        ::unsetenv("TARSION_DATA_DIR");
        ::setenv("TARSION_SPLASH_MS", "0", 1);
    }
    ~AppHome() {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
        for (const auto& [name, value] : m_saved) {
            if (value.first)
                ::setenv(name.c_str(), value.second.c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // A copy would delete the same folder and restore the environment a second time.
    AppHome(const AppHome&) = delete;
    AppHome& operator=(const AppHome&) = delete;

    std::filesystem::path Root() const { return m_root; }
    std::filesystem::path Program() const { return m_root / "program"; }
    std::filesystem::path Data() const { return m_root / "docs" / "Oxil" / "Tarsion"; }
    std::filesystem::path Config() const { return Data() / "Tarsion.cfg"; }
    std::filesystem::path Log() const { return Data() / "Tarsion.log"; }
    std::filesystem::path Settings() const { return m_root / "settings"; }

    static void Set(const char* name, const std::filesystem::path& p) { ::setenv(name, p.c_str(), 1); }

private:
    std::filesystem::path m_root;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_saved;  // the environment before
};

// A UTF-16LE file's text (after its byte-order mark) as UTF-8; an 8-bit
// file's bytes as they are.
inline std::string FileText(const std::filesystem::path& path) {
    const std::string bytes = ReadBytes(path);
    // The casts matter where char is signed: the byte 0xFF would then be -1 and never equal 0xFF.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        return ToUtf8(FromUtf16Bytes(bytes.substr(2), false));
    return bytes;
}

// The reverse of FileText for UTF-16: "A" becomes the bytes FF FE 41 00.
inline std::string Utf16File(const std::string& utf8) {
    return std::string("\xFF\xFE", 2) + ToUtf16Bytes(FromUtf8(utf8), false);
}
