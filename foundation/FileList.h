// Listing the entries of a folder that match a wild-card pattern
// ("/opt/tarsion/*.lng"), with '*' and '?' matched without regard to case
// (ASCII folding), so that "*.lng" finds "German.LNG" too; and the
// existence test of one file (a pattern without wild cards).
//
//   CCeFileFind find;
//   if (find.FindFile(pattern)) {
//       bool more;
//       do {
//           more = find.FindNextFile();
//           find.GetFileName(name);   // the current entry
//       } while (more);
//   }
//
// The folder part of a pattern ends at its last '/' or '\'. Entries come in
// the order of their names (case-insensitive); names holding a line break
// are not listed.
#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>
#include <vector>

#include "foundation/StringEx.h"

// Attribute bits of an entry.
enum FileAttributes : unsigned {
    FileAttrReadOnly = 0x1,
    FileAttrHidden = 0x2,
    FileAttrSystem = 0x4,
    FileAttrDirectory = 0x10,
    FileAttrArchive = 0x20,
    FileAttrNormal = 0x80,
    FileAttrTemporary = 0x100,
    FileAttrCompressed = 0x800,
};

// Whether name matches pattern: '*' any run, '?' one character, the rest
// compared without regard to case; "*.*" matches every name.
bool MatchesFilePattern(std::u16string_view name, std::u16string_view pattern);

class CCeFileFind {
public:
    CCeFileFind() = default;
    virtual ~CCeFileFind();
    CCeFileFind(const CCeFileFind&) = delete;
    CCeFileFind& operator=(const CCeFileFind&) = delete;

    // Starts a listing; true when at least one entry matches. Null lists
    // every entry of the root folder.
    virtual bool FindFile(const char16_t* pattern = nullptr);
    bool FindFile(const CString& pattern) { return FindFile(pattern.c_str()); }
    // Makes the next entry current; true when a further entry follows it.
    virtual bool FindNextFile();
    void Close();

    void GetFileName(CString& out) const;
    // The name before its last '.'; empty when the name has none.
    void GetFileTitle(CString& out) const;
    // Root, a separator unless the root ends with one, and the name.
    void GetFilePath(CString& out) const;
    void GetRoot(CString& out) const;
    // Low 32 bits of the entry's size.
    unsigned GetLength() const;

    // Times as 100-nanosecond units since 1601-01-01 UTC, or as time_t.
    virtual bool GetCreationTime(uint64_t* fileTime) const;
    virtual bool GetCreationTime(std::time_t& out) const;
    virtual bool GetLastAccessTime(uint64_t* fileTime) const;
    virtual bool GetLastAccessTime(std::time_t& out) const;
    virtual bool GetLastWriteTime(std::time_t& out) const;
    virtual bool GetLastWriteTime(uint64_t* fileTime) const;
    virtual bool MatchesMask(unsigned mask) const;
    virtual bool IsDots() const;

    bool IsReadOnly() const { return MatchesMask(FileAttrReadOnly); }
    bool IsHidden() const { return MatchesMask(FileAttrHidden); }
    bool IsSystem() const { return MatchesMask(FileAttrSystem); }
    bool IsDirectory() const { return MatchesMask(FileAttrDirectory); }
    bool IsTemporary() const { return MatchesMask(FileAttrTemporary); }
    bool IsNormal() const { return MatchesMask(FileAttrNormal); }
    bool IsArchived() const { return HasCurrent() && Current().attributes == FileAttrArchive; }
    bool IsCompressed() const { return HasCurrent() && Current().attributes == FileAttrCompressed; }

private:
    struct Entry {
        CString name;
        unsigned attributes = 0;
        uint64_t size = 0;
        std::time_t created = 0, accessed = 0, written = 0;
        uint32_t createdNs = 0, accessedNs = 0, writtenNs = 0;
    };
    bool HasCurrent() const { return m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_entries.size()); }
    const Entry& Current() const { return m_entries[static_cast<size_t>(m_nCurrent)]; }

    std::vector<Entry> m_entries;  // the matches, fetched by FindFile
    int m_nCurrent = -1;           // -1 before the first FindNextFile
    bool m_bOpen = false;          // a listing is in progress
    CString m_strRoot;
    char16_t m_chSeparator = u'/';
};
