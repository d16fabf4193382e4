// What the tests of the transfer window share: a meet and a store (the
// screens' fixture), a test server the store points the window at, message
// boxes answered and recorded by key, and the window's timer driven as its
// modal loop drives it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "links/TransferDlg.h"
#include "platform/TestDriver.h"
#include "resources/TransferIds.h"
#include "shell/MessageBoxDlg.h"
#include "tests/links/TestServer.h"
#include "tests/support/ScreenTest.h"

// The checking build (address sanitizer) runs several times slower, and a
// loaded machine stretches every wait (the save at the end of a run syncs
// the data file to the disk): the time limits of the runs grow with the
// first. A tick that held the program would wait for the server (a delay of
// its or a time-out of the window), longer than the limit.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kTestTimeScale = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int kTestTimeScale = 4;
#else
inline constexpr int kTestTimeScale = 1;
#endif
#else
inline constexpr int kTestTimeScale = 1;
#endif
inline constexpr int64_t kLongestTickUs = 1000000 * kTestTimeScale;

class TransferTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Every window that opens without an answer of its own: message
        // boxes are recorded by their key (or their text when they have
        // none) and answered as answerFor says (the first button by
        // default); transfer windows run tick by tick until they end.
        KModal::SetFallback([this](CDialog& d) { Answer(d); });
        theRegistry->SetText(u"\\Database\\Communication\\Network\\IPAddress", u"127.0.0.1");
    }

    void Answer(CDialog& d) {
        if (auto* box = dynamic_cast<CMessageBoxDlg*>(&d)) {
            messages.push_back(ToUtf8(box->m_strKey.empty() ? box->m_strText : box->m_strKey));
            messageTexts.push_back(ToUtf8(box->m_strText));
            const int button = answerFor ? answerFor(ToUtf8(box->m_strKey), box->m_nType) : IDOK;
            if (button == IDOK)
                KUi::Click(d, IDOK);
            else if (KUi::Visible(d, IDCANCEL))
                KUi::Click(d, IDCANCEL);
            else
                KUi::Key(d, VK_ESCAPE);
            return;
        }
        if (auto* transfer = dynamic_cast<CTransferDlg*>(&d)) {
            transfers.push_back({transfer->m_nOperation, transfer->m_Request.m_nEvent, transfer->m_Request.m_nRound,
                                 transfer->m_Request.m_nFlight, -1});
            const size_t at = transfers.size() - 1;
            TickUntilEnd(*transfer, 10000, onTransferTick);
            transfers[at].result = transfer->GetResult();
            return;
        }
        ADD_FAILURE() << "an unexpected window opened: " << d.GetTemplateId();
        d.EndDialog(-4);
    }

    // Ticks a window's timer (sleeping a little between ticks, as the real
    // timer would) until it ends or the time runs out. beforeTick may act
    // as the user between ticks (false stops ticking).
    static void TickUntilEnd(CTransferDlg& dlg, int limitMs, const std::function<bool(CTransferDlg&)>& beforeTick) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs * kTestTimeScale);
        while (dlg.IsModalRunning()) {
            if (beforeTick && !beforeTick(dlg)) break;
            if (!dlg.IsModalRunning()) break;
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "the transfer window was still open after " << limitMs << " ms (state " << dlg.m_nState
                              << ")";
                dlg.EndDialog(-2);
                break;
            }
            if (!KUi::Timer(dlg, IDT_TRANSFER)) {
                ADD_FAILURE() << "the window's timer stopped while it was open (state " << dlg.m_nState << ")";
                dlg.EndDialog(-3);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void PointAt(const testserver::Server& server) {
        theRegistry->SetInt(u"\\Database\\Communication\\Network\\Port", server.Port());
    }

    // Runs a window modally, ticking it until it ends.
    int RunTicking(CTransferDlg& dlg, int limitMs = 10000, std::function<bool(CTransferDlg&)> beforeTick = {}) {
        KModal::Push([&dlg, limitMs, beforeTick](CDialog&) { TickUntilEnd(dlg, limitMs, beforeTick); });
        return dlg.DoModal();
    }

    // A window for the document with an operation and a request.
    void Prepare(CTransferDlg& dlg, int operation, int event = 0, int round = 0, int flight = 0) {
        dlg.m_pDoc = &doc;
        dlg.m_nOperation = operation;
        dlg.SetRequest(event, round, flight, 0);
    }

    bool DataFileWritten() const { return std::filesystem::exists(home.DataFile()); }

    std::vector<std::string> messages;
    std::vector<std::string> messageTexts;
    std::function<int(const std::string& key, unsigned type)> answerFor;
    // The transfer windows that opened by themselves (from another window).
    struct Transfer {
        int operation, event, round, flight, result;
        bool operator==(const Transfer&) const = default;
    };
    std::vector<Transfer> transfers;
    std::function<bool(CTransferDlg&)> onTransferTick;
};

// A start-list text of a flight: its header and athletes numbered from
// first.
inline CString StartListOf(int event, int round, int flight, int athletes, const char* name = "Long Jump",
                           int first = 1) {
    CString text = Format(u"%d,%d,%d,%s,LJ1\r\n", event, round, flight, FromUtf8(name));
    for (int i = 0; i < athletes; ++i) text += Format(u"\t%d,%d,Runner%d,Ann,Club\r\n", first + i, i + 1, first + i);
    return text;
}
