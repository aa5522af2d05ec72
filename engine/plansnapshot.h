#pragma once

#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "cancelflag.h"
#include "devicesummary.h"
#include "planstate.h"

class CPlayerSession;

// Players' current settings as a plan for apply: to back a site up, or to
// clone one player's set-up to another. Each entry names its player by udn
// (else by LAN MAC address) and holds what the player was read to be: name,
// Wi-Fi on or off, the access point it is joined to, and the LAN and Wi-Fi
// address set-ups. A password is never read nor written: an access point
// names the environment variable apply takes it from (PasswordVariable).
class CPlanSnapshot
{
    Q_DECLARE_TR_FUNCTIONS(CPlanSnapshot)

public:
    // One reading: name, Wi-Fi, device information, two set-ups, access points.
    static constexpr int READ_EXCHANGES = 6;
    // Begins every password variable; what follows is the network's name.
    static constexpr QLatin1String PASSWORD_PREFIX{"KESTAVON_PASSWORD_"};

    // What a player is now; the access point only while its Wi-Fi is on,
    // as a player with Wi-Fi off is joined to nothing.
    static CPlanState Read(CPlayerSession &session, const QString &player);
    // Reads every device on up to parallel workers; nullopt with *error
    // naming the first player that could not be read, or saying that cancel
    // was raised before every player was.
    static std::optional<QJsonArray> Take(const QList<CDeviceSummary> &devices, int parallel,
                                          QString *error, const CCancelFlag &cancel = {});
    // One entry per player, in order; every state must have been read.
    static QJsonArray Plan(const QList<std::pair<CDeviceSummary, CPlanState>> &players);

    // The variable for the password of an access point: PASSWORD_PREFIX and
    // its name in capitals, every character other than A-Z and 0-9 as "_"
    // ("Kestavon Home" gives KESTAVON_PASSWORD_KESTAVON_HOME). Two networks
    // whose names give one variable get "_2", "_3" after it in the order
    // they are first met.
    static QString PasswordVariable(const QString &essid);

private:
    static QJsonObject Entry(const CDeviceSummary &device, const CPlanState &state,
                             const QString &passwordVariable);
    static QJsonObject Setup(const CPlanState &state, const QString &prefix);
    // The plan's name of the encryption the player reports.
    static QString Encryption(const QString &reported);
};
