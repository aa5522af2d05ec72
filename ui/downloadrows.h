// CDownloadRows: the words each overview row shows for its player's firmware download.
#pragma once

#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include "uploadmonitor.h"

// Turns what the upload monitor knows into row texts, and says which rows
// changed. The monitor reports every acknowledged step of every download,
// hundreds a player; words for each would cost the rollout's own thread
// more than the downloads do. So a row's bytes are handed over at most every
// INTERVAL_MS, and a change of state (done, failed) at once.
class CDownloadRows
{
    Q_DECLARE_TR_FUNCTIONS(CDownloadRows)

public:
    // Often enough that the figures look alive.
    static constexpr int INTERVAL_MS = 100;

    CDownloadRows(QStringList players, qint64 imageSize, QString expectedVersion);

    // The rows whose words changed since the last call, by address.
    QList<std::pair<QString, QString>> Changed(const CUploadMonitor &monitor);

    // A row's words for a download as the monitor sees it; empty when the
    // player was never told to download.
    static QString Text(const CUploadMonitor &monitor, const QString &player, qint64 imageSize,
                        const QString &expectedVersion);

private:
    struct SShown
    {
        CUploadMonitor::EState m_state = CUploadMonitor::EState::Waiting;
        qint64 m_nProgress = -1;
        QString m_strText;
    };

    const QStringList m_players;
    const qint64 m_nImageSize;
    const QString m_strExpectedVersion;
    std::vector<SShown> m_shown;
    QElapsedTimer m_sinceBytes;
};
