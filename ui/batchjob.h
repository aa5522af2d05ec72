// CBatchJob: one action on several players, run off the window's thread, reporting per player.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "playerresult.h"

// What the overview's batch actions have in common: the work runs on a
// worker job, each player's progress and outcome come back on the window's
// thread as they happen, and Cancel reaches the engine's cancel flag. The
// signals name players by the address the batch sent to. Each kind holds
// its worker job as its last member, so the job is cancelled and waited for
// before anything the work uses goes.
class CBatchJob : public QObject
{
    Q_OBJECT

public:
    // How many players a batch talks to at once: each exchange is short, and
    // a site of hundreds moves on quickly without a flood of connections.
    static constexpr int PARALLEL = 8;

    explicit CBatchJob(QObject *parent = nullptr) : QObject(parent) {}

    virtual bool IsRunning() const = 0;
    virtual void Cancel() = 0;

signals:
    // A player's state while the batch runs, in words.
    void Progress(const QString &ip, const QString &text);
    // A player's outcome, as soon as it is known.
    void PlayerDone(const CPlayerResult &result);
    // Every player's outcome in the order they were given, and whatever went
    // wrong that names no player.
    void Finished(const QList<CPlayerResult> &results, const QStringList &problems);
};
