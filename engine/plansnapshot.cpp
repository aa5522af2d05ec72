/*
 * Turns players' current settings into plan entries in JSON. Take reads every device on parallel
 * workers through Read, which asks for the joined access point only when Wi-Fi reads on. It
 * refuses the whole snapshot if cancel was raised or if any player lacks a successful reading.
 * Plan then walks the readings in order and gives each distinct network name one password
 * variable. Entry builds each player's object, with Setup writing the LAN and Wi-Fi set-ups and
 * Encryption mapping the reported encryption to the plan's spelling.
 */
#include "plansnapshot.h"

#include <QHash>
#include <QSet>

#include "playerforeach.h"
#include "playerkinds.h"
#include "playersession.h"

namespace {

const QString ON = QStringLiteral("on");
const QString DHCP = QStringLiteral("dhcp");
const QString ESSID = QStringLiteral("accessPoint.essid");
const QString ENCRYPTION = QStringLiteral("accessPoint.encryption");
// Set-up fields besides mode, in the plan's names.
const QStringList kAddressFields = {QStringLiteral("ip"), QStringLiteral("mask"),
                                    QStringLiteral("gateway"), QStringLiteral("dns1"),
                                    QStringLiteral("dns2")};

} // namespace

CPlanState CPlanSnapshot::Read(CPlayerSession &session, const QString &player)
{
    // Read without the access point first: the list of access points is asked for only once Wi-Fi
    // is known to be on.
    CPlanState state = CPlanState::Read(session, player, false);
    if (state.m_bRead && state.Value(QStringLiteral("wifi")) == ON &&
        !state.ReadAccessPoint(session)) {
        // A failed access point read fails the whole reading, so Take refuses the snapshot rather
        // than write an entry without its network.
        state.m_bRead = false;
        state.m_strError = CPlayerTask::ErrorText(session, QStringLiteral("getApList"));
    }
    return state;
}

std::optional<QJsonArray> CPlanSnapshot::Take(const QList<CDeviceSummary> &devices, int parallel,
                                              QString *error, const CCancelFlag &cancel)
{
    QStringList players;
    for (const CDeviceSummary &device : devices)
        players.append(device.ip);
    // Results are keyed by the address each player was asked at; a device absent from the hash is
    // reported as having given no answer in time.
    const QHash<QString, CPlanState> states = PlayerForEach::Run<CPlanState>(
        players, parallel, READ_EXCHANGES,
        [](CPlayerSession &session, const QString &player) { return Read(session, player); },
        cancel);
    // A plan of some of the players would pass for the whole set.
    if (cancel.IsCancelled()) {
        *error = tr("cancelled before every player was read");
        return std::nullopt;
    }
    QList<std::pair<CDeviceSummary, CPlanState>> read;
    // Walks the devices, not the hash, so entries keep the devices' order and the first unreadable
    // device in that order is the one named.
    for (const CDeviceSummary &device : devices) {
        const auto it = states.constFind(device.ip);
        if (it == states.cend() || !it->m_bRead) {
            *error =
                tr("%1 could not be read: %2")
                    .arg(device.ip, it == states.cend() ? tr("no answer in time") : it->m_strError);
            return std::nullopt;
        }
        read.append({device, *it});
    }
    return Plan(read);
}

QString CPlanSnapshot::PasswordVariable(const QString &essid)
{
    QString variable = PASSWORD_PREFIX;
    // Only ASCII letters and digits are kept after upper-casing: "Café-2" gives the prefix
    // followed by CAF__2, as both the accented letter and the dash become underscores.
    for (const QChar c : essid.toUpper()) {
        const bool kept = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        variable += kept ? c : QChar(u'_');
    }
    return variable;
}

QJsonArray CPlanSnapshot::Plan(const QList<std::pair<CDeviceSummary, CPlanState>> &players)
{
    QHash<QString, QString> variables; // by essid
    QSet<QString> taken;
    QJsonArray plan;
    for (const auto &[device, state] : players) {
        const QString essid = state.Value(ESSID);
        // Only the first player met on a network gives it a variable, and later players on it
        // reuse that one. A player joined to nothing looks up an empty name and gets an empty
        // value, which Entry never writes because it adds no access point then.
        if (!essid.isEmpty() && !variables.contains(essid)) {
            const QString base = PasswordVariable(essid);
            QString variable = base;
            // "Home-1" and "Home 1" both give the base ending HOME_1: the first keeps it and the
            // second gets HOME_1_2. Checking against every variable taken also keeps a suffixed
            // name from clashing with a network whose own base already ends that way.
            for (int n = 2; taken.contains(variable); ++n)
                variable = base + QStringLiteral("_%1").arg(n);
            taken.insert(variable);
            variables.insert(essid, variable);
        }
        plan.append(Entry(device, state, variables.value(essid)));
    }
    return plan;
}

QJsonObject CPlanSnapshot::Entry(const CDeviceSummary &device, const CPlanState &state,
                                 const QString &passwordVariable)
{
    QJsonObject entry;
    // The udn follows the player through a new address; a player that
    // announces none is known by its LAN MAC address.
    if (!device.udn.isEmpty())
        entry.insert(QStringLiteral("udn"), device.udn);
    else
        entry.insert(QStringLiteral("lanmac"), state.m_strLanMac);
    entry.insert(QStringLiteral("name"), state.Value(QStringLiteral("name")));
    entry.insert(QStringLiteral("wifi"), state.Value(QStringLiteral("wifi")));
    if (const QString essid = state.Value(ESSID); !essid.isEmpty()) {
        const QString encryption = Encryption(state.Value(ENCRYPTION));
        QJsonObject accessPoint{{QStringLiteral("essid"), essid},
                                {QStringLiteral("encryption"), encryption}};
        // An open network needs no password, so it names no variable.
        if (encryption != PlayerKinds::OPEN_ENCRYPTION)
            accessPoint.insert(QStringLiteral("passwordEnv"), passwordVariable);
        entry.insert(QStringLiteral("accessPoint"), accessPoint);
    }
    entry.insert(QStringLiteral("lan"), Setup(state, QStringLiteral("lan")));
    entry.insert(QStringLiteral("wlan"), Setup(state, QStringLiteral("wlan")));
    return entry;
}

QJsonObject CPlanSnapshot::Setup(const CPlanState &state, const QString &prefix)
{
    // The mode is what CPlanState stored: "static" or "dhcp" in lower case, or an unknown mode
    // exactly as the player reported it, which is then treated as static.
    const QString mode = state.Value(prefix + QStringLiteral(".mode"));
    QJsonObject setup{{QStringLiteral("mode"), mode}};
    // A DHCP set-up takes no addresses; a static one leaves out the ones the
    // player has none of, as a plan does.
    if (mode == DHCP)
        return setup;
    for (const QString &field : kAddressFields) {
        const QString value = state.Value(prefix + QLatin1Char('.') + field);
        if (!value.isEmpty())
            setup.insert(field, value);
    }
    return setup;
}

QString CPlanSnapshot::Encryption(const QString &reported)
{
    // Any reported form of an open network becomes the plan's one open name. Other names match
    // ignoring case and come back in the plan's spelling, and an unknown one passes through
    // unchanged.
    if (PlayerKinds::IsOpenEncryption(reported))
        return PlayerKinds::OPEN_ENCRYPTION;
    for (const QLatin1String name : PlayerKinds::ENCRYPTIONS) {
        if (reported.compare(name, Qt::CaseInsensitive) == 0)
            return name;
    }
    return reported;
}
