#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "devicesummary.h"

// What finds players on the network for work that spans their reboots: the
// players a search found, the address the search was made from (and that a
// firmware download names), and the same players found again by udn after a
// reboot. The command line's discovery is one; the desktop gives its
// window's own discovery.
class CPlayerFinder
{
public:
    virtual ~CPlayerFinder() = default;

    // The players that answered the search, ordered by address.
    virtual QList<CDeviceSummary> Devices() const = 0;
    // The address whose network was swept.
    virtual QString SweepAddress() const = 0;
    // Sweeps again and again until every player in udns has answered or the
    // deadline has passed; the players found, by udn, at the address they
    // answered from last. A udn answered from two addresses in one sweep is
    // not found in it: either could be another host claiming the player.
    virtual QHash<QString, CDeviceSummary> FindAgain(const QSet<QString> &udns,
                                                     const QDeadlineTimer &deadline) = 0;

protected:
    CPlayerFinder() = default;
    CPlayerFinder(const CPlayerFinder &) = default;
    CPlayerFinder &operator=(const CPlayerFinder &) = default;
};
