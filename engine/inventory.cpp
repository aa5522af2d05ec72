/*
 * Builds the inventory table from discovered devices. Read picks the devices of the page class,
 * reads them in parallel with the Inventory command, and passes the results to Rows. Rows merges
 * each device's announcement with its read result into one row of named fields. Each row holds the
 * Columns values in order, then the duplicate-udn flag, then the error. Value looks fields up by
 * name, and AllRead checks that no row carries an error.
 */
#include "inventory.h"

#include <QHash>

#include "devicesummary.h"
#include "playerbatch.h"
#include "playerkinds.h"
#include "playertask.h"
#include "sitediscovery.h"
#include "wirevocabulary.h"

namespace {

using namespace WireVocabulary;

const QString MODEL_CLASS = QStringLiteral("modelClass");
const QString ERROR_FIELD = QStringLiteral("error");
// Set when another address announced the same udn.
const QString DUPLICATE_UDN_FIELD = QStringLiteral("duplicateUdn");

} // namespace

const QString &CInventory::ErrorField()
{
    return ERROR_FIELD;
}

const QString &CInventory::DuplicateUdnField()
{
    return DUPLICATE_UDN_FIELD;
}

// Searches the row in order, so the first field with that name wins. A missing field gives Null,
// which callers read as nothing known.
QJsonValue CInventory::Value(const CPlayerFields &row, const QString &name)
{
    for (const auto &[field, value] : row) {
        if (field == name)
            return value;
    }
    return QJsonValue::Null;
}

const QStringList &CInventory::Columns()
{
    // This order fixes the order of every row and of the CSV header. Fields the announcement
    // lacks, such as lanmode, are filled only from a successful read.
    static const QStringList columns = {NAME,
                                        MODEL,
                                        MODEL_CLASS,
                                        IP,
                                        UDN,
                                        FIRMVERSION,
                                        SERIALNUMBER,
                                        LANMAC,
                                        WIFIMAC,
                                        LANIP,
                                        WIFIIP,
                                        WIFIONOFF,
                                        QStringLiteral("lanmode"),
                                        QStringLiteral("wlanmode")};
    return columns;
}

QList<CPlayerFields> CInventory::Rows(const QList<CDeviceSummary> &devices,
                                      const QList<CPlayerResult> &read)
{
    QHash<QString, CPlayerResult> byPlayer;
    // Keyed by address; if two results share one, the later result replaces the earlier.
    for (const CPlayerResult &result : read)
        byPlayer.insert(result.m_strPlayer, result);
    const QSet<QString> twice = CSiteDiscovery::DuplicateUdns(devices);
    QList<CPlayerFields> rows;
    for (const CDeviceSummary &device : devices) {
        CPlayerFields announced{{NAME, device.name},
                                {MODEL, device.model},
                                {MODEL_CLASS, device.modelClass},
                                {IP, device.ip},
                                {UDN, device.udn}};
        const auto it = byPlayer.constFind(device.ip);
        CPlayerFields row;
        for (const QString &column : Columns()) {
            // What the player reported wins over what it announced (a name
            // changed since); a player not read keeps its announcement.
            QJsonValue value = Value(announced, column);
            if (it != byPlayer.cend() && it->m_bOk) {
                const QJsonValue reported = Value(it->m_fields, column);
                // A Null the player reported does not clear an announced value. A failed read
                // contributes only its error.
                if (!reported.isNull())
                    value = reported;
            }
            row.append({column, value});
        }
        const bool failed = it != byPlayer.cend() && !it->m_bOk;
        // Every row thus has the column count plus two fields. The error is Null when the read
        // succeeded or the device was not read at all.
        row.append({DUPLICATE_UDN_FIELD, twice.contains(device.udn)});
        row.append(
            {ERROR_FIELD, failed ? QJsonValue(it->m_strError) : QJsonValue(QJsonValue::Null)});
        rows.append(row);
    }
    return rows;
}

QList<CPlayerFields> CInventory::Read(const QList<CDeviceSummary> &devices, int parallel,
                                      const CCancelFlag &cancel)
{
    QStringList players;
    for (const CDeviceSummary &device : devices) {
        // Only page-class devices are read; every other device still gets a row built from its
        // announcement alone.
        if (device.modelClass == PlayerKinds::DEVICE_PAGE_CLASS)
            players.append(device.ip);
    }
    CPlayerRequest request;
    request.m_command = EPlayerCommand::Inventory;
    const CPlayerTask task(request);
    // Each player's time is bounded by the cost of the most exchanges a task may make.
    CPlayerBatch batch([task](CPlayerSession &session,
                              const QString &player) { return task.Run(session, player); },
                       parallel, CPlayerTask::ExchangesBound(CPlayerTask::MAX_EXCHANGES));
    batch.SetCancelFlag(cancel);
    return Rows(devices, batch.Run(players));
}

bool CInventory::AllRead(const QList<CPlayerFields> &rows)
{
    // Gives true for an empty list. A row with no error field also counts as read, since Value
    // gives Null.
    return std::all_of(rows.cbegin(), rows.cend(),
                       [](const CPlayerFields &row) { return Value(row, ERROR_FIELD).isNull(); });
}
