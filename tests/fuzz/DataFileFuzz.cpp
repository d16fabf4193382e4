// The event data file as the program reads it at start-up, then what the
// screens do with the meet it holds, then a save and a reload of it.
#include <cstddef>
#include <cstdint>

#include "model/TarsionDoc.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzVaryWith(size);
    if (!FuzzWriteFile(FuzzDataFolder() / "Tarsion.dat", data, size)) return 0;
    CTarsionDoc doc;
    doc.LoadDataFile();
    FuzzWalkMeet(doc);
    FuzzSaveAndReload(doc);
    return 0;
}
