/*
 * Reads and writes a file through one buffer and takes file paths apart. The buffer holds either
 * read-ahead or unwritten bytes, as m_writing tells, and m_filePos is the file offset of its first
 * byte; pread and pwrite use that offset, so the descriptor's own position plays no part. A
 * replacing write goes to a temporary file beside the target, which Close syncs and renames over
 * it. Abort or destruction removes the temporary file and leaves the target as it was.
 */
#include "foundation/FileEx.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// ReadViewRefill cuts a request to the buffer's size, so the buffer must be able to hold the
// longest view.
constexpr size_t BufferSize = CFileEx::ViewLimit;

}  // namespace

CFileEx::CFileEx() = default;

// ---------------------------------------------------------------- leftovers of replacing writes

std::string CFileEx::ReplaceTargetName(std::string_view name) {
    // A leftover is named target, tag, unique letters or digits. At least one character must
    // remain for the target, since an empty result means that the name is no leftover.
    if (name.size() <= ReplaceTag.size() + ReplaceUniqueLength) return {};
    const size_t tag = name.size() - ReplaceUniqueLength - ReplaceTag.size();
    if (name.substr(tag, ReplaceTag.size()) != ReplaceTag) return {};
    for (char c : name.substr(name.size() - ReplaceUniqueLength)) {
        const bool unique = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!unique) return {};
    }
    return std::string(name.substr(0, tag));
}

int CFileEx::RemoveReplaceLeftovers(const std::filesystem::path& folder,
                                    const std::function<bool(std::string_view target)>& isOwnFile) {
    int removed = 0;
    std::error_code ec;
    // An error while listing ends the loop; what was removed so far is still counted.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string target = ReplaceTargetName(name);
        if (target.empty() || !isOwnFile(target)) continue;
        // A link, a folder or another user's file of that name is not ours.
        struct stat st;
        // lstat looks at the entry itself, where stat would follow a link and report on the file
        // behind it.
        if (lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

CFileEx::~CFileEx() {
    if (IsOpen()) CloseDescriptor(false);
}

// ---------------------------------------------------------------- opening

bool CFileEx::Open(unsigned openFlags, bool create) {
    // Opening again gives up a pending replacement, but a plain file still gets its buffered bytes
    // written.
    if (IsOpen()) Abort();
    if (create) openFlags |= modeCreate;
    int flags = O_CLOEXEC;
    if (openFlags & modeReadWrite)
        flags |= O_RDWR;
    else if (openFlags & modeWrite)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    const std::string path = ToUtf8(m_strPath);
    if (path.empty()) return false;
    const bool writing = (openFlags & (modeWrite | modeReadWrite)) != 0;
    m_failed = false;
    if ((openFlags & modeReplace) && (openFlags & modeCreate) && writing) {
        // The temporary file sits in the target's folder because rename works only within one file
        // system.
        std::string temp = path + std::string(ReplaceTag) + std::string(ReplaceUniqueLength, 'X');
        // Writes the unique characters over the Xs in temp, so temp holds the real name
        // afterwards.
        int fd = mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st;
        // mkostemp creates the file with access for its owner alone. The permissions of the file
        // being replaced are carried over, or 0644 is used when there is none.
        mode_t mode = (stat(path.c_str(), &st) == 0) ? (st.st_mode & 07777) : 0644;
        (void)fchmod(fd, mode);
        m_fd = fd;
        m_tempPath = temp;
        m_finalPath = path;
    } else {
        if (openFlags & modeCreate) {
            flags |= O_CREAT;
            if (!(openFlags & modeNoTruncate)) flags |= O_TRUNC;
        }
        int fd;
        do {
            fd = ::open(path.c_str(), flags, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return false;
        struct stat st;
        // The system lets a folder be opened for reading, so it is turned away here.
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            return false;
        }
        m_fd = fd;
    }
    m_buf.resize(BufferSize);
    m_bufPos = m_bufLen = 0;
    m_writing = false;
    m_filePos = 0;
    return true;
}

// Writes the buffer at m_filePos and moves on past it. With m_filePos 100 and 30 bytes buffered, a
// short write of 20 is followed by 10 bytes at 120, and m_filePos ends at 130. On failure the
// buffer is dropped and m_failed stays set, so that a later Close does not rename an incomplete
// file into place.
void CFileEx::FlushWrite() {
    if (!m_writing) return;  // a read buffer stays as it is
    if (m_bufLen == 0) {
        m_writing = false;
        return;
    }
    size_t done = 0;
    while (done < m_bufLen) {
        ssize_t n = ::pwrite(m_fd, m_buf.data() + done, m_bufLen - done, static_cast<off_t>(m_filePos + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_failed = true;
            m_bufLen = 0;
            m_writing = false;
            throw KX(KErrorWriteFailed);
        }
        done += static_cast<size_t>(n);
    }
    m_filePos += m_bufLen;
    m_bufLen = 0;
    m_writing = false;
}

// Turns the reader's place into the file offset. With m_filePos 0, 100 bytes read ahead and 10 of
// them consumed, the next write lands at 10, not at 100.
void CFileEx::DropReadAhead() {
    if (m_writing) return;
    m_filePos += m_bufPos;
    m_bufPos = m_bufLen = 0;
}

void CFileEx::Flush() {
    if (!IsOpen()) return;
    FlushWrite();
    if (m_failed) throw KX(KErrorWriteFailed);
}

// A failed sync also sets m_failed, so Close then refuses the replacement even if the caller
// swallows the exception.
void CFileEx::Sync() {
    Flush();
    if (IsOpen() && ::fsync(m_fd) != 0) {
        m_failed = true;
        throw KX(KErrorWriteFailed);
    }
}

// Ends the use of the descriptor in either way. With commit, any failure removes the temporary
// file and throws, after the members are reset, so the object can be opened again. Without commit
// nothing is thrown, which the destructor needs.
void CFileEx::CloseDescriptor(bool commit) {
    bool ok = true;
    if (commit) {
        try {
            FlushWrite();
        } catch (const KX&) {
            ok = false;
        }
        if (m_failed) ok = false;
        // The data must be on disk before the rename. Otherwise a crash could leave the target's
        // name on a file whose contents never arrived.
        if (ok && !m_tempPath.empty() && ::fsync(m_fd) != 0) ok = false;
    } else if (m_tempPath.empty()) {
        // A plain file closed without Close(): keep what was written.
        try {
            FlushWrite();
        } catch (const KX&) {
        }
    }
    if (::close(m_fd) != 0 && commit) ok = false;
    m_fd = -1;
    m_bufPos = m_bufLen = 0;
    m_writing = false;
    m_bPushed = false;
    m_nPendingByte = -1;
    std::string temp, target;
    // The names leave the members before anything can throw, so no later close acts on them again.
    temp.swap(m_tempPath);
    target.swap(m_finalPath);
    if (!temp.empty()) {
        if (commit && ok) {
            if (::rename(temp.c_str(), target.c_str()) != 0) {
                ok = false;
            } else {
                // Make the rename itself durable.
                std::filesystem::path folder = std::filesystem::path(target).parent_path();
                int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dfd >= 0) {
                    (void)::fsync(dfd);
                    ::close(dfd);
                }
            }
        }
        // Also reached when the rename failed; the old target is then still in place.
        if (!commit || !ok) ::unlink(temp.c_str());
    }
    if (commit && !ok) {
        m_failed = true;
        throw KX(KErrorWriteFailed);
    }
}

void CFileEx::Close() {
    if (IsOpen()) CloseDescriptor(true);
}

void CFileEx::Abort() {
    if (IsOpen()) CloseDescriptor(false);
}

uint64_t CFileEx::GetLength() {
    if (!IsOpen()) return 0;
    // Buffered bytes count towards the length only once they are in the file. The flush can throw.
    FlushWrite();
    struct stat st;
    if (fstat(m_fd, &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

// While writing, the place is behind the buffered bytes; while reading, behind the consumed ones.
uint64_t CFileEx::GetPosition() const { return m_filePos + (m_writing ? m_bufLen : m_bufPos); }

// Read-ahead and a pushed-back byte belong to the old place and are dropped. The position is not
// checked against the file's length.
void CFileEx::Seek(uint64_t position) {
    FlushWrite();
    m_filePos = position;
    m_bufPos = m_bufLen = 0;
    m_bPushed = false;
    m_nPendingByte = -1;
}

void CFileEx::SeekToEnd() { Seek(GetLength()); }

uint64_t CFileEx::BytesLeft() {
    if (!IsOpen()) return 0;
    struct stat st;
    if (fstat(m_fd, &st) != 0) return 0;
    uint64_t size = static_cast<uint64_t>(st.st_size);
    // Unlike GetLength this does not flush. In a file of 100 bytes with 25 buffered at 90, the
    // size counts as 115 and so does the position, which leaves 0.
    if (m_writing && m_filePos + m_bufLen > size) size = m_filePos + m_bufLen;  // not yet flushed
    const uint64_t pos = GetPosition();
    return size > pos ? size - pos : 0;
}

// ---------------------------------------------------------------- raw bytes

size_t CFileEx::Read(void* buffer, size_t count) {
    if (!IsOpen()) return 0;
    FlushWrite();
    auto* out = static_cast<unsigned char*>(buffer);
    size_t got = 0;
    while (got < count) {
        if (m_bufPos == m_bufLen) {
            // The buffer is used up, so the next one starts where it ended.
            m_filePos += m_bufLen;
            m_bufPos = m_bufLen = 0;
            ssize_t n;
            do {
                n = ::pread(m_fd, m_buf.data(), m_buf.size(), static_cast<off_t>(m_filePos));
            } while (n < 0 && errno == EINTR);
            // The end of the file and a read error both stop here; the caller sees just a short
            // count.
            if (n <= 0) break;
            m_bufLen = static_cast<size_t>(n);
        }
        size_t take = m_bufLen - m_bufPos;
        if (take > count - got) take = count - got;
        std::memcpy(out + got, m_buf.data() + m_bufPos, take);
        m_bufPos += take;
        got += take;
    }
    return got;
}

// Takes the bytes straight from the buffer when enough are there. Otherwise Read does the work,
// and when it comes up short the bytes it did get are already consumed as the exception is thrown.
void CFileEx::ReadExact(void* buffer, size_t count) {
    // During writing m_bufLen counts unwritten bytes, which must not be handed out as read data.
    if (m_bufLen - m_bufPos >= count && !m_writing) {
        std::memcpy(buffer, m_buf.data() + m_bufPos, count);
        m_bufPos += count;
        return;
    }
    if (Read(buffer, count) != count) throw KX(KErrorShortRead);
}

size_t CFileEx::ReadViewRefill(const unsigned char** bytes, size_t count) {
    *bytes = m_buf.data();
    // A closed file gives an empty view. Otherwise the view points into the buffer and holds only
    // until the next call that refills or rewrites it.
    if (!IsOpen()) return 0;
    FlushWrite();
    if (count > m_buf.size()) count = m_buf.size();
    if (m_bufLen - m_bufPos < count) {
        // The unread bytes move to the front and the buffer fills up behind
        // them, so that the view is one run of bytes.
        const size_t keep = m_bufLen - m_bufPos;
        // With 8 bytes buffered, 5 consumed and 6 wanted, the 3 unread bytes move to the front,
        // m_filePos grows by 5 and reading goes on at m_filePos + 3.
        if (m_bufPos > 0) {
            std::memmove(m_buf.data(), m_buf.data() + m_bufPos, keep);
            m_filePos += m_bufPos;
            m_bufPos = 0;
            m_bufLen = keep;
        }
        while (m_bufLen < count) {
            ssize_t n;
            do {
                n = ::pread(m_fd, m_buf.data() + m_bufLen, m_buf.size() - m_bufLen,
                            static_cast<off_t>(m_filePos + m_bufLen));
            } while (n < 0 && errno == EINTR);
            if (n <= 0) break;
            m_bufLen += static_cast<size_t>(n);
        }
    }
    // Fewer than count bytes come back when the file ends first.
    const size_t take = m_bufLen - m_bufPos < count ? m_bufLen - m_bufPos : count;
    *bytes = m_buf.data() + m_bufPos;
    m_bufPos += take;
    return take;
}

void CFileEx::Write(const void* buffer, size_t count) {
    if (!IsOpen()) {
        m_failed = true;
        throw KX(KErrorWriteFailed);
    }
    if (!m_writing) {
        // Sets m_filePos to the reader's place first, so the new bytes follow the last one
        // consumed.
        DropReadAhead();
        m_writing = true;
        m_bufLen = 0;
    }
    const auto* in = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        size_t room = m_buf.size() - m_bufLen;
        if (room == 0) {
            FlushWrite();
            // FlushWrite clears the flag; without setting it again the following bytes would be
            // taken for read-ahead and never be written.
            m_writing = true;
            continue;
        }
        size_t take = count < room ? count : room;
        std::memcpy(m_buf.data() + m_bufLen, in, take);
        m_bufLen += take;
        in += take;
        count -= take;
    }
}

// ---------------------------------------------------------------- characters

bool CFileEx::WriteKeeps(std::u16string_view text) const {
    int enc = GetWriteEncoding();
    // Without a write encoding the one used for reading applies, and UTF-16 when neither is set.
    if (enc == EncodingDetect) enc = GetReadEncoding() == EncodingDetect ? EncodingUtf16 : GetReadEncoding();
    if (enc == EncodingUtf16) return true;
    if (enc == Encoding8Bit || enc == Encoding8BitToo) return FitsEightBits(text);
    // In any other encoding only empty text is sure to survive.
    return text.empty();
}

// Counts from the present position and then goes back to the start of the file. A last line
// without a line feed counts too: "a\nb" gives 2, "a\n" gives 1, an empty file 0.
int CFileEx::CountLines() {
    int lines = 0;
    bool inLine = false;
    unsigned char b;
    while (Read(&b, 1) == 1) {
        inLine = true;
        if (b == '\n') {
            ++lines;
            inLine = false;
        }
    }
    if (inLine) ++lines;
    Seek(0);
    return lines;
}

// ---------------------------------------------------------------- paths

void CFileEx::SetPath(const std::filesystem::path& path) { m_strPath = FromUtf8(path.string()); }

std::filesystem::path CFileEx::GetFsPath() const { return std::filesystem::path(ToUtf8(m_strPath)); }

int CFileEx::GetLastSlashPos() const {
    size_t p = m_strPath.rfind(PathSeparator);
    return p == CString::npos ? -1 : static_cast<int>(p);
}

// Without a separator the last slash is at -1, so the name starts at 0.
int CFileEx::GetFileNamePos() const { return GetLastSlashPos() + 1; }

// Index of the first character after the dot, or -1. "a.dat" gives 2. A dot inside a folder name
// does not count, nor does one with more than three characters behind it, so "a.json" has no
// extension here.
int CFileEx::GetExtensionPos() const {
    size_t dot = m_strPath.rfind(u'.');
    if (dot == CString::npos) return -1;
    if (static_cast<int>(dot) < GetLastSlashPos()) return -1;
    if (m_strPath.size() - dot - 1 > 3) return -1;
    return static_cast<int>(dot) + 1;
}

// Replaces the whole path, file name included. The closing separator makes a following SetFileName
// append the name instead of overwriting the last folder.
void CFileEx::SetFolder(const CString& folder) {
    m_strPath = folder;
    if (m_strPath.empty() || m_strPath.back() != PathSeparator) m_strPath.push_back(PathSeparator);
}

void CFileEx::SetFileName(const CString& name, bool nameHasExtension) {
    CString oldExt;
    // Must be read before the old name is cut off. With a path ending in "a.dat", the name "b"
    // gives "b.dat".
    if (!nameHasExtension) GetExtension(oldExt);
    m_strPath.resize(static_cast<size_t>(GetFileNamePos()));
    m_strPath += name;
    if (!nameHasExtension) SetExtension(oldExt);
}

void CFileEx::SetExtension(const CString& ext) {
    RemoveExtension();
    m_strPath.push_back(u'.');
    m_strPath += ext;
}

int CFileEx::RemoveExtension() {
    int pos = GetExtensionPos();
    if (pos < 0) return -1;
    // pos is behind the dot, so pos - 1 takes the dot away as well.
    m_strPath.resize(static_cast<size_t>(pos - 1));
    return static_cast<int>(m_strPath.size());
}

void CFileEx::GetFolder(CString& out) const {
    int p = GetLastSlashPos();
    if (p < 0)
        out.clear();
    else
        out.assign(m_strPath, 0, static_cast<size_t>(p));
}

void CFileEx::GetFileName(CString& out, bool withExtension) const {
    // Appends to out, where GetFolder and GetExtension replace its contents; a caller that wants
    // the name alone passes an empty string.
    out.append(m_strPath, static_cast<size_t>(GetFileNamePos()),
               static_cast<size_t>(GetFileNameLength(withExtension)));
}

void CFileEx::GetExtension(CString& out) const {
    int pos = GetExtensionPos();
    if (pos < 0)
        out.clear();
    else
        out.assign(m_strPath, static_cast<size_t>(pos));
}

int CFileEx::GetFileNameLength(bool withExtension) const {
    int start = GetFileNamePos();
    int len = static_cast<int>(m_strPath.size()) - start;
    if (!withExtension) {
        int ext = GetExtensionPos();
        // Leaves out the dot too: for "x/a.dat" the name starts at 2 and the extension at 4, which
        // gives a length of 1.
        if (ext >= 0) len = ext - 1 - start;
    }
    return len;
}
