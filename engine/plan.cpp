/*
 * Reads a commissioning plan from a file, JSON bytes or CSV text into a list of CPlanEntry, and
 * stops at the first fault. Load picks the format by the file name. FromCsv turns each row into
 * the JSON object the JSON route would give, so both formats end in Read. Read takes each entry
 * through ReadEntry and its ReadSetup, ReadAccessPoint and ReadFirmware helpers, then checks the
 * entries against each other. A CPlan lives for one reading and carries the environment lookup,
 * the caller's error string, the number and key of the current entry for Fail's messages, and the
 * firmware images read so far.
 */
#include "plan.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>

#include "csv.h"
#include "filecheck.h"
#include "jsonkeys.h"
#include "staticsetupcheck.h"
#include "nametext.h"
#include "playerkinds.h"

namespace {

// Plan keys. Each one is also the field name in messages, and Dotted joins nested ones, as in
// lan.ip.
const QString UDN = QStringLiteral("udn");
const QString LANMAC = QStringLiteral("lanmac");
const QString NAME = QStringLiteral("name");
const QString WIFI = QStringLiteral("wifi");
const QString LAN = QStringLiteral("lan");
const QString WLAN = QStringLiteral("wlan");
const QString ACCESS_POINT = QStringLiteral("accessPoint");
const QString FIRMWARE = QStringLiteral("firmware");
const QString MODE = QStringLiteral("mode");
const QString IP = QStringLiteral("ip");
const QString MASK = QStringLiteral("mask");
const QString GATEWAY = QStringLiteral("gateway");
const QString DNS1 = QStringLiteral("dns1");
const QString DNS2 = QStringLiteral("dns2");
const QString ESSID = QStringLiteral("essid");
const QString ENCRYPTION = QStringLiteral("encryption");
const QString PASSWORD_ENV = QStringLiteral("passwordEnv");
const QString FILE_KEY = QStringLiteral("file");
const QString VERSION = QStringLiteral("version");
// Flattened CSV columns join a field and its part with this.
const QChar CSV_NESTING = u'_';

// The keys CheckKeys allows at each level. kEntryKeys also limits the first part of every CSV
// column name.
const QStringList kEntryKeys = {UDN, LANMAC, NAME, WIFI, LAN, WLAN, ACCESS_POINT, FIRMWARE};
const QStringList kSetupKeys = {MODE, IP, MASK, GATEWAY, DNS1, DNS2};
const QStringList kAccessPointKeys = {ESSID, ENCRYPTION, PASSWORD_ENV};
const QStringList kFirmwareKeys = {FILE_KEY, VERSION};
// Filled once at start-up. ReadAccessPoint accepts only these names and lists them in its error.
const QStringList kEncryptions = PlayerKinds::EncryptionNames();

// Builds the dotted field name for messages: ("lan", "ip") gives "lan.ip", and an empty field
// gives the key alone.
QString Dotted(const QString &field, const QString &key)
{
    return field.isEmpty() ? key : field + QLatin1Char('.') + key;
}

// Six pairs of hex digits joined by colons, in either case. "00:1a:2B:3c:4D:5e" matches; hyphens,
// or five or seven pairs, do not.
bool IsMac(const QString &text)
{
    static const QRegularExpression mac(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$"));
    return mac.match(text).hasMatch();
}

} // namespace

std::optional<QList<CPlanEntry>> CPlan::Load(const QString &path, const Environment &env,
                                             QString *error)
{
    // The file check runs before the open, so a file that is too large is refused by its size and
    // never read.
    const QString problem =
        CFileCheck::Problem(path, MAX_FILE_SIZE, tr("is too large (more than 4 MiB)"), true);
    QFile file(path);
    // Either failure becomes one message: the check's own problem, or else the open's error
    // string.
    if (!problem.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        *error =
            tr("plan '%1' %2")
                .arg(path, problem.isEmpty() ? tr("cannot be read (%1)").arg(file.errorString())
                                             : problem);
        return std::nullopt;
    }
    // Reads at most one byte past the limit, so a file that grows after the check is still bounded
    // in memory.
    const QByteArray content = file.read(MAX_FILE_SIZE + 1);
    std::optional<QList<CPlanEntry>> entries;
    QString why;
    // The format follows the file name alone; any name not ending in .csv, in any case, is read as
    // JSON.
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        entries = FromCsv(QString::fromUtf8(content), env, &why);
    else
        entries = FromJson(content, env, &why);
    // The reader's message gets the plan's path in front of it, and *error is written only on
    // failure.
    if (!entries)
        *error = QStringLiteral("plan '%1': %2").arg(path, why);
    return entries;
}

std::optional<QList<CPlanEntry>> CPlan::FromJson(const QByteArray &json, const Environment &env,
                                                 QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Parse errors give the byte offset, which is where a user looks in a JSON file.
    if (parseError.error != QJsonParseError::NoError) {
        *error = tr("not valid JSON at offset %1: %2")
                     .arg(parseError.offset)
                     .arg(parseError.errorString());
        return std::nullopt;
    }
    // A plan is a top-level list; an object or a scalar is refused here, before any entry is
    // numbered.
    if (!document.isArray()) {
        *error = tr("a plan is a JSON list of entries");
        return std::nullopt;
    }
    CPlan plan(env, error);
    // QJsonDocument keeps only one value of a repeated key, so the raw bytes are scanned for
    // repeats before the parsed array is trusted.
    if (const std::optional<CJsonKeys::CDuplicate> twice = CJsonKeys::FindDuplicate(json)) {
        plan.FailTwice(document.array(), *twice);
        return std::nullopt;
    }
    return plan.Read(document.array());
}

// The document kept one of the two values; which one is not the user's choice.
bool CPlan::FailTwice(const QJsonArray &entries, const CJsonKeys::CDuplicate &twice)
{
    // m_nElement counts entries from 0 and messages count them from 1. A negative element gives an
    // empty entry, so no key can name it.
    m_nNumber = twice.m_nElement + 1;
    const QJsonObject entry =
        twice.m_nElement >= 0 ? entries.at(twice.m_nElement).toObject() : QJsonObject();
    // Only the first part of the dotted path counts: for "udn" or "lanmac" the entry is not named
    // by the value that might be the wrong one.
    const QString top = twice.m_strPath.section(QLatin1Char('.'), 0, 0);
    // The entry is named by its udn or lanmac, unless that is the key given twice.
    if (top != UDN && top != LANMAC) {
        // Same order as CPlanEntry::Key: the udn, else the LAN MAC in upper case as ReadEntry
        // stores it.
        m_strKey = entry.value(UDN).toString();
        if (m_strKey.isEmpty())
            m_strKey = entry.value(LANMAC).toString().toUpper();
    }
    // The path is passed through as it is, so a nested repeat reads as e.g. "entry 3 (key):
    // lan.ip: is given twice".
    return Fail(twice.m_strPath, tr("is given twice"));
}

std::optional<QList<CPlanEntry>> CPlan::FromCsv(const QString &csv, const Environment &env,
                                                QString *error)
{
    QString why;
    const std::optional<QList<QStringList>> records = CCsv::Parse(csv, &why);
    if (!records) {
        *error = tr("not valid CSV: %1").arg(why);
        return std::nullopt;
    }
    // Even the header is missing, so there is no column to check a row against.
    if (records->isEmpty()) {
        *error = tr("the CSV plan has no header line");
        return std::nullopt;
    }
    const QStringList header = records->first();
    for (const QString &column : header) {
        // Only the text before the first "_" is checked, so "lan_ip" is checked as "lan". The part
        // after it is left for ReadSetup and the like to refuse.
        const QString top = column.section(CSV_NESTING, 0, 0);
        // A repeated column would give one field two values, and only the last one would survive
        // in the JSON object.
        if (!kEntryKeys.contains(top) || header.count(column) > 1) {
            *error = tr("column '%1' is not a plan field, or is given twice").arg(column);
            return std::nullopt;
        }
    }
    QJsonArray entries;
    for (qsizetype row = 1; row < records->size(); ++row) {
        const QStringList &cells = records->at(row);
        // Spreadsheets end the file with an empty line.
        if (cells.size() == 1 && cells.first().isEmpty())
            continue;
        // A short or long row cannot be matched to the header by position, so the whole plan is
        // refused.
        if (cells.size() != header.size()) {
            *error = tr("line %1 has %2 cells, the header %3")
                         .arg(row + 1)
                         .arg(cells.size())
                         .arg(header.size());
            return std::nullopt;
        }
        QJsonObject entry;
        for (qsizetype i = 0; i < header.size(); ++i) {
            // An empty cell means the field is absent, not empty, so optional fields work as they
            // do in JSON.
            if (cells.at(i).isEmpty())
                continue;
            const QString top = header.at(i).section(CSV_NESTING, 0, 0);
            // Everything after the first "_" becomes the nested key, so "accessPoint_passwordEnv"
            // gives accessPoint.passwordEnv.
            const QString part = header.at(i).section(CSV_NESTING, 1);
            if (part.isEmpty()) {
                entry.insert(top, cells.at(i));
                continue;
            }
            // QJsonObject values are copies, so the nested object is read out, changed, and
            // written back to keep the earlier cells of the same group.
            QJsonObject nested = entry.value(top).toObject();
            nested.insert(part, cells.at(i));
            entry.insert(top, nested);
        }
        entries.append(entry);
    }
    // Every cell arrives as a JSON string, so the JSON rules check CSV values too. A repeated key
    // cannot occur here because the header check refused repeated columns.
    return CPlan(env, error).Read(entries);
}

// Builds the error from the current entry's number and, once known, its key. The function always
// returns false so that callers can write "return Fail(...)".
bool CPlan::Fail(const QString &field, const QString &problem)
{
    const QString entry = m_strKey.isEmpty() ? tr("entry %1").arg(m_nNumber)
                                             : tr("entry %1 (%2)").arg(m_nNumber).arg(m_strKey);
    *m_pError = field.isEmpty() ? QStringLiteral("%1: %2").arg(entry, problem)
                                : QStringLiteral("%1: %2: %3").arg(entry, field, problem);
    return false;
}

// Entries are read in order and the first fault ends the reading. The cross-entry check runs only
// once every entry has passed its own checks.
std::optional<QList<CPlanEntry>> CPlan::Read(const QJsonArray &entries)
{
    if (entries.isEmpty()) {
        *m_pError = tr("the plan lists no player");
        return std::nullopt;
    }
    QList<CPlanEntry> plan;
    for (const QJsonValue &value : entries) {
        CPlanEntry entry;
        // m_nNumber starts at 0, so the first entry is 1. The same counter names the entry in
        // every message made while it is read.
        entry.m_nNumber = ++m_nNumber;
        // Cleared so that a fault before the key is read names only the number, not the previous
        // entry's key.
        m_strKey.clear();
        if (!value.isObject()) {
            Fail({}, tr("an entry is a JSON object"));
            return std::nullopt;
        }
        if (!ReadEntry(value.toObject(), entry))
            return std::nullopt;
        plan.append(entry);
    }
    // Duplicate players and shared static addresses can only be seen across the whole list.
    if (!CheckDistinct(plan))
        return std::nullopt;
    return plan;
}

bool CPlan::ReadEntry(const QJsonObject &object, CPlanEntry &entry)
{
    // udn and lanmac are read first so that m_strKey can name the entry in every later message,
    // including the unknown-key check.
    if (object.contains(UDN) && !Text(object, UDN, UDN, entry.m_strUdn))
        return false;
    if (object.contains(LANMAC)) {
        if (!Text(object, LANMAC, LANMAC, entry.m_strLanMac))
            return false;
        if (!IsMac(entry.m_strLanMac))
            return Fail(LANMAC, tr("'%1' is not a MAC address").arg(entry.m_strLanMac));
        // Stored in upper case so that CheckDistinct and matching compare MACs regardless of how
        // the plan wrote them.
        entry.m_strLanMac = entry.m_strLanMac.toUpper();
    }
    m_strKey = entry.Key();
    // Runs after the key is known, so an unknown field is reported against a named entry.
    if (!CheckKeys(object, {}, kEntryKeys))
        return false;
    // An entry needs at least one of udn and lanmac. Key() returns the udn when both are given.
    if (m_strKey.isEmpty())
        return Fail({}, tr("names its player by neither udn nor lanmac"));
    if (object.contains(NAME)) {
        QString name;
        if (!Text(object, NAME, NAME, name))
            return false;
        if (const QString problem = CNameText::DeviceNameProblem(name); !problem.isEmpty())
            return Fail(NAME, problem);
        entry.m_name = name;
    }
    if (object.contains(WIFI)) {
        QString wifi;
        if (!Text(object, WIFI, WIFI, wifi))
            return false;
        // The value is matched exactly, so "On" or "ON" is refused.
        if (wifi != QLatin1String("on") && wifi != QLatin1String("off"))
            return Fail(WIFI, tr("'%1' is neither on nor off").arg(wifi));
        entry.m_wifiOn = wifi == QLatin1String("on");
    }
    // Each part is absent-or-valid, and the && chain stops at the first part that fails, with its
    // message already written.
    return ReadSetup(object.value(LAN), LAN, entry.m_lan) &&
           ReadSetup(object.value(WLAN), WLAN, entry.m_wlan) &&
           ReadAccessPoint(object.value(ACCESS_POINT), entry.m_accessPoint) &&
           ReadFirmware(object.value(FIRMWARE), entry.m_firmware);
}

// Reports the first key, in the object's iteration order, that is not in allowed, with its dotted
// path.
bool CPlan::CheckKeys(const QJsonObject &object, const QString &field, const QStringList &allowed)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!allowed.contains(it.key()))
            return Fail(Dotted(field, it.key()), tr("not a plan field"));
    }
    return true;
}

// A text field must be present and a string. Numbers, booleans and null give "must be a text", and
// a missing key gives "missing".
bool CPlan::Text(const QJsonObject &object, const QString &key, const QString &field, QString &text,
                 bool allowEmpty)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return Fail(field, value.isUndefined() ? tr("missing") : tr("must be a text"));
    text = value.toString();
    // Unless empty text is allowed, whitespace-only text counts as empty; the untrimmed text has
    // already been stored in text.
    if (!allowEmpty && text.trimmed().isEmpty())
        return Fail(field, tr("is empty"));
    return true;
}

// Required addresses must be non-empty text. Optional ones may be absent, which leaves address
// empty, or present as "", which is also accepted.
bool CPlan::Address(const QJsonObject &object, const QString &key, const QString &field,
                    QString &address, bool required)
{
    if (!object.contains(key) && !required)
        return true;
    // allowEmpty is the opposite of required: an optional gateway given as "" passes, but an ip
    // given as "" fails with "is empty".
    return Text(object, key, field, address, !required);
}

bool CPlan::ReadSetup(const QJsonValue &value, const QString &field,
                      std::optional<CPlanSetup> &setup)
{
    // An absent set-up leaves setup without a value, so the entry asks for no change to that
    // interface.
    if (value.isUndefined())
        return true;
    if (!value.isObject())
        return Fail(field, tr("must be an object with a mode"));
    const QJsonObject object = value.toObject();
    if (!CheckKeys(object, field, kSetupKeys))
        return false;
    QString mode;
    if (!Text(object, MODE, Dotted(field, MODE), mode))
        return false;
    CPlanSetup wanted;
    // The mode is matched exactly in lower case. Any address next to dhcp is refused rather than
    // silently ignored.
    if (mode == QLatin1String("dhcp")) {
        wanted.m_bDhcp = true;
        for (const QString &key : kSetupKeys) {
            if (key != MODE && object.contains(key))
                return Fail(Dotted(field, key), tr("applies only to mode static"));
        }
        setup = wanted;
        return true;
    }
    // Only "dhcp" and "static" exist; this message names the value given.
    if (mode != QLatin1String("static"))
        return Fail(Dotted(field, MODE), tr("'%1' is neither static nor dhcp").arg(mode));
    // ip and mask are required for static; gateway and both name servers are optional.
    if (!Address(object, IP, Dotted(field, IP), wanted.m_strIp, true) ||
        !Address(object, MASK, Dotted(field, MASK), wanted.m_strMask, true) ||
        !Address(object, GATEWAY, Dotted(field, GATEWAY), wanted.m_strGateway, false) ||
        !Address(object, DNS1, Dotted(field, DNS1), wanted.m_strDns1, false) ||
        !Address(object, DNS2, Dotted(field, DNS2), wanted.m_strDns2, false))
        return false;
    // The dotted names go in with the values so the check's text can name the field. That is why
    // Fail is given no field.
    const CStaticSetupCheck::SProblem problem = CStaticSetupCheck::Check(
        {wanted.m_strIp, wanted.m_strMask, wanted.m_strGateway, wanted.m_strDns1, wanted.m_strDns2},
        {Dotted(field, IP), Dotted(field, MASK), Dotted(field, GATEWAY), Dotted(field, DNS1),
         Dotted(field, DNS2)});
    if (!problem.IsNone())
        return Fail(QString(), problem.m_strText);
    setup = wanted;
    return true;
}

bool CPlan::ReadAccessPoint(const QJsonValue &value, std::optional<CPlanAccessPoint> &ap)
{
    if (value.isUndefined())
        return true;
    // The field is fixed here because CheckKeys and the messages need the dotted prefix
    // accessPoint.
    const QString field = ACCESS_POINT;
    if (!value.isObject())
        return Fail(field, tr("must be an object"));
    const QJsonObject object = value.toObject();
    if (!CheckKeys(object, field, kAccessPointKeys))
        return false;
    CPlanAccessPoint wanted;
    if (!Text(object, ESSID, Dotted(field, ESSID), wanted.m_strEssid) ||
        !Text(object, ENCRYPTION, Dotted(field, ENCRYPTION), wanted.m_strEncryption))
        return false;
    // The ESSID rules live in CNameText; an empty problem text means the ESSID passes.
    if (const QString problem = CNameText::EssidProblem(wanted.m_strEssid); !problem.isEmpty())
        return Fail(Dotted(field, ESSID), problem);
    // Compared exactly against the names PlayerKinds gives. The refusal lists all the accepted
    // names, comma-separated.
    if (!kEncryptions.contains(wanted.m_strEncryption))
        return Fail(Dotted(field, ENCRYPTION),
                    tr("'%1' is not one of %2")
                        .arg(wanted.m_strEncryption, kEncryptions.join(QLatin1String(", "))));
    // An open network needs no password; any other one names where it is.
    if (wanted.m_strEncryption != PlayerKinds::OPEN_ENCRYPTION || object.contains(PASSWORD_ENV)) {
        QString variable;
        if (!Text(object, PASSWORD_ENV, Dotted(field, PASSWORD_ENV), variable))
            return false;
        // The plan holds only the name of a variable, never the password. An unset variable is an
        // error, while a set but empty one is accepted.
        const std::optional<QString> password = m_env(variable);
        if (!password)
            return Fail(Dotted(field, PASSWORD_ENV),
                        tr("environment variable '%1' is not set").arg(variable));
        wanted.m_strPassword = *password;
    }
    ap = wanted;
    return true;
}

// Checks file and version, then loads the image once per path so that each entry naming it shares
// the same bytes.
bool CPlan::ReadFirmware(const QJsonValue &value, std::optional<CPlanFirmware> &firmware)
{
    if (value.isUndefined())
        return true;
    const QString field = FIRMWARE;
    if (!value.isObject())
        return Fail(field, tr("must be an object with file and version"));
    const QJsonObject object = value.toObject();
    CPlanFirmware wanted;
    // CheckKeys runs before the required file and version, so a misspelt key is reported as such
    // rather than as a missing field.
    if (!CheckKeys(object, field, kFirmwareKeys) ||
        !Text(object, FILE_KEY, Dotted(field, FILE_KEY), wanted.m_strFile) ||
        !Text(object, VERSION, Dotted(field, VERSION), wanted.m_strVersion))
        return false;
    // The same rules as the firmware command's, so an image the server would
    // refuse stops the plan before its first change; and read here, once, so
    // that what was checked is what the players receive.
    wanted.m_pImage = m_images.value(wanted.m_strFile);
    if (!wanted.m_pImage) {
        QString problem;
        wanted.m_pImage = CFileCheck::LoadFirmware(wanted.m_strFile, &problem);
        if (!wanted.m_pImage)
            return Fail(Dotted(field, FILE_KEY),
                        QStringLiteral("'%1' %2").arg(wanted.m_strFile, problem));
        // Cached by the path as the plan wrote it, so two spellings of one file are read twice.
        m_images.insert(wanted.m_strFile, wanted.m_pImage);
    }
    firmware = wanted;
    return true;
}

// Two entries for one player, or two players given one static address, can
// only end with one of them wrong.
bool CPlan::CheckDistinct(const QList<CPlanEntry> &entries)
{
    // Each hash maps a key or an IP address to the number of the first entry that used it, for the
    // message.
    QHash<QString, int> keys;
    QHash<QString, int> addresses;
    for (const CPlanEntry &entry : entries) {
        m_nNumber = entry.m_nNumber;
        m_strKey = entry.Key();
        // Keys are compared as stored, so an entry named by udn and another named by lanmac are
        // never seen as the same here.
        if (keys.contains(entry.Key()))
            return Fail({}, tr("names the same player as entry %1").arg(keys.value(entry.Key())));
        keys.insert(entry.Key(), entry.m_nNumber);
        // One address table covers both interfaces, so a static IP is refused when it appears on
        // lan in one entry and wlan in another, or on both interfaces of one entry.
        for (const auto &[setup, field] : {std::pair{&entry.m_lan, LAN}, {&entry.m_wlan, WLAN}}) {
            // DHCP set-ups and absent ones claim no address.
            if (!*setup || (*setup)->m_bDhcp)
                continue;
            const QString ip = (*setup)->m_strIp;
            if (addresses.contains(ip))
                return Fail(
                    Dotted(field, IP),
                    tr("'%1' is also planned for entry %2").arg(ip).arg(addresses.value(ip)));
            addresses.insert(ip, entry.m_nNumber);
        }
    }
    return true;
}
