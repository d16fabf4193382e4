// The configuration file as start-up reads it over the defaults, then what
// the program takes from the settings (fonts, rulebook, take-off boards,
// the language choice, the link texts), then the save at exit: a file
// saved and read back at the next start saves the same again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "foundation/Registry.h"
#include "links/CommandProcessor.h"
#include "links/LinkSettings.h"
#include "model/EventSettings.h"
#include "model/Ranking.h"
#include "resources/Defaults.h"
#include "shell/TarsionApp.h"
#include "tests/TestFiles.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

// The language file the program folder holds: the only one that may be read.
const char LanguageFile[] = "Deutsch,de_DE\nRegistry Version: 1.00\nStrings\\MenuBar\\About\\Title:String=Hilfe\n";

void ReadLinkText(const CString& text) {
    if (IsNetworkSettings(text)) {
        long type = 0;
        uint32_t address = 0;
        uint16_t port = 0;
        GetNetworkSettingType(text, type);
        GetNetworkSettingAddress(text, address);
        GetNetworkSettingPort(text, port);
    }
    if (IsSerialSettings(text)) {
        long port = 0, baud = 0;
        uint8_t bits = 0;
        int parity = 0, stop = 0, flow = 0;
        GetSerialSettingPort(text, port);
        GetSerialSettingBaud(text, baud);
        GetSerialSettingDataBits(text, bits);
        GetSerialSettingParity(text, parity);
        GetSerialSettingStopBits(text, stop);
        GetSerialSettingFlow(text, flow);
    }
}

// Every text setting of the store (a bounded number) read as a link text.
void ReadLinkTexts(KRGroup* group, int& budget) {
    for (KRNode* node : group->Children()) {
        if (--budget < 0) return;
        if (node->Kind() == KRKind::Group)
            ReadLinkTexts(static_cast<KRGroup*>(node), budget);
        else if (node->Kind() == KRKind::String)
            ReadLinkText(static_cast<KRString*>(node)->GetValue());
    }
}

void UseSettings() {
    theRegistry->GetText(u"\\General\\FontName");
    for (const char16_t* key : {u"\\General\\FontSize", u"\\General\\SmallFontSize", u"\\General\\MediumFontSize",
                                u"\\General\\LargeFontSize", u"\\General\\ExtraLargeFontSize"})
        if (KRInt* size = theRegistry->GetInt(key)) size->GetValue();
    CurrentRulebook();
    GetExchangeCharMode();

    CJumpBoardInfo::Init();
    for (KRGroup* board = CJumpBoardInfo::GetNextBoard(nullptr); board; board = CJumpBoardInfo::GetNextBoard(board)) {
        board->GetText(u"Name");
        if (KRFloat* offset = board->GetFloat(u"Offset")) offset->GetValue();
    }
    CJumpBoardInfo::GetBoardCount();
    CJumpBoardInfo::Exit();

    theApp.m_language = KLanguageState();
    theApp.ScanLanguageFiles();
    theApp.LoadLanguageFile();
    FuzzCheck(theApp.m_language.m_strFile.empty() || theApp.m_language.m_strFile == u"de.lng",
              "only a language file of the program folder is read");

    int budget = 20000;
    ReadLinkTexts(theRegistry, budget);
}

// A start: the defaults, then the configuration file over them.
void Start() {
    delete theRegistry;
    theRegistry = CreateDefaultRegistry();
    theApp.m_bConfigLoaded = false;
    theApp.m_nConfigEncoding = EncodingDetect;
    theApp.LoadConfiguration();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteBytes(FuzzProgramFolder() / "de.lng", LanguageFile);
    const fs::path path = FuzzDataFolder() / "Tarsion.cfg";
    if (!FuzzWriteFile(path, data, size)) return 0;
    Start();
    UseSettings();
    if (!theApp.SaveConfiguration()) return 0;
    const std::string saved = ReadBytes(path);
    Start();
    FuzzCheck(theApp.m_bConfigLoaded, "a saved configuration is read back");
    UseSettings();
    FuzzCheck(theApp.SaveConfiguration(), "a configuration read back is saved again");
    FuzzCheck(ReadBytes(path) == saved, "a configuration read back saves the same");
    FuzzCheck(ReadBytes(FuzzProgramFolder() / "de.lng") == LanguageFile, "the language file is left as it was");
    return 0;
}
