// The frame of the exchange's messages: building, checking, the shift, and
// the reassembly of received characters into messages.
#include <gtest/gtest.h>

#include <random>

#include "foundation/Format.h"
#include "links/CommandProcessor.h"
#include "links/ConnectSocket.h"
#include "tests/links/TestServer.h"

namespace {

CString Ctl(char16_t c) { return CString(1, c); }

std::string Bytes(const CString& text, int charMode) { return EncodeExchangeText(text, charMode); }

// A socket without a link that records the messages it would dispatch.
class RecordingSocket : public CConnectSocket {
public:
    RecordingSocket() : CConnectSocket(nullptr) {}
    void OnMessage(const CString& command, const CString& message) override {
        commands.push_back(command);
        messages.push_back(message);
        CConnectSocket::OnMessage(command, message);
    }
    std::vector<CString> commands;
    std::vector<CString> messages;
};

}  // namespace

TEST(ExchangeFrame, LayoutOfTheFieldsInBothModes) {
    struct Case {
        int charMode;
        const char16_t* command;
        const char16_t* body;
        bool size, checksum;
        CString expected;
    };
    const CString soh = Ctl(ExchangeSOH), stx = Ctl(ExchangeSTX), etx = Ctl(ExchangeETX), eot = Ctl(ExchangeEOT);
    const Case cases[] = {
        // An empty body never carries the fields.
        {0, u"SRQ", u"", true, false, soh + u"SRQ" + stx + etx + eot},
        {1, u"RFF", u"", true, true, soh + u"RFF" + stx + etx + eot},
        {0, u"SRQ", u"1,2,3", true, false, soh + u"SRQ,PSZ=8" + stx + u"1,2,3" + etx + eot},
        {1, u"SRQ", u"1,2,3", true, false, soh + u"SRQ,PSZ=13" + stx + u"1,2,3" + etx + eot},
        {0, u"RFQ", u"1,2,3", false, false, soh + u"RFQ" + stx + u"1,2,3" + etx + eot},
        // 1 + "ABC" + 2 + "x" + 3 + "CHK=" = 599 = 0x257
        {0, u"ABC", u"x", false, true, soh + u"ABC" + stx + u"x" + etx + u"CHK=00000257" + eot},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildExchangeMessage(c.command, c.body, c.size, c.checksum, c.charMode), c.expected)
            << ToUtf8(c.command) << " mode " << c.charMode;
        if (c.expected.size() > 5) {
            EXPECT_EQ(CheckExchangeFrame(c.expected, c.charMode), FrameOk);
        }
    }
}

TEST(ExchangeFrame, ChecksumCoversBothBytesInTheWideModeAndMatchesTheServer) {
    // A character above 0xFF: its high byte counts in mode 1 only.
    const CString body = u"\u0141odz";  // L with stroke: 0x0141
    const CString narrow = BuildExchangeMessage(u"RFF", body, false, true, 0);
    const CString wide = BuildExchangeMessage(u"RFF", body, false, true, 1);
    const uint32_t base = ExchangeChecksum(narrow.substr(0, narrow.size() - 9), 0);
    EXPECT_EQ(ExchangeChecksum(wide.substr(0, wide.size() - 9), 1), base + 1);
    EXPECT_EQ(wide.substr(wide.size() - 9, 8), Format(u"%08lX", static_cast<unsigned long>(base + 1)));

    // The server frames with code of its own: the bytes must be the same.
    std::mt19937 random(7);
    for (int mode = 0; mode <= 1; ++mode) {
        testserver::Server server(mode);
        for (int round = 0; round < 200; ++round) {
            CString text;
            const int length = static_cast<int>(random() % 300);
            for (int i = 0; i < length; ++i) {
                char16_t c = static_cast<char16_t>(0x20 + random() % (mode ? 0x3000 : 0xE0));
                text.push_back(c);
            }
            for (int fields = 0; fields < 4; ++fields) {
                testserver::FrameOptions o;
                o.withSize = fields & 1;
                o.withChecksum = fields & 2;
                EXPECT_EQ(Bytes(BuildExchangeMessage(u"RFF", text, o.withSize, o.withChecksum, mode), mode),
                          server.BuildFrame("RFF", text, o));
            }
        }
    }
}

TEST(ExchangeFrame, ShiftLeavesTheControlBytesAloneAndUndoesModulo256) {
    // No character a text carries lands on SOH..EOT or on zero.
    std::vector<char16_t> textChars = {9, 10, 13};
    for (char16_t c = 0x20; c <= 0xFF; ++c) textChars.push_back(c);
    for (char16_t c : textChars) {
        CString s(1, c);
        ShiftExchangeText(s);
        EXPECT_GT(s[0] & 0xFF, 4) << int(c);
        EXPECT_NE(s[0], 0) << int(c);
    }
    // Accented names survive the one-byte mode: the byte that arrives is the
    // low byte of the shifted character.
    const CString name = u"Sébastien Ærø Müller";
    CString shifted = name;
    ShiftExchangeText(shifted);
    const std::string wire = EncodeExchangeText(shifted, 0);
    CString received = FromLatin1(wire);
    UnshiftExchangeText(received, 0);
    EXPECT_EQ(received, name);
    // In the wide mode the arithmetic is on 16-bit characters and wraps.
    CString wide = u"\uFFF0\u0141A";
    CString back = wide;
    ShiftExchangeText(back);
    UnshiftExchangeText(back, 1);
    EXPECT_EQ(back, wide);
}

TEST(ExchangeFrame, CheckReportsEachKindOfDamage) {
    const CString good = BuildExchangeMessage(u"RFF", u"abc", true, true, 0);
    EXPECT_EQ(CheckExchangeFrame(good, 0), FrameOk);
    struct Case {
        CString frame;
        ExchangeFrameError error;
    };
    const CString soh = Ctl(1), stx = Ctl(2), etx = Ctl(3), eot = Ctl(4);
    CString lower = good;
    for (auto& c : lower)
        if (c >= u'A' && c <= u'F' && &c > &lower[lower.size() - 10]) c = static_cast<char16_t>(c + 32);
    const Case cases[] = {
        {u"RFF" + stx + u"abc" + etx + eot, FrameNoStart},
        {u"x" + good, FrameNoStart},
        {soh + u"R1F" + stx + etx + eot, FrameBadCommand},
        {soh + u"RF" + eot, FrameBadCommand},
        {soh + u"RFF,PSX=6" + stx + u"abc" + etx + eot, FrameBadHeader},
        {soh + u"RFF,PSZ=" + stx + u"abc" + etx + eot, FrameBadHeader},
        {soh + u"RFF" + u"abc" + etx + eot, FrameNoBody},
        {soh + u"RFF" + stx + u"abc" + eot, FrameNoBody},
        {soh + u"RFF,PSZ=7" + stx + u"abc" + etx + eot, FrameBadSize},
        {soh + u"RFF" + stx + u"abc" + etx + u"CHK=12" + eot, FrameBadTrailer},
        {soh + u"RFF" + stx + u"abc" + etx + u"junk" + eot, FrameBadTrailer},
        {soh + u"RFF" + stx + u"abc" + etx + u"CHK=00000000" + eot, FrameBadChecksum},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckExchangeFrame(c.frame, 0), c.error) << ToUtf8(c.frame);
    // The digits are upper-case.
    if (lower != good) {
        EXPECT_EQ(CheckExchangeFrame(lower, 0), FrameBadTrailer);
    }
}

TEST(ExchangeFrame, CommandTripleAndTimestampHelpers) {
    CString command;
    EXPECT_TRUE(ExtractMessageCommand(command, u"\x01HMM\x02x\x03\x04"));
    EXPECT_EQ(command, u"HMM");
    EXPECT_FALSE(ExtractMessageCommand(command, u"\x01SR"));
    EXPECT_EQ(command, u"SR");
    EXPECT_TRUE(ExtractMessageCommand(command, u"abc\x04"));
    EXPECT_EQ(command, u"");

    struct Triple {
        const char16_t* text;
        bool ok;
        int e, r, f;
        char16_t sign;
    };
    const Triple triples[] = {
        {u"1,2,3", true, 1, 2, 3, u' '},       {u"12,0,7,+", true, 12, 0, 7, u'+'},
        {u"\"4\",5,6,-", true, 4, 5, 6, u'-'}, {u"1,2,3,x", true, 1, 2, 3, u' '},
        {u"1,2", false, 1, 2, -1, 0},          {u"", false, -1, -1, -1, 0},
    };
    for (const Triple& t : triples) {
        int e = 0, r = 0, f = 0;
        char16_t sign = 0;
        EXPECT_EQ(ParseEventTriple(t.text, &e, &r, &f, &sign), t.ok) << ToUtf8(t.text);
        EXPECT_EQ(e, t.e);
        EXPECT_EQ(r, t.r);
        EXPECT_EQ(f, t.f);
        if (t.ok) {
            EXPECT_EQ(sign, t.sign);
        }
    }

    CTime a, b;
    EXPECT_TRUE(ParseTimestampText(u"13450715061999", &a));  // 13:45:07 on 15 June 1999
    EXPECT_TRUE(ParseTimestampText(u"13450700001800", &b));  // bad day, month and year
    EXPECT_EQ(a, CTime(1999, 6, 15, 13, 45, 7));
    EXPECT_EQ(b, CTime(1980, 1, 1, 13, 45, 7));
}

TEST(ExchangeReassembly, MessagesSplitAnywhereArriveWhole) {
    for (int mode = 0; mode <= 1; ++mode) {
        ScopedCharMode charMode(mode);
        const CString first = BuildExchangeMessage(u"RRP", u"1,2,3\r\u00e9t\u00e9\r", true, true, mode);
        const CString second = BuildExchangeMessage(u"ROK", u"", false, false, mode);
        const std::string wire = Bytes(first, mode) + Bytes(second, mode);
        // Every split into two reads, and one byte per read.
        for (size_t cut = 0; cut <= wire.size(); ++cut) {
            RecordingSocket s;
            s.AddReceivedBytes(wire.data(), cut);
            s.AddReceivedBytes(wire.data() + cut, wire.size() - cut);
            ASSERT_EQ(s.messages.size(), 2u) << "mode " << mode << " cut " << cut;
            EXPECT_EQ(s.messages[0], first);
            EXPECT_EQ(s.commands[0], u"RRP");
            EXPECT_EQ(s.messages[1], second);
            EXPECT_EQ(s.GetBadFrameCount(), 0);
            EXPECT_EQ(s.GetHeldCount(), 0);
        }
        RecordingSocket s;
        for (char b : wire) s.AddReceivedBytes(&b, 1);
        ASSERT_EQ(s.messages.size(), 2u);
        EXPECT_EQ(s.messages[0], first);
    }
}

TEST(ExchangeReassembly, LongMessageHeldWholeAndEndlessOneCutOff) {
    ScopedCharMode charMode(0);
    {
        RecordingSocket s;
        CString body(20000, u'a');
        const std::string wire = Bytes(BuildExchangeMessage(u"RRP", body, false, false, 0), 0);
        for (size_t at = 0; at < wire.size(); at += 1000)
            s.AddReceivedBytes(wire.data() + at, std::min<size_t>(1000, wire.size() - at));
        ASSERT_EQ(s.messages.size(), 1u);
        EXPECT_EQ(s.messages[0].size(), body.size() + 7);
    }
    {
        RecordingSocket s;
        const std::string chunk(64 * 1024, 'z');
        size_t fed = 0;
        while (!s.HasFailed() && fed < 4u * MaxExchangeMessage) {
            s.AddReceivedBytes(chunk.data(), chunk.size());
            fed += chunk.size();
            ASSERT_LE(s.GetHeldCount(), MaxExchangeMessage + static_cast<int>(chunk.size()));
        }
        EXPECT_TRUE(s.HasFailed());
        EXPECT_EQ(s.GetLastError(), EMSGSIZE);
        EXPECT_EQ(s.GetLastFrameError(), FrameTooLong);
        EXPECT_EQ(s.GetHeldCount(), 0);
        EXPECT_TRUE(s.messages.empty());
        // Nothing more is taken from a link that was cut off.
        const std::string more = Bytes(BuildExchangeMessage(u"ROK", u"", false, false, 0), 0);
        s.AddReceivedBytes(more.data(), more.size());
        EXPECT_TRUE(s.messages.empty());
    }
}

TEST(ExchangeReassembly, FuzzedStreamsAreBoundedAndBadFramesReported) {
    for (int mode = 0; mode <= 1; ++mode) {
        ScopedCharMode charMode(mode);
        std::mt19937 random(20240611u + static_cast<unsigned>(mode));
        const char16_t* commands[] = {u"HMM", u"SRP", u"RRP", u"NLR", u"ROK", u"NOK", u"NSR", u"TCC"};
        for (int round = 0; round < 400; ++round) {
            // A stream of good frames, some of them damaged by one change.
            std::string wire;
            int damaged = 0, good = 0;
            const int frames = 1 + static_cast<int>(random() % 6);
            for (int i = 0; i < frames; ++i) {
                CString body;
                const int length = 1 + static_cast<int>(random() % 80);
                for (int k = 0; k < length; ++k) body.push_back(static_cast<char16_t>(0x20 + random() % 0x5F));
                std::string bytes = Bytes(BuildExchangeMessage(commands[random() % 8], body, true, true, mode), mode);
                if (random() % 2) {
                    // Replace one byte with another value (in the wide mode
                    // inserting or dropping a byte would shift every later
                    // character, which no frame check can put right).
                    const size_t at = random() % bytes.size();
                    char replacement;
                    do {
                        replacement = static_cast<char>(random() % 256);
                    } while (replacement == bytes[at]);
                    bytes[at] = replacement;
                    ++damaged;
                } else {
                    ++good;
                }
                wire += bytes;
            }
            // A tail of random bytes, sometimes.
            if (random() % 4 == 0)
                for (int k = static_cast<int>(random() % 50); k > 0; --k) wire.push_back(static_cast<char>(random()));

            // The same stream in one piece and in random pieces gives the same.
            RecordingSocket whole, pieces;
            whole.AddReceivedBytes(wire.data(), wire.size());
            for (size_t at = 0; at < wire.size();) {
                const size_t n = std::min<size_t>(1 + random() % 40, wire.size() - at);
                pieces.AddReceivedBytes(wire.data() + at, n);
                at += n;
            }
            ASSERT_EQ(whole.messages, pieces.messages);
            ASSERT_EQ(whole.GetBadFrameCount(), pieces.GetBadFrameCount());
            ASSERT_LE(whole.GetHeldCount(), static_cast<int>(wire.size()));
            // Every piece up to an EOT is either a good frame or reported.
            int checkedGood = 0;
            for (const CString& m : whole.messages)
                if (CheckExchangeFrame(m, mode) == FrameOk) ++checkedGood;
            const int pieceCount = whole.GetMessageCount();
            EXPECT_EQ(pieceCount - checkedGood, whole.GetBadFrameCount());
            // No damaged frame passes as good: at most the undamaged ones do.
            EXPECT_LE(checkedGood, good) << "round " << round;
            // A damaged frame is reported, unless the damage took the last
            // EOT away and the rest still waits for its end.
            if (damaged > 0) {
                EXPECT_TRUE(whole.GetBadFrameCount() > 0 || whole.GetHeldCount() > 0) << "round " << round;
            }
        }
    }
}

TEST(ExchangeReassembly, WideModeKeepsTheOddByteForTheNextRead) {
    ScopedCharMode charMode(1);
    const CString message = BuildExchangeMessage(u"HMM", u"\u00c5se \u0141", false, false, 1);
    const std::string wire = Bytes(message, 1);
    RecordingSocket s;
    // Odd-sized reads: 3 bytes at a time.
    for (size_t at = 0; at < wire.size(); at += 3) s.AddReceivedBytes(wire.data() + at, std::min<size_t>(3, wire.size() - at));
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], message);
}
