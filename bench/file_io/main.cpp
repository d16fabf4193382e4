// Typed binary files through CFileEx against the same bytes through plain
// stdio: 1,000,000 int32 values and 100,000 string records, each written and
// read back. Prints the time of each side and their ratio (the goal is a
// ratio of at most 2). The best of several runs counts.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/FileEx.h"
#include "foundation/Format.h"
#include "foundation/StringEx.h"

namespace fs = std::filesystem;

namespace {

// Times two ways of writing and reading the same data, one through CFileEx and one through stdio
// calls that lay out the records by hand. Each timed pass writes a file and reads it back,
// comparing every value as it goes. After both sides have run, the two files are compared byte by
// byte, so a ratio is printed only for equal work. Any mismatch or failed call that is noticed
// ends the program with exit code 1.
constexpr int IntCount = 1000000;
constexpr int StringCount = 100000;
constexpr int Runs = 5;

void Fail(const char* what) {
    std::fputs("bench_file_io: ", stderr);
    std::fputs(what, stderr);
    std::fputs("\n", stderr);
    std::exit(1);
}

// Keeps the shortest of the runs, since other load on the machine can only lengthen a run. The
// work must be repeatable: each run overwrites the files of the one before.
double Seconds(const std::function<void()>& work) {
    double best = 1e30;
    for (int run = 0; run < Runs; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        work();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s < best) best = s;
    }
    return best;
}

// The product is taken unsigned, where overflow wraps modulo 2^32; a signed product would be
// undefined. The odd factor gives each index its own value, so a skipped or swapped record shows
// up: 0 gives 0, 1 gives -1640531535.
int32_t IntValue(int i) { return static_cast<int32_t>(static_cast<uint32_t>(i) * 2654435761u); }

std::vector<CStringEx> MakeStrings() {
    std::vector<CStringEx> v;
    v.reserve(StringCount);
    for (int i = 0; i < StringCount; ++i)
        v.push_back(Format(u"Athlete %ld of flight %ld, Z\u00fcrich", static_cast<long>(i), static_cast<long>(i % 7)));
    return v;
}

// ---- CFileEx ----

void OpenOrFail(CFileEx& f, const fs::path& path, unsigned flags) {
    f.SetPath(path);
    if (!f.Open(flags)) Fail("cannot open the file");
}

void FileExWriteInts(const fs::path& path, unsigned flags) {
    CFileEx f;
    OpenOrFail(f, path, flags);
    for (int i = 0; i < IntCount; ++i) f.WriteInt32(IntValue(i));
    // Closing belongs to the timed work on both sides, so bytes still buffered are paid for inside
    // the clock.
    f.Close();
}

void FileExReadInts(const fs::path& path) {
    CFileEx f;
    OpenOrFail(f, path, CFileEx::modeRead);
    int32_t v;
    for (int i = 0; i < IntCount; ++i) {
        f.ReadInt32(&v);
        if (v != IntValue(i)) Fail("CFileEx read back a wrong int32");
    }
    f.Close();
}

void FileExWriteStrings(const fs::path& path, const std::vector<CStringEx>& strings, unsigned flags) {
    CFileEx f;
    OpenOrFail(f, path, flags);
    for (const auto& s : strings) s.Save(f);
    f.Close();
}

void FileExReadStrings(const fs::path& path, const std::vector<CStringEx>& strings) {
    CFileEx f;
    OpenOrFail(f, path, CFileEx::modeRead);
    CStringEx s;
    for (const auto& expected : strings) {
        s.Load(f);
        if (s != expected) Fail("CFileEx read back a wrong string");
    }
    f.Close();
}

// ---- stdio, the same bytes (the host is little-endian) ----

FILE* OpenStdio(const fs::path& path, const char* mode) {
    FILE* f = std::fopen(path.c_str(), mode);
    if (!f) Fail("cannot open the file with stdio");
    return f;
}

void StdioWriteInts(const fs::path& path) {
    FILE* f = OpenStdio(path, "wb");
    for (int i = 0; i < IntCount; ++i) {
        int32_t v = IntValue(i);
        if (std::fwrite(&v, 4, 1, f) != 1) Fail("fwrite failed");
    }
    // Buffered bytes may reach the file only here, so a write error can first show in the result
    // of fclose.
    if (std::fclose(f) != 0) Fail("fclose failed");
}

void StdioReadInts(const fs::path& path) {
    FILE* f = OpenStdio(path, "rb");
    int32_t v;
    for (int i = 0; i < IntCount; ++i) {
        if (std::fread(&v, 4, 1, f) != 1) Fail("fread failed");
        if (v != IntValue(i)) Fail("stdio read back a wrong int32");
    }
    std::fclose(f);
}

void StdioWriteStrings(const fs::path& path, const std::vector<CStringEx>& strings) {
    FILE* f = OpenStdio(path, "wb");
    for (const auto& s : strings) {
        // A record is two int32, the tag and the length in 16-bit units, then the units with no
        // terminator. The first string has 29 units and so takes 8 + 58 = 66 bytes. This must
        // match what CStringEx::Save writes, or SameBytes fails.
        int32_t head[2] = {TagString, s.GetLength()};
        if (std::fwrite(head, 4, 2, f) != 2) Fail("fwrite failed");
        if (!s.empty() && std::fwrite(s.data(), 2, s.size(), f) != s.size()) Fail("fwrite failed");
    }
    if (std::fclose(f) != 0) Fail("fclose failed");
}

void StdioReadStrings(const fs::path& path, const std::vector<CStringEx>& strings) {
    FILE* f = OpenStdio(path, "rb");
    CStringEx s;
    for (const auto& expected : strings) {
        int32_t head[2];
        // The length is tested for a negative value before the cast below, which would turn -1
        // into an enormous size.
        if (std::fread(head, 4, 2, f) != 2 || head[0] != TagString || head[1] < 0) Fail("fread failed");
        s.resize(static_cast<size_t>(head[1]));
        if (head[1] > 0 && std::fread(s.data(), 2, s.size(), f) != s.size()) Fail("fread failed");
        if (s != expected) Fail("stdio read back a wrong string");
    }
    std::fclose(f);
}

// Files of different length differ too: at the end of the shorter one fgetc gives EOF, which
// equals no byte value. Only when both reach EOF together are they the same.
bool SameBytes(const fs::path& a, const fs::path& b) {
    FILE* fa = OpenStdio(a, "rb");
    FILE* fb = OpenStdio(b, "rb");
    bool same = true;
    for (;;) {
        int x = std::fgetc(fa), y = std::fgetc(fb);
        if (x != y) {
            same = false;
            break;
        }
        if (x == EOF) break;
    }
    std::fclose(fa);
    std::fclose(fb);
    return same;
}

void Print(const std::string& line) { std::fputs(line.c_str(), stdout); }

// Takes seconds and prints milliseconds: 0.030 against 0.020 prints 30.00, 20.00 and a ratio of
// 1.50. A stdio time of zero prints a ratio of 0 instead of dividing by it.
void Report(const char* what, double fileEx, double stdio) {
    Print(FormatUtf8("%-34s CFileEx %8.2lf ms   stdio %8.2lf ms   ratio %5.2lf\n",
                     {what, fileEx * 1e3, stdio * 1e3, stdio > 0 ? fileEx / stdio : 0.0}));
}

}  // namespace

int main() {
    // The process id in the name keeps runs at the same time out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ToUtf8(Format(u"tarsion-bench-file-io-%ld", static_cast<long>(::getpid())));
    fs::create_directories(folder);
    const fs::path mine = folder / "fileex.bin";
    const fs::path plain = folder / "stdio.bin";
    const unsigned create = CFileEx::modeWrite | CFileEx::modeCreate;
    const unsigned replace = create | CFileEx::modeReplace;

    // int32 values
    double fxInts = Seconds([&] {
        FileExWriteInts(mine, create);
        FileExReadInts(mine);
    });
    double ioInts = Seconds([&] {
        StdioWriteInts(plain);
        StdioReadInts(plain);
    });
    // Has to come before the string passes, which reuse both paths and overwrite the int32 files.
    if (!SameBytes(mine, plain)) Fail("the int32 files differ");

    // string records
    const std::vector<CStringEx> strings = MakeStrings();
    // The strings are made once, before the clock starts, so formatting them counts for neither
    // side.
    double fxStrings = Seconds([&] {
        FileExWriteStrings(mine, strings, create);
        FileExReadStrings(mine, strings);
    });
    double ioStrings = Seconds([&] {
        StdioWriteStrings(plain, strings);
        StdioReadStrings(plain, strings);
    });
    if (!SameBytes(mine, plain)) Fail("the string files differ");

    // For information: the replacing save that the program's files use
    // (temporary file, sync, rename) against the same plain write.
    double fxReplace = Seconds([&] {
        FileExWriteStrings(mine, strings, replace);
        FileExReadStrings(mine, strings);
    });

    Print(FormatUtf8("1,000,000 int32 and 100,000 string records, written and read back (best of %d)\n", {Runs}));
    Report("int32 values", fxInts, ioInts);
    Report("string records", fxStrings, ioStrings);
    // Set against the plain string time measured above, which includes no sync, so this ratio also
    // carries the cost of the safer save.
    Report("string records, replacing save", fxReplace, ioStrings);

    std::error_code ec;
    // With an error code passed in, a folder that cannot be removed raises no exception and the
    // result is still printed.
    fs::remove_all(folder, ec);
    // The replacing save is left out of the goal. A missed goal is only printed; the exit code
    // stays 0.
    const bool ok = fxInts <= 2 * ioInts && fxStrings <= 2 * ioStrings;
    Print(FormatUtf8("goal (each ratio at most 2): %s\n", {ok ? "met" : "missed"}));
    return 0;
}
