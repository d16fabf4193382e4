// A folder of its own under the system's temporary folder for one test,
// removed with everything in it when the test ends; and byte helpers.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/FileEx.h"
#include "foundation/Format.h"
#include "tests/TestFiles.h"

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> serial{0};
        m_path = std::filesystem::temp_directory_path() /
                 ToUtf8(Format(u"tarsion-test-%ld-%ld", static_cast<long>(::getpid()), static_cast<long>(serial++)));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const char* name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Opens path in f with the given flags; false when that fails.
inline bool OpenAt(CFileEx& f, const std::filesystem::path& path, unsigned flags) {
    f.SetPath(path);
    return f.Open(flags);
}
