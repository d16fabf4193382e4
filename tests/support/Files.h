// Files as tests write and read them: opening a path with the file class,
// and the text of a UTF-16 file.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/FileEx.h"
#include "foundation/Format.h"
#include "tests/TestFiles.h"

// Opens path in f with the given flags; false when that fails.
inline bool OpenAt(CFileEx& f, const std::filesystem::path& path, unsigned flags) {
    f.SetPath(path);
    return f.Open(flags);
}

// A UTF-16LE file's text (after its byte-order mark) as UTF-8; an 8-bit
// file's bytes as they are.
inline std::string FileText(const std::filesystem::path& path) {
    const std::string bytes = ReadBytes(path);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        return ToUtf8(FromUtf16Bytes(bytes.substr(2), false));
    return bytes;
}

// The bytes of a UTF-16LE file with its byte-order mark.
inline std::string Utf16File(const std::string& utf8) {
    return std::string("\xFF\xFE", 2) + ToUtf16Bytes(FromUtf8(utf8), false);
}
