// CCommandBatch: one command line's player command on the overview's chosen players.
#pragma once

#include <QStringList>

#include "batchjob.h"
#include "playerrequest.h"
#include "workerjob.h"

// Runs a player command (Wi-Fi on or off, a restart) on several players
// through the engine's batch and task, exactly as the command line does,
// on a worker job. Each player reports "under way" when its worker takes it
// and its outcome as soon as it has one.
class CCommandBatch : public CBatchJob
{
    Q_OBJECT

public:
    explicit CCommandBatch(QObject *parent = nullptr);

    // request: the command and its arguments; false, doing nothing, while a
    // batch runs.
    bool Start(const CPlayerRequest &request, const QStringList &players);
    bool IsRunning() const override { return m_job.IsRunning(); }
    void Cancel() override { m_job.Cancel(); }

private:
    QList<CPlayerResult> m_results;
    CWorkerJob m_job;
};
