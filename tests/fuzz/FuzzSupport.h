// What every fuzz target shares: a home of its own for the program's
// folders, the store built from the defaults, a message sink that answers
// without a window, and what the screens do with a meet once it is loaded.
//
// A broken promise of the program (a save that does not read back, say) is
// reported with FuzzCheck, which aborts so that the fuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/StringEx.h"

class CTarsionDoc;
class KRegistry;

// The folders of the program (program, documents, data, settings) inside a
// folder of this process's own under $TMPDIR (else /dev/shm or /tmp), the
// store built from the defaults as theRegistry, and the quiet message sink.
// Called once; the LLVMFuzzerInitialize of this file calls it for every
// target.
void FuzzSetUp();
const std::filesystem::path& FuzzRoot();
const std::filesystem::path& FuzzProgramFolder();
const std::filesystem::path& FuzzDataFolder();

// The answers the quiet sink gives to questions from now on: bit i of
// pattern answers the i-th question (1 Yes, 0 No), repeating.
void FuzzSetAnswers(uint32_t pattern);
// Sets "\General\Rulebook" (0-3).
void FuzzSetRulebook(int rulebook);
// The rulebook and the answers chosen by an input's size: each input runs
// the same way every time, and inputs of other sizes run the other ways.
void FuzzVaryWith(size_t size);

// Bytes as text: UTF-16LE after a byte-order mark FF FE, else one
// character per byte, as the exchange's one-byte mode widens them.
CString FuzzText(const uint8_t* data, size_t size);

// Writes bytes to a file whole; false when it could not.
bool FuzzWriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size);
// A file's bytes; empty when it cannot be read.
std::string FuzzReadFile(const std::filesystem::path& path);

// A small meet that texts of the results server can name: a long jump
// (event 101), a high jump (7) with bar heights and a jump-off, a pole
// vault in feet and inches (9) with alive groups, and a shot put (102)
// with a final; each in round 1 with athletes and marks.
void FuzzBaseMeet(CTarsionDoc& doc);

// Every flight of the meet (a bounded number of them) as the screens use
// it: the athlete list in competition order with who is up, on deck and in
// the hole, the alive group, the marks as they are shown, the flight's and
// the round's standings, the final's selection and the results as they are
// sent.
void FuzzWalkMeet(CTarsionDoc& doc);

// Saves the meet to the data file, reads it back into a new meet and
// checks that it is read without damage, with all its events, and that
// it saves the same bytes again.
void FuzzSaveAndReload(CTarsionDoc& doc);

[[noreturn]] void FuzzFail(const char* what);
inline void FuzzCheck(bool ok, const char* what) {
    if (!ok) FuzzFail(what);
}
