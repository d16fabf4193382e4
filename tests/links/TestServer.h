// A small results server for the tests: it listens on the loopback
// interface, takes one connection after another, reads the exchange's
// frames in the character mode it was made for and answers them. Each test
// sets what it answers and how: ready texts per request, its own handlers,
// delays, byte-by-byte sends, wrong checksums, silence and disconnects.
//
// The server frames and checks its messages with code of its own, so the
// tests compare the program's bytes with an independent reading of them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/StringEx.h"

// Sets "\Database\CharMode" for the life of the object (building the
// store from its defaults when there is none yet).
class ScopedCharMode {
public:
    explicit ScopedCharMode(int charMode);
    ~ScopedCharMode();
    ScopedCharMode(const ScopedCharMode&) = delete;
    ScopedCharMode& operator=(const ScopedCharMode&) = delete;

private:
    int m_previous;
};

namespace testserver {

// The addend both sides shift texts by.
constexpr unsigned ShiftAddend = 0xE7;

// One frame the server received.
struct Frame {
    std::string raw;          // the bytes from SOH to EOT
    std::string command;      // three letters
    CString wireBody;         // the body as it came (decoded by the mode)
    CString body;             // the body with the shift undone where the program applies it
    bool hasSize = false;
    long size = -1;
    bool sizeOk = true;       // the size field gives the body's size
    bool hasChecksum = false;
    bool checksumOk = true;   // the checksum field gives the sum (true without one)
    bool wellFormed = false;  // SOH, command, STX, ETX and EOT in place
};

// One answer: bytes with the way they go out.
struct Reply {
    std::string bytes;
    int delayMs = 0;          // wait before the first byte
    bool byteByByte = false;  // one send per byte
    int byteDelayMs = 0;      // pause between those sends
    std::vector<size_t> splits;  // or: send in pieces ending at these offsets
    bool closeAfter = false;  // drop the connection after sending
};

// Options of a framed reply.
struct FrameOptions {
    bool shift = false;         // add the addend to every body character
    bool withSize = false;
    bool withChecksum = false;
    bool wrongChecksum = false;  // a checksum field that does not match
};

class Server {
public:
    using Handler = std::function<std::vector<Reply>(const Frame&)>;

    explicit Server(int charMode);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on 127.0.0.1 on a free port and starts serving.
    bool Start();
    void Stop();
    int Port() const { return m_port; }
    int CharMode() const { return m_charMode; }

    // The bytes of a frame in this server's character mode.
    std::string BuildFrame(const std::string& command, const CString& body, const FrameOptions& options = {}) const;
    Reply FrameReply(const std::string& command, const CString& body, const FrameOptions& options = {}) const;
    // The reply the server sends for its own start-list texts: shifted in
    // character mode 0.
    Reply StartListReply(const CString& text) const;

    // Answers: a handler for a command replaces the built-in answer.
    void On(const std::string& command, Handler handler);
    // Built-in answers: HTS gives HMM with the server text; SRQ gives SRP
    // with the start list stored under its body ("1,2,3" or "1,2,3,+"), or
    // an empty SRP; RFQ gives RRP with the stored results, or NLR; RFT and
    // RFF give ROK when the checksum holds, else NOK.
    void SetServerText(const CString& text);
    void SetStartList(const std::string& request, const CString& text);
    void SetResults(const std::string& request, const CString& text);

    // Behaviour of every answer.
    void SetDelay(int ms);
    void SetByteByByte(bool on, int byteDelayMs = 0);
    void SetWrongChecksums(bool on);   // answers carry a checksum field that does not match
    void SetSilent(bool on);           // read, never answer
    void SetCloseOnAccept(bool on);    // accept and close at once
    void SetCloseAfterFrames(int n);   // close after the n-th frame of a connection (0: never)

    // What happened.
    std::vector<Frame> Received() const;
    bool WaitForFrames(size_t count, int timeoutMs) const;
    int Connections() const { return m_connections.load(); }
    // Sends bytes on the current connection, from the test's thread.
    bool SendRaw(const std::string& bytes);

private:
    void Run();
    void Serve(int fd);
    std::vector<Reply> Answer(const Frame& frame);
    void SendReply(int fd, const Reply& reply);
    bool SendAll(int fd, const char* data, size_t length);
    Frame ParseFrame(const std::string& raw) const;
    std::string Encode(const CString& text) const;

    const int m_charMode;
    int m_listenFd = -1;
    int m_wakePipe[2] = {-1, -1};
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_currentFd{-1};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Frame> m_received;
    std::map<std::string, Handler> m_handlers;
    CString m_serverText;
    std::map<std::string, CString> m_startLists;
    std::map<std::string, CString> m_results;
    int m_delayMs = 0;
    bool m_byteByByte = false;
    int m_byteDelayMs = 0;
    bool m_wrongChecksums = false;
    bool m_silent = false;
    bool m_closeOnAccept = false;
    int m_closeAfterFrames = 0;
    std::mutex m_sendMutex;
};

}  // namespace testserver
