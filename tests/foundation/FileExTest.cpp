/*
 * Pins down the file class on real files: typed little-endian values, string and list records,
 * replacing writes, buffered reads and writes in one file, text with its line ends and encodings,
 * and the editing of paths. A test either lays down raw bytes and reads them through CFileEx, or
 * writes through it and compares what is on disk. Errors come as KX exceptions, which KxCode turns
 * into plain numbers to compare. The object keeps the encoding and line end it last read across
 * Close, and later writes follow them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/FileEx.h"
#include "foundation/KError.h"
#include "foundation/KLib.h"
#include "foundation/StringEx.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Runs work and returns the code of the KX it throws, or 0 when it throws none.
template <typename F>
int KxCode(F&& work) {
    try {
        work();
    } catch (const KX& e) {
        return e.GetCode();
    }
    return 0;
}

// Googletest builds a new fixture, and with it a new m_dir, for each test; the tests that count
// the files in the folder rely on starting with none.
class FileExTest : public ::testing::Test {
protected:
    // A file holding bytes, opened for reading in f.
    void ReadFrom(CFileEx& f, const std::string& bytes) {
        WriteBytes(m_dir / "in.bin", bytes);
        ASSERT_TRUE(OpenAt(f, m_dir / "in.bin", CFileEx::modeRead));
    }
    // What writing through fill leaves in a new file.
    template <typename F>
    std::string Written(F&& fill, CFileEx& f) {
        // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void. The
        // object comes from the caller and keeps its text settings, and Close has to come before
        // ReadBytes because modeReplace shows the new content only then.
        EXPECT_TRUE(OpenAt(f, m_dir / "out.bin", CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace));
        fill(f);
        f.Close();
        return ReadBytes(m_dir / "out.bin");
    }
    template <typename F>
    std::string Written(F&& fill) {
        CFileEx f;
        return Written(fill, f);
    }
    TempHome m_dir;
};

// ---------------------------------------------------------------- typed binary

TEST_F(FileExTest, TypedValuesAreLittleEndian) {
    std::string bytes = Written([](CFileEx& f) {
        f.WriteInt8(-1);
        f.WriteUInt8(0x80);
        f.WriteInt16(-2);
        f.WriteUInt16(0xBEEF);
        f.WriteInt32(INT32_MIN);
        f.WriteUInt32(0xDEADBEEF);
        f.WriteDouble(1.0);
    });
    // The low byte comes first: -2 as 16 bits is FE FF, and 1.0, whose bits are 3FF0000000000000,
    // ends in F0 3F. The sizes 1, 1, 2, 2, 4, 4 and 8 make 22 bytes.
    EXPECT_EQ(bytes, Bytes({0xFF, 0x80, 0xFE, 0xFF, 0xEF, 0xBE, 0x00, 0x00, 0x00, 0x80, 0xEF, 0xBE, 0xAD, 0xDE,
                            0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    CFileEx f;
    ReadFrom(f, bytes);
    int8_t i8;
    uint8_t u8;
    int16_t i16;
    uint16_t u16;
    int32_t i32;
    uint32_t u32;
    double d;
    EXPECT_EQ(f.ReadInt8(&i8), 1);
    EXPECT_EQ(f.ReadUInt8(&u8), 1);
    EXPECT_EQ(f.ReadInt16(&i16), 2);
    EXPECT_EQ(f.ReadUInt16(&u16), 2);
    EXPECT_EQ(f.ReadInt32(&i32), 4);
    EXPECT_EQ(f.ReadUInt32(&u32), 4);
    EXPECT_EQ(f.ReadDouble(&d), 8);
    EXPECT_EQ(i8, -1);
    EXPECT_EQ(u8, 0x80);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(i32, INT32_MIN);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(KxCode([&] { f.ReadUInt8(&u8); }), KErrorShortRead);
}

TEST_F(FileExTest, ShortAndEmptyReadsThrow) {
    CFileEx f;
    ReadFrom(f, Bytes({1, 2, 3}));
    int32_t v;
    EXPECT_EQ(KxCode([&] { f.ReadInt32(&v); }), KErrorShortRead);
    CFileEx e;
    ReadFrom(e, "");
    double d;
    EXPECT_EQ(KxCode([&] { e.ReadDouble(&d); }), KErrorShortRead);
    EXPECT_EQ(e.BytesLeft(), 0u);
}

TEST_F(FileExTest, StringRecords) {
    // A record is a four-byte tag, a 32-bit count of characters and then the characters. The
    // fourth tag byte is 0x10 for two-byte characters and 0 for one-byte ones. An A and a euro
    // sign give the count 2 and the bytes 41 00 AC 20.
    EXPECT_EQ(Written([](CFileEx& f) { CStringEx().Save(f); }), Bytes({4, 0, 1, 0x10, 0, 0, 0, 0}));
    EXPECT_EQ(Written([](CFileEx& f) { CStringEx(u"A\u20AC").Save(f); }),
              Bytes({4, 0, 1, 0x10, 2, 0, 0, 0, 0x41, 0, 0xAC, 0x20}));

    // Records at the edges of what Load accepts. The count 0x40000000 doubles to 0x80000000 bytes,
    // beyond a signed 32-bit number, and still has to end as a short read.
    struct Case {
        std::string bytes;
        int code;                 // 0: loads
        const char16_t* text;     // what it loads as
    } cases[] = {
        {Bytes({4, 0, 1, 0, 3, 0, 0, 0, 0x41, 0x42, 0x43}), 0, u"ABC"},          // 8-bit characters
        {Bytes({4, 0, 1, 0x10, 1, 0, 0, 0, 0x00, 0xD8}), 0, u"\xD800"},          // a lone surrogate survives
        {Bytes({4, 0, 1, 0x10, 0xFF, 0xFF, 0xFF, 0xFF}), 0, u""},                // negative length: empty
        {Bytes({4, 0, 2, 0, 0, 0, 0, 0}), KErrorBadVersion, u""},
        {Bytes({4, 0, 1, 0x30, 0, 0, 0, 0}), KErrorBadVersion, u""},
        {Bytes({4, 0, 1, 0x10, 0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0}), KErrorShortRead, u""},  // a length the file cannot hold
        {Bytes({4, 0, 1, 0x10, 0, 0, 0, 0x40, 0x41, 0}), KErrorShortRead, u""},
        {Bytes({4, 0, 1, 0x10, 2, 0, 0, 0, 0x41, 0, 0x42}), KErrorShortRead, u""},       // odd tail
        {Bytes({4, 0, 1, 0x10, 2, 0}), KErrorShortRead, u""},
        {Bytes({4, 0, 1}), KErrorShortRead, u""},
        {"", KErrorShortRead, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        CFileEx f;
        ReadFrom(f, c.bytes);
        CStringEx s(u"old");
        if (c.code == 0) {
            s.Load(f);
            EXPECT_EQ(s, CString(c.text));
        } else {
            // KxCode would hide the exception's type, which matters here: KXPersistent is accepted
            // for a bad version only, so a short read has to arrive as another KX. Its handler
            // stands first, as the general one would take it too.
            try {
                s.Load(f);
                ADD_FAILURE() << "no exception";
            } catch (const KXPersistent& e) {
                EXPECT_EQ(c.code, KErrorBadVersion);
                EXPECT_EQ(e.GetCode(), KErrorBadVersion);
            } catch (const KX& e) {
                EXPECT_EQ(e.GetCode(), c.code);
            }
        }
    }

    // After an empty or negative-length record the next value follows at once.
    CFileEx f;
    // The count is -2: Load takes the eight bytes of tag and count, no text, and leaves the
    // position at the 7.
    ReadFrom(f, Bytes({4, 0, 1, 0x10, 0xFE, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}));
    CStringEx s;
    s.Load(f);
    int32_t next = 0;
    f.ReadInt32(&next);
    EXPECT_EQ(next, 7);
}

// A small record with every kind of value and a list of items, as the data
// files hold them.
struct Entry : KListItem {
    int32_t number = 0;
    CStringEx name;
    // The name has to be the one MakeEntry compares with, or the entries of a saved list could not
    // be made again on loading.
    const CString& ClassName() const override {
        static const CString n = u"Entry";
        return n;
    }
    void Save(CFileEx& f) override {
        f.WriteInt32(number);
        name.Save(f);
    }
    void Load(CFileEx& f) override {
        f.ReadInt32(&number);
        name.Load(f);
    }
};

KListItem* MakeEntry(const CString& className, void*) { return className == u"Entry" ? new Entry : nullptr; }

struct Record {
    int16_t kind = 0;
    CStringEx title;
    double mark = 0;
    uint8_t flag = 0;
    KList entries;

    void Save(CFileEx& f) {
        f.WriteInt16(kind);
        title.Save(f);
        f.WriteDouble(mark);
        f.WriteUInt8(flag);
        entries.SaveTagged(f);
    }
    // Has to mirror Save in order and width, since a field read out of turn shifts everything
    // after it.
    void Load(CFileEx& f) {
        f.ReadInt16(&kind);
        title.Load(f);
        f.ReadDouble(&mark);
        f.ReadUInt8(&flag);
        entries.LoadTagged(f, &MakeEntry, nullptr);
    }
};

TEST_F(FileExTest, EveryPrefixOfARecordFileThrowsAndNeverCrashes) {
    Record out;
    out.kind = 3;
    out.title = u"Long jump \u00E9";
    out.mark = 7.45;
    out.flag = 1;
    for (int i = 0; i < 3; ++i) {
        auto* e = new Entry;
        e->number = 100 + i;
        e->name = Format(u"Athlete %d", i);
        out.entries.Add(e);
    }
    const std::string full = Written([&](CFileEx& f) { out.Save(f); });

    // Cuts the file at each length, also in the middle of a tag, count or character. The last
    // pass, n equal to the full size, is the intact file and the only one that may load.
    for (size_t n = 0; n <= full.size(); ++n) {
        SCOPED_TRACE(n);
        CFileEx f;
        ReadFrom(f, full.substr(0, n));
        Record in;
        int code = KxCode([&] { in.Load(f); });
        if (n < full.size()) {
            EXPECT_EQ(code, KErrorShortRead);
        } else {
            ASSERT_EQ(code, 0);
            EXPECT_EQ(in.kind, 3);
            EXPECT_EQ(in.title, out.title);
            EXPECT_EQ(in.mark, 7.45);
            ASSERT_EQ(in.entries.GetCount(), 3);
            auto* last = static_cast<Entry*>(in.entries.Tail());
            EXPECT_EQ(last->number, 102);
            EXPECT_EQ(last->name, CString(u"Athlete 2"));
        }
    }
}

TEST_F(FileExTest, GarbageGivesKxOrValuesButNeverACrash) {
    // Valid tags followed by noise: every length and count is checked.
    uint32_t seed = 12345;
    // A fixed seed gives the same noise at every run, so a failure can be repeated. The unsigned
    // product wraps by definition, and the shift takes the high bits, as the low ones of such a
    // generator repeat quickly.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        // Odd rounds load a string, even ones a list. The matching tag in front, low byte first,
        // gets the loader past its tag check and into the noise.
        const int32_t tag = round % 2 ? TagString : KListVersionTag;
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((tag >> (8 * i)) & 0xFF));
        const int size = static_cast<int>(next() % 64);
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(next() & 0xFF));
        CFileEx f;
        ReadFrom(f, bytes);
        int code = KxCode([&] {
            if (round % 2) {
                CStringEx s;
                s.Load(f);
            } else {
                KList list;
                list.LoadTagged(f, &MakeEntry, nullptr);
            }
        });
        // 0 is allowed because noise can form a valid record, for instance a string with a
        // negative count.
        EXPECT_TRUE(code == 0 || code == KErrorShortRead || code == KErrorBadVersion) << code;
    }
}

// ---------------------------------------------------------------- writing and failures

TEST_F(FileExTest, ReplacingWriteShowsOnlyAfterClose) {
    const fs::path target = m_dir / "data.bin";
    WriteBytes(target, "old");
    {
        // The block ends with f still open, so its destructor has to drop the new content; before
        // that even Flush leaves the target untouched.
        CFileEx f;
        ASSERT_TRUE(OpenAt(f, target, CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace));
        f.WriteString(u"new");
        f.Flush();
        EXPECT_EQ(ReadBytes(target), "old");
        // Dropped without Close: the old file stays.
    }
    EXPECT_EQ(ReadBytes(target), "old");
    CFileEx f;
    ASSERT_TRUE(OpenAt(f, target, CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace));
    f.SetWriteEncoding(Encoding8Bit);
    f.WriteString(u"new");
    f.Close();
    EXPECT_EQ(ReadBytes(target), "new");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(m_dir.Root())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);  // no temporary file left behind
}

TEST_F(FileExTest, AFullDeviceIsNeverReportedAsSaved) {
    CFileEx f;
    f.SetPath(fs::path("/dev/full"));
    // On Linux this device opens normally and fails each write for lack of space.
    if (!f.Open(CFileEx::modeWrite)) GTEST_SKIP() << "no /dev/full";
    int code = KxCode([&] {
        // 400,000 bytes go through the buffer, so the failure may surface at a WriteInt32 or only
        // at Close; both are inside the lambda.
        for (int i = 0; i < 100000; ++i) f.WriteInt32(i);
        f.Close();
    });
    EXPECT_EQ(code, KErrorWriteFailed);
    // If the file is still open, a second Close must throw too instead of reporting success.
    EXPECT_FALSE(f.IsOpen() && KxCode([&] { f.Close(); }) == 0);
}

TEST_F(FileExTest, AFailedReplacingWriteKeepsTheOldFile) {
    const fs::path target = m_dir / "data.bin";
    WriteBytes(target, "old content");
    // The process may write no file larger than 4 KB: the save runs out of room.
    struct sigaction ignore{}, before{};
    // Crossing the limit raises SIGXFSZ, which would end the test program by default; when it is
    // ignored the write call fails instead.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit goes down, so the process may raise it again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CFileEx f;
    int code = KxCode([&] {
        ASSERT_TRUE(OpenAt(f, target, CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace));
        for (int i = 0; i < 100000; ++i) f.WriteInt32(i);
        f.Close();
    });
    int closeAgain = KxCode([&] { f.Close(); });
    // Limit and signal handling are put back before the results are compared, so that test output
    // and later tests are not held to 4 KB.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_EQ(code, KErrorWriteFailed);
    EXPECT_EQ(closeAgain, KErrorWriteFailed);  // the failed write is reported again, never as saved
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(ReadBytes(target), "old content");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(m_dir.Root())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(FileExTest, OpenAndWriteRefusals) {
    CFileEx f;
    EXPECT_FALSE(f.Open(CFileEx::modeRead));  // no path
    EXPECT_FALSE(OpenAt(f, m_dir / "missing.bin", CFileEx::modeRead));
    EXPECT_FALSE(OpenAt(f, m_dir / "no" / "such.bin", CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace));
    EXPECT_FALSE(OpenAt(f, m_dir.Root(), CFileEx::modeRead));  // a folder
    EXPECT_EQ(KxCode([&] { f.WriteInt32(1); }), KErrorWriteFailed);
    // A write into a file opened for reading fails when it reaches the disk.
    WriteBytes(m_dir / "ro.bin", "x");
    ASSERT_TRUE(OpenAt(f, m_dir / "ro.bin", CFileEx::modeRead));
    EXPECT_EQ(KxCode([&] {
                  f.WriteInt32(1);
                  f.Close();
              }),
              KErrorWriteFailed);
    EXPECT_EQ(ReadBytes(m_dir / "ro.bin"), "x");
}

TEST_F(FileExTest, ReadsAndWritesMixInOneFile) {
    const fs::path path = m_dir / "rw.bin";
    CFileEx f;
    ASSERT_TRUE(OpenAt(f, path, CFileEx::modeReadWrite | CFileEx::modeCreate));
    for (int i = 0; i < 70000; ++i) f.WriteInt32(i);  // more than one buffer
    EXPECT_EQ(f.GetPosition(), 280000u);
    EXPECT_EQ(f.GetLength(), 280000u);
    f.Seek(4 * 65530);
    EXPECT_EQ(f.BytesLeft(), 280000u - 4 * 65530);
    int32_t v = 0;
    for (int i = 65530; i < 65540; ++i) {
        f.ReadInt32(&v);
        EXPECT_EQ(v, i);
    }
    // Ten reads have moved the position to 4 * 65540; the write has to land there, not where the
    // buffer's read-ahead ended.
    f.WriteInt32(-5);  // overwrites value 65540
    f.Seek(4 * 65540);
    f.ReadInt32(&v);
    EXPECT_EQ(v, -5);
    f.ReadInt32(&v);
    EXPECT_EQ(v, 65541);
    // Value 65541 was the last one read, so 4458 values or 17832 bytes are left: exactly that many
    // pass and one more does not.
    EXPECT_TRUE(f.HasBytesLeft(4 * (70000 - 65542)));
    EXPECT_FALSE(f.HasBytesLeft(4 * (70000 - 65542) + 1));
    f.Close();
    EXPECT_EQ(ReadBytes(path).size(), 280000u);
}

TEST_F(FileExTest, ViewsOfTheBufferCrossRefillsAndStopAtTheEnd) {
    // Bytes 0, 1, 2, ... (mod 251) over more than two buffers.
    std::string bytes(2 * CFileEx::ViewLimit + 100, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
    auto same = [&](const unsigned char* view, size_t at, size_t count) {
        return std::memcmp(view, bytes.data() + at, count) == 0;
    };
    CFileEx f;
    ReadFrom(f, bytes);
    const unsigned char* view = nullptr;
    int32_t v = 0;
    f.ReadInt32(&v);  // the buffer is filled
    // A view that runs past the first buffer's end is still one run.
    const size_t first = CFileEx::ViewLimit - 10;
    // Four bytes are read already, so this view ends at offset first, ten bytes short of
    // ViewLimit, and the next one of 30 bytes has to cross that mark.
    ASSERT_EQ(f.ReadView(&view, first - 4), first - 4);
    EXPECT_TRUE(same(view, 4, first - 4));
    ASSERT_EQ(f.ReadView(&view, 30), 30u);
    EXPECT_TRUE(same(view, first, 30));
    EXPECT_EQ(f.GetPosition(), first + 30);
    // Reads of other kinds carry on where the view ended.
    uint8_t b = 0;
    f.ReadUInt8(&b);
    EXPECT_EQ(b, static_cast<uint8_t>((first + 30) % 251));
    // More than ViewLimit gives ViewLimit; at the end, what is left.
    ASSERT_EQ(f.ReadView(&view, 3 * CFileEx::ViewLimit), CFileEx::ViewLimit);
    EXPECT_TRUE(same(view, first + 31, CFileEx::ViewLimit));
    // 2 * ViewLimit + 21 bytes are read by now, which leaves 79. Asking for 84 gives those 79, and
    // at the end a view gives 0 where a typed read would throw.
    const size_t rest = bytes.size() - (first + 31 + CFileEx::ViewLimit);
    ASSERT_EQ(f.ReadView(&view, rest + 5), rest);
    EXPECT_TRUE(same(view, bytes.size() - rest, rest));
    EXPECT_EQ(f.ReadView(&view, 1), 0u);
    EXPECT_EQ(f.GetPosition(), bytes.size());

    // In a file being written, a view sees what was written before it.
    CFileEx g;
    ASSERT_TRUE(OpenAt(g, m_dir / "rw.bin", CFileEx::modeReadWrite | CFileEx::modeCreate));
    g.WriteInt32(0x04030201);
    g.WriteInt32(0x08070605);
    g.Seek(2);
    // Replaces the 3 at offset 2 and leaves the position at 3, so five of the eight bytes remain
    // for the view.
    g.WriteUInt8(0x33);  // now buffered
    ASSERT_EQ(g.ReadView(&view, 8), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), 5), Bytes({4, 5, 6, 7, 8}));
    g.Seek(0);
    ASSERT_EQ(g.ReadView(&view, 4), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), 4), Bytes({1, 2, 0x33, 4}));
    EXPECT_EQ(g.ReadView(&view, 0), 0u);
}

// ---------------------------------------------------------------- text

// Reads every character that bytes give, with both modes at their defaults.
CString ReadAllChars(CFileEx& f) {
    // The reading itself settles the encoding and line end, so the tests look at those getters
    // only afterwards.
    CString s;
    while (f.HasMoreChars()) s.push_back(f.ReadChar());
    return s;
}

TEST_F(FileExTest, LineEndsAndEncodingsAreDetected) {
    // The first line end met decides what is reported, later ones of another kind still read as
    // one LF, and a file without any stays at LineEndAuto. A byte-order mark counts only with both
    // bytes: FF FE is UTF-16, FE FF the same with swapped bytes, while FF 41 is two 8-bit
    // characters. An empty file leaves the encoding undecided.
    struct Case {
        std::string bytes;
        const char16_t* text;
        int lineEnd;
        int encoding;
        bool swapped;
    } cases[] = {
        {"ab\r\nc", u"ab\nc", LineEndCRLF, Encoding8Bit, false},
        {"a\n\rb", u"a\nb", LineEndLFCR, Encoding8Bit, false},
        {"a\rb", u"a\nb", LineEndCR, Encoding8Bit, false},
        {"a\nb", u"a\nb", LineEndLF, Encoding8Bit, false},
        {"a\r\nb\nc\rd", u"a\nb\nc\nd", LineEndCRLF, Encoding8Bit, false},  // lone LF and CR read as LF too
        {"a\r\n\r\nb", u"a\n\nb", LineEndCRLF, Encoding8Bit, false},
        {Bytes({0xFF, 0xFE, 0x41, 0x00}), u"A", LineEndAuto, EncodingUtf16, false},
        {Bytes({0xFE, 0xFF, 0x00, 0x41}), u"A", LineEndAuto, EncodingUtf16, true},
        {Bytes({0xFF, 0x41}), u"\u00FFA", LineEndAuto, Encoding8Bit, false},
        {Bytes({0xFE, 0x0A, 0x0D}), u"\u00FE\n", LineEndLFCR, Encoding8Bit, false},
        {Bytes({0xFF}), u"\u00FF", LineEndAuto, Encoding8Bit, false},
        {Bytes({0xFF, 0xFE, 0x0D, 0x00, 0x0A, 0x00, 0x3D, 0xD8}), u"\n\xD83D", LineEndCRLF, EncodingUtf16, false},
        {Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), u"A", LineEndAuto, EncodingUtf16, false},  // odd length: last byte lost
        {Bytes({0xFF, 0xFE}), u"", LineEndAuto, EncodingUtf16, false},
        {"", u"", LineEndAuto, EncodingDetect, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        CFileEx f;
        ReadFrom(f, c.bytes);
        EXPECT_EQ(ReadAllChars(f), CString(c.text));
        EXPECT_EQ(f.GetReadLineEnd(), c.lineEnd);
        EXPECT_EQ(f.GetReadEncoding(), c.encoding);
        EXPECT_EQ(f.GetSwapBytes(), c.swapped);
    }
}

TEST_F(FileExTest, ReadStringLines) {
    CFileEx f;
    ReadFrom(f, "ab\r\nc");
    CString line;
    EXPECT_EQ(f.ReadString(line), u'\n');
    EXPECT_EQ(line, CString(u"ab"));
    // ReadString adds to the string it is given, so it is emptied between lines; -1 means the file
    // ended instead of a line end.
    line.clear();
    EXPECT_EQ(f.ReadString(line), -1);
    EXPECT_EQ(line, CString(u"c"));
    EXPECT_EQ(f.GetReadLineEnd(), LineEndCRLF);
    EXPECT_EQ(f.GetReadEncoding(), Encoding8Bit);

    CFileEx empty;
    ReadFrom(empty, "");
    EXPECT_FALSE(empty.HasMoreChars());
    CString out = u"kept";
    EXPECT_EQ(empty.ReadString(out), -1);
    EXPECT_EQ(out, CString(u"kept"));

    // Lines that start with a restart character are skipped; drop characters vanish.
    CFileEx g;
    ReadFrom(g, "#skip\n;also\nk-e-y\n");
    CString keyed(u">");
    // The lines #skip and ;also are passed over whole, k-e-y loses its dashes, and the result goes
    // behind the > already in the string.
    EXPECT_EQ(g.ReadString(keyed, u"\n", u"#;", u"-"), u'\n');
    EXPECT_EQ(keyed, CString(u">key"));

    // A line end set by hand: CR LF expected, so an LF after a CR is swallowed.
    CFileEx h;
    ReadFrom(h, "a\r\nb");
    h.SetReadLineEnd(LineEndCRLF);
    EXPECT_EQ(ReadAllChars(h), CString(u"a\nb"));
}

TEST_F(FileExTest, GarbageTextEnds) {
    uint32_t seed = 99;
    std::string bytes;
    for (int i = 0; i < 5001; ++i) bytes.push_back(static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24));
    for (const char* mark : {"", "\xFF\xFE", "\xFE\xFF"}) {
        CFileEx f;
        ReadFrom(f, mark + bytes);
        CString line;
        int lines = 0;
        // 5001 bytes cannot hold 100000 lines; the bound turns a reader that stops advancing into
        // a failed test instead of a hang.
        while (f.HasMoreChars() && lines < 100000) {
            line.clear();
            f.ReadString(line);
            ++lines;
        }
        EXPECT_FALSE(f.HasMoreChars());
    }
}

TEST_F(FileExTest, WritingFollowsWhatWasRead) {
    // A fresh object writes UTF-16 with CR LF.
    CFileEx fresh;
    int count = 0;
    // The count returned is in characters: CR and LF make 2, although four bytes are written.
    EXPECT_EQ(Written([&](CFileEx& f) { count = f.WriteChar(u'\n'); }, fresh), Bytes({0x0D, 0, 0x0A, 0}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(fresh.GetWriteLineEnd(), LineEndCRLF);
    EXPECT_EQ(fresh.GetWriteEncoding(), EncodingUtf16);

    // After an 8-bit LF file: a single 0A, and no byte-order mark.
    CFileEx f;
    ReadFrom(f, "x\ny");
    // Reading the text through finds 8-bit and LF, and the object keeps both over Close and the
    // new Open in Written.
    ReadAllChars(f);
    f.Close();
    int mark = -1;
    EXPECT_EQ(Written([&](CFileEx& w) {
                  mark = w.WriteByteOrderMark();
                  count = w.WriteChar(u'\n');
              }, f),
              "\n");
    EXPECT_EQ(mark, 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(f.GetWriteEncoding(), Encoding8Bit);

    // After a big-endian file: the mark and the text stay big-endian, line ends as read.
    CFileEx be;
    // Holds an A and a lone CR, so the LF written below becomes 00 0D and not CR LF.
    ReadFrom(be, Bytes({0xFE, 0xFF, 0x00, 0x41, 0x00, 0x0D}));
    ReadAllChars(be);
    be.Close();
    EXPECT_EQ(Written([](CFileEx& w) {
                  w.WriteByteOrderMark();
                  w.WriteString(u"B\n");
              }, be),
              Bytes({0xFE, 0xFF, 0x00, 0x42, 0x00, 0x0D}));

    // Every write line end, and an encoding that writes nothing reports nothing.
    const struct {
        int lineEnd;
        const char* bytes;
    } ends[] = {{LineEndCR, "\r"}, {LineEndLF, "\n"}, {LineEndCRLF, "\r\n"}, {LineEndLFCR, "\n\r"}, {LineEndNone, "\n"}};
    for (const auto& e : ends) {
        CFileEx w;
        w.SetWriteEncoding(Encoding8Bit);
        w.SetWriteLineEnd(e.lineEnd);
        EXPECT_EQ(Written([](CFileEx& x) { x.WriteString(u"\n"); }, w), e.bytes);
    }
    CFileEx none;
    none.SetWriteEncoding(7);
    EXPECT_EQ(Written([&](CFileEx& x) { count = x.WriteString(u"ab\n"); }, none), "");
    EXPECT_EQ(count, 0);
}

TEST_F(FileExTest, EightBitTextAsksFirst) {
    CFileEx f;
    EXPECT_TRUE(f.WriteKeeps(u"\u0141"));  // undecided: UTF-16
    f.SetWriteEncoding(Encoding8Bit);
    // The u with two dots is U+00FC and fits in one byte. In the next text U+00F3 fits as well,
    // but U+0141 and U+017A do not, and one such character is enough for false.
    EXPECT_TRUE(f.WriteKeeps(u"Z\u00FCrich"));
    EXPECT_FALSE(f.WriteKeeps(u"\u0141\u00F3d\u017A"));
    f.SetWriteEncoding(EncodingUtf16);
    EXPECT_TRUE(f.WriteKeeps(u"\u0141"));
    // Written anyway in 8 bits, a character keeps only its low byte.
    CFileEx w;
    w.SetWriteEncoding(Encoding8Bit);
    EXPECT_EQ(Written([](CFileEx& x) { x.WriteString(u"\u0141"); }, w), "A");
}

TEST_F(FileExTest, CountLinesReturnsToTheStart) {
    CFileEx f;
    ReadFrom(f, "a\nb\nc");
    // Two line ends give three lines, as the unended last one counts. The file is read through for
    // this, hence the return to position 0.
    EXPECT_EQ(f.CountLines(), 3);
    EXPECT_EQ(f.GetPosition(), 0u);
    EXPECT_EQ(f.ReadChar(), u'a');
}

// ---------------------------------------------------------------- paths

TEST(FileExPath, FolderNameAndExtension) {
    const CString sep(1, CFileEx::PathSeparator);
    CFileEx f;
    f.SetFolder(u"data");
    f.SetFileName(u"x.cfg");
    EXPECT_EQ(f.GetPath(), u"data" + sep + u"x.cfg");
    f.SetFolder(u"data" + sep);
    // SetFolder replaces the whole path, file name included, and ends it with one separator
    // whether or not one was given.
    EXPECT_EQ(f.GetPath(), u"data" + sep);
    f.SetFolder(u"");
    EXPECT_EQ(f.GetPath(), sep);

    // extPos is the index after the dot. A dot in a folder name does not count, nor does one
    // followed by four letters, while a dot at the very end gives an empty extension.
    struct Case {
        CString path;
        int extPos;
    } cases[] = {
        {u"a.b" + sep + u"file", -1}, {u"name.long", -1}, {u"name.", 5}, {u"x.cfg", 2}, {u"noext", -1}, {u"d" + sep + u"a.lng", 4},
    };
    for (const auto& c : cases) {
        f.SetPath(c.path);
        EXPECT_EQ(f.GetExtensionPos(), c.extPos) << ToUtf8(c.path);
    }

    f.SetPath(u"dir" + sep + u"Tarsion.cfg");
    CString out;
    f.GetFolder(out);
    EXPECT_EQ(out, CString(u"dir"));
    out.clear();
    f.GetFileName(out, false);
    EXPECT_EQ(out, CString(u"Tarsion"));
    out.clear();
    f.GetFileName(out, true);
    EXPECT_EQ(out, CString(u"Tarsion.cfg"));
    // out is not emptied here: GetExtension replaces it, whereas GetPath below adds to the text it
    // is given.
    f.GetExtension(out);
    EXPECT_EQ(out, CString(u"cfg"));
    EXPECT_EQ(f.GetFileNamePos(), 4);
    EXPECT_EQ(f.GetLastSlashPos(), 3);
    EXPECT_EQ(f.GetFileNameLength(false), 7);

    f.SetFileName(u"other", false);  // keeps the old extension
    EXPECT_EQ(f.GetPath(), u"dir" + sep + u"other.cfg");
    f.SetExtension(u"lng");
    EXPECT_EQ(f.GetPath(), u"dir" + sep + u"other.lng");
    // 9 is the length of dir and other with the separator, where the dot stood; the second call
    // finds no extension and gives -1.
    EXPECT_EQ(f.RemoveExtension(), 9);
    EXPECT_EQ(f.RemoveExtension(), -1);
    f.SetFileName(u"plain", false);  // no old extension: a lone '.'
    EXPECT_EQ(f.GetPath(), u"dir" + sep + u"plain.");
    f.GetExtension(out);
    EXPECT_TRUE(out.empty());

    CFileEx g;
    g.CopyPath(f);
    CString copy = u">";
    g.GetPath(copy);
    EXPECT_EQ(copy, u">dir" + sep + u"plain.");
    CString none;
    CFileEx().GetFolder(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
