// The event data file of a large meet (40 events x 3 rounds x 4 flights x
// 24 athletes x 6 marks): the document's save (written by replacement,
// synced to the disk) and load, against a plain write (also synced) and
// read of a buffer of the same size. Prints the times in milliseconds and
// the two ratios (the goal is at most 3 each); and, for scale, the time to
// make the same records by copying the meet in memory. The best of several
// runs counts; what is read or made is freed after the clock stops.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/LargeMeet.h"
#include "foundation/Format.h"
#include "model/TarsionDoc.h"

namespace fs = std::filesystem;

namespace {

constexpr int Runs = 9;

void Fail(const char* what) {
    std::fprintf(stderr, "bench_datafile: %s\n", what);
    std::exit(1);
}

// The best of the runs of work; before and after run outside the clock.
double Millis(const std::function<void()>& before, const std::function<void()>& work,
              const std::function<void()>& after) {
    double best = 1e30;
    for (int run = 0; run < Runs; ++run) {
        before();
        auto t0 = std::chrono::steady_clock::now();
        work();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        after();
        if (ms < best) best = ms;
    }
    return best;
}

double Millis(const std::function<void()>& work) { return Millis([] {}, work, [] {}); }

void PlainWrite(const fs::path& path, const std::string& bytes) {
    const fs::path temp = path.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot write the plain file");
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) Fail("plain write failed");
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) Fail("plain sync failed");
    fs::rename(temp, path);
}

// The whole file into a buffer of its size, made for the read.
std::string PlainRead(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("cannot read the plain file");
    std::string out(static_cast<size_t>(fs::file_size(path)), '\0');
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) Fail("plain read failed");
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    ::close(fd);
    return out;
}

}  // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ToUtf8(Format(u"tarsion-bench-datafile-%ld", static_cast<long>(::getpid())));
    fs::create_directories(folder);
    setenv("TARSION_DATA_DIR", folder.c_str(), 1);

    CTarsionDoc doc;
    BuildMeet(doc);
    const double save = Millis([&] {
        if (!doc.SaveDataFile()) Fail("the save failed");
    });
    const fs::path dataFile = folder / "Tarsion.dat";
    const uintmax_t size = fs::file_size(dataFile);
    // The load into a new document; the document is freed after the clock
    // stops (freeing a meet is not part of reading one).
    std::unique_ptr<CTarsionDoc> loaded;
    const double load = Millis([&] { loaded = std::make_unique<CTarsionDoc>(); }, [&] {
        if (!loaded->LoadDataFile() || loaded->m_events.GetSize() != Events) Fail("the load failed");
    }, [&] { loaded.reset(); });

    // For scale: the same records made by copying the meet in memory, with
    // no file at all.
    std::unique_ptr<CArrayEx<CTSEvent>> events;
    const double copy = Millis([] {}, [&] {
        events = std::make_unique<CArrayEx<CTSEvent>>(doc.m_events);
        if (events->GetSize() != Events) Fail("the copy failed");
    }, [&] { events.reset(); });

    const std::string bytes = PlainRead(dataFile);
    const fs::path plainFile = folder / "plain.bin";
    const double write = Millis([&] { PlainWrite(plainFile, bytes); });
    std::string readBack;
    const double read = Millis([] {}, [&] {
        readBack = PlainRead(plainFile);
        if (readBack.size() != bytes.size()) Fail("short plain read");
    }, [&] { std::string().swap(readBack); });

    std::printf("data file: %.1f MB, %d events x %d rounds x %d flights x %d athletes x %d marks\n",
                static_cast<double>(size) / 1e6, Events, Rounds, Flights, Athletes, Marks);
    std::printf("save %.1f ms (plain write %.1f ms): ratio %.2f\n", save, write, save / write);
    std::printf("load %.1f ms (plain read %.1f ms): ratio %.2f\n", load, read, load / read);
    std::printf("copy of the same meet in memory: %.1f ms (load / copy %.2f)\n", copy, load / copy);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
