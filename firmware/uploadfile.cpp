/*
 * Reads a firmware image once into a single memory block that downloads then share read-only. Load
 * wraps Read so that the caller may leave out the reason. Read refuses anything that stat does not
 * show as a regular file before opening it, opens without blocking, and checks the opened
 * descriptor again with fstat. It then allocates exactly st_size bytes for ReadWhole to fill.
 * Failures return null with an ELoad outcome and usually the system's error text, CDescriptor
 * closes the file on every return, and s_nLive counts the copies alive.
 */
#include "uploadfile.h"

#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

namespace {

// Closes the descriptor however the load ends.
class CDescriptor
{
public:
    explicit CDescriptor(int hFile) : m_hFile(hFile) {}
    ~CDescriptor()
    {
        // A failed open leaves a negative value, which is never closed.
        if (m_hFile >= 0)
            ::close(m_hFile);
    }
    CDescriptor(const CDescriptor &) = delete;
    CDescriptor &operator=(const CDescriptor &) = delete;
    int Get() const { return m_hFile; }

private:
    int m_hFile;
};

// The checks run in this order, so a folder is NotAFile whatever its size and a 0-byte regular
// file is Empty; only a size above MAX_LENGTH is TooLarge.
CUploadFile::ELoad KindOf(const struct stat &info)
{
    if (!S_ISREG(info.st_mode))
        return CUploadFile::ELoad::NotAFile;
    if (info.st_size <= 0)
        return CUploadFile::ELoad::Empty;
    if (info.st_size > CUploadFile::MAX_LENGTH)
        return CUploadFile::ELoad::TooLarge;
    return CUploadFile::ELoad::Loaded;
}

// Reads exactly nLength bytes; a file that ends sooner (cut meanwhile) fails.
bool ReadWhole(int hFile, char *pData, qint64 nLength, QString *pReason)
{
    // read may return fewer bytes than asked for, so the loop advances by each piece; for example,
    // 10 bytes may arrive as 6 and then 4.
    for (qint64 nRead = 0; nRead < nLength;) {
        const ssize_t nPiece = ::read(hFile, pData + nRead, static_cast<size_t>(nLength - nRead));
        if (nPiece < 0 && errno == EINTR)
            continue;
        if (nPiece < 0) {
            *pReason = qt_error_string(errno);
            return false;
        }
        // End of file before nLength bytes means the file was cut after fstat.
        if (nPiece == 0) {
            *pReason = QCoreApplication::translate("CUploadFile",
                                                   "the file became shorter while it was read");
            return false;
        }
        nRead += nPiece;
    }
    return true;
}

// A folder has the system's own words; a FIFO or a device has none.
QString NotAFileReason(const struct stat &info)
{
    return S_ISDIR(info.st_mode) ? qt_error_string(EISDIR)
                                 : QCoreApplication::translate("CUploadFile", "not a regular file");
}

} // namespace

CUploadFile::CUploadFile(QString strPath, std::unique_ptr<char[]> pData, qint64 nSize)
    : m_strPath(std::move(strPath)), m_pData(std::move(pData)), m_nSize(nSize)
{
    ++s_nLive;
}

CUploadFile::~CUploadFile()
{
    --s_nLive;
}

int CUploadFile::LiveCount()
{
    return s_nLive;
}

QString CUploadFile::OpenFailText(const QString &strPath, const QString &strReason)
{
    if (strPath.isEmpty())
        return QCoreApplication::translate("CUploadFile",
                                           "File open fail: no firmware file was chosen");
    return QCoreApplication::translate("CUploadFile", "File open fail: %1 (%2)")
        .arg(strPath, strReason);
}

// The path is looked at before it is opened, so that a FIFO or a device is
// refused without opening it (opening some devices does something); the open
// itself does not wait for a FIFO's writer, and what was opened is looked at
// again, in case the path was swapped in between.
std::shared_ptr<const CUploadFile> CUploadFile::Load(const QString &strPath, ELoad *pOutcome,
                                                     QString *pReason)
{
    // Read writes through pReason without checking it, so it always gets a local string, which is
    // copied out only when the caller asked for it.
    QString reason;
    std::shared_ptr<const CUploadFile> image = Read(strPath, pOutcome, &reason);
    if (pReason)
        *pReason = reason;
    return image;
}

std::shared_ptr<const CUploadFile> CUploadFile::Read(const QString &strPath, ELoad *pOutcome,
                                                     QString *pReason)
{
    *pOutcome = ELoad::Unreadable;
    const QByteArray path = QFile::encodeName(strPath);
    struct stat info
    {
    };
    if (path.isEmpty()) {
        *pOutcome = ELoad::Missing;
        *pReason = qt_error_string(ENOENT);
        return nullptr;
    }
    // Only ENOENT and ENOTDIR become Missing; other errors, such as EACCES, stay Unreadable with
    // the system's text.
    if (::stat(path.constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            *pOutcome = ELoad::Missing;
        *pReason = qt_error_string(error);
        return nullptr;
    }
    // Empty and TooLarge are left for fstat, which judges the file that was actually opened.
    if (KindOf(info) == ELoad::NotAFile) {
        *pOutcome = ELoad::NotAFile;
        *pReason = NotAFileReason(info);
        return nullptr;
    }
    // O_NONBLOCK keeps the open from waiting for a FIFO's writer, O_NOCTTY keeps a terminal from
    // becoming the controlling one, and O_CLOEXEC keeps the descriptor out of child processes.
    const CDescriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        const int error = errno;
        if (error == ENOENT)
            *pOutcome = ELoad::Missing;
        *pReason = qt_error_string(error);
        return nullptr;
    }
    if (::fstat(file.Get(), &info) != 0) {
        *pReason = qt_error_string(errno);
        return nullptr;
    }
    *pOutcome = KindOf(info);
    if (*pOutcome != ELoad::Loaded) {
        *pReason = *pOutcome == ELoad::NotAFile ? NotAFileReason(info) : QString();
        return nullptr;
    }
    const qint64 nLength = info.st_size;
    // nothrow turns an allocation failure into null rather than an exception; the size fits size_t
    // because KindOf capped it at MAX_LENGTH.
    std::unique_ptr<char[]> pData(new (std::nothrow) char[static_cast<size_t>(nLength)]);
    if (!pData) {
        *pReason = qt_error_string(ENOMEM);
        return nullptr;
    }
    if (!ReadWhole(file.Get(), pData.get(), nLength, pReason))
        return nullptr;
    // The constructor is private, so the object is created with new rather than std::make_shared.
    return std::shared_ptr<const CUploadFile>(new CUploadFile(strPath, std::move(pData), nLength));
}
