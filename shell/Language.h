// Language files "*.lng" in the program folder: each replaces texts of the
// "\Strings\" branch of the store. The first line is the description
// ("German,de_DE"), the second a header, then store lines of that branch.
//
// At start-up the files are listed as the choices "\Language\Choices\1",
// "2" ... (value: file name, ',', description line), the one whose locale
// code fits "\Language\Choice" best is loaded over the default texts, and
// at exit the texts can be written back into that same file.
#pragma once

#include <filesystem>

#include "foundation/StringEx.h"

class KRGroup;
class KRString;

// What the load remembers for the save: the file it read, the choice's
// value as scanned, and the encoding it was read in.
struct KLanguageState {
    CString m_strFile;         // file name in the program folder; empty: none was read
    CString m_strDescription;  // the description line as scanned
    int m_nEncoding = 3;       // TextEncoding as read (3: none read)
};

// Fills "\Language\Choices\" of root from the program folder's "*.lng"
// files in name order (case ignored); a file that cannot be opened or whose
// first line has no line end is left out. 0 when the group does not exist.
int ScanLanguageFiles(KRGroup* root, const std::filesystem::path& programFolder);
// The choice whose locale code fits "\Language\Choice" best (whole code,
// then first 5, then first 2 characters, case ignored; the first at the
// best level); null when none fits.
KRString* FindLanguageChoice(KRGroup* root);
// Its position among the choices; -1 when there is none.
int GetLanguageChoiceIndex(KRGroup* root);
// Makes choice index the wanted language (through the setting's setter);
// the texts change at the next start.
void SetLanguageChoice(KRGroup* root, int index);

// Loads the chosen file's texts over the store's. Only lines of the
// "\Strings\" branch are applied: a language file never changes settings.
bool LoadLanguageFile(KRGroup* root, const std::filesystem::path& programFolder, KLanguageState& state);
// Writes every text of "\Strings\" into the file that LoadLanguageFile read
// (never into another language's file; nothing when none was read), through
// a temporary file renamed over it. An 8-bit file stays 8-bit unless a text
// needs more, then it becomes UTF-16 with a byte-order mark.
bool SaveLanguageFile(KRGroup* root, const std::filesystem::path& programFolder, const KLanguageState& state);

// Whether a replacing write may go over path: a file the user made read-only
// is never replaced (the language file and the settings file alike); a
// missing file may be made.
bool MayReplace(const std::filesystem::path& path);
