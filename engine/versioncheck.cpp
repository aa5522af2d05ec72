/*
 * Confirms that each player that reported a successful firmware download comes back running the
 * new version. Run puts the udns of the successful results into a pending set. It then searches
 * for those players again in short sweeps and reads each found player's version in parallel,
 * recording it in m_seen and dropping the udn once IsNew accepts it. Searching stops when nothing
 * is pending, the request's time-out passes or the cancel flag is raised. Each original result is
 * then rewritten as updated, cancelled, "not updated" or "not back", and m_seen stays available
 * through LastSeen().
 */
#include "versioncheck.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>

#include "playerfinder.h"
#include "sitediscovery.h"
#include "playerforeach.h"
#include "playersession.h"
#include "wirevocabulary.h"

namespace {

// getDeviceInfo, which carries the version.
constexpr int READ_EXCHANGES = 1;
const QString UPDATE = QStringLiteral("update");

} // namespace

CVersionCheck::CVersionCheck(const CPlayerRequest &request, CPlayerFinder &finder)
    : m_request(request), m_finder(finder)
{}

QList<CPlayerResult> CVersionCheck::Run(const QList<CPlayerResult> &results,
                                        const QHash<QString, QString> &udns)
{
    // Keyed by udn, so two successful results with the same udn are waited for only once.
    QSet<QString> pending;
    for (const CPlayerResult &result : results) {
        if (result.m_bOk)
            pending.insert(udns.value(result.m_strPlayer));
    }
    // A player that answers before its reboot still has the old version, so
    // the search goes on.
    m_seen.clear();
    const QDeadlineTimer deadline(m_request.m_nTimeoutMs);
    while (!pending.isEmpty() && !deadline.hasExpired() && !m_cancel.IsCancelled()) {
        // A sweep lasts at most RESWEEP_INTERVAL_MS, or less when the overall deadline is nearer,
        // so a player not found in this sweep is searched for again in the next one.
        const QDeadlineTimer round(
            std::min<qint64>(deadline.remainingTime(), CSiteDiscovery::RESWEEP_INTERVAL_MS));
        const QHash<QString, CDeviceSummary> found = m_finder.FindAgain(pending, round);
        // Versions are read by address, while pending and m_seen are keyed by udn; this map turns
        // each answer back into its udn.
        QHash<QString, QString> udnByIp;
        for (const CDeviceSummary &device : found)
            udnByIp.insert(device.ip, device.udn);
        const QHash<QString, QString> versions = PlayerForEach::Run<QString>(
            udnByIp.keys(), m_request.m_nParallel, READ_EXCHANGES,
            [](CPlayerSession &session, const QString &player) {
                session.TargetDevice(player);
                // A version is never empty: empty means the read failed.
                return session.GetDeviceInfo() ? session.GetDevice().firmversion : QString();
            },
            m_cancel);
        // A player still on an unaccepted version stays pending and is read again next sweep, and
        // its latest version is kept in m_seen for the report.
        for (auto it = versions.cbegin(); it != versions.cend(); ++it) {
            if (it->isEmpty())
                continue;
            const QString udn = udnByIp.value(it.key());
            m_seen.insert(udn, *it);
            if (IsNew(udn, *it))
                pending.remove(udn);
        }
    }

    // Kept as a double, so a time-out that is not a whole number of seconds is shown with its
    // fraction.
    const double seconds = double(m_request.m_nTimeoutMs) / CPlayerRequest::MS_PER_SECOND;
    QList<CPlayerResult> checked;
    for (const CPlayerResult &result : results) {
        if (!result.m_bOk) {
            checked.append(result);
            continue;
        }
        const QString udn = udns.value(result.m_strPlayer);
        if (!pending.contains(udn)) {
            CPlayerFields fields = result.m_fields;
            fields.append({WireVocabulary::FIRMVERSION, m_seen.value(udn)});
            fields.append({UPDATE, UpdatedText()});
            checked.append(CPlayerResult::Success(result.m_strPlayer, fields));
        } else if (m_cancel.IsCancelled()) {
            // A player read at least once reports what it runs, for example "cancelled while
            // waiting: runs 4.1 so far, not 4.2" when 4.2 is expected.
            checked.append(CPlayerResult::Cancelled(
                result.m_strPlayer,
                m_seen.contains(udn)
                    ? QCoreApplication::translate("CVersionCheck", "cancelled while waiting: %1")
                          .arg(RunsText(udn, true))
                    : QCoreApplication::translate("CVersionCheck",
                                                  "cancelled before the player was found again")));
        } else if (m_seen.contains(udn)) {
            // Read, but never on an accepted version: with no expected version and a previous one
            // of 4.1, this gives "not updated: still runs 4.1".
            checked.append(CPlayerResult::Failure(
                result.m_strPlayer, QCoreApplication::translate("CVersionCheck", "not updated: %1")
                                        .arg(RunsText(udn, false))));
        } else {
            checked.append(CPlayerResult::Failure(
                result.m_strPlayer,
                QCoreApplication::translate("CVersionCheck",
                                            "not back: not found again by udn within %1 s")
                    .arg(seconds)));
        }
    }
    return checked;
}

bool CVersionCheck::IsNew(const QString &udn, const QString &version) const
{
    const QString &expected = m_request.m_strExpectVersion;
    // An expected version overrides the previous ones, and only an exact match counts.
    if (!expected.isEmpty())
        return version == expected;
    // With previous version 4.1, a read of 4.1 stays pending and 4.2 is accepted; a player with no
    // previous version gets an empty string here and is never accepted.
    const QString previous = m_previous.value(udn);
    return !previous.isEmpty() && version != previous;
}

QString CVersionCheck::RunsText(const QString &udn, bool soFar) const
{
    const QString &expected = m_request.m_strExpectVersion;
    const QString seen = m_seen.value(udn);
    const QString runs =
        soFar ? QCoreApplication::translate("CVersionCheck", "runs %1 so far").arg(seen)
              : QCoreApplication::translate("CVersionCheck", "runs %1").arg(seen);
    if (expected.isEmpty())
        return QCoreApplication::translate("CVersionCheck", "still %1").arg(runs);
    return QCoreApplication::translate("CVersionCheck", "%1, not %2").arg(runs, expected);
}
