/*
 * Matches chosen row keys against the window's current players, keeping the ones an action can
 * reach in row order with their keys and only counting the rest.
 */
#include "chosenplayers.h"

#include <algorithm>

#include <QHash>

#include "overviewmodel.h"
#include "playerkinds.h"

CChosenPlayers CChosenPlayers::From(const COverviewModel &model, const QStringList &keys,
                                    const QList<CDeviceSummary> &devices, bool configurableOnly)
{
    // Players are counted per address over all devices, not just the chosen ones, so a chosen
    // player sharing its address with any other is left out.
    QHash<QString, int> atAddress;
    for (const CDeviceSummary &device : devices)
        ++atAddress[device.ip];
    CChosenPlayers chosen;
    for (const QString &key : keys) {
        const QString ip = model.AnsweringIp(key);
        const auto device =
            std::find_if(devices.cbegin(), devices.cend(), [&](const CDeviceSummary &d) {
                // A row with no answering address matches nothing and is left out.
                return !ip.isEmpty() && d.ip == ip && COverviewModel::Key(d) == key;
            });
        if (device == devices.cend() || atAddress.value(device->ip) > 1 ||
            (configurableOnly && device->modelClass != PlayerKinds::DEVICE_PAGE_CLASS)) {
            ++chosen.m_nLeftOut;
            continue;
        }
        chosen.m_devices.append(*device);
        chosen.m_keys.append(key);
    }
    return chosen;
}

QString CChosenPlayers::LeftOutText(const QString &why) const
{
    if (m_nLeftOut == 0)
        return {};
    if (m_nLeftOut == 1)
        return tr(" 1 chosen player was left out: %1.").arg(why);
    return tr(" %1 chosen players were left out: %2.").arg(m_nLeftOut).arg(why);
}
