/*
 * Applies a checked plan to the players on the network. Run first matches each entry to a player
 * by udn or LAN MAC address, then reads its state and records the changes the plan needs. Unless
 * it is a dry run, Run sends name, Wi-Fi and access point, updates firmware, sends address set-ups
 * with a reboot, and reads everything back. Each step takes the targets Active() still lists and
 * marks the ones that fail or are cancelled as done, so later steps skip them. m_sent records per
 * field whether a request surely or only perhaps went out. Report turns that record and the final
 * or stored reading into a state per change.
 */
#include "planapply.h"

#include <QSet>

#include "firmwarerollout.h"
#include "playerfinder.h"
#include "playerforeach.h"
#include "playerkinds.h"
#include "playersession.h"
#include "playertask.h"
#include "sitediscovery.h"

namespace {

// The model class this tool configures.
// Reading a player: name, Wi-Fi, device information, two set-ups, access points.
constexpr int READ_EXCHANGES = 6;
// Sending: name, Wi-Fi and access point; or two set-ups and the reboot.
constexpr int SEND_EXCHANGES = 3;
// Two set-ups, a reading of what the player stored, and the reboot.
constexpr int NETWORK_EXCHANGES = SEND_EXCHANGES + READ_EXCHANGES;
// Mode words sent in setLanSetup and setWifiSetup.
const QString SETUP_STATIC = QStringLiteral("STATIC");
const QString SETUP_DHCP = QStringLiteral("DHCP");

// The key of the reboot among the requests sent.
const QString REBOOT = QStringLiteral("reboot");
// Prefixes of set-up fields, as SetupOf returns them.
const QString LAN = QStringLiteral("lan");
const QString WLAN = QStringLiteral("wlan");
// The field key of the firmware change. It is also the key under which m_sent records that an
// image was sent.
const QString FIRMWARE = QStringLiteral("firmware.version");

// Picks the command name for error text: setWifiSetup for the WLAN set-up, setLanSetup for the LAN
// one.
QString SetupCommand(bool wifi)
{
    return wifi ? QStringLiteral("setWifiSetup") : QStringLiteral("setLanSetup");
}

// Names the set-up a field belongs to: "lan.ip" gives "lan", "wlan.mask" gives "wlan", and "name"
// or "firmware.version" give an empty string.
QString SetupOf(const QString &field)
{
    const QString prefix = field.section(QLatin1Char('.'), 0, 0);
    return prefix == LAN || prefix == WLAN ? prefix : QString();
}

} // namespace

// Active means matched, not yet failed, cancelled or refused, and with at least one change.
// Unchanged targets skip every send step.
bool CPlanApply::CTarget::IsActive() const
{
    return m_bFound && !m_bDone && m_outcome.m_status != CApplyOutcome::EStatus::Unchanged;
}

// A plain prefix test on the field names, which is why callers pass "lan." and "wlan." with the
// dot.
bool CPlanApply::CTarget::Changes(const QString &prefix) const
{
    return std::any_of(
        m_outcome.m_changes.cbegin(), m_outcome.m_changes.cend(),
        [&prefix](const CApplyChange &c) { return c.m_change.m_strField.startsWith(prefix); });
}

// Counts only changes that need a request. Changes already stored and waiting for a reboot
// (m_bInUse) need no set-up command.
bool CPlanApply::CTarget::SendsSetup(const QString &prefix) const
{
    return std::any_of(m_outcome.m_changes.cbegin(), m_outcome.m_changes.cend(),
                       [&prefix](const CApplyChange &c) {
                           return !c.m_bInUse && SetupOf(c.m_change.m_strField) == prefix;
                       });
}

void CPlanApply::CTarget::MarkSent(const QStringList &fields, ESent sent)
{
    // Sent outranks Perhaps: a field marked Sent earlier keeps that mark if a later step can only
    // say Perhaps.
    for (const QString &field : fields) {
        // What is known to have gone out stays known.
        if (m_sent.value(field, ESent::Perhaps) != ESent::Sent)
            m_sent.insert(field, sent);
    }
}

// Entries are moved into the targets in plan order, which is the order Run returns the outcomes
// in. Active hands out pointers into m_targets, which is filled only here.
CPlanApply::CPlanApply(const CPlayerRequest &request, QList<CPlanEntry> plan) : m_request(request)
{
    for (CPlanEntry &entry : plan) {
        CTarget target;
        target.m_outcome.m_strKey = entry.Key();
        target.m_outcome.m_strUdn = entry.m_strUdn;
        target.m_entry = std::move(entry);
        m_targets.append(target);
    }
}

// The order matters. Firmware is updated before the set-ups, so the reboot that follows the image
// does not come after a new address. Verify reads back only after every step has run.
QList<CApplyOutcome> CPlanApply::Run(CPlayerFinder &finder)
{
    // The finder serves discovery, rediscovery after reboots and the download address for
    // firmware.
    m_pDiscovery = &finder;
    Match();
    ReadStates();
    // A dry run stops after reading, with every target that has changes marked Planned.
    if (!m_request.m_bDryRun) {
        // Each step only when no cancel came before it.
        for (void (CPlanApply::*step)() : {&CPlanApply::SendSettings, &CPlanApply::UpdateFirmware,
                                           &CPlanApply::SendNetwork, &CPlanApply::Verify}) {
            if (!m_cancel.IsCancelled())
                (this->*step)();
        }
    }
    // Targets still active after a cancel and not confirmed Ok are marked Cancelled, so no outcome
    // is left in a half-done state.
    if (m_cancel.IsCancelled())
        CancelActive();
    Report();
    // One outcome per plan entry, found or not, in plan order.
    QList<CApplyOutcome> outcomes;
    for (const CTarget &target : std::as_const(m_targets))
        outcomes.append(target.m_outcome);
    return outcomes;
}

// An empty predicate selects every active target. The pointers stay valid for the whole run
// because m_targets never changes size after construction.
QList<CPlanApply::CTarget *> CPlanApply::Active(const std::function<bool(const CTarget &)> &wanted)
{
    QList<CTarget *> active;
    for (CTarget &target : m_targets) {
        if (target.IsActive() && (!wanted || wanted(target)))
            active.append(&target);
    }
    return active;
}

// step prefixes the error, as in "read: no answer". Setting m_bDone removes the target from
// Active() for every later step.
void CPlanApply::Fail(CTarget &target, const QString &step, const QString &error)
{
    target.m_outcome.m_status = CApplyOutcome::EStatus::Failed;
    target.m_outcome.m_strError = QStringLiteral("%1: %2").arg(step, error);
    target.m_bDone = true;
}

// Like Fail, but the error is stored as given, without a step prefix.
void CPlanApply::Cancel(CTarget &target, const QString &error)
{
    target.m_outcome.m_status = CApplyOutcome::EStatus::Cancelled;
    target.m_outcome.m_strError = error;
    target.m_bDone = true;
}

// Ok is set only when the read-back matched, so such a target keeps Ok even if the cancel came
// after it was confirmed.
void CPlanApply::CancelActive()
{
    for (CTarget *target : Active()) {
        if (target->m_outcome.m_status != CApplyOutcome::EStatus::Ok)
            Cancel(*target, tr("cancelled before it was done"));
    }
}

// A player is claimed only by itself: when several addresses claim it, any
// of them could be another host, so none of them gets anything.
void CPlanApply::Refuse(CTarget &target, const QString &key, const QStringList &addresses,
                        const QString &claim)
{
    // Clearing m_bFound keeps the target out of Active() and out of Verify's read-back of failed
    // targets. The player address is cleared because no single address belongs to it.
    target.m_bFound = false;
    target.m_bDone = true;
    target.m_outcome.m_status = CApplyOutcome::EStatus::Ambiguous;
    target.m_outcome.m_strPlayer.clear();
    target.m_outcome.m_strError =
        tr("%1 is %2 by more than one address (%3); nothing was sent to any of them")
            .arg(key, claim, addresses.join(QStringLiteral(", ")));
}

// Turns one player's send result into the target's record. It returns true only when the player
// answered with no error.
bool CPlanApply::Settle(CTarget &target, const QHash<QString, CSent> &results,
                        const QStringList &possible)
{
    // Results are keyed by the player's IP address, which is how PlayerForEach::Run was given the
    // players.
    const auto it = results.constFind(target.m_device.ip);
    if (it == results.cend()) {
        // With no answer, any of the fields may or may not have reached the player, so all of them
        // are marked Perhaps.
        target.MarkSent(possible, ESent::Perhaps);
        Fail(target, QStringLiteral("send"), tr("no answer in time; given up"));
        return false;
    }
    // Only the fields the player reported as sent are marked Sent; those after an error were never
    // attempted.
    target.MarkSent(it->m_fields, ESent::Sent);
    // Only a reading that succeeded replaces m_stored, so an earlier good reading is not lost to a
    // failed one.
    if (it->m_stored.m_bRead)
        target.m_stored = it->m_stored;
    if (it->m_strError.isEmpty())
        return true;
    // Errors come back as "step: message". Splitting at the first ": " gives "wifi" and "timeout"
    // for "wifi: timeout", and keeps any later ": " in the message.
    Fail(target, it->m_strError.section(QStringLiteral(": "), 0, 0),
         it->m_strError.section(QStringLiteral(": "), 1));
    return false;
}

// Entries with a udn find their player in the discovery; the others are
// matched by the LAN MAC address read from every configurable player left.
void CPlanApply::Match()
{
    // One udn can be announced from several addresses, so every address is kept in order to detect
    // that.
    QHash<QString, QList<CDeviceSummary>> byUdn;
    for (const CDeviceSummary &device : m_pDiscovery->Devices())
        byUdn[device.udn].append(device);
    // Every address announcing a udn, in discovery order; an empty list for an unknown udn.
    const auto addresses = [&byUdn](const QString &udn) {
        QStringList ips;
        for (const CDeviceSummary &device : byUdn.value(udn))
            ips.append(device.ip);
        return ips;
    };
    // Addresses claimed by a udn entry. They are left out of MAC matching even when the claim is
    // refused, so no address is configured by two entries.
    QSet<QString> taken;
    for (CTarget &target : m_targets) {
        const auto it = byUdn.constFind(target.m_entry.m_strUdn);
        if (target.m_entry.m_strUdn.isEmpty() || it == byUdn.cend())
            continue;
        const QStringList ips = addresses(it.key());
        for (const QString &ip : ips)
            taken.insert(ip);
        // With two or more addresses for one udn, nothing is sent to any of them.
        if (ips.size() > 1) {
            Refuse(target, it.key(), ips, tr("announced"));
            continue;
        }
        target.m_device = it->first();
        target.m_bFound = true;
    }
    // Only players of the configurable model class are read for their MAC address, since reading
    // the others would be wasted exchanges.
    QStringList candidates;
    for (const CDeviceSummary &device : m_pDiscovery->Devices()) {
        if (device.modelClass == PlayerKinds::DEVICE_PAGE_CLASS && !taken.contains(device.ip))
            candidates.append(device.ip);
    }
    MatchByLanMac(candidates);
    // This pass covers entries matched by udn and by MAC alike. Refused ones were already cleared
    // from m_bFound.
    for (CTarget &target : m_targets) {
        if (!target.m_bFound)
            continue;
        // Found by LAN MAC address, but found again after a reboot by udn.
        const QStringList ips = addresses(target.m_device.udn);
        // A MAC-matched player can be announced under its udn from several addresses. After a
        // reboot AwaitBack finds it by udn, so that case is refused as well.
        if (!target.m_device.udn.isEmpty() && ips.size() > 1) {
            Refuse(target, target.m_device.udn, ips, tr("announced"));
            continue;
        }
        target.m_outcome.m_strPlayer = target.m_device.ip;
        target.m_outcome.m_strUdn = target.m_device.udn;
        // A udn entry can match any announced device, so the model class is checked here. Such a
        // target fails at "find" and is never read.
        if (target.m_device.modelClass != PlayerKinds::DEVICE_PAGE_CLASS)
            Fail(target, QStringLiteral("find"),
                 tr("%1 is of model class %2, which this tool does not configure")
                     .arg(target.m_device.model)
                     .arg(target.m_device.modelClass));
    }
}

// Reads each candidate once and assigns it to the entries named by LAN MAC. Entries with a udn are
// never matched here.
void CPlanApply::MatchByLanMac(const QStringList &candidates)
{
    // Skips the reading round entirely when every entry has a udn or no candidate is left.
    const bool wanted = std::any_of(m_targets.cbegin(), m_targets.cend(),
                                    [](const CTarget &t) { return t.m_entry.m_strUdn.isEmpty(); });
    if (!wanted || candidates.isEmpty())
        return;
    // Access points are not read here (false), since only the LAN MAC is needed.
    const QHash<QString, CPlanState> states =
        PlayerForEach::Run<CPlanState>(candidates, m_request.m_nParallel, READ_EXCHANGES,
                                       [](CPlayerSession &session, const QString &player) {
                                           return CPlanState::Read(session, player, false);
                                       });
    // A MAC reported by two players is kept with both addresses so the entry can be refused.
    QHash<QString, QStringList> byMac;
    for (const QString &candidate : candidates) {
        const auto state = states.constFind(candidate);
        // Players that did not answer or could not be read are left out and cannot match.
        if (state != states.cend() && state->m_bRead)
            byMac[state->m_strLanMac].append(state->m_strPlayer);
    }
    for (CTarget &target : m_targets) {
        // The plan's MAC is in upper case, as CPlan stored it, and is compared with the reported
        // one as it is.
        if (!target.m_entry.m_strUdn.isEmpty() || !byMac.contains(target.m_entry.m_strLanMac))
            continue;
        const QStringList ips = byMac.value(target.m_entry.m_strLanMac);
        if (ips.size() > 1) {
            Refuse(target, target.m_entry.m_strLanMac, ips, tr("reported"));
            continue;
        }
        const QString ip = ips.first();
        // Copies the discovery record for the matched address, so udn and model class are known
        // for the checks that follow in Match.
        for (const CDeviceSummary &device : m_pDiscovery->Devices()) {
            if (device.ip == ip)
                target.m_device = device;
        }
        target.m_bFound = true;
    }
}

// Reads every given target's player in parallel. The result is keyed by IP address and can lack
// players that gave no answer in time.
QHash<QString, CPlanState> CPlanApply::ReadAll(const QList<CTarget *> &targets) const
{
    QStringList players;
    // Access points are read only for players whose entry plans one, so the other readings do
    // less.
    QSet<QString> withAccessPoint;
    for (const CTarget *target : targets) {
        players.append(target->m_device.ip);
        if (target->m_entry.m_accessPoint)
            withAccessPoint.insert(target->m_device.ip);
    }
    // The set is captured by value, so the reading callback holds its own copy.
    return PlayerForEach::Run<CPlanState>(
        players, m_request.m_nParallel, READ_EXCHANGES,
        [withAccessPoint](CPlayerSession &session, const QString &player) {
            return CPlanState::Read(session, player, withAccessPoint.contains(player));
        });
}

// Reads each matched player and turns its state and entry into the lists of changes, pending
// reboots and unchanged fields the outcome reports.
void CPlanApply::ReadStates()
{
    const QList<CTarget *> targets = Active();
    const QHash<QString, CPlanState> states = ReadAll(targets);
    for (CTarget *target : targets) {
        const auto it = states.constFind(target->m_device.ip);
        // A missing result means no answer in time; a result that was not read carries the
        // player's own error.
        if (it == states.cend() || !it->m_bRead) {
            Fail(*target, QStringLiteral("read"), it == states.cend() ? tr("no answer in time; given up") : it->m_strError);
            continue;
        }
        // The reading is kept: SendNetwork takes the DHCP addresses from it, and StateOf falls
        // back to it as the final reading.
        target->m_state = *it;
        CApplyOutcome &outcome = target->m_outcome;
        // Changes that need a request. A CApplyChange built from a change alone keeps its default
        // state until Report sets one.
        for (const CPlanChange &change : it->Changes(target->m_entry))
            outcome.m_changes.append({change});
        // A set-up stored as planned that the player does not use yet needs
        // only its reboot; it counts as a change, the address in use to the plan's.
        QSet<QString> pending;
        // These are marked m_bInUse: the stored value already matches, so only a reboot applies
        // them.
        for (const CPlanChange &change : it->PendingReboot(target->m_entry)) {
            outcome.m_changes.append({change, CApplyChange::EState::PendingReboot, true});
            outcome.m_pendingReboot.append(SetupOf(change.m_strField));
            pending.insert(change.m_strField);
        }
        // A field pending a reboot is also equal as stored, so it is left out of the unchanged
        // list to keep it from being reported twice.
        for (const CPlanChange &same : it->Unchanged(target->m_entry)) {
            if (!pending.contains(same.m_strField))
                outcome.m_unchanged.append(same);
        }
        // With nothing to change, the target is Unchanged and drops out of Active(), so no request
        // reaches that player.
        if (outcome.m_changes.isEmpty())
            outcome.m_status = CApplyOutcome::EStatus::Unchanged;
        else
            outcome.m_status = m_request.m_bDryRun ? CApplyOutcome::EStatus::Planned
                                                   : CApplyOutcome::EStatus::Unverified;
    }
}

// Name, Wi-Fi and access point take effect without a reboot.
void CPlanApply::SendSettings()
{
    // Selects targets with any name, wifi or accessPoint change; only the fields in settings below
    // are actually sent.
    const QList<CTarget *> targets = Active([](const CTarget &t) {
        return t.Changes(QStringLiteral("name")) || t.Changes(QStringLiteral("wifi")) ||
               t.Changes(QStringLiteral("accessPoint"));
    });
    // One access point change is sent as the ESSID field; connectAp carries essid, password and
    // encryption together.
    const QStringList settings = {QStringLiteral("name"), QStringLiteral("wifi"),
                                  QStringLiteral("accessPoint.essid")};
    // Copies keyed by IP address for the callback, which captures them by value.
    QHash<QString, CPlanEntry> entries;
    QHash<QString, QList<CPlanChange>> changes;
    QStringList players;
    for (const CTarget *target : targets) {
        players.append(target->m_device.ip);
        entries.insert(target->m_device.ip, target->m_entry);
        for (const CApplyChange &change : target->m_outcome.m_changes) {
            if (settings.contains(change.m_change.m_strField))
                changes[target->m_device.ip].append(change.m_change);
        }
    }
    // Each player gets its changes in the order ReadStates recorded them, one request per change.
    const QHash<QString, CSent> results = PlayerForEach::Run<CSent>(
        players, m_request.m_nParallel, SEND_EXCHANGES,
        [entries, changes](CPlayerSession &session, const QString &player) {
            session.TargetDevice(player);
            const CPlanEntry &entry = entries.value(player);
            CSent sent;
            // A field is listed before its request, so a failed request still counts as sent: it
            // went out and its effect is unknown.
            for (const CPlanChange &change : changes.value(player)) {
                // The entry's access point is present whenever an accessPoint.essid change exists,
                // since the change was derived from it.
                sent.m_fields.append(change.m_strField);
                if (change.m_strField == QLatin1String("name") &&
                    !session.SetDeviceName(change.m_strTo))
                    sent.m_strError =
                        QStringLiteral("name: ") +
                        CPlayerTask::ErrorText(session, QStringLiteral("setDeviceName"));
                else if (change.m_strField == QLatin1String("wifi") &&
                         !session.SetWifiOnOff(change.m_strTo == QLatin1String("on") ? 1 : 0))
                    sent.m_strError =
                        QStringLiteral("wifi: ") +
                        CPlayerTask::ErrorText(session, QStringLiteral("setWifiOnOff"));
                else if (change.m_strField == QLatin1String("accessPoint.essid") &&
                         !session.ConnectAp(entry.m_accessPoint->m_strEssid,
                                            entry.m_accessPoint->m_strPassword,
                                            entry.m_accessPoint->m_strEncryption))
                    sent.m_strError = QStringLiteral("accessPoint: ") +
                                      CPlayerTask::ErrorText(session, QStringLiteral("connectAp"));
                // The first failure stops that player's remaining requests; Settle then fails the
                // target.
                if (!sent.m_strError.isEmpty())
                    break;
            }
            return sent;
        });
    // Every field the player was meant to receive counts as possibly sent when no answer came
    // back.
    for (CTarget *target : targets) {
        QStringList possible;
        for (const CPlanChange &change : changes.value(target->m_device.ip))
            possible.append(change.m_strField);
        Settle(*target, results, possible);
    }
}

// One download server per image; the players come back with the new version
// before their address set-up is touched.
void CPlanApply::UpdateFirmware()
{
    // Grouped by image path so that each image gets one rollout and one download server, however
    // many players take it.
    QHash<QString, QList<CTarget *>> byFile;
    for (CTarget *target :
         Active([](const CTarget &t) { return t.Changes(QStringLiteral("firmware")); }))
        byFile[target->m_entry.m_firmware->m_strFile].append(target);
    for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) {
        // A copy of the request becomes a firmware command for this file; parallelism, timeout and
        // dry-run flag stay as the caller gave them.
        CPlayerRequest request = m_request;
        request.m_command = EPlayerCommand::Firmware;
        request.m_arguments = {it.key()};
        // The players download from the address the discovery sweeps from.
        request.m_strDownloadIp = m_pDiscovery->SweepAddress();
        QStringList players;
        for (const CTarget *target : it.value())
            players.append(target->m_device.ip);
        // Every target in the group names the same path, and CPlan shares one loaded image per
        // path, so the first target's image serves all of them.
        CFirmwareRollout firmware(request, it.value().first()->m_entry.m_firmware->m_pImage);
        firmware.SetCancelFlag(m_cancel);
        QString error;
        // No results at all (nullopt) means the rollout could not start, and error says why. Every
        // target of the group then fails with that text.
        const std::optional<QList<CPlayerResult>> results = firmware.Run(players, &error);
        QList<CTarget *> sent;
        const QStringList firmwareField = {FIRMWARE};
        for (CTarget *target : it.value()) {
            const CPlayerResult *result = nullptr;
            // Looks up this target's own result by IP address; a player missing from the results
            // keeps a null result.
            for (const CPlayerResult &r : results ? *results : QList<CPlayerResult>()) {
                if (r.m_strPlayer == target->m_device.ip)
                    result = &r;
            }
            // Without a download server no request went out.
            if (results)
                target->MarkSent(firmwareField, result ? ESent::Sent : ESent::Perhaps);
            // A player the rollout cancelled is Cancelled, not Failed, so Report shows what it
            // sent as unknown.
            if (result && result->m_bCancelled) {
                Cancel(*target, QStringLiteral("firmware: ") + result->m_strError);
                continue;
            }
            // Without its own result the target takes the rollout's general error.
            if (!result || !result->m_bOk) {
                Fail(*target, QStringLiteral("firmware"), result ? result->m_strError : error);
                continue;
            }
            // The image restarts the player, so Verify must find it again by udn, not at its old
            // address.
            target->m_bRebooted = true;
            sent.append(target);
        }
        // Waits until each updated player is read again with the planned version, within the
        // request's timeout, or until cancelled.
        AwaitBack(sent, [](const CTarget &target, const CPlanState &state) {
            return state.Value(QStringLiteral("firmware.version")) ==
                   target.m_entry.m_firmware->m_strVersion;
        });
        // AwaitBack reset each m_state first, so an unread state here means the player was not
        // seen again with a readable state.
        for (CTarget *target : sent) {
            const QString now = target->m_state.Value(QStringLiteral("firmware.version"));
            // The wait was cut short before the new version was seen, so the update's result is
            // unknown.
            if (m_cancel.IsCancelled() && now != target->m_entry.m_firmware->m_strVersion) {
                Cancel(*target, QStringLiteral("firmware: ") +
                                    tr("cancelled while waiting for the player to come back "
                                       "with the new version"));
            } else if (!target->m_state.m_bRead) {
                // Sent and downloaded, but never seen again: not known either way.
                target->m_outcome.m_strError =
                    QStringLiteral("firmware: ") +
                    tr("not found again by udn within %1 s")
                        .arg(m_request.m_nTimeoutMs / CPlayerRequest::MS_PER_SECOND);
                // Done without Fail: the status stays Unverified from ReadStates, with this error,
                // and the target drops out of the network step.
                target->m_bDone = true;
            } else if (now != target->m_entry.m_firmware->m_strVersion) {
                Fail(*target, QStringLiteral("firmware"),
                     tr("the player runs %1 after the update").arg(now));
            }
        }
    }
}

// Both set-ups, then one reboot that applies them.
void CPlanApply::SendNetwork()
{
    // Includes targets whose only set-up changes wait for a reboot; they get no set-up command but
    // still get the reading and the reboot.
    const QList<CTarget *> targets = Active([](const CTarget &t) {
        return t.Changes(QStringLiteral("lan.")) || t.Changes(QStringLiteral("wlan."));
    });
    // Targets are copied by value into the callback. It sees the changes and the latest reading,
    // including one taken after a firmware update.
    QHash<QString, CTarget> byPlayer;
    for (const CTarget *target : targets)
        byPlayer.insert(target->m_device.ip, *target);
    // The players come from the hash keys, one per IP address.
    QStringList players = byPlayer.keys();
    // Per player: LAN set-up, then WLAN set-up, then a reading of what was stored, then the
    // reboot.
    const QHash<QString, CSent> results = PlayerForEach::Run<CSent>(
        players, m_request.m_nParallel, NETWORK_EXCHANGES,
        [byPlayer](CPlayerSession &session, const QString &player) {
            const CTarget &target = byPlayer.value(player);
            session.TargetDevice(player);
            CSent sent;
            // LAN is sent before WLAN; a failure in the LAN set-up leaves the WLAN set-up unsent.
            for (const bool wifi : {false, true}) {
                const QString prefix = wifi ? WLAN : LAN;
                if (!target.SendsSetup(prefix))
                    continue;
                // The set-up's fields are listed before the command, so a failed command still
                // marks them as possibly applied.
                for (const CApplyChange &change : target.m_outcome.m_changes) {
                    if (!change.m_bInUse && SetupOf(change.m_change.m_strField) == prefix)
                        sent.m_fields.append(change.m_change.m_strField);
                }
                // The set-up is present whenever a change under its prefix exists, since the
                // changes were derived from it.
                const CPlanSetup &wanted = wifi ? *target.m_entry.m_wlan : *target.m_entry.m_lan;
                const CDevice &d = target.m_state.m_device;
                // As the set-up dialog does it: DHCP sends the addresses the
                // player reported, which it keeps for a later static set-up.
                QStringList addresses = {wanted.m_strIp, wanted.m_strMask, wanted.m_strGateway,
                                         wanted.m_strDns1, wanted.m_strDns2};
                // For DHCP the five addresses come from the player's own reported values for that
                // interface, so the command is complete and changes only the mode.
                if (wanted.m_bDhcp)
                    addresses =
                        wifi ? QStringList{d.wifiIpaddress, d.wifiSubnetmask, d.wifiDefaultgateway,
                                           d.wifiPrimarydns, d.wifiSeconddns}
                             : QStringList{d.lanIpaddress, d.lanSubnetmask, d.lanDefaultgateway,
                                           d.lanPrimarydns, d.lanSeconddns};
                const QString mode = wanted.m_bDhcp ? SETUP_DHCP : SETUP_STATIC;
                const bool set =
                    wifi ? session.SetWifiSetup(mode, addresses.at(0), addresses.at(1),
                                                addresses.at(2), addresses.at(3), addresses.at(4))
                         : session.SetLanSetup(mode, addresses.at(0), addresses.at(1),
                                               addresses.at(2), addresses.at(3), addresses.at(4));
                // Returns without a reboot, so a set-up sent without error stays stored but not in
                // use.
                if (!set) {
                    sent.m_strError = prefix + QStringLiteral(": ") +
                                      CPlayerTask::ErrorText(session, SetupCommand(wifi));
                    return sent;
                }
            }
            // What the player stored, in case it is not seen again after the
            // reboot; a reading that fails only leaves that unknown.
            sent.m_stored =
                CPlanState::Read(session, player, target.m_entry.m_accessPoint.has_value());
            // The session is pointed at the player again before the reboot, after the reading has
            // used it.
            session.TargetDevice(player);
            // Listed before the request: once sent, a reboot may have happened even if no answer
            // came.
            sent.m_fields.append(REBOOT);
            // The reboot's answer is what StateOf falls back to when the reading cannot tell which
            // address the player uses.
            if (!session.RebootDevice())
                sent.m_strError = QStringLiteral("reboot: ") +
                                  CPlayerTask::ErrorText(session, QStringLiteral("rebootDevice"));
            return sent;
        });
    for (CTarget *target : targets) {
        // A reboot is always attempted, so it is always among the fields that may have gone out.
        QStringList possible = {REBOOT};
        for (const CApplyChange &change : target->m_outcome.m_changes) {
            if (!change.m_bInUse && !SetupOf(change.m_change.m_strField).isEmpty())
                possible.append(change.m_change.m_strField);
        }
        // A clean answer means the reboot was accepted. m_bRebooted sends the target to AwaitBack
        // in Verify, and m_bSetupsRebooted lets StateOf count set-ups as applied.
        if (Settle(*target, results, possible)) {
            target->m_bRebooted = true;
            target->m_bSetupsRebooted = true;
        }
    }
}

// Every field of the plan read back; a rebooted player from where it is
// found again, which for a new static LAN address must be that address.
void CPlanApply::Verify()
{
    // A reading matches when nothing differs from the plan and nothing waits for a reboot, and
    // when a player given a new static LAN IP is found at that very IP.
    const auto matches = [](const CTarget &target, const CPlanState &state) {
        if (!state.Changes(target.m_entry).isEmpty() ||
            !state.PendingReboot(target.m_entry).isEmpty())
            return false;
        // The address check applies only to a static LAN set-up whose IP this run changed. A DHCP
        // or unchanged LAN can leave the player anywhere.
        const std::optional<CPlanSetup> &lan = target.m_entry.m_lan;
        return !lan || lan->m_bDhcp || state.m_strPlayer == lan->m_strIp ||
               !target.Changes(QStringLiteral("lan.ip"));
    };
    // A player stopped by a failure is read back too, so that each change it
    // was sent can be told: found again by udn when a reboot or an image may
    // have sent it away, else read once where it is.
    QList<CTarget *> back = Active([](const CTarget &t) { return t.m_bRebooted; });
    // Players that were never rebooted stay where they were and are read once, without waiting.
    QList<CTarget *> stayed = Active([](const CTarget &t) { return !t.m_bRebooted; });
    // Failed targets are no longer active, but one that was sent something is read back too, so
    // Report can tell which of its changes arrived.
    for (CTarget &target : m_targets) {
        if (!target.m_bFound || target.m_outcome.m_status != CApplyOutcome::EStatus::Failed ||
            target.m_sent.isEmpty())
            continue;
        // A reboot or an image, even one only perhaps sent, may have moved the player, so it is
        // looked for by udn.
        const bool away = target.m_sent.contains(REBOOT) || target.m_sent.contains(FIRMWARE);
        (away ? back : stayed).append(&target);
    }
    // A failed target needs only one reading, so any successful reading ends its wait. An active
    // one waits until it fully matches the plan.
    AwaitBack(back, [&matches](const CTarget &target, const CPlanState &state) {
        return target.m_bDone || matches(target, state);
    });
    // A player with no answer gets a default, unread state, which is reported as a read-back
    // error.
    const QHash<QString, CPlanState> states = ReadAll(stayed);
    for (CTarget *target : stayed)
        target->m_state = states.value(target->m_device.ip);
    // Only active targets get a new status; failed ones keep Failed and use their reading only in
    // Report.
    for (CTarget *target : Active()) {
        CApplyOutcome &outcome = target->m_outcome;
        const CPlanState &state = target->m_state;
        // Both checks are needed: matches() alone would also judge a default reading.
        if (state.m_bRead && matches(*target, state)) {
            outcome.m_status = CApplyOutcome::EStatus::Ok;
            continue;
        }
        // The wait for it was cut short: not known either way.
        if (m_cancel.IsCancelled())
            continue;
        // Any mismatch leaves the outcome Unverified, not Failed, because the requests themselves
        // were accepted.
        outcome.m_status = CApplyOutcome::EStatus::Unverified;
        if (!state.m_bRead) {
            outcome.m_strError =
                target->m_bRebooted
                    ? tr("not found again by udn within %1 s")
                          .arg(m_request.m_nTimeoutMs / CPlayerRequest::MS_PER_SECOND)
                    : tr("read back: %1").arg(state.m_strError);
            continue;
        }
        // Lists what still differs: a changed field with its value as read, and a stored set-up
        // with the value in use.
        QStringList differing;
        for (const CPlanChange &change : state.Changes(target->m_entry))
            differing.append(
                tr("%1 reads '%2'").arg(change.m_strField, change.m_strFrom));
        for (const CPlanChange &change : state.PendingReboot(target->m_entry))
            differing.append(
                tr("%1 in use is '%2'").arg(change.m_strField, change.m_strFrom));
        // With no field differing, the only remaining reason is that the player was found away
        // from its new LAN IP.
        if (differing.isEmpty())
            differing.append(tr("found at %1, not at lan.ip").arg(state.m_strPlayer));
        outcome.m_strError = tr("read back: %1").arg(differing.join(QStringLiteral(", ")));
    }
}

// Looks for the given players again by udn until each yields a reading that passes check, the
// request's timeout runs out, or a cancel comes. Each target ends with its last successful reading
// in m_state.
void CPlanApply::AwaitBack(const QList<CTarget *> &targets, const Check &check)
{
    QHash<QString, CTarget *> pending;
    for (CTarget *target : targets) {
        // Cleared so that a target never found again shows an unread state instead of its reading
        // from before the reboot.
        target->m_state = CPlanState();
        pending.insert(target->m_device.udn, target);
    }
    // One deadline spans all rounds, so the whole wait is bounded by the request's timeout in
    // milliseconds.
    const QDeadlineTimer deadline(m_request.m_nTimeoutMs);
    // Each pass rediscovers only the udns still pending, so players already confirmed are not read
    // again.
    while (!pending.isEmpty() && !deadline.hasExpired() && !m_cancel.IsCancelled()) {
        const QSet<QString> udns(pending.keyBegin(), pending.keyEnd());
        // Each round lasts at most one resweep interval, and less near the deadline, so players
        // that come back late are still found.
        const QDeadlineTimer round(
            std::min<qint64>(deadline.remainingTime(), CSiteDiscovery::RESWEEP_INTERVAL_MS));
        // The result is keyed by udn and gives each player's current discovery record, often at a
        // new address after a reboot.
        const QHash<QString, CDeviceSummary> found = m_pDiscovery->FindAgain(udns, round);
        QList<CTarget *> back;
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            // The player's new address replaces the old one, both for the reading below and for
            // the reported outcome.
            CTarget *target = pending.value(it.key());
            target->m_device = *it;
            target->m_outcome.m_strPlayer = it->ip;
            back.append(target);
        }
        // Players found but not yet answering stay pending and are tried again in the next round.
        const QHash<QString, CPlanState> states = ReadAll(back);
        for (CTarget *target : back) {
            const auto state = states.constFind(target->m_device.ip);
            if (state == states.cend() || !state->m_bRead)
                continue;
            target->m_state = *state;
            // A reading that fails check is still kept in m_state and replaced in a later round,
            // so the last reading is what Verify judges.
            if (check(*target, *state))
                pending.remove(target->m_device.udn);
        }
    }
}

// Gives each change its final state. Cancelled runs go by m_sent alone, dry runs by whether the
// change waits for a reboot, and all others through StateOf.
void CPlanApply::Report()
{
    for (CTarget &target : m_targets) {
        // A change of a cancelled entry is Unknown if its request may have gone out, whether
        // surely or perhaps; otherwise it is NotSent.
        const bool cancelled = target.m_outcome.m_status == CApplyOutcome::EStatus::Cancelled;
        for (CApplyChange &change : target.m_outcome.m_changes) {
            // What a cancelled entry sent was never read back for certain.
            if (cancelled && !m_request.m_bDryRun)
                change.m_state =
                    target.m_sent.contains(change.m_bInUse ? REBOOT : change.m_change.m_strField)
                        ? CApplyChange::EState::Unknown
                        : CApplyChange::EState::NotSent;
            else if (m_request.m_bDryRun)
                change.m_state = change.m_bInUse ? CApplyChange::EState::PendingReboot
                                                 : CApplyChange::EState::Planned;
            else
                change.m_state = StateOf(target, change);
        }
    }
}

// Decides one change's state from whether its request went out and from the best reading
// available, after the steps have run.
CApplyChange::EState CPlanApply::StateOf(const CTarget &target, const CApplyChange &change) const
{
    using EState = CApplyChange::EState;
    const QString &field = change.m_change.m_strField;
    // An address in use changes with the reboot alone.
    const auto sent = target.m_sent.constFind(change.m_bInUse ? REBOOT : field);
    // A field no step sent, for example one behind an earlier failure, was never attempted.
    if (sent == target.m_sent.cend())
        return EState::NotSent;
    // The reading after everything, else the one made before the reboot.
    const CPlanState *state = target.m_state.m_bRead    ? &target.m_state
                              : target.m_stored.m_bRead ? &target.m_stored
                                                        : nullptr;
    // Sent, but the player was never read afterwards, neither after the reboot nor before it.
    if (!state)
        return EState::Unknown;
    const QString setup = SetupOf(field);
    // A stored value that differs means the request did not take effect: NotApplied if it surely
    // reached the player, Unknown if it only perhaps did.
    if (!change.m_bInUse && state->Value(field) != change.m_change.m_strTo)
        return *sent == ESent::Sent ? EState::NotApplied : EState::Unknown;
    // Name, Wi-Fi, access point and firmware take effect as soon as they are stored.
    if (setup.isEmpty())
        return EState::Applied;
    // A set-up is stored; it is in use only after a reboot, which the address
    // the player uses shows, or, where that cannot be told, the reboot's answer.
    if (state == &target.m_stored)
        return EState::PendingReboot;
    // Compares the address the reading shows in use with the plan's set-up for that interface, LAN
    // or WLAN. It has no value when the reading cannot tell.
    const std::optional<bool> uses = state->UsesPlannedAddress(target.m_entry, setup == WLAN);
    if (uses)
        return *uses ? EState::Applied : EState::PendingReboot;
    // The reboot's clean answer decides: with it the stored set-up counts as in use, without it
    // the change still waits for a reboot.
    return target.m_bSetupsRebooted ? EState::Applied : EState::PendingReboot;
}
