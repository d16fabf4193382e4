/*
 * Messages go to one atomically swapped sink shared by the process; with none set, the text goes
 * to stderr and AppMessageBox answers at once.
 */
#include "foundation/Messages.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<KMessageSink*> g_sink{nullptr};
}

KMessageSink* GetMessageSink() { return g_sink.load(); }

KMessageSink* SetMessageSink(KMessageSink* sink) { return g_sink.exchange(sink); }

int AppMessageBox(const CString& text, unsigned type, const CString& key) {
    if (KMessageSink* sink = g_sink.load()) return sink->ShowMessage(text, type, key);
    std::string line = ToUtf8(text);
    std::fprintf(stderr, "Tarsion: %s\n", line.c_str());
    // MB_YESNO | MB_ICONQUESTION is 0x24; the mask leaves 0x4, so IDYES.
    const unsigned buttons = type & MB_TYPEMASK;
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}
