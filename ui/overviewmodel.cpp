/*
 * Keeps the rows in a list, with a hash from each row's key to its position that is refreshed
 * after every insertion and removal. BeginSearch raises the generation; Announce stamps each row
 * it hears with that generation and returns the players heard for the first time, and MarkReading
 * and ApplyRead then carry a row through reading to read or failed. EndSearch greys every row the
 * current search did not stamp. Each change to an existing row ends in RowChanged, which rebuilds
 * the row's filter text before telling the views.
 */
#include "overviewmodel.h"

#include <algorithm>

#include <QApplication>
#include <QHostAddress>
#include <QLocale>
#include <QPalette>
#include <QSet>
#include <QTextDocument>

#include "playerkinds.h"
#include "wirevocabulary.h"

namespace {

// The first field with the name decides: a value that is not a string gives an empty text rather
// than a look further on. An absent field also gives empty.
QString Field(const CPlayerFields &fields, const QString &name)
{
    for (const auto &[field, value] : fields) {
        if (field == name)
            return value.isString() ? value.toString() : QString();
    }
    return {};
}

// Unlike Field, a field with the name but no boolean value is passed over and the search goes on.
// No match gives nullopt, which the Wi-Fi column shows as an empty cell.
std::optional<bool> Flag(const CPlayerFields &fields, const QString &name)
{
    for (const auto &[field, value] : fields) {
        if (field == name && value.isBool())
            return value.toBool();
    }
    return std::nullopt;
}

} // namespace

COverviewModel::COverviewModel(QObject *parent) : QAbstractTableModel(parent) {}

int COverviewModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int COverviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant COverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case COL_NAME:
        return tr("Name");
    case COL_MODEL:
        return tr("Model");
    case COL_ADDRESS:
        return tr("Address");
    case COL_LANMAC:
        return tr("LAN MAC");
    case COL_FIRMWARE:
        return tr("Firmware");
    case COL_WIFI:
        return tr("Wi-Fi");
    case COL_STATUS:
        return tr("Status");
    case COL_ACTION:
        return tr("Action");
    default:
        return {};
    }
}

QString COverviewModel::StatusText(const SRow &row) const
{
    switch (row.m_state) {
    case EState::Announced:
        // Only the players with a device page are read here; for the others
        // an empty row would look like a failure.
        if (row.m_nModelClass != PlayerKinds::DEVICE_PAGE_CLASS)
            return tr("Answering; its settings are on its own web page");
        return tr("Answering");
    case EState::Reading:
        return tr("Reading…");
    case EState::Read:
        return tr("Answering");
    case EState::Failed:
        return tr("Reading failed: %1").arg(row.m_strError);
    // A row that carries no time of last sighting shows only that it does not answer.
    case EState::NotSeen:
        if (!row.m_player.m_lastSeen.isValid())
            return tr("not answering");
        return tr("not seen since %1")
            .arg(QLocale().toString(row.m_player.m_lastSeen.toLocalTime(), QLocale::ShortFormat));
    }
    return {};
}

QVariant COverviewModel::Display(const SRow &row, int column) const
{
    switch (column) {
    case COL_NAME:
        return row.m_player.m_strName;
    case COL_MODEL:
        return row.m_player.m_strModel;
    case COL_ADDRESS:
        return row.m_player.m_strIp;
    case COL_LANMAC:
        return row.m_player.m_strLanMac;
    case COL_FIRMWARE:
        return row.m_player.m_strFirmware;
    case COL_WIFI:
        if (!row.m_wifi)
            return QString();
        return *row.m_wifi ? tr("on") : tr("off");
    case COL_STATUS:
        return StatusText(row);
    case COL_ACTION:
        return row.m_strAction;
    default:
        return {};
    }
}

QVariant COverviewModel::data(const QModelIndex &index, int role) const
{
    // Indexes that are out of range or have a valid parent get an empty variant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return Display(row, index.column());
    case Qt::ToolTipRole:
        // A tip that looks like markup is drawn as markup; what a player
        // announced is shown as written.
        return Qt::convertFromPlainText(Display(row, index.column()).toString());
    case Qt::ForegroundRole:
        // A player not seen in this search is greyed: its values are old.
        if (row.m_state == EState::NotSeen)
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    case SortRole:
        // toIPv4Address gives 0 for a text that is not an IPv4 address, such as an empty one, so
        // those rows sort first in ascending order.
        if (index.column() == COL_ADDRESS)
            return QHostAddress(row.m_player.m_strIp).toIPv4Address();
        return Display(row, index.column());
    case FilterRole:
        return row.m_strFilterText;
    case KeyRole:
        return row.m_strKey;
    case AnsweringIpRole:
        // Only the generation is compared: a row last heard in an earlier search gives empty, and
        // Activate on the page then shows nothing.
        return row.m_nGeneration == m_nGeneration ? row.m_player.m_strIp : QString();
    default:
        return {};
    }
}

QString COverviewModel::Key(const CDeviceSummary &device)
{
    // A player without a udn is keyed by its address, so a new address in a later search makes a
    // new row for it.
    return device.udn.isEmpty() ? device.ip : device.udn;
}

int COverviewModel::BeginSearch()
{
    // Pre-increment: the first search is 1, so after it no row added by AddRemembered, still at
    // generation 0, matches the current generation.
    return ++m_nGeneration;
}

void COverviewModel::EndSearch()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        SRow &row = m_rows[i];
        // Rows already not seen are skipped, so rows that did not change emit no dataChanged.
        if (row.m_nGeneration == m_nGeneration || row.m_state == EState::NotSeen)
            continue;
        row.m_state = EState::NotSeen;
        RowChanged(i);
    }
}

// Called with everything announced so far, it returns only newcomers: [A, B] returns A and B, then
// [A, B, C] returns just C, because A and B already carry this generation.
QList<CDeviceSummary> COverviewModel::Announce(const QList<CDeviceSummary> &devices)
{
    QList<CDeviceSummary> fresh;
    QList<SRow> added;
    QSet<QString> addedKeys;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const CDeviceSummary &device : devices) {
        const QString key = Key(device);
        const int index = m_rowOfKey.value(key, -1);
        SRow *row = nullptr;
        if (index >= 0) {
            row = &m_rows[index];
            if (row->m_nGeneration == m_nGeneration)
                continue; // already heard in this search
        } else {
            // Two announcements of one key in one list: the first counts.
            if (addedKeys.contains(key))
                continue;
            addedKeys.insert(key);
            added.append(SRow());
            // This pointer is used only before the next append to added, so a reallocation of the
            // list cannot leave it dangling.
            row = &added.last();
            row->m_strKey = key;
        }
        row->m_player.m_strUdn = device.udn;
        row->m_player.m_strName = device.name;
        row->m_player.m_strModel = device.model;
        row->m_player.m_strIp = device.ip;
        row->m_nModelClass = device.modelClass;
        row->m_nGeneration = m_nGeneration;
        row->m_player.m_lastSeen = now;
        // A row heard again returns to Announced whatever its state was, and its error is cleared.
        // Its LAN MAC, firmware and Wi-Fi stay until its next read.
        row->m_state = EState::Announced;
        row->m_strError.clear();
        fresh.append(device);
        // New rows get their filter text when they are inserted below; only existing rows are
        // signalled here.
        if (index >= 0)
            RowChanged(index);
    }
    if (!added.isEmpty()) {
        const int first = static_cast<int>(m_rows.size());
        // New rows go at the end in one block: with 5 rows and 2 added, rows 5 and 6 are inserted.
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        for (SRow &row : added) {
            UpdateFilterText(row);
            // The size before the append is the position the row lands at.
            m_rowOfKey.insert(row.m_strKey, static_cast<int>(m_rows.size()));
            m_rows.append(std::move(row));
        }
        endInsertRows();
    }
    return fresh;
}

void COverviewModel::MarkReading(const QString &key)
{
    const int index = RowOf(key);
    if (index < 0)
        return;
    m_rows[index].m_state = EState::Reading;
    RowChanged(index);
}

void COverviewModel::ApplyRead(int generation, const QString &key, const CPlayerResult &result)
{
    const int index = RowOf(key);
    // A read started in search 3 that returns after search 4 began is dropped. So is a read for a
    // key whose row was removed.
    if (generation != m_nGeneration || index < 0)
        return;
    SRow &row = m_rows[index];
    if (result.m_bOk) {
        using namespace WireVocabulary;
        const QString name = Field(result.m_fields, NAME);
        // An empty name keeps the announced one. The LAN MAC and firmware are overwritten even
        // when the field is missing.
        if (!name.isEmpty())
            row.m_player.m_strName = name;
        row.m_player.m_strLanMac = Field(result.m_fields, LANMAC);
        row.m_player.m_strFirmware = Field(result.m_fields, FIRMVERSION);
        row.m_wifi = Flag(result.m_fields, WIFIONOFF);
        row.m_state = EState::Read;
        row.m_strError.clear();
    } else {
        row.m_state = EState::Failed;
        row.m_strError = result.m_strError;
    }
    RowChanged(index);
}

void COverviewModel::AddRemembered(const QList<CSeenPlayers::SPlayer> &players)
{
    QList<SRow> added;
    for (const CSeenPlayers::SPlayer &player : players) {
        // Remembered players without a udn are skipped. A udn that already has a row leaves that
        // row as it is, and keying by udn lets a later announcement find this row.
        if (player.m_strUdn.isEmpty() || m_rowOfKey.contains(player.m_strUdn))
            continue;
        SRow row;
        row.m_strKey = player.m_strUdn;
        row.m_player = player;
        row.m_state = EState::NotSeen;
        added.append(row);
    }
    if (added.isEmpty())
        return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    for (SRow &row : added) {
        UpdateFilterText(row);
        m_rowOfKey.insert(row.m_strKey, static_cast<int>(m_rows.size()));
        m_rows.append(std::move(row));
    }
    endInsertRows();
}

void COverviewModel::Remove(const QStringList &keys)
{
    for (const QString &key : keys) {
        const int index = RowOf(key);
        if (index < 0)
            continue;
        beginRemoveRows({}, index, index);
        m_rows.removeAt(index);
        // removeAt shifts every later row up by one, so the whole hash is rebuilt before the next
        // key is looked up.
        Reindex();
        endRemoveRows();
    }
}

void COverviewModel::SetAction(const QString &key, const QString &text, EActionState state)
{
    const int index = RowOf(key);
    if (index < 0)
        return;
    SRow &row = m_rows[index];
    // An unchanged text and state emits nothing, so repeating the same progress does not redraw
    // the row.
    if (row.m_strAction == text && row.m_action == state)
        return;
    row.m_strAction = text;
    row.m_action = state;
    RowChanged(index);
}

void COverviewModel::ClearActions()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        SRow &row = m_rows[i];
        // Rows no action touched are left alone and not signalled.
        if (row.m_action == EActionState::None && row.m_strAction.isEmpty())
            continue;
        row.m_strAction.clear();
        row.m_action = EActionState::None;
        RowChanged(i);
    }
}

COverviewModel::EActionState COverviewModel::ActionState(const QString &key) const
{
    const int index = RowOf(key);
    // An unknown key reads as untouched.
    return index < 0 ? EActionState::None : m_rows.at(index).m_action;
}

QString COverviewModel::ActionText(const QString &key) const
{
    const int index = RowOf(key);
    return index < 0 ? QString() : m_rows.at(index).m_strAction;
}

void COverviewModel::SetWifi(const QString &key, bool on)
{
    const int index = RowOf(key);
    if (index < 0)
        return;
    // Sets a value even when the read had none, so the cell shows on or off from now on.
    m_rows[index].m_wifi = on;
    RowChanged(index);
}

void COverviewModel::SetFirmware(const QString &key, const QString &version)
{
    const int index = RowOf(key);
    if (index < 0)
        return;
    m_rows[index].m_player.m_strFirmware = version;
    RowChanged(index);
}

void COverviewModel::SetName(const QString &key, const QString &name)
{
    const int index = RowOf(key);
    if (index < 0)
        return;
    m_rows[index].m_player.m_strName = name;
    RowChanged(index);
}

QString COverviewModel::AnsweringIp(const QString &key) const
{
    const int index = RowOf(key);
    // Stricter than AnsweringIpRole: a row must also not be marked not seen.
    if (index < 0 || m_rows.at(index).m_nGeneration != m_nGeneration ||
        m_rows.at(index).m_state == EState::NotSeen)
        return {};
    return m_rows.at(index).m_player.m_strIp;
}

qint32 COverviewModel::ModelClass(const QString &key) const
{
    const int index = RowOf(key);
    // An unknown key also gives 0.
    return index < 0 ? 0 : m_rows.at(index).m_nModelClass;
}

CSeenPlayers::SPlayer COverviewModel::Seen(const QString &key) const
{
    const int index = RowOf(key);
    // An unknown key gives a default-built player.
    return index < 0 ? CSeenPlayers::SPlayer{} : m_rows.at(index).m_player;
}

int COverviewModel::ReadsPending() const
{
    // Only rows in the Reading state count; announced rows that are not read add nothing.
    return static_cast<int>(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const SRow &row) {
        return row.m_state == EState::Reading;
    }));
}

void COverviewModel::UpdateFilterText(SRow &row) const
{
    // Built from the shown text of every column, status and action included, so typing part of a
    // status text finds those rows.
    QStringList texts;
    for (int column = 0; column < COLUMN_COUNT; ++column)
        texts.append(Display(row, column).toString());
    // A separator no typed text holds, so a match never spans two columns;
    // folded once here rather than on every keystroke.
    row.m_strFilterText = texts.join(QChar(0x1F)).toCaseFolded();
}

void COverviewModel::RowChanged(int row)
{
    // The filter text is rebuilt before the signal, so a proxy that refilters on dataChanged reads
    // the new text.
    UpdateFilterText(m_rows[row]);
    // The whole row is signalled because the status, filter and action texts each depend on
    // several fields.
    emit dataChanged(index(row, 0), index(row, COLUMN_COUNT - 1));
}

void COverviewModel::Reindex()
{
    // Positions are rebuilt from scratch: every row after a removed one has a new place.
    m_rowOfKey.clear();
    for (int i = 0; i < m_rows.size(); ++i)
        m_rowOfKey.insert(m_rows.at(i).m_strKey, i);
}
