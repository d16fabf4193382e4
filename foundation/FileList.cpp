// Folder listing by wild-card pattern over POSIX directories.
#include "foundation/FileList.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

inline bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// 100-nanosecond units between 1601-01-01 and 1970-01-01.
constexpr uint64_t EpochOffset = 116444736000000000ull;

// Seconds are scaled to 100-nanosecond ticks and the nanoseconds are cut to whole ticks before the
// epoch shift. One second and 250 ns after 1970 gives 10000000 + 2 + 116444736000000000 =
// 116444736010000002. The sum is signed, so times before 1970 count back from the offset. A null
// out gives false.
bool ToFileTime(std::time_t seconds, uint32_t ns, uint64_t* out) {
    if (!out) return false;
    const int64_t ticks = static_cast<int64_t>(seconds) * 10000000 + ns / 100;
    *out = static_cast<uint64_t>(ticks + static_cast<int64_t>(EpochOffset));
    return true;
}

// Only the last '*' is remembered: an earlier one has already matched its shortest run, which
// leaves the most text for the rest. For "a.b.lng" against "*.lng" the first '.' matches, 'b'
// fails against 'l', and the star takes one more character until ".lng" fits at the end.
bool Glob(std::u16string_view name, std::u16string_view pattern) {
    // Iterative match with back-tracking to the last '*'.
    size_t n = 0, p = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, so that a '*' in the pattern stays a wild card
        // even where the name holds a '*' itself.
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            // Mismatch after a star: let the star swallow one more character and try the rest of
            // the pattern again from there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // The name is used up, so what is left of the pattern may only be stars. An empty pattern
    // matches only an empty name.
    return p == pattern.size();
}

}  // namespace

bool MatchesFilePattern(std::u16string_view name, std::u16string_view pattern) {
    // Glob alone would demand a dot here and miss names such as "README".
    if (pattern == u"*.*") return true;
    return Glob(name, pattern);
}

CCeFileFind::~CCeFileFind() { Close(); }

void CCeFileFind::Close() {
    m_entries.clear();
    m_nCurrent = -1;
    m_bOpen = false;
}

// Takes a snapshot of the folder: matches are read, described and sorted here, and later calls
// only step through m_entries. Close() runs first, so any failure leaves no listing open, though
// the root may already be the new one.
bool CCeFileFind::FindFile(const char16_t* patternText) {
    Close();
    CString pattern = patternText ? CString(patternText) : CString(u"/*.*");
    size_t cut = CString::npos;
    for (size_t i = pattern.size(); i-- > 0;)
        if (IsSeparator(pattern[i])) {
            cut = i;
            break;
        }
    CString folder;
    CString namePattern;
    if (cut == CString::npos) {
        m_strRoot.clear();
        m_chSeparator = u'/';
        folder = u".";
        namePattern = pattern;
    } else {
        m_chSeparator = pattern[cut];
        // A separator in first place is itself the root; cutting before it would leave an empty
        // folder name.
        m_strRoot = cut == 0 ? CString(1, pattern[0]) : pattern.substr(0, cut);
        folder = cut == 0 ? CString(u"/") : pattern.substr(0, cut);
        namePattern = pattern.substr(cut + 1);
    }
    // The platform's folders are separated by '/'.
    std::replace(folder.begin(), folder.end(), u'\\', u'/');
    // A pattern that ends in a separator names no entries, so nothing is listed.
    if (namePattern.empty()) return false;

    const std::string folderPath = ToUtf8(folder);
    DIR* dir = ::opendir(folderPath.c_str());
    if (!dir) return false;
    while (dirent* d = ::readdir(dir)) {
        const CString name = FromUtf8(d->d_name);
        if (name.find(u'\r') != CString::npos || name.find(u'\n') != CString::npos) continue;
        // "." and ".." take part in the matching like other names; callers that walk folders skip
        // them with IsDots().
        if (!MatchesFilePattern(name, namePattern)) continue;
        // Built from the raw bytes of the entry, not from the converted name, so that the path is
        // exact whatever the conversion does.
        const std::string full = folderPath + "/" + d->d_name;
        struct stat st;
        // stat follows links, so a link is described by its target. lstat keeps a dangling link in
        // the list, which then counts as a system entry; an entry deleted meanwhile fails both and
        // is left out.
        if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) continue;
        Entry e;
        e.name = name;
        if (S_ISDIR(st.st_mode)) e.attributes |= FileAttrDirectory;
        if (::access(full.c_str(), W_OK) != 0) e.attributes |= FileAttrReadOnly;
        if (!name.empty() && name[0] == u'.' && name != u"." && name != u"..") e.attributes |= FileAttrHidden;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) e.attributes |= FileAttrSystem;
        // Normal stands alone: it is set only when no other attribute applies.
        if (e.attributes == 0) e.attributes = FileAttrNormal;
        e.size = static_cast<uint64_t>(st.st_size);
        e.created = st.st_ctim.tv_sec;
        e.createdNs = static_cast<uint32_t>(st.st_ctim.tv_nsec);
        e.accessed = st.st_atim.tv_sec;
        e.accessedNs = static_cast<uint32_t>(st.st_atim.tv_nsec);
        e.written = st.st_mtim.tv_sec;
        e.writtenNs = static_cast<uint32_t>(st.st_mtim.tv_nsec);
        m_entries.push_back(std::move(e));
    }
    ::closedir(dir);
    if (m_entries.empty()) return false;

    // The names in order, without regard to case.
    std::vector<Entry> sorted;
    sorted.reserve(m_entries.size());
    // Insertion into a sorted copy, each entry going before the first larger one. Names that
    // differ only in case, which can exist side by side here, are ordered by the exact comparison,
    // so the order does not depend on readdir.
    for (Entry& e : m_entries) {
        size_t at = sorted.size();
        for (size_t i = 0; i < sorted.size(); ++i) {
            const int r = CStringEx(e.name).CompareNoCase(sorted[i].name);
            if (r < 0 || (r == 0 && CStringEx(e.name).Compare(sorted[i].name) < 0)) {
                at = i;
                break;
            }
        }
        sorted.insert(sorted.begin() + static_cast<long>(at), std::move(e));
    }
    m_entries = std::move(sorted);
    m_bOpen = true;
    return true;
}

// The result speaks of the entry after the new current one. With two matches the first call gives
// true and the second false, yet both entries are valid, so callers must use the entry before
// testing the result. Further calls stay on the last entry.
bool CCeFileFind::FindNextFile() {
    if (!m_bOpen) return false;
    if (m_nCurrent + 1 < static_cast<int>(m_entries.size())) ++m_nCurrent;
    return m_nCurrent + 1 < static_cast<int>(m_entries.size());
}

void CCeFileFind::GetFileName(CString& out) const { out = HasCurrent() ? Current().name : CString(); }

// "a.tar.gz" gives "a.tar"; a name whose only dot comes first, such as ".profile", gives an empty
// title.
void CCeFileFind::GetFileTitle(CString& out) const {
    out.clear();
    if (!HasCurrent()) return;
    const size_t dot = Current().name.rfind(u'.');
    if (dot != CString::npos) out = Current().name.substr(0, dot);
}

// The separator is the one the pattern was written with. With an empty root the bare name results,
// which is relative to the current folder.
void CCeFileFind::GetFilePath(CString& out) const {
    out = m_strRoot;
    if (!out.empty() && !IsSeparator(out.back())) out += m_chSeparator;
    if (HasCurrent()) out += Current().name;
}

void CCeFileFind::GetRoot(CString& out) const { out = HasCurrent() ? m_strRoot : CString(); }

// A size of 5 GiB, 5368709120 bytes, comes back as 1073741824.
unsigned CCeFileFind::GetLength() const { return HasCurrent() ? static_cast<unsigned>(Current().size & 0xFFFFFFFFu) : 0u; }

bool CCeFileFind::GetCreationTime(uint64_t* fileTime) const {
    return HasCurrent() && ToFileTime(Current().created, Current().createdNs, fileTime);
}
// Without a current entry the result is false and out keeps its old value.
bool CCeFileFind::GetCreationTime(std::time_t& out) const {
    if (!HasCurrent()) return false;
    out = Current().created;
    return true;
}
bool CCeFileFind::GetLastAccessTime(uint64_t* fileTime) const {
    return HasCurrent() && ToFileTime(Current().accessed, Current().accessedNs, fileTime);
}
bool CCeFileFind::GetLastAccessTime(std::time_t& out) const {
    if (!HasCurrent()) return false;
    out = Current().accessed;
    return true;
}
bool CCeFileFind::GetLastWriteTime(std::time_t& out) const {
    if (!HasCurrent()) return false;
    out = Current().written;
    return true;
}
bool CCeFileFind::GetLastWriteTime(uint64_t* fileTime) const {
    return HasCurrent() && ToFileTime(Current().written, Current().writtenNs, fileTime);
}

// One common bit is enough; the mask need not match as a whole.
bool CCeFileFind::MatchesMask(unsigned mask) const { return HasCurrent() && (Current().attributes & mask) != 0; }

bool CCeFileFind::IsDots() const {
    return HasCurrent() && (Current().attributes & FileAttrDirectory) && (Current().name == u"." || Current().name == u"..");
}
