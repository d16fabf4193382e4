// A language file of the program folder as start-up lists and reads it
// over the default texts, then the save back into it that the user may
// ask for: a file saved and read back saves the same again.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "foundation/Registry.h"
#include "resources/Defaults.h"
#include "shell/Language.h"
#include "shell/TarsionApp.h"
#include "tests/TestFiles.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

// A start that lists the language files and reads the first one.
bool Start() {
    delete theRegistry;
    theRegistry = CreateDefaultRegistry();
    theApp.m_language = KLanguageState();
    theApp.ScanLanguageFiles();
    theApp.SetLanguageChoice(0);
    return theApp.LoadLanguageFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path path = FuzzProgramFolder() / "fuzz.lng";
    if (!FuzzWriteFile(path, data, size)) return 0;
    if (!Start()) return 0;
    FuzzCheck(theApp.m_language.m_strFile == u"fuzz.lng", "the language file read is the one listed");
    theRegistry->GetText(u"\\Strings\\MenuBar\\About\\Title");
    if (!theApp.SaveLanguageFile()) return 0;
    const std::string saved = ReadBytes(path);
    FuzzCheck(Start(), "a saved language file is read back");
    FuzzCheck(theApp.SaveLanguageFile(), "a language file read back is saved again");
    FuzzCheck(ReadBytes(path) == saved, "a language file read back saves the same");
    return 0;
}
