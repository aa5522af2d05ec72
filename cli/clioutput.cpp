/*
 * Renders adapters, discovered devices and per-player results in two forms: QJsonArray values for
 * scripts, and text for people built with CCliTable and escaped through CCliText. For devices, the
 * set from CSiteDiscovery::DuplicateUdns is computed first so both forms can flag shared UDNs.
 * ResultsText walks the results and hands each successful one to ResultText, which picks the
 * wording from the result and the request. FailuresText gathers the failed players separately, one
 * line each.
 */
#include "clioutput.h"

#include <QJsonObject>

#include "adapterinfo.h"
#include "sitediscovery.h"
#include "playerrequest.h"
#include "clitable.h"
#include "clitext.h"
#include "devicesummary.h"
#include "wirevocabulary.h"

namespace {

const QLatin1String INDENT("  ");

// Copies the name/value pairs into a JSON object in order. If a name appears twice, the last value
// wins because insert replaces.
QJsonObject ToObject(const CPlayerFields &fields)
{
    QJsonObject object;
    for (const auto &[name, value] : fields)
        object.insert(name, value);
    return object;
}

QString SkippedText(const CPlayerResult &result)
{
    QString model;
    QString modelClass;
    for (const auto &[name, value] : result.m_fields) {
        if (name == WireVocabulary::MODEL)
            model = value.toString();
        else if (name == QLatin1String("modelClass"))
            modelClass = QString::number(value.toInt());
    }
    return QStringLiteral("%1: skipped (%2, model class %3)\n")
        .arg(CCliText::Escaped(result.m_strPlayer), CCliText::Cell(model), modelClass);
}

} // namespace

QJsonArray CCliOutput::AdaptersJson(const std::vector<CAdapterInfo> &adapters)
{
    QJsonArray array;
    for (const CAdapterInfo &adapter : adapters) {
        array.append(QJsonObject{{QStringLiteral("description"), adapter.Description()},
                                 {QStringLiteral("name"), adapter.AdapterName()},
                                 {QStringLiteral("mac"), adapter.MacAddress()},
                                 {QStringLiteral("ip"), adapter.IpAddress()},
                                 {QStringLiteral("mask"), adapter.IpMask()}});
    }
    return array;
}

QString CCliOutput::AdaptersText(const std::vector<CAdapterInfo> &adapters)
{
    CCliTable table({QStringLiteral("DESCRIPTION"), QStringLiteral("NAME"), QStringLiteral("MAC"),
                     QStringLiteral("IP"), QStringLiteral("MASK")});
    for (const CAdapterInfo &adapter : adapters) {
        table.AddRow({adapter.Description(), adapter.AdapterName(), adapter.MacAddress(),
                      adapter.IpAddress(), adapter.IpMask()});
    }
    return table.Text();
}

QJsonArray CCliOutput::DevicesJson(const QList<CDeviceSummary> &devices)
{
    // A device is flagged when its udn is in the set from DuplicateUdns, so every JSON object
    // carries duplicateUdn as true or false.
    const QSet<QString> twice = CSiteDiscovery::DuplicateUdns(devices);
    QJsonArray array;
    for (const CDeviceSummary &device : devices) {
        array.append(QJsonObject{{WireVocabulary::NAME, device.name},
                                 {WireVocabulary::MODEL, device.model},
                                 {WireVocabulary::IP, device.ip},
                                 {WireVocabulary::UDN, device.udn},
                                 {QStringLiteral("modelClass"), device.modelClass},
                                 {QStringLiteral("duplicateUdn"), twice.contains(device.udn)}});
    }
    return array;
}

QString CCliOutput::DevicesText(const QList<CDeviceSummary> &devices)
{
    const QSet<QString> twice = CSiteDiscovery::DuplicateUdns(devices);
    QStringList header = {QStringLiteral("NAME"), QStringLiteral("MODEL"), QStringLiteral("IP"),
                          QStringLiteral("UDN"), QStringLiteral("CLASS")};
    // The mark only when there is something to mark.
    if (!twice.isEmpty())
        header.append(QStringLiteral("DUPLICATE UDN"));
    CCliTable table(header);
    for (const CDeviceSummary &device : devices) {
        QStringList row = {device.name, device.model, device.ip, device.udn,
                           QString::number(device.modelClass)};
        // This uses the same emptiness test as the header, so each row gets the extra cell exactly
        // when the header has the extra column.
        if (!twice.isEmpty())
            row.append(twice.contains(device.udn) ? QStringLiteral("yes") : QString());
        table.AddRow(row);
    }
    return table.Text();
}

QJsonArray CCliOutput::ResultsJson(const QList<CPlayerResult> &results)
{
    QJsonArray array;
    for (const CPlayerResult &result : results) {
        // Each result becomes one object. The error is null for successful players, and result is
        // filled only when ok, by ResultJson.
        array.append(
            QJsonObject{{QStringLiteral("player"), result.m_strPlayer},
                        {QStringLiteral("ok"), result.m_bOk},
                        {QStringLiteral("skipped"), result.m_bSkipped},
                        {QStringLiteral("result"), ResultJson(result)},
                        {QStringLiteral("error"), result.m_bOk ? QJsonValue(QJsonValue::Null)
                                                               : QJsonValue(result.m_strError)}});
    }
    return array;
}

QJsonValue CCliOutput::ResultJson(const CPlayerResult &result)
{
    if (!result.m_bOk)
        return QJsonValue::Null;
    // A list result always yields an array, even an empty one. A single record with no fields
    // yields null rather than an empty object.
    if (result.m_bList) {
        QJsonArray rows;
        for (const CPlayerFields &row : result.m_rows)
            rows.append(ToObject(row));
        return rows;
    }
    if (result.m_fields.isEmpty())
        return QJsonValue::Null;
    return ToObject(result.m_fields);
}

QString CCliOutput::ResultsText(const CPlayerRequest &request, const QList<CPlayerResult> &results)
{
    QString text;
    for (const CPlayerResult &result : results) {
        // Failed players are left out here because FailuresText writes them to standard error.
        if (result.m_bOk)
            text += ResultText(request, result);
    }
    return text;
}

QString CCliOutput::ResultText(const CPlayerRequest &request, const CPlayerResult &result)
{
    // The order matters: skipped wins first, then a firmware run with --expect-version, then any
    // non-query command ("ok"), then query output as rows or as fields.
    if (result.m_bSkipped)
        return SkippedText(result);
    const QString player = CCliText::Escaped(result.m_strPlayer) + QLatin1Char(':');
    // The version shown is the one the request expected, not anything read back from the player.
    if (!request.m_strExpectVersion.isEmpty())
        return QStringLiteral("%1 updated to %2\n")
            .arg(player, CCliText::Escaped(request.m_strExpectVersion));
    if (!request.IsQuery())
        return player + QLatin1String(" ok\n");
    if (result.m_bList)
        return player + QLatin1Char('\n') + RowsText(result.m_rows);
    return player + QLatin1Char('\n') + FieldsText(result.m_fields);
}

QString CCliOutput::FieldsText(const CPlayerFields &fields)
{
    // Names are padded to the longest name so the values line up. Example: fields ip and model
    // give width 5, so "ip" is followed by three spaces before the two-space gap.
    qsizetype width = 0;
    for (const auto &[name, value] : fields)
        width = std::max(width, name.size());
    QString text;
    for (const auto &[name, value] : fields)
        text += INDENT + name.leftJustified(width) + INDENT + CCliText::Cell(ValueText(value)) +
                QLatin1Char('\n');
    return text;
}

QString CCliOutput::RowsText(const QList<CPlayerFields> &rows)
{
    // With no rows there is no first row to take column names from, so "(none)" is printed instead
    // of a table.
    if (rows.isEmpty())
        return INDENT + QLatin1String("(none)\n");
    QStringList header;
    // Column names come only from the first row. Later rows' values are placed by position under
    // those names.
    for (const auto &[name, value] : rows.first())
        header.append(name);
    CCliTable table(header, INDENT);
    for (const CPlayerFields &row : rows) {
        QStringList cells;
        for (const auto &[name, value] : row)
            cells.append(ValueText(value));
        table.AddRow(cells);
    }
    return table.Text();
}

QString CCliOutput::ValueText(const QJsonValue &value)
{
    // Booleans show as yes or no. Numbers go through toInteger, so 3.0 prints "3" and a non-whole
    // value such as 2.5 prints "0". Other types fall to toString, which gives empty text for null,
    // arrays and objects.
    if (value.isBool())
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

QString CCliOutput::FailuresText(const QList<CPlayerResult> &results)
{
    QString text;
    // Each player without m_bOk gives one "ADDRESS: ERROR" line with both parts escaped.
    for (const CPlayerResult &result : results) {
        if (!result.m_bOk)
            text += CCliText::Escaped(result.m_strPlayer) + QLatin1String(": ") +
                    CCliText::Escaped(result.m_strError) + QLatin1Char('\n');
    }
    return text;
}
