// A temporary home for one test: a folder of its own under the system's
// temporary folder, removed with everything in it when the test ends, and,
// as asked, the program's folders pointed into it through the TARSION_*
// variables (restored at the end).
//
//   TempHome dir;                           // a folder; the environment is left alone
//   TempHome home(TempHome::ModelFolders);  // documents, program, per-user data; the data folder forced
//   TempHome home(TempHome::DocumentsData); // the same, the data folder inside the documents folder
//   TempHome home(TempHome::ProgramHome);   // the whole program: settings, runtime, home; no splash wait
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Format.h"
#include "tests/TestFiles.h"

class TempHome {
public:
    enum Folders { Plain, ModelFolders, DocumentsData, ProgramHome };

    explicit TempHome(Folders folders = Plain) {
        static std::atomic<int> serial{0};
        m_root = std::filesystem::temp_directory_path() /
                 ToUtf8(Format(u"tarsion-test-%ld-%ld", static_cast<long>(::getpid()), static_cast<long>(serial++)));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        if (folders == Plain) return;
        for (const char* sub : {"program", "documents", "settings", "run", "home"})
            std::filesystem::create_directories(m_root / sub);
        Set("TARSION_PROGRAM_DIR", Program());
        Set("TARSION_DOCUMENTS_DIR", Documents());
        if (folders == ModelFolders)
            Set("TARSION_DATA_DIR", m_root / "data");
        else
            Unset("TARSION_DATA_DIR");
        if (folders == ProgramHome) {
            Set("TARSION_CONFIG_DIR", Settings());
            Set("TARSION_RUNTIME_DIR", m_root / "run");
            Set("HOME", m_root / "home");
            Set("XDG_DATA_HOME", m_root / "home" / "share");
            Remember("TARSION_SPLASH_MS");
            ::setenv("TARSION_SPLASH_MS", "0", 1);
        } else {
            Set("XDG_DATA_HOME", UserData());
        }
        m_bDataForced = folders == ModelFolders;
    }
    ~TempHome() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->had)
                ::setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                ::unsetenv(it->name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path operator/(const char* name) const { return m_root / name; }

    std::filesystem::path Program() const { return m_root / "program"; }
    std::filesystem::path Documents() const { return m_root / "documents"; }
    std::filesystem::path Settings() const { return m_root / "settings"; }
    // The per-user data folder's base (XDG_DATA_HOME) of the model's folders.
    std::filesystem::path UserData() const { return m_root / "userdata"; }
    // The data folder: the forced one, else "Oxil/Tarsion" in the documents.
    std::filesystem::path Data() const { return m_bDataForced ? m_root / "data" : Documents() / "Oxil" / "Tarsion"; }
    std::filesystem::path DataFile() const { return Data() / "Tarsion.dat"; }
    std::filesystem::path Backups() const { return Data() / "Backups"; }
    std::filesystem::path Config() const { return Data() / "Tarsion.cfg"; }
    std::filesystem::path Log() const { return Data() / "Tarsion.log"; }

    // Points a variable elsewhere (or removes it) until the home goes.
    void Set(const char* name, const std::filesystem::path& value) {
        Remember(name);
        ::setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name) {
        Remember(name);
        ::unsetenv(name);
    }

private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    void Remember(const char* name) {
        for (const Saved& s : m_saved)
            if (s.name == name) return;
        const char* v = std::getenv(name);
        m_saved.push_back({name, v ? v : "", v != nullptr});
    }

    std::filesystem::path m_root;
    std::vector<Saved> m_saved;
    bool m_bDataForced = false;
};
