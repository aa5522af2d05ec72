// CChosenPlayers: the overview's chosen rows as the players an action on them reaches.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include "devicesummary.h"

class COverviewModel;

// The players of the chosen rows that answered this search, in the order
// shown, with their rows' keys; the rows left out are counted: one only
// remembered from before (it has no address to act on), one of another
// class when only the players this tool configures are wanted, or two
// players answering at one address (what is sent there could reach
// either).
class CChosenPlayers
{
    Q_DECLARE_TR_FUNCTIONS(CChosenPlayers)

public:
    // devices: the window's players now.
    static CChosenPlayers From(const COverviewModel &model, const QStringList &keys,
                               const QList<CDeviceSummary> &devices, bool configurableOnly);

    const QList<CDeviceSummary> &Devices() const { return m_devices; }
    const QStringList &Keys() const { return m_keys; }
    bool IsEmpty() const { return m_devices.isEmpty(); }
    qsizetype Count() const { return m_devices.size(); }
    int LeftOut() const { return m_nLeftOut; }
    // " 1 chosen player was left out: WHY.", empty when none was.
    QString LeftOutText(const QString &why) const;

private:
    QList<CDeviceSummary> m_devices;
    QStringList m_keys;
    int m_nLeftOut = 0;
};
