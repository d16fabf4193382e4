// A whole long-jump flight on the horizontal data-entry screen: eight
// athletes through three preliminary attempts, then a combined final of
// the best six with their fourth attempt and the reorder question. Winds
// on every jump, a foul, a pass, a cleared attempt and a cancelled laser
// run on the way; after every screen the meet, the log and the files of
// the data folder are checked.
#include <algorithm>
#include <filesystem>

#include "foundation/Format.h"
#include "tests/screens/HorizontalDataFixture.h"

namespace fs = std::filesystem;

namespace {

class HorizontalFlight : public HorizontalDataTest {
protected:
    // The mark every athlete jumps on an attempt (0-based): all different,
    // the best of the first three ranking 1, 2, ... in athlete order.
    static double Jump(int athlete, int attempt) { return 7.80 - 0.10 * athlete - 0.02 * attempt; }
    static CString Text(double v) { return Format(u"%.2f", v); }

    int Backups() const {
        if (!fs::exists(home.Backups())) return 0;
        return int(std::distance(fs::directory_iterator(home.Backups()), fs::directory_iterator()));
    }
    // The data file holds the meet as it stands.
    void ExpectSavedAsShown() {
        CTarsionDoc loaded;
        ASSERT_TRUE(loaded.LoadDataFile());
        ASSERT_EQ(loaded.m_events.GetSize(), 1);
        const CTSRound& round = loaded.m_events[0].m_rounds[0];
        ASSERT_EQ(round.m_flights.GetSize(), doc.m_events[0].m_rounds[0].m_flights.GetSize());
        for (int f = 0; f < round.m_flights.GetSize(); ++f)
            for (int a = 0; a < round.m_flights[f].m_athletes.GetSize(); ++a) {
                const CAthlete& saved = round.m_flights[f].m_athletes[a];
                const CAthlete& now = Athlete(a, f);
                ASSERT_EQ(saved.m_marks.GetSize(), now.m_marks.GetSize()) << "flight " << f << " athlete " << a;
                for (int k = 0; k < saved.m_marks.GetSize(); ++k) {
                    EXPECT_DOUBLE_EQ(saved.m_marks[k].m_dMark, now.m_marks[k].m_dMark);
                    EXPECT_DOUBLE_EQ(saved.m_marks[k].m_dWind, now.m_marks[k].m_dWind);
                }
            }
    }

    // One ordinary jump on the open screen: the mark on the keypad, then
    // its wind.
    void JumpWithWind(CHorizontalDataDlg& d, int row, double mark, const char* wind) {
        const std::string keys = ToUtf8(Text(mark));
        TypeAt(d, row, 1, keys.c_str());
        EXPECT_EQ(Cell(d, row, 1), Text(mark));
        EXPECT_EQ(Focus(d), CCellID(row, 1));  // the selection stays on the attempt entered
        TypeAt(d, row, 2, wind);
        EXPECT_EQ(Cell(d, row, 2), FromUtf8(wind));
    }
};

TEST_F(HorizontalFlight, EightAthletesThreeRoundsAndAFinalOfSix) {
    const char* names[8] = {"Abel", "Baird", "Cole", "Dunn", "Eades", "Fox", "Gray", "Hale"};
    MeetBuilder b = Meet();
    for (int a = 0; a < 8; ++a) b.Athlete(ToUtf8(Format(u"%d", 10 + a)).c_str(), names[a], "Kim", "Club");
    CTSFlight& prelims = Flight();
    prelims.m_horizontal.m_nQualifyAttempts = 3;
    prelims.m_horizontal.m_nFinalAttempts = 3;
    prelims.m_horizontal.m_nAthletesToFinal = 6;
    theRegistry->SetInt(u"\\General\\Rulebook", RulebookWorldAthletics);
    LaserLoaded();
    theRegistry->SetBool(u"\\Ranjor\\PromptJump", false);
    theRegistry->SetInt(u"\\Ranjor\\MeasureType", 1);
    TransferAnswers([](KOpenRequest&) { return int(IDCANCEL); });

    size_t lines = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        for (int a = 0; a < 8; ++a) {
            SCOPED_TRACE(ToUtf8(Format(u"attempt %d of athlete %d", attempt + 1, a)));
            const int row = attempt + 1;
            const bool foul = a == 1 && attempt == 0;
            const bool pass = a == 2 && attempt == 1;
            const bool cleared = a == 3 && attempt == 0;
            const bool laserCancelled = a == 4 && attempt == 2;
            const int backups = Backups();
            EXPECT_EQ(RunScreen(a,
                                [&](CHorizontalDataDlg& d) {
                                    EXPECT_EQ(Focus(d), CCellID(row, 1));  // opens on the next attempt
                                    if (foul) {
                                        KUi::Click(d, IDC_HDATA_FOUL);
                                        EXPECT_EQ(Cell(d, row, 1), u"X");
                                        TypeAt(d, row, 2, "+0.4");
                                        return;
                                    }
                                    if (pass) {
                                        KUi::Click(d, IDC_HDATA_PASS);
                                        EXPECT_EQ(Cell(d, row, 1), u"-");
                                        return;
                                    }
                                    if (cleared) {
                                        TypeAt(d, row, 1, "5.55");
                                        KUi::Click(d, IDC_HDATA_CLEAR);
                                        EXPECT_EQ(Cell(d, row, 1), u" ");
                                        EXPECT_TRUE(Athlete(a).m_marks.IsEmpty());
                                    }
                                    if (laserCancelled) {
                                        KUi::GridClick(d, IDC_HDATA_GRID, row, 1);
                                        KUi::Click(d, IDC_HDATA_LASER);
                                        EXPECT_EQ(Athlete(a).m_marks.GetSize(), attempt);
                                        EXPECT_EQ(d.m_grid.GetItemData(row, 1), kNoAttempt | kCellSelectable);
                                    }
                                    JumpWithWind(d, row, Jump(a, attempt), attempt == 1 ? "-0.8" : "+1.6");
                                }),
                      IDOK);
            const CAthlete& athlete = Athlete(a);
            ASSERT_EQ(athlete.m_marks.GetSize(), attempt + 1);
            const CMark& m = athlete.m_marks[attempt];
            if (foul) {
                EXPECT_EQ(m.m_dMark, MarkFoul);
            } else if (pass) {
                EXPECT_EQ(m.m_dMark, MarkPass);
                EXPECT_EQ(m.m_dWind, WindNone);
            } else {
                EXPECT_NEAR(m.m_dMark, Jump(a, attempt), 1e-9);
            }
            if (!pass) {
                EXPECT_NEAR(m.m_dWind, attempt == 1 ? -0.8 : foul ? 0.4 : 1.6, 1e-6);
            }
            // One line for the mark and one for its wind; the cleared
            // attempt's first mark is in the log too.
            const size_t added = (pass ? 1 : 2) + (cleared ? 1 : 0);
            EXPECT_EQ(app.m_log.size(), lines + added);
            lines = app.m_log.size();
            const std::string last = app.m_log[lines - (pass ? 1 : 2)];
            EXPECT_NE(last.find(ToUtf8(Format(u"| %d | ", attempt + 1))), std::string::npos) << last;
            EXPECT_EQ(Backups(), backups + 1);
            ExpectSavedAsShown();
        }
    }
    EXPECT_TRUE(m_messages.empty()) << (m_messages.empty() ? "" : m_messages.front());

    // The final: the best six after three attempts, in a combined final.
    std::vector<std::pair<double, int>> best;
    for (int a = 0; a < 8; ++a) {
        double top = 0;
        for (const CMark& m : Athlete(a).m_marks) top = std::max(top, m.m_dMark);
        best.push_back({-top, a});
    }
    std::sort(best.begin(), best.end());
    const CHorizontalEvent setup = prelims.m_horizontal;
    MeetBuilder(doc).Flight(FlightCombinedFinal);
    const int final = 1;
    ASSERT_EQ(Flight(final).m_nNumber, FlightCombinedFinal);
    for (int k = 0; k < 6; ++k) {
        CTSFlight& f = Flight(final);
        CAthlete copy = Athlete(best[size_t(k)].second);
        copy.m_nOrder = k + 1;
        f.m_athletes[f.AddAthlete()] = copy;
        f.m_orderList.Add(k);  // the finalists, as the final was made
    }
    CHorizontalEvent& h = Flight(final).m_horizontal;
    h = setup;
    h.m_bFinalPhase = 1;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(ToUtf8(Format(u"final attempt of finalist %d", k)));
        const int from = best[size_t(k)].second;
        RunScreen(
            k,
            [&](CHorizontalDataDlg& d) {
                EXPECT_FALSE(Selectable(d, 3, 1));  // the preliminary rows are done
                EXPECT_EQ(Focus(d), CCellID(4, 1));
                JumpWithWind(d, 4, Jump(from, 3), "+0.2");
            },
            final);
        // Copied back to the athlete's own flight.
        ASSERT_EQ(Athlete(from).m_marks.GetSize(), 4);
        EXPECT_NEAR(Athlete(from).m_marks[3].m_dMark, Jump(from, 3), 1e-9);
        EXPECT_EQ(Count("\\Strings\\Alerts\\Reorder5thPrompt"), k == 5 ? 1 : 0);
        ExpectSavedAsShown();
    }
    EXPECT_EQ(Flight(final).m_bReorderAfter5, 1);
    EXPECT_TRUE(doc.m_bRebuildOrder);
    EXPECT_EQ(Backups(), 24 + 6);
    EXPECT_EQ(LogWith("Wind (Wind Gauge)").size(), 0u);
}

}  // namespace
