/*
 * Keeps, for each player, the state, progress and words its row last showed. Each Changed call
 * compares them with the upload monitor, builds new words through Text and returns only the rows
 * whose words differ.
 */
#include "downloadrows.h"

#include <QLocale>

#include "fileuploader.h"

CDownloadRows::CDownloadRows(QStringList players, qint64 imageSize, QString expectedVersion)
    : m_players(std::move(players)), m_nImageSize(imageSize),
      m_strExpectedVersion(std::move(expectedVersion)),
      m_shown(static_cast<size_t>(m_players.size()))
{}

QList<std::pair<QString, QString>> CDownloadRows::Changed(const CUploadMonitor &monitor)
{
    // A timer that was never started lets bytes through on the first call.
    const bool bytesDue = !m_sinceBytes.isValid() || m_sinceBytes.elapsed() >= INTERVAL_MS;
    QList<std::pair<QString, QString>> changed;
    for (qsizetype i = 0; i < m_players.size(); ++i) {
        const QString &player = m_players.at(i);
        SShown &shown = m_shown[static_cast<size_t>(i)];
        const CUploadMonitor::EState state = monitor.State(player);
        const qint64 progress = monitor.Progress(player);
        // A row is skipped when its state is unchanged and its progress either is unchanged too or
        // is not due yet.
        if (state == shown.m_state && (progress == shown.m_nProgress || !bytesDue))
            continue;
        shown.m_state = state;
        shown.m_nProgress = progress;
        QString text = Text(monitor, player, m_nImageSize, m_strExpectedVersion);
        // Empty words, for a player never told to download, and unchanged words are not reported.
        if (text.isEmpty() || text == shown.m_strText)
            continue;
        shown.m_strText = text;
        changed.append({player, std::move(text)});
    }
    // The interval restarts only from a call that let bytes through.
    if (bytesDue)
        m_sinceBytes.start();
    return changed;
}

QString CDownloadRows::Text(const CUploadMonitor &monitor, const QString &player, qint64 imageSize,
                            const QString &expectedVersion)
{
    switch (monitor.State(player)) {
    case CUploadMonitor::EState::Waiting: {
        const qint64 progress = monitor.Progress(player);
        if (progress == 0)
            return tr("waiting for the player to fetch the image");
        const QLocale locale;
        // The share the player's network stack has acknowledged, not merely
        // what was handed to this computer's.
        const qint64 acknowledged = imageSize * progress / CFileUpLoader::PROGRESS_COMPLETE;
        return tr("downloading: %1 of %2 acknowledged")
            .arg(locale.formattedDataSize(acknowledged), locale.formattedDataSize(imageSize));
    }
    case CUploadMonitor::EState::Complete:
        return tr("downloaded; waiting for it to restart with %1").arg(expectedVersion);
    case CUploadMonitor::EState::Failed:
        return monitor.Failure(player);
    case CUploadMonitor::EState::NotSent:
        break;
    }
    return {};
}
