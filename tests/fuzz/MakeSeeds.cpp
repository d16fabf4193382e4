// Writes the seeds of the fuzz targets that are files the program itself
// writes: data files of a few meets, the configuration and a language file
// as the program saves them, the results texts it sends, and the messages
// of the exchange built by the program's own frame builder around the
// texts of the tests. The other seeds are the tests' texts as they stand.
//
//   fuzz_seeds tests/fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Registry.h"
#include "links/CommandProcessor.h"
#include "model/TarsionDoc.h"
#include "resources/Defaults.h"
#include "shell/TarsionApp.h"
#include "tests/TestFiles.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

fs::path g_out;

void Seed(const char* target, const std::string& name, const std::string& bytes) {
    const fs::path folder = g_out / target;
    fs::create_directories(folder);
    WriteBytes(folder / name, bytes);
}

std::string Latin1(const CString& text) {
    std::string out;
    for (char16_t c : text) out += static_cast<char>(c & 0xFF);
    return out;
}

std::string Utf16WithMark(const std::string& utf8) {
    return std::string("\xFF\xFE", 2) + ToUtf16Bytes(FromUtf8(utf8), false);
}

// Texts as the server sends them: line feeds after the returns.
CString WithLineFeeds(CString text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\r') text.insert(++i, 1, u'\n');
    return text;
}

void SaveMeet(CTarsionDoc& doc, const char* name) {
    if (!doc.SaveDataFile()) std::fprintf(stderr, "cannot save %s\n", name);
    Seed("fuzz_datafile", name, ReadBytes(FuzzDataFolder() / "Tarsion.dat"));
}

void DataFiles() {
    {
        CTarsionDoc doc;
        SaveMeet(doc, "empty.dat");
    }
    {
        CTarsionDoc doc;
        FuzzBaseMeet(doc);
        SaveMeet(doc, "meet.dat");
        // As the screens leave it: orders, places and who is up.
        FuzzWalkMeet(doc);
        SaveMeet(doc, "meet-walked.dat");
    }
    {
        // A second round, a combined final over the first round's flights,
        // and a round with an alive group in progress.
        CTarsionDoc doc;
        FuzzBaseMeet(doc);
        CTSEvent& lj = doc.m_events.ElementAt(0);
        lj.AddRound(2, 1);
        CTSRound& first = lj.m_rounds.ElementAt(0);
        first.AddFlight(2);
        CTSFlight& final = first.m_flights.ElementAt(first.AddFlight(FlightCombinedFinal));
        final.m_horizontal = first.m_flights[0].m_horizontal;
        for (int a = 0; a < 3; ++a) {
            final.m_athletes.ElementAt(final.AddAthlete()).CopyFrom(first.m_flights[0].m_athletes[a]);
            final.m_orderList.Add(MakeAthleteRef(0, 0, 0, a));
        }
        doc.RelinkEvents();
        FuzzWalkMeet(doc);
        SaveMeet(doc, "rounds-and-final.dat");
    }
}

void ResultsTexts(CTarsionDoc& doc) {
    int n = 0;
    for (int e = 0; e < doc.m_events.GetSize(); ++e)
        for (int r = 0; r < doc.m_events[e].m_rounds.GetSize(); ++r)
            for (int f = 0; f < doc.m_events[e].m_rounds[r].m_flights.GetSize(); ++f) {
                CString command, text;
                if (!doc.BuildResultsMessage(e, r, f, command, text, nullptr)) continue;
                const std::string name = "sent-" + std::to_string(++n);
                Seed("fuzz_results", name, Latin1(u"HDR-" + FromUtf8(std::to_string(n)) + u"," + WithLineFeeds(text)));
            }
}

void Configurations() {
    delete theRegistry;
    theRegistry = CreateDefaultRegistry();
    theApp.m_nConfigEncoding = EncodingDetect;
    if (theApp.SaveConfiguration()) Seed("fuzz_configuration", "saved-utf16.cfg", ReadBytes(FuzzDataFolder() / "Tarsion.cfg"));
    theApp.m_nConfigEncoding = Encoding8Bit;
    theRegistry->SetText(u"\\Language\\Choice", u"de_DE");
    theRegistry->SetInt(u"\\General\\Rulebook", RulebookWorldAthletics);
    if (theApp.SaveConfiguration()) Seed("fuzz_configuration", "saved-8bit.cfg", ReadBytes(FuzzDataFolder() / "Tarsion.cfg"));
}

void LanguageFiles() {
    const std::string german =
        "German,de_DE\n"
        "Registry Version: 1.00\n"
        "Strings\\MenuBar\\About\\Title:String=Hilfe\n"
        "\\Strings\\Info\\TarsionOpen:String=Tarsion gestartet\n"
        "Strings\\Extra\\:=\n"
        "Strings\\Extra\\Only:String=Nur hier\n";
    Seed("fuzz_language", "german.lng", german);
    Seed("fuzz_language", "german-utf16.lng", Utf16WithMark(german));
    WriteBytes(FuzzProgramFolder() / "de.lng", german);
    delete theRegistry;
    theRegistry = CreateDefaultRegistry();
    theApp.ScanLanguageFiles();
    theApp.SetLanguageChoice(0);
    // The head of the saved file (it holds every text): a large seed slows
    // every input made from it.
    if (theApp.LoadLanguageFile() && theApp.SaveLanguageFile()) {
        std::string saved = ReadBytes(FuzzProgramFolder() / "de.lng");
        const size_t end = saved.rfind('\n', 4096);
        Seed("fuzz_language", "saved-8bit-head.lng", saved.substr(0, end == std::string::npos ? saved.size() : end + 1));
    }
    fs::remove(FuzzProgramFolder() / "de.lng");
}

// One exchange input: the control byte (bit 0 the character mode, bit 1
// the schedule mode, the rest how the wire is cut), then the wire.
void Exchange(const std::string& name, int control, const std::vector<std::pair<CString, CString>>& messages,
              bool shiftBodies) {
    const int charMode = control & 1;
    std::string wire(1, static_cast<char>(control));
    for (const auto& [command, body] : messages) {
        CString shifted = body;
        if (shiftBodies) ShiftExchangeText(shifted);
        wire += EncodeExchangeText(BuildExchangeMessage(command, shifted, true, true, charMode), charMode);
    }
    Seed("fuzz_exchange", name, wire);
}

void ExchangeMessages(CTarsionDoc& doc) {
    const CString startList =
        u"101,1,2,\"Long Jump, Men\",LJ1\r\n"
        u"\t12,1,Lef\u00e8vre,S\u00e9bastien,\u00c6r\u00f8 IF\r\n"
        u"\t14,2,Jones,Bo,\"Hill, top\"\r\n"
        u",15,3,\u00d8ster,\u00c5se,\u00d1and\u00fa\r\n"
        u"102,1,1,Shot Put,SP1\r\n"
        u"\t30,1,Vance,Jo,Harbour\r\n";
    CString results, command;
    doc.BuildResultsMessage(1, 0, 0, command, results, nullptr);
    results = u"HJ-HDR," + WithLineFeeds(results);
    // Start lists travel shifted in the one-byte mode, as plain text in the wide one.
    Exchange("startlist-bytes", 0, {{u"SRP", startList}}, true);
    Exchange("startlist-wide", 1, {{u"SRP", startList}}, false);
    Exchange("startlist-bytes-pieces", 13 << 2, {{u"SRP", startList}}, true);
    Exchange("results-wide-pieces", 1 | (7 << 2), {{u"RRP", results}}, false);
    Exchange("results-bytes", 0, {{u"RRP", results}}, false);
    Exchange("replies", 3 << 2, {{u"HMM", u"Server says hello"}, {u"NLR", u""}, {u"ROK", u""}, {u"NSR", u""}}, true);
    Exchange("schedule", 2, {{u"SRP", u"12,2,1,Shot Put Women,SP1\r\n14,1,1,Pole Vault\r\n"}}, true);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    g_out = argv[1];
    FuzzSetUp();
    DataFiles();
    CTarsionDoc doc;
    FuzzBaseMeet(doc);
    ResultsTexts(doc);
    ExchangeMessages(doc);
    Configurations();
    LanguageFiles();
    return 0;
}
