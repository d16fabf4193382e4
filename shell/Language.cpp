/*
 * Lists the language files of the program folder, picks the one that suits the wanted locale,
 * reads its texts over those in the store and writes them back. ScanLanguageFiles has to run
 * first, because it makes the entries that FindLanguageChoice searches, and both the index
 * functions and the load rest on that search. An entry's value is the file name and the file's
 * first line joined by a comma, so field 0 is the file and field 2 the locale code.
 * LoadLanguageFile fills a KLanguageState, from which SaveLanguageFile takes the name, description
 * and encoding.
 */
#include "shell/Language.h"

#include <unistd.h>

#include <system_error>

#include "foundation/Arrays.h"
#include "foundation/FileEx.h"
#include "foundation/FileList.h"
#include "foundation/Format.h"
#include "foundation/Registry.h"

namespace fs = std::filesystem;

namespace {

const char16_t* const ChoicesPath = u"\\Language\\Choices\\";
const char16_t* const ChoicePath = u"\\Language\\Choice";
const char16_t* const StringsPath = u"\\Strings\\";
constexpr std::u16string_view StringsPrefix = u"Strings\\";
constexpr size_t MaxLineLength = 65536;

int CompareNames(CString* a, CString* b, int, void*) { return CStringEx(*a).CompareNoCase(*b); }

// The "*.lng" files of the folder (the extension in any case), sorted by
// name without regard to case.
CSortedArray<CString> ListLanguageFiles(const fs::path& folder) {
    CSortedArray<CString> names;
    names.m_pCompare = CompareNames;
    CCeFileFind find;
    const CString pattern = FromUtf8((folder / "*.lng").string());
    if (find.FindFile(pattern)) {
        bool more;
        do {
            // The call makes the next match current and tells whether another follows, so the
            // entry is dealt with before "more" is tested; testing first would lose the last file.
            more = find.FindNextFile();
            if (find.IsDirectory() || find.IsDots()) continue;
            CString name;
            find.GetFileName(name);
            names.Add(name);
        } while (more);
    }
    names.Sort();
    return names;
}

// Reads up to LF; false when the file ended before one. A CR before the LF
// is dropped.
bool ReadLine(CFileEx& file, CString& line) {
    if (file.ReadString(line, u"\n") != u'\n') return false;
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    return true;
}

// Tab and 0x1F may stand in a line; any other character below 0x20 makes the whole line unusable.
bool IsTextLine(const CString& line) {
    for (char16_t c : line)
        if (c < 0x20 && c != u'\t' && c != 0x1F) return false;
    return true;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// A name of a file inside the program folder itself: no folder part (either
// kind of separator), not "." or "..", no control characters.
bool IsPlainFileName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c < 0x20) return false;
    return true;
}

// Whether name is one of the language files the program folder holds now.
bool IsListedLanguageFile(const fs::path& programFolder, const CString& name) {
    if (!IsPlainFileName(name)) return false;
    // The folder is listed afresh, so a file removed since the scan is refused. Unlike the sort,
    // the comparison heeds case.
    const CSortedArray<CString> names = ListLanguageFiles(programFolder);
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i] == name) return true;
    return false;
}

}  // namespace

// A rename over a file needs write permission on the folder, not on the file, so a read-only file
// has to be noticed here. A path that cannot be examined counts as missing.
bool MayReplace(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    return access(path.c_str(), W_OK) == 0;
}

int ScanLanguageFiles(KRGroup* root, const fs::path& programFolder) {
    KRGroup* choices = root ? root->GetGroup(ChoicesPath) : nullptr;
    if (!choices) return 0;
    choices->SetNodeFlags(NodePersist, false);  // the list is never saved
    // Only the files found now are choices: entries that came with the
    // configuration are dropped.
    choices->DeleteChildren();

    CSortedArray<CString> names = ListLanguageFiles(programFolder);
    long n = 0;
    for (int i = 0; i < names.GetSize(); ++i) {
        CFileEx file;
        file.SetPath(programFolder / fs::path(ToUtf8(names[i])));
        try {
            if (!file.Open(CFileEx::modeRead | CFileEx::typeBinary)) continue;
            // Built as a store line, for example "1:String=german.lng,German,de_DE". n goes up
            // only when Parse takes the line, so a file left out leaves no gap in the numbers.
            CString text = Format(u"%ld:String=", n + 1);
            text += names[i];
            text += u',';
            CString first;
            if (ReadLine(file, first)) {
                text += first;
                if (choices->Parse(text, nullptr)) ++n;
            }
        } catch (const KX&) {
            // unreadable: left out
        }
        file.Abort();
    }
    return 1;
}

KRString* FindLanguageChoice(KRGroup* root) {
    if (!root) return nullptr;
    KMutexLock lock(KRegistry::GetLock());
    KRGroup* choices = root->GetGroup(ChoicesPath);
    if (!choices) return nullptr;
    const CStringEx wanted(root->GetText(ChoicePath));
    KRString* best = nullptr;
    int level = 0;
    for (KRNode* node : choices->Children()) {
        if (node->Kind() != KRKind::String) break;
        KRString* entry = static_cast<KRString*>(node);
        CString code;
        if (!CStringEx(entry->GetValue()).GetField(code, 2, u',') || code.empty()) continue;
        // Levels 3, 2 and 1 stand for the whole code, five characters and two. With "de_AT"
        // wanted, "de_DE" and "de_CH" both reach level 1 and the earlier one stays, because an
        // entry must beat the level held; a later "de_AT" still replaces it.
        if (wanted.CompareNoCase(code) == 0) {
            if (level < 3) best = entry, level = 3;
        } else if (wanted.CompareNoCase(code, 5) == 0) {
            if (level < 2) best = entry, level = 2;
        } else if (wanted.CompareNoCase(code, 2) == 0) {
            if (level < 1) best = entry, level = 1;
        }
    }
    return best;
}

int GetLanguageChoiceIndex(KRGroup* root) {
    KRString* entry = FindLanguageChoice(root);
    return entry ? entry->IndexInOwner() : -1;
}

// index counts from 0, so 0 is the entry "1". The setting receives the locale code, not the
// position, and so does not depend on the order of the files. An index that is already the best
// fit leaves the setting alone: with "de_AT" set and "de_DE" found for it, picking "de_DE" keeps
// "de_AT".
void SetLanguageChoice(KRGroup* root, int index) {
    if (!root || index == GetLanguageChoiceIndex(root)) return;
    KMutexLock lock(KRegistry::GetLock());
    KRGroup* choices = root->GetGroup(ChoicesPath);
    KRString* setting = root->GetString(ChoicePath);
    if (!choices || !setting || index < 0 || index >= choices->GetChildCount()) return;
    KRNode* node = choices->GetFirstChild();
    for (int i = 0; i < index && node; ++i) node = node->GetNextSibling();
    if (!node || node->Kind() != KRKind::String) return;
    CString code;
    if (CStringEx(static_cast<KRString*>(node)->GetValue()).GetField(code, 2, u',') && !code.empty())
        setting->Set(code);
}

bool LoadLanguageFile(KRGroup* root, const fs::path& programFolder, KLanguageState& state) {
    KRString* entry = FindLanguageChoice(root);
    if (!entry) return false;
    const CStringEx value(entry->GetValue());
    CString name;
    value.GetField(name, 0, u',');
    KRGroup* strings = root->GetGroup(StringsPath);
    // Only a file the scan of the program folder lists is read.
    if (!strings || !IsListedLanguageFile(programFolder, name)) return false;

    CFileEx file;
    file.SetPath(programFolder / fs::path(ToUtf8(name)));
    if (!file.Open(CFileEx::modeRead | CFileEx::typeBinary)) return false;
    try {
        CString line;
        ReadLine(file, line);  // the description
        line.clear();
        ReadLine(file, line);  // the header
        while (file.HasMoreChars()) {
            line.clear();
            // A last line with no line end is still applied when it holds text; an empty one ends
            // the loop.
            const bool ended = ReadLine(file, line);
            if (!ended && line.empty()) break;
            if (line.size() > MaxLineLength || !IsTextLine(line)) continue;
            std::u16string_view text(line);
            if (!text.empty() && text[0] == u'\\') text.remove_prefix(1);
            // Only texts: a settings line in a language file is ignored.
            if (!StartsWithNoCase(text, StringsPrefix)) continue;
            strings->Parse(text, nullptr);
        }
    } catch (const KX&) {
        // the lines read so far stay applied
    }
    // state is touched only from here on, so a return of false leaves it as it was.
    state.m_nEncoding = file.GetReadEncoding();
    file.Abort();
    state.m_strFile = name;
    // Everything after the first comma is the file's own first line: "german.lng,German,de_DE"
    // gives "German,de_DE", which SaveLanguageFile writes back.
    const size_t comma = value.find(u',');
    state.m_strDescription = comma == CString::npos ? CString() : value.substr(comma + 1);
    return true;
}

bool SaveLanguageFile(KRGroup* root, const fs::path& programFolder, const KLanguageState& state) {
    // An empty m_strFile, the state when nothing was loaded, fails the name check, so no file is
    // written.
    if (!root || !IsPlainFileName(state.m_strFile)) return false;
    KRGroup* strings = root->GetGroup(StringsPath);
    if (!strings) return false;
    const fs::path path = programFolder / fs::path(ToUtf8(state.m_strFile));
    if (!MayReplace(path)) return false;

    CFileEx file;
    file.SetPath(path);
    try {
        if (!file.Open(CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace | CFileEx::typeBinary))
            return false;
        int encoding = state.m_nEncoding == EncodingDetect ? EncodingUtf16 : state.m_nEncoding;
        // Both the description and the texts must fit in eight bits; a single character beyond
        // them turns the whole file to UTF-16.
        if ((encoding == Encoding8Bit || encoding == Encoding8BitToo) &&
            (!FitsEightBits(state.m_strDescription) || !strings->FitsEightBits()))
            encoding = EncodingUtf16;
        file.SetWriteEncoding(encoding);
        if (encoding == EncodingUtf16) file.WriteByteOrderMark();
        CString description = state.m_strDescription;
        description += u'\n';
        file.WriteString(description);
        strings->Save(file);
        // Success depends on Close too: when it throws, Abort runs and the result is false.
        file.Close();
        return true;
    } catch (const KX&) {
        file.Abort();
        return false;
    }
}
