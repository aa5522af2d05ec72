// CFirmwareBatch: one firmware image to several players, then the version each comes back with.
#pragma once

#include <memory>

#include <QHash>
#include <QString>
#include <QStringList>

#include "batchjob.h"
#include "playerrequest.h"
#include "workerjob.h"

class CSetupManager;
class CUploadFile;
class CWindowFinder;

// The command line's `firmware --expect-version` for the desktop: the
// engine's rollout serves one shared copy of the image to every player and
// follows each download in acknowledged bytes; then the engine's version
// check finds each player that took the whole image again by its udn,
// through the window's own discovery, and reads the version it runs.
class CFirmwareBatch : public CBatchJob
{
    Q_OBJECT

public:
    explicit CFirmwareBatch(CSetupManager &manager, QObject *parent = nullptr);
    ~CFirmwareBatch() override;

    // How long the downloads, and then the players' return, may take each;
    // tests shorten it.
    void SetTimeoutMs(int milliseconds) { m_nTimeoutMs = milliseconds; }

    // players: addresses; udns: each player's udn by address, to find it
    // again after its restart. False, doing nothing, while a batch runs.
    bool Start(std::shared_ptr<const CUploadFile> image, const QString &expectedVersion,
               const QStringList &players, const QHash<QString, QString> &udns);
    bool IsRunning() const override { return m_job.IsRunning(); }
    void Cancel() override { m_job.Cancel(); }

private:
    CSetupManager &m_manager;
    int m_nTimeoutMs =
        CPlayerRequest::DEFAULT_FIRMWARE_TIMEOUT_SECONDS * CPlayerRequest::MS_PER_SECOND;
    // Made on the window's thread for each batch; the work uses it until
    // the job has ended.
    std::unique_ptr<CWindowFinder> m_pFinder;
    QList<CPlayerResult> m_results;
    QStringList m_problems;
    CWorkerJob m_job;
};
