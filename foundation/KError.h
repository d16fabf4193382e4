// Exceptions of the K family, thrown by value and caught by reference to KX.
#pragma once

enum KErrorCode : int {
    KErrorShortRead = 3004,          // a read got fewer bytes than it asked for
    KErrorWriteUnsupported = 3005,   // a stream that cannot write
    KErrorWriteFailed = 3006,        // a write, flush, sync, close or rename failed
    KErrorBadVersion = 3009,         // a record's version tag is not the expected one
};

class KX {
public:
    explicit KX(int code) : m_nCode(code) {}
    virtual ~KX() = default;
    int GetCode() const { return m_nCode; }
    int m_nCode;
};

class KXPersistent : public KX {
public:
    explicit KXPersistent(int code) : KX(code) {}
};

class KXStream : public KX {
public:
    KXStream(int code, int extra = 0) : KX(code), m_nExtra(extra) {}
    int m_nExtra;
};
