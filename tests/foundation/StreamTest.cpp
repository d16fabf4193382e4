/*
 * Tests the text and number layer of the base stream, its settings and callbacks, and the menu
 * that picks a stream for a spec. MemoryStream only hands out raw bytes from in and collects
 * writes in out, so decoding, line ends, byte order and pushed back characters are the work of
 * KStream. The byte order and line end found by reading carry over to later writes and to clones,
 * so the order of calls within a test matters. The menu test tells streams apart by the letter a
 * factory puts in their input, and checks ownership by counting destructor calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/Stream.h"

namespace {

// Numbers keep the zero bytes of UTF-16 data, such as 0x41 0x00, at which a plain string literal
// would end.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// A stream over bytes in memory. At the end its Read returns 0, or throws
// when throwAtEnd is set.
class MemoryStream : public KStream {
public:
    explicit MemoryStream(std::string bytes = "", int* deaths = nullptr) : in(std::move(bytes)), deaths(deaths) {}
    ~MemoryStream() override {
        if (deaths) ++*deaths;
    }
    bool Accepts(int type) const override { return type == 7; }
    bool IsOpen() const override { return true; }
    int Read(void* buffer, int count) override {
        // Counted before the end test, so the read that finds no data counts too.
        ++reads;
        if (pos >= in.size()) {
            if (throwAtEnd) throw KXStream(KErrorShortRead);
            return 0;
        }
        const int n = std::min(count, static_cast<int>(in.size() - pos));
        std::memcpy(buffer, in.data() + pos, static_cast<size_t>(n));
        pos += static_cast<size_t>(n);
        return n;
    }
    int Write(const void* buffer, int count) override {
        out.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
        return count;
    }
    void SetReadTimeout(int value) override {
        timeouts.push_back(value);
        // The base must still get the value, because GetReadTimeout is answered there; the list
        // only records the order of the calls.
        KStream::SetReadTimeout(value);
    }

    std::string in;
    size_t pos = 0;
    std::string out;
    bool throwAtEnd = false;
    int reads = 0;
    std::vector<int> timeouts;
    // Not owned and may be null; the counter must outlive the stream, whose destructor writes to
    // it.
    int* deaths;
};

// Asks HasMoreChars before each ReadChar, since ReadChar has no end marker to return: on a plain
// stream it throws KErrorShortRead.
CString ReadAll(KStream& s) {
    CString text;
    while (s.HasMoreChars()) text.push_back(s.ReadChar());
    return text;
}

TEST(KStream, APlainStreamNeitherReadsNorWrites) {
    KStream s;
    try {
        s.ReadChar();
        ADD_FAILURE() << "no exception";
    } catch (const KXStream& e) {
        EXPECT_EQ(e.GetCode(), KErrorShortRead);
        EXPECT_EQ(e.m_nExtra, 0);
    }
    EXPECT_FALSE(s.HasMoreChars());
    // Filled beforehand, so that a ReadString that finds nothing is seen to leave the text alone
    // rather than clear it.
    CString line = u"x";
    EXPECT_EQ(s.ReadString(line), -1);
    EXPECT_EQ(line, CString(u"x"));
    try {
        s.WriteChar(u'a');
        ADD_FAILURE() << "no exception";
    } catch (const KXStream& e) {
        EXPECT_EQ(e.GetCode(), KErrorWriteUnsupported);
    }
    int32_t v;
    EXPECT_THROW(s.ReadInt32(&v), KXStream);
    EXPECT_THROW(s.WriteUInt16(1), KXStream);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_FALSE(s.Open(CStringEx(u"0")));
    EXPECT_TRUE(s.Accepts(0));
    EXPECT_FALSE(s.Accepts(1));
    EXPECT_TRUE(s.WaitReady());
    s.Purge();  // ends at the first read, which throws
    EXPECT_EQ(s.Skip(-1), 0);
}

TEST(KStream, AFreshStreamWritesUtf16AndSaysSo) {
    MemoryStream s;
    // The result counts characters, not bytes: '\n' goes out as CR and LF, two characters in four
    // bytes, and the mark below counts as one.
    EXPECT_EQ(s.WriteChar(u'\n'), 2);
    EXPECT_EQ(s.out, Bytes({0x0D, 0, 0x0A, 0}));
    EXPECT_EQ(s.GetWriteEncoding(), EncodingUtf16);
    EXPECT_EQ(s.WriteByteOrderMark(), 1);
    EXPECT_EQ(s.out.substr(4), Bytes({0xFF, 0xFE}));

    MemoryStream none;
    none.SetWriteEncoding(9);  // writes nothing, and reports nothing written
    EXPECT_EQ(none.WriteString(u"ab\n"), 0);
    EXPECT_TRUE(none.out.empty());
}

TEST(KStream, TextLayerAsInFiles) {
    // 0xFF 0x41 begins like a mark but is none, so both bytes come back as 8-bit text. After a
    // true mark 0xFF 0xFE, the odd last byte 0x42 is dropped. Input without bytes decides nothing,
    // and both settings stay on automatic.
    struct Case {
        std::string bytes;
        const char16_t* text;
        int lineEnd;
        int encoding;
    } cases[] = {
        {"ab\r\nc", u"ab\nc", LineEndCRLF, Encoding8Bit},
        {"a\n\rb", u"a\nb", LineEndLFCR, Encoding8Bit},
        {"a\rb", u"a\nb", LineEndCR, Encoding8Bit},
        {Bytes({0xFF, 0xFE, 0x41, 0x00}), u"A", LineEndAuto, EncodingUtf16},
        {Bytes({0xFF, 0x41}), u"\u00FFA", LineEndAuto, Encoding8Bit},
        {Bytes({0xFE}), u"\u00FE", LineEndAuto, Encoding8Bit},
        {Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), u"A", LineEndAuto, EncodingUtf16},
        {"", u"", LineEndAuto, EncodingDetect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        for (bool throwAtEnd : {false, true}) {
            MemoryStream s(c.bytes);
            // Both ways of ending must give the same text and settings, because the end can come
            // just where the next byte is needed, as after a lone 0xFE.
            s.throwAtEnd = throwAtEnd;
            EXPECT_EQ(ReadAll(s), CString(c.text));
            EXPECT_EQ(s.GetReadLineEnd(), c.lineEnd);
            EXPECT_EQ(s.GetReadEncoding(), c.encoding);
        }
    }

    MemoryStream lines("#note\r\nkey=1\r\nlast");
    CString line;
    // The line that starts with '#' is passed over, and the result is the character that ended the
    // line delivered.
    EXPECT_EQ(lines.ReadString(line, u"\n", u"#", u""), u'\n');
    EXPECT_EQ(line, CString(u"key=1"));
    line.clear();
    // Here -1 says that the data ended before a line end, not that nothing was read: the line
    // still holds "last".
    EXPECT_EQ(lines.ReadString(line), -1);
    EXPECT_EQ(line, CString(u"last"));
}

TEST(KStream, BigEndianMarkSwapsTextAndValues) {
    // After the mark 0xFE 0xFF come 'A', a lone CR, 0x1234, 0x01020304 and one spare byte. Text
    // and number reads share one position, so deciding the line end must not lose the two bytes
    // after the CR.
    MemoryStream s(Bytes({0xFE, 0xFF, 0x00, 0x41, 0x00, 0x0D, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0xFF}));
    EXPECT_EQ(s.ReadChar(), u'A');
    EXPECT_EQ(s.ReadChar(), u'\n');
    EXPECT_TRUE(s.GetSwapBytes());
    uint16_t u16 = 0;
    int32_t i32 = 0;
    EXPECT_EQ(s.ReadUInt16(&u16), 2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(s.ReadInt32(&i32), 4);
    EXPECT_EQ(i32, 0x01020304);
    // One byte left: a 16-bit read cannot be completed.
    EXPECT_THROW(s.ReadUInt16(&u16), KXStream);

    // Writes follow what reading found: high byte first, and '\n' as a lone CR, where a fresh
    // stream sends CR LF. -2 is 0xFFFE and goes out as 0xFF 0xFE.
    s.WriteString(u"B\n");
    s.WriteUInt32(0x01020304);
    s.WriteInt16(-2);
    EXPECT_EQ(s.out, Bytes({0x00, 0x42, 0x00, 0x0D, 0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE}));

    MemoryStream le;
    le.WriteUInt32(0x01020304);
    le.WriteInt8(-1);
    le.WriteUInt8(7);
    EXPECT_EQ(le.out, Bytes({0x04, 0x03, 0x02, 0x01, 0xFF, 0x07}));
    MemoryStream back(le.out);
    uint32_t u32 = 0;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    back.ReadUInt32(&u32);
    back.ReadInt8(&i8);
    back.ReadUInt8(&u8);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(i8, -1);
    EXPECT_EQ(u8, 7);
    EXPECT_THROW(back.ReadUInt8(&u8), KXStream);  // a Read of 0 bytes is the end, not a value
}

TEST(KStream, SkipPurgeAndClose) {
    MemoryStream s("abcdef");
    EXPECT_EQ(s.Skip(2), 2);
    EXPECT_EQ(s.ReadChar(), u'c');
    // -1 skips to the end and returns how many were skipped, here d, e and f. At the end a skip
    // returns 0 and does not throw.
    EXPECT_EQ(s.Skip(-1), 3);
    EXPECT_EQ(s.Skip(3), 0);

    // Purge ends when the data ends, whether Read throws or returns 0,
    // and puts the read time-out back.
    for (bool throwAtEnd : {false, true}) {
        MemoryStream p(std::string(1000, 'x'));
        p.throwAtEnd = throwAtEnd;
        p.SetReadTimeout(250);
        p.Purge();
        EXPECT_EQ(p.pos, 1000u);
        EXPECT_EQ(p.GetReadTimeout(), 250);
        // The first 250 is the test's own call; Purge sets 0 while it drains the data and 250
        // again afterwards.
        EXPECT_EQ(p.timeouts, (std::vector<int>{250, 0, 250}));
        // 1000 is 7 * 128 + 104, so the eighth block is short but is not taken for the end.
        EXPECT_EQ(p.reads, 9);  // 8 blocks of at most 128 bytes, then the end
    }

    MemoryStream c("ab");
    c.SetSetting1(5);
    ASSERT_TRUE(c.HasMoreChars());  // 'a' waits pushed back
    // Close drops the waiting 'a' and clears setting 1. The position belongs to MemoryStream and
    // does not go back, so the next character is 'b'.
    c.Close();
    EXPECT_EQ(c.GetSetting1(), 0);
    EXPECT_EQ(c.ReadChar(), u'b');
}

TEST(KStream, CloneCopiesTheSettings) {
    MemoryStream s(Bytes({0xFE, 0xFF, 0x00, 0x0D}));
    // Reading this one character fixes the encoding, the byte order and, as a CR with nothing
    // after it, the line end that the clone must show.
    s.ReadChar();
    s.SetWriteEncoding(Encoding8Bit);
    s.SetSetting1(1);
    s.SetReadTimeout(2);
    s.SetSetting3(3);
    std::unique_ptr<KStream> copy(s.Clone(nullptr));
    EXPECT_EQ(copy->GetReadEncoding(), EncodingUtf16);
    EXPECT_EQ(copy->GetReadLineEnd(), LineEndCR);
    EXPECT_EQ(copy->GetWriteEncoding(), Encoding8Bit);
    EXPECT_TRUE(copy->GetSwapBytes());
    // Setting 1 is not carried over, unlike the others checked here.
    EXPECT_EQ(copy->GetSetting1(), 0);
    EXPECT_EQ(copy->GetReadTimeout(), 2);
    EXPECT_EQ(copy->GetSetting3(), 3);
    MemoryStream into;
    // With a target, Clone fills it and returns it; with null it returns a stream that the caller
    // owns.
    EXPECT_EQ(s.Clone(&into), &into);
    EXPECT_EQ(into.GetReadTimeout(), 2);
    into.in = Bytes({0x00, 0x0D});  // reads the line end it inherited
    EXPECT_EQ(into.ReadChar(), u'\n');
}

TEST(KStream, CallbacksAndSpecFields) {
    KStream s;
    EXPECT_EQ(s.Notify(0, 1, 2), 0);
    int user = 10;
    // A lambda without captures converts to a function pointer, so its state comes in through the
    // last argument: 1 + 2 + 10 gives 13. A slot with no callback answers 0.
    s.SetCallback(1, [](int a, int b, void* u) { return a + b + *static_cast<int*>(u); }, &user);
    EXPECT_EQ(s.Notify(1, 1, 2), 13);
    EXPECT_EQ(s.Notify(0, 1, 2), 0);
    EXPECT_EQ(s.Notify(5, 1, 2), 0);

    const struct {
        const char16_t* spec;
        int index;
        bool ok;
        long value;
    } cases[] = {{u"5,abc,0x10", 0, true, 5}, {u"5,abc,0x10", 1, false, 0}, {u"5,abc,0x10", 2, true, 16},
                 {u"5,abc,0x10", 3, false, 0}, {u"", 0, false, 0},         {u"-3", 0, true, -3}};
    for (const auto& c : cases) {
        // A failed parse sets the value to 0 instead of leaving 99, as field 1, "abc", shows;
        // CStringEx::ToLong leaves its output alone.
        long out = 99;
        EXPECT_EQ(KStream::ParseSpecField(CStringEx(c.spec), &out, c.index), c.ok);
        EXPECT_EQ(out, c.value);
    }
    CString text = u"old";
    EXPECT_TRUE(KStream::FormatLong(text, -7));
    EXPECT_EQ(text, CString(u"-7"));
}

class Factory : public KStreamFactory {
public:
    Factory(int a, int b, int* deaths, char name) : m_a(a), m_b(b), m_deaths(deaths), m_name(name) {}
    ~Factory() override { ++*m_deaths; }
    bool Accepts(int type) const override { return type == m_a || type == m_b; }
    KStream* Create(int) override {
        auto* s = new MemoryStream;
        s->in = std::string(1, m_name);
        return s;
    }

private:
    int m_a, m_b;
    int* m_deaths;
    char m_name;
};

// Looks at the input without reading it, so the stream does not advance. '-' stands for null, for
// a stream of another class and for one with no input.
char MadeBy(KStream* s) {
    auto* m = dynamic_cast<MemoryStream*>(s);
    return m && !m->in.empty() ? m->in[0] : '-';
}

TEST(KStreamMenu, PicksTheNewestFactoryThatAccepts) {
    {
        KStreamMenu empty;
        std::unique_ptr<KStream> s(empty.CreateStream(CStringEx(u"5,abc"), nullptr));
        ASSERT_TRUE(s);
        EXPECT_EQ(dynamic_cast<MemoryStream*>(s.get()), nullptr);  // a plain stream
        EXPECT_TRUE(s->Accepts(0));
    }
    // Declared outside the block, because the factories are deleted only when menu goes out of
    // scope at its end.
    int factoryDeaths = 0, streamDeaths = 0;
    {
        KStreamMenu menu;
        menu.Register(new Factory(1, 1, &factoryDeaths, 'A'));
        menu.Register(new Factory(1, 2, &factoryDeaths, 'B'));
        // Null is ignored, so the count stays at 2.
        menu.Register(nullptr);
        EXPECT_EQ(menu.GetCount(), 2);

        std::unique_ptr<KStream> one(menu.CreateStream(CStringEx(u"1,COM1"), nullptr));
        EXPECT_EQ(MadeBy(one.get()), 'B');  // registered last, asked first

        // An existing stream of another type is deleted and replaced.
        auto* old = new MemoryStream("", &streamDeaths);
        // "0x2" is read as hexadecimal 2, which only 'B' accepts. old accepts only 7, so the menu
        // deletes it and the pointer must not be used again.
        std::unique_ptr<KStream> two(menu.CreateStream(CStringEx(u"0x2"), old));
        EXPECT_EQ(streamDeaths, 1);
        EXPECT_EQ(MadeBy(two.get()), 'B');

        // One that serves the type is kept.
        auto* keep = new MemoryStream("k", &streamDeaths);
        EXPECT_EQ(menu.CreateStream(7, keep), keep);
        // The kept stream still belongs to the test, which has to delete it.
        delete keep;
        EXPECT_EQ(streamDeaths, 2);

        std::unique_ptr<KStream> plain(menu.CreateStream(CStringEx(u""), nullptr));
        EXPECT_EQ(MadeBy(plain.get()), '-');
        // A first field that is no number picks no factory, so no letter comes back.
        std::unique_ptr<KStream> unknown(menu.CreateStream(CStringEx(u"abc"), nullptr));
        EXPECT_EQ(MadeBy(unknown.get()), '-');
    }
    EXPECT_EQ(factoryDeaths, 2);  // the menu's items own their factories
}

}  // namespace
