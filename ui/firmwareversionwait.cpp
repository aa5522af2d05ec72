/*
 * Waits for a player that has taken a firmware image to come back from its restart, and reports
 * which version it then runs. Start first looks for reasons the check cannot run and, if it finds
 * one, ends as Unchecked through a queued call. Otherwise a worker job runs the engine's version
 * check for this one player, found by its udn through a window finder. OnChecked turns the check's
 * result and the version last seen into an outcome and reads the player's record again once it is
 * back. End emits Ended with the outcome, the version and a sentence for the user.
 */
#include "firmwareversionwait.h"

#include <algorithm>

#include <QTimer>

#include "busyrunner.h"
#include "commandcatalogue.h"
#include "playerresult.h"
#include "setupmanager.h"
#include "versioncheck.h"
#include "windowfinder.h"

CFirmwareVersionWait::CFirmwareVersionWait(CSetupManager &manager, QObject *parent)
    : QObject(parent), m_manager(manager)
{}

// The job, destroyed first, cancels its call and waits for it.
CFirmwareVersionWait::~CFirmwareVersionWait() = default;

QString CFirmwareVersionWait::UdnOf(const QString &player) const
{
    // The address is matched against the last search's list and the first match wins; no match
    // gives an empty udn, which Obstacle then reports.
    for (const CDeviceSummary &device : m_manager.GetDevices()) {
        if (device.ip == player)
            return device.udn;
    }
    return {};
}

QString CFirmwareVersionWait::Obstacle(const QString &udn) const
{
    if (!m_manager.IsDiscoveryListening())
        return tr("this computer does not hear players' answers to a search");
    // Found again by udn: a player may come back from its restart at another
    // address, and another host may take the old one.
    if (udn.isEmpty())
        return tr("the player is not in the list of the last search");
    // The check is refused only when both are empty, since either one gives it something to
    // compare with.
    if (m_strPrevious.isEmpty() && m_strExpected.isEmpty())
        return tr("neither the image's name nor the player told a version to "
                  "compare with");
    return {};
}

void CFirmwareVersionWait::Start(const QString &player, const QString &previous,
                                 const QString &expected, int waitMs)
{
    m_strPlayer = player;
    m_strPrevious = previous;
    m_strExpected = expected;
    m_nWaitMs = waitMs;
    const QString udn = UdnOf(player);
    QString obstacle = Obstacle(udn);
    // An earlier check that is still running takes precedence over any other reason.
    if (m_job.IsRunning())
        obstacle = tr("the check of an earlier update is still running");
    if (!obstacle.isEmpty()) {
        // Queued, as every other ending comes: the caller has set up what
        // the ending acts on by then.
        QTimer::singleShot(0, this, [this, obstacle] { End(EOutcome::Unchecked, {}, obstacle); });
        return;
    }
    // A new finder is made only when a new job starts, so a running job never loses the one it
    // uses.
    m_pFinder = std::make_unique<CWindowFinder>(m_manager);
    CPlayerRequest request;
    request.m_command = EPlayerCommand::Firmware;
    request.m_strExpectVersion = expected;
    request.m_nTimeoutMs = waitMs;
    request.m_nParallel = 1;
    CWindowFinder *finder = m_pFinder.get();
    m_job.Start(
        [this, request, finder, player, udn, previous](const CWorkerJob::CContext &context) {
            CVersionCheck check(request, *finder);
            check.SetCancelFlag(context.CancelFlag());
            // The previous version is keyed by udn, because the check finds the player by udn
            // rather than by address.
            check.SetPreviousVersions({{udn, previous}});
            const QList<CPlayerResult> results =
                check.Run({CPlayerResult::Success(player)}, {{player, udn}});
            // An empty result list becomes a failure for this player, so OnChecked always gets a
            // result.
            const CPlayerResult result = results.value(0, CPlayerResult::Failure(player, {}));
            // This is empty when the player was never seen again, which OnChecked reports as
            // NotBack.
            const QString seen = check.LastSeen().value(udn);
            context.Post([this, result, seen] { OnChecked(result, seen); });
        });
}

QString CFirmwareVersionWait::CancelledText()
{
    return tr("cancelled while waiting for the player's restart; it has the whole "
              "image");
}

void CFirmwareVersionWait::Cancel()
{
    m_job.Cancel();
}

void CFirmwareVersionWait::OnChecked(const CPlayerResult &result, const QString &seen)
{
    // Cancellation is judged first, even when a version was already seen.
    if (result.m_bCancelled) {
        End(EOutcome::Cancelled, seen, {});
        return;
    }
    if (seen.isEmpty()) {
        End(EOutcome::NotBack, {}, {});
        return;
    }
    ReadPlayerAgain(seen);
    // For example, with previous 1.2 and expected 1.3, a failed check that saw 1.2 gives
    // OldVersion, and one that saw 1.4 gives OtherVersion.
    if (result.m_bOk)
        End(EOutcome::Updated, seen, {});
    else if (seen == m_strPrevious)
        End(EOutcome::OldVersion, seen, {});
    else
        End(EOutcome::OtherVersion, seen, {});
}

// Should the device information not come, the version the player has just
// told stands in for it.
void CFirmwareVersionWait::ReadPlayerAgain(const QString &checkedVersion) const
{
    // Only the player that was updated: the record may be another's by now.
    if (m_manager.GetDevice().ip != m_strPlayer)
        return;
    CSetupManager &manager = m_manager;
    // When the full fetch succeeds there is nothing to patch.
    if (CBusyRunner::Run([&manager] { return manager.FetchDeviceData(); }))
        return;
    const QList<CReadFailure> &failures = manager.GetReadFailures();
    // Other reads may have failed, but only a failed device-info read leaves firmversion stale, so
    // only then is the checked version written in.
    const bool infoRead = std::none_of(failures.cbegin(), failures.cend(), [](const auto &failure) {
        return failure.nCmdId == CMD_GET_DEVICE_INFO;
    });
    if (infoRead)
        return;
    CDevice device = manager.GetDevice();
    device.firmversion = checkedVersion;
    manager.SetDevice(device);
}

void CFirmwareVersionWait::End(EOutcome outcome, const QString &version, const QString &detail)
{
    CResult result;
    result.m_outcome = outcome;
    result.m_strVersion = version;
    result.m_strText = Text(outcome, version, detail);
    emit Ended(result);
}

QString CFirmwareVersionWait::Text(EOutcome outcome, const QString &version,
                                   const QString &detail) const
{
    switch (outcome) {
    case EOutcome::Updated:
        return tr("updated: it runs %1 after its restart").arg(version);
    case EOutcome::OldVersion:
        return tr("not updated: it still runs the old version %1").arg(m_strPrevious);
    case EOutcome::OtherVersion:
        return tr("not updated: it runs %1, not %2").arg(version, m_strExpected);
    case EOutcome::NotBack:
        return tr("the player did not come back within %1 s of the download")
            .arg(double(m_nWaitMs) / CPlayerRequest::MS_PER_SECOND);
    case EOutcome::Cancelled:
        return CancelledText();
    case EOutcome::Unchecked:
        break;
    }
    // Unchecked ends here, with the obstacle from Start as the detail.
    return tr("downloaded, but the new version cannot be checked: %1").arg(detail);
}
