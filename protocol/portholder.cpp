/*
 * Names the process that holds a TCP port, for an error message, by reading Linux /proc.
 * ListeningInode scans /proc/net/tcp and then tcp6 for a listening socket on the port and returns
 * its inode. OwnerOf then walks the fd directory of every numeric /proc entry for a descriptor
 * link that reads socket:[inode], and returns the process's comm name with its pid. When either
 * step finds nothing, InUseText falls back to the text without a holder. Processes whose fd
 * directory cannot be listed are passed over.
 */
#include "portholder.h"

#include <unistd.h>

#include <array>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// The state column's value for a listening socket.
const QLatin1String LISTEN_STATE("0A");
constexpr int LOCAL_ADDRESS_COLUMN = 1;
constexpr int STATE_COLUMN = 3;
constexpr int INODE_COLUMN = 9;
// The tables are small; this only bounds a surprise.
constexpr qint64 MAX_TABLE_BYTES = 16 * 1024 * 1024;
constexpr int HEX = 16;

// What a descriptor link names ("socket:[INODE]"); Qt resolves it as a path.
QString LinkText(const QString &path)
{
    // 64 bytes holds a socket:[inode] text. readlink does not terminate the text, so only length
    // bytes are used, and a longer link is cut and so never equals the text looked for.
    std::array<char, 64> buffer{};
    const ssize_t length = ::readlink(path.toLocal8Bit().constData(), buffer.data(), buffer.size());
    return length > 0 ? QString::fromLatin1(buffer.data(), length) : QString();
}

} // namespace

QString CPortHolder::Find(quint16 port)
{
    const QString inode = ListeningInode(port);
    return inode.isEmpty() ? QString() : OwnerOf(inode);
}

QString CPortHolder::InUseText(quint16 port)
{
    const QString holder = Find(port);
    if (holder.isEmpty())
        return QCoreApplication::translate("CPortHolder", "TCP port %1 is in use").arg(port);
    return QCoreApplication::translate("CPortHolder", "TCP port %1 is in use by %2")
        .arg(QString::number(port), holder);
}

QString CPortHolder::ListeningInode(quint16 port)
{
    for (const QString &table :
         {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromLatin1(file.read(MAX_TABLE_BYTES)).split(u'\n');
        // The first line of each table is the column header, which mid(1) skips.
        for (const QString &line : lines.mid(1)) {
            // simplified collapses the padding between columns, so splitting on single spaces
            // gives the columns by index.
            const QStringList columns = line.simplified().split(u' ');
            if (columns.size() <= INODE_COLUMN || columns.at(STATE_COLUMN) != LISTEN_STATE)
                continue;
            bool ok = false;
            // The local address ends in a hex port after its last colon; for example "271F" parses
            // as 10015.
            const uint local = columns.at(LOCAL_ADDRESS_COLUMN).section(u':', -1).toUInt(&ok, HEX);
            // An inode of 0 is passed over and the scan goes on to the next line.
            if (ok && local == port && columns.at(INODE_COLUMN) != QLatin1String("0"))
                return columns.at(INODE_COLUMN);
        }
    }
    return {};
}

QString CPortHolder::OwnerOf(const QString &inode)
{
    // Built in the same form LinkText returns, so the two can be compared directly.
    const QString socket = QStringLiteral("socket:[%1]").arg(inode);
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        // Only numeric names are processes; other entries under /proc are skipped.
        pid.toUInt(&numeric);
        if (!numeric)
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        // QDir::System is the filter that lists the descriptor links, whose socket targets are no
        // files that exist.
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            if (LinkText(fds.filePath(fd)) != socket)
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            // If comm cannot be opened, the holder is still named by its pid, with "?" as its
            // name.
            const QString name = comm.open(QIODevice::ReadOnly)
                                     ? QString::fromLocal8Bit(comm.readLine()).trimmed()
                                     : QStringLiteral("?");
            return QStringLiteral("%1 (pid %2)").arg(name, pid);
        }
    }
    return {};
}
