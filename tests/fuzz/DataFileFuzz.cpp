// The event data file as the program reads it at start-up, then what the
// screens do with the meet it holds, then a save and a reload of it.
#include <cstddef>
#include <cstdint>

#include "model/TarsionDoc.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The rulebook and the answers to questions vary with the input.
    FuzzSetRulebook(static_cast<int>(size % 4));
    FuzzSetAnswers(static_cast<uint32_t>(size * 2654435761u));
    if (!FuzzWriteFile(FuzzDataFolder() / "Tarsion.dat", data, size)) return 0;
    CTarsionDoc doc;
    doc.LoadDataFile();
    FuzzWalkMeet(doc);
    FuzzSaveAndReload(doc);
    return 0;
}
