// CFirmwareVersionWait: after one player's firmware download, the version it comes back with.
#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "playerrequest.h"
#include "workerjob.h"

class CPlayerResult;
class CSetupManager;
class CWindowFinder;

// Once a player has the whole image it installs it and restarts. This waits,
// off the window's thread, until the player answers again and reads the
// version it runs: the engine's version check, through the window's own
// discovery, as for a batch of players. A player that answered is then read
// anew into the manager's record, so that what shows the record shows the
// player as it is after its restart. Cancel() ends the wait.
class CFirmwareVersionWait : public QObject
{
    Q_OBJECT

public:
    enum class EOutcome
    {
        Updated,      // back with the new version
        OldVersion,   // back with the version it ran before
        OtherVersion, // back with neither
        NotBack,      // not found again in time
        Cancelled,
        Unchecked // there was no way to tell
    };

    class CResult
    {
    public:
        EOutcome m_outcome = EOutcome::Unchecked;
        // What the player said it runs; empty when it did not say.
        QString m_strVersion;
        // The outcome in words, for the user.
        QString m_strText;
    };

    // Restarting with a new image takes a player a few minutes at most; the
    // command line waits as long.
    static constexpr int DEFAULT_WAIT_MS =
        CPlayerRequest::DEFAULT_FIRMWARE_TIMEOUT_SECONDS * CPlayerRequest::MS_PER_SECOND;

    explicit CFirmwareVersionWait(CSetupManager &manager, QObject *parent = nullptr);
    ~CFirmwareVersionWait() override;

    // Waits up to waitMs for the player at address. previous: the version it
    // ran before; expected: the one the image's name gives; either may be
    // empty, not both. Without a way to tell (no discovery, a player the last
    // search did not list, nothing to compare with) Ended reports Unchecked
    // at once.
    void Start(const QString &player, const QString &previous, const QString &expected, int waitMs);
    void Cancel();
    bool IsRunning() const { return m_job.IsRunning(); }
    // The words for a wait that was cancelled.
    static QString CancelledText();

signals:
    // On the window's thread, once per Start().
    void Ended(const CFirmwareVersionWait::CResult &result);

private:
    // Why the version cannot be told, or empty when it can.
    QString Obstacle(const QString &udn) const;
    QString UdnOf(const QString &player) const;
    void OnChecked(const CPlayerResult &result, const QString &seen);
    // The manager's record of the player, read anew after its restart.
    void ReadPlayerAgain(const QString &checkedVersion) const;
    void End(EOutcome outcome, const QString &version, const QString &detail);
    // The outcome in words; detail: why it could not be checked.
    QString Text(EOutcome outcome, const QString &version, const QString &detail) const;

    CSetupManager &m_manager;
    QString m_strPlayer;
    QString m_strPrevious;
    QString m_strExpected;
    int m_nWaitMs = DEFAULT_WAIT_MS;
    // Declared before the job: the job's call uses it, so it must go after.
    std::unique_ptr<CWindowFinder> m_pFinder;
    CWorkerJob m_job;
};
