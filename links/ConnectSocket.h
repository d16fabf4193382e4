// The socket that carries the results-server exchange while a transfer
// runs: a non-blocking TCP client whose readiness the interface thread
// polls (from the transfer window's timer, or when the descriptor becomes
// ready in its event loop). Complete messages go to the command processor.
//
// CWinTcpSocket is the small general TCP and UDP link of the program
// (client, one-peer server, UDP sender) that opens itself from a network
// settings text and polls without blocking.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/StringEx.h"
#include "links/CommandProcessor.h"

class CTarsionDoc;
class CTransferDlg;

// The 100xx socket error number that stands for a POSIX errno value (the
// numbers the transfer window's socket error texts are chosen by); 0 for 0,
// and the errno itself when none stands for it.
int SocketErrorNumber(int posixError);

class CConnectSocket {
public:
    explicit CConnectSocket(CTarsionDoc* pDoc);
    virtual ~CConnectSocket();
    CConnectSocket(const CConnectSocket&) = delete;
    CConnectSocket& operator=(const CConnectSocket&) = delete;

    // A non-blocking IPv4 stream socket on any local port.
    bool Create();
    // Starts connecting to a dotted IPv4 address. True when connected at
    // once; false otherwise, with GetLastError() EINPROGRESS while the
    // connection is under way (OnConnect tells its outcome) or the error.
    bool Connect(const CString& address, int port);
    // Closes the link; held input and unsent output are dropped.
    void Close();

    // Runs what the socket is ready for, without waiting: the outcome of a
    // connect (OnConnect), incoming data (OnReceive, as long as data is
    // there, up to a budget per call), unsent output, and a link the peer
    // closed or that failed (OnClose). Returns the number of notifications.
    // A call made while a notification runs does nothing.
    int Poll();
    // Whether a notification (and so a parser) is running now; a window
    // that wants to delete the socket waits until it has returned.
    bool IsInNotification() const { return m_nNotifying > 0; }

    // Sends a whole text: its bytes are built once (one byte per character
    // when forceBytes is set or in character mode 0, else two) and written
    // in a loop that takes partial writes; what the system cannot take now
    // goes out from Poll. byteLength 0 sends nothing. Returns the number of
    // bytes taken, or -1 when the link failed (GetLastError()).
    int SendText(const CString& text, int byteLength, int flags, bool forceBytes);
    // One receive of up to max bytes: character mode 0 widens each byte; the
    // wide mode takes little-endian 16-bit characters and keeps an odd last
    // byte for the next receive. Returns the number of characters (0 when
    // nothing was there or the peer closed), -1 on a socket error (in
    // character mode 0 after the "Receive Failed" box).
    int ReceiveText(char16_t* out, int max, int flags);

    void SetCommandProcessor(CCommandProcessor* pProcessor) { m_pProcessor = pProcessor; }

    virtual void OnReceive(int error);
    virtual void OnConnect(int error);
    virtual void OnClose(int error);

    // Reassembly: received bytes in the current character mode are decoded
    // (an odd byte of the wide mode waits for the next call), appended to
    // the held text, and every complete message is handed on in order.
    // OnReceive feeds it; tests feed it directly.
    void AddReceivedBytes(const char* bytes, size_t count);
    void AddReceivedCharacters(const char16_t* text, int count);

    // A complete message: checked, then, when it has an SOH, dispatched to
    // the processor. A derived class may look at every message.
    virtual void OnMessage(const CString& command, const CString& message);

    int GetSocketHandle() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    bool IsSendPending() const { return m_nOutSent < m_out.size(); }
    // The last socket error (POSIX errno; EMSGSIZE for a message that grew
    // too long), 0 when none.
    int GetLastError() const { return m_nLastError; }
    // True once the link failed or the peer closed it.
    bool HasFailed() const { return m_bFailed; }
    int GetHeldCount() const { return static_cast<int>(m_buffer.size()); }
    int GetBadFrameCount() const { return m_nBadFrames; }
    ExchangeFrameError GetLastFrameError() const { return m_nLastFrameError; }
    int GetMessageCount() const { return m_nMessages; }

    uint8_t m_bConnected = 0;
    CCommandProcessor* m_pProcessor = nullptr;
    CTarsionDoc* m_pDoc = nullptr;
    CTransferDlg* m_pTransferDlg = nullptr;

private:
    void ExtractMessages();
    void ReportBadFrame(ExchangeFrameError error);
    bool FlushOutput();
    void Fail(int error);

    int m_fd = -1;
    bool m_bConnecting = false;
    bool m_bFailed = false;
    int m_nLastError = 0;
    int m_nNotifying = 0;
    int m_nLastReceived = -1;     // bytes of the last receive, 0 the peer closed, -1 nothing
    int m_nOddByte = -1;          // wide mode: a byte waiting for its partner
    CString m_buffer;             // the held text
    size_t m_nScanned = 0;        // the held text up to here holds no EOT
    std::string m_out;            // bytes still to send
    size_t m_nOutSent = 0;
    int m_nBadFrames = 0;
    ExchangeFrameError m_nLastFrameError = FrameOk;
    int m_nMessages = 0;
};

// A TCP client, a TCP server for one peer, or a UDP sender, opened from a
// network settings text ("type,address,port"). The object owns its
// descriptors.
class CWinTcpSocket {
public:
    CWinTcpSocket();
    // Takes the data socket, type, address and port over from other, which
    // gives them up.
    explicit CWinTcpSocket(CWinTcpSocket& other);
    virtual ~CWinTcpSocket();
    CWinTcpSocket(const CWinTcpSocket&) = delete;
    CWinTcpSocket& operator=(const CWinTcpSocket&) = delete;

    bool OpenFromSettings(const CString& settings);
    bool Connect(uint32_t address, uint16_t port);  // address in network byte order
    bool Listen(uint16_t port);
    bool IsConnected();
    int Send(const void* data, int length, int timeoutMs);
    int SendText(const char* text);
    int Receive(void* buffer, int size);
    // Receives byte by byte until LF or until size - 1 bytes are stored; CR
    // and LF are not stored; with echo each byte is sent back. The text is
    // zero-terminated. Returns the count stored, else the last receive
    // result.
    virtual int ReadLine(char* buffer, int size, bool echo);
    void Close();
    void CloseListen();
    bool Shutdown(int how);
    void SetNoDelay(bool on);
    void ApplyNoDelay();
    void SetBlocking(bool on);
    bool GetOption(int level, int option, void* value, int* length);
    bool SetOption(int level, int option, const void* value, int length);
    static bool IsStreamType(int type) { return type == -1 || type == -2; }

    int GetState() const { return m_nState; }
    int GetType() const { return m_nType; }
    void SetType(int type) { m_nType = type; }
    uint16_t GetPort() const { return m_nPort; }
    void SetAutoReconnect(bool on) { m_bAutoReconnect = on ? 1 : 0; }
    void SetTimeouts(int receiveMs, int sendMs) {
        m_nReceiveTimeout = receiveMs;
        m_nSendTimeout = sendMs;
    }

private:
    bool WaitFor(bool write, int timeoutMs);
    int OpenListener(uint16_t port);
    bool Reconnect();

    int m_fd = -1;
    int m_listenFd = -1;
    int m_nState = 0;  // 0 closed, 1 connecting, 2 connected
    bool m_bNoDelay = false;
    int m_nType = -1;
    uint32_t m_nAddress = 0;  // network byte order
    uint16_t m_nPort = 0;
    uint8_t m_bBlocking = 1;
    uint8_t m_bAutoReconnect = 1;
    int m_nReceiveTimeout = 0;
    int m_nSendTimeout = 0;
};
