/*
 * Drives the command-line apply through CCliRun against a simulated network of three players on
 * loopback addresses. It checks both the JSON or text report and what each player actually
 * received and now holds. init starts a fresh network before every test, and helpers write plans
 * and a firmware image into one temporary directory. ByUdn and States turn the JSON report into
 * lookups by udn and by field. CRequestOperations::Changes reduces a player's received requests to
 * the ones that change something, which is how "nothing was sent" is checked.
 */
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"
#include "isolatednetwork.h"
#include "requestoperations.h"
#include "simnetwork.h"

namespace {

// Passed to --wait on every run, in the JSON runs as well as the text runs.
const QString WAIT = QStringLiteral("1");
// The plans' udns ending in 0002, 0003 and 0004 are these three players, as the assertions on the
// report pair them.
const QString FIRST = QStringLiteral("127.0.0.2");
const QString SECOND = QStringLiteral("127.0.0.3");
const QString THIRD = QStringLiteral("127.0.0.4");
// Where the plan moves the first player; inside the /24 the sweep covers.
const QString MOVED = QStringLiteral("127.0.0.62");
// A plan names only this variable, never the password. initTestCase sets it so that passwordEnv
// resolves, and the second player accepts only this value.
const QString PASSWORD_VARIABLE = QStringLiteral("KESTAVON_TEST_WIFI_PASSWORD");
const QByteArray PASSWORD = QByteArrayLiteral("only-this");
// Short, so a reboot costs little test time; long enough to be seen.
constexpr int REBOOT_SILENCE_MS = 400;

// The plan the site test applies: a rename, Wi-Fi off and a new static LAN
// address (with reboot) for the first player; a rename and an access point,
// found by LAN MAC, for the second; firmware for the third.
QByteArray SitePlan(const QString &firmware)
{
    // %1 is the variable's name and %2 the firmware path. The second entry gives the LAN MAC in
    // lower case, while the CSV test gives the same player's MAC in upper case, and both must
    // reach it.
    return QStringLiteral(R"([
  {"udn": "uuid:kestavon-0002", "name": "Kitchen", "wifi": "off",
   "lan": {"mode": "static", "ip": "127.0.0.62", "mask": "255.255.255.0",
           "gateway": "127.0.0.1", "dns1": "127.0.0.1"}},
  {"lanmac": "02:4b:53:00:00:03", "name": "Office",
   "accessPoint": {"essid": "Neighbour", "encryption": "WEP", "passwordEnv": "%1"}},
  {"udn": "uuid:kestavon-0004", "firmware": {"file": "%2", "version": "3.0.0"}}
])")
        .arg(PASSWORD_VARIABLE, firmware)
        .toUtf8();
}

// A later entry with the same udn replaces an earlier one, so a count taken from the hash counts
// distinct udns.
QHash<QString, QJsonObject> ByUdn(const QJsonArray &array)
{
    QHash<QString, QJsonObject> byUdn;
    for (const QJsonValue &value : array)
        byUdn.insert(value.toObject().value(QStringLiteral("udn")).toString(), value.toObject());
    return byUdn;
}

// What became of each change of an entry, by field.
QHash<QString, QString> States(const QJsonObject &entry)
{
    // If a field were reported twice, the last state would win.
    QHash<QString, QString> states;
    for (const QJsonValue &change : entry.value(QStringLiteral("changes")).toArray()) {
        states.insert(change.toObject().value(QStringLiteral("field")).toString(),
                      change.toObject().value(QStringLiteral("state")).toString());
    }
    return states;
}

// The plan's LAN set-up for the first player, as the player stores it.
CSimNetSetup MovedSetup()
{
    // Field for field the same as MOVE_PLAN's LAN set-up, so that a player holding this reads as
    // already set up as planned.
    return {QStringLiteral("STATIC"),        MOVED,
            QStringLiteral("255.255.255.0"), QStringLiteral("127.0.0.1"),
            QStringLiteral("127.0.0.1"),     QString()};
}

// Only the first player's LAN move, for the tests where that set-up is stored but the player has
// not been rebooted into it.
const QByteArray MOVE_PLAN = R"([{"udn": "uuid:kestavon-0002", "lan": {"mode": "static",
    "ip": "127.0.0.62", "mask": "255.255.255.0", "gateway": "127.0.0.1", "dns1": "127.0.0.1"}}])";

} // namespace

// apply brings every player of a plan to what it says and proves it by
// reading back, after a reboot from the player found again by udn; a second
// run finds nothing to do. A faulty plan is refused before anything is sent.
class TestCliApply : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void siteIsBroughtToThePlanThenUnchanged();
    void dryRunShowsEachFieldAndSendsNothing();
    void csvPlanIsTheSame();
    void faultyPlanIsRefusedBeforeAnythingIsSent_data();
    void faultyPlanIsRefusedBeforeAnythingIsSent();
    void failedStepIsNamedAndStopsThePlayer();
    void eachChangeSaysWhetherItTookEffect();
    void textShowsEachChangesState();
    void playerNotBackIsUnverified();
    void setUpNotInUseAfterItsReboot();
    void storedSetupIsRebootedByALaterRun_data();
    void storedSetupIsRebootedByALaterRun();
    void playerClaimedTwiceGetsNothing_data();
    void playerClaimedTwiceGetsNothing();

private:
    QString WritePlan(const QString &name, const QByteArray &content);
    QString WriteFirmware(const QByteArray &version);
    CCliRun Apply(const QString &plan, const QStringList &extra = {});

    QTemporaryDir m_dir;
    CSimNetwork m_network;
};

void TestCliApply::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set once for the whole test case, before any run, so every apply finds the variable.
    qputenv(qPrintable(PASSWORD_VARIABLE), PASSWORD);
}

void TestCliApply::init()
{
    // A fresh network per test, so the states, faults and received requests of one test never
    // carry into the next.
    CSimPlayerConfig second = CSimPlayerConfig::ForAddress(SECOND);
    // connectAp succeeds only with the password from the environment.
    second.m_state.m_accessPoints[1].m_strPassword = QString::fromLatin1(PASSWORD);
    QString error;
    QVERIFY2(m_network.Start(
                 {CSimPlayerConfig::ForAddress(FIRST), second, CSimPlayerConfig::ForAddress(THIRD)},
                 &error),
             qPrintable(error));
    // A rebooted player stays silent this long unless a test sets its own time, as
    // playerNotBackIsUnverified does.
    m_network.SetUnreachableTime(REBOOT_SILENCE_MS);
}

QString TestCliApply::WritePlan(const QString &name, const QByteArray &content)
{
    // Returns an empty path when the file cannot be opened or written in full.
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        return {};
    return path;
}

QString TestCliApply::WriteFirmware(const QByteArray &version)
{
    // A header carrying the version, then filler up to 200000 bytes. Each added byte is the
    // current size times 13 modulo 251, so at size 10 the byte is 130.
    QByteArray image = "KSFW " + version + "\n";
    while (image.size() < 200000)
        image.append(static_cast<char>(image.size() * 13 % 251));
    // Written through WritePlan, so the image lands in the same directory as the plans, named by
    // its version.
    return WritePlan(QStringLiteral("firmware-%1.bin").arg(QString::fromLatin1(version)), image);
}

CCliRun TestCliApply::Apply(const QString &plan, const QStringList &extra)
{
    // JSON output, so the report can be read by udn, with a 20 s timeout; extra options go at the
    // end.
    return CCliRun::Run(QStringList{QStringLiteral("--json"), QStringLiteral("apply"), plan,
                                    QStringLiteral("--wait"), WAIT, QStringLiteral("--timeout"),
                                    QStringLiteral("20")} +
                        extra);
}

void TestCliApply::siteIsBroughtToThePlanThenUnchanged()
{
    const QString plan = WritePlan(QStringLiteral("site.json"), SitePlan(WriteFirmware("3.0.0")));
    // With --parallel 3 the players may be worked at once, so the checks below look at each player
    // on its own and never at the order between players.
    const CCliRun first = Apply(plan, {QStringLiteral("--parallel"), QStringLiteral("3")});
    QVERIFY2(first.m_nExitCode == 0, first.Describe());
    const QHash<QString, QJsonObject> done = ByUdn(first.Json());
    // One report entry per plan entry, keyed by udn even for the entry that named its player by
    // LAN MAC.
    QCOMPARE(done.size(), 3);
    for (const QJsonObject &entry : done)
        QCOMPARE(entry.value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
    // The moved player is reported at its new address, found again by udn after its reboot.
    const QJsonObject moved = done.value(QStringLiteral("uuid:kestavon-0002"));
    QCOMPARE(moved.value(QStringLiteral("player")).toString(), MOVED);
    // The rename comes first among the changes, with the old and the new name and its state.
    QCOMPARE(moved.value(QStringLiteral("changes")).toArray().first().toObject(),
             (QJsonObject{{QStringLiteral("field"), QStringLiteral("name")},
                          {QStringLiteral("from"), QStringLiteral("Player 2")},
                          {QStringLiteral("to"), QStringLiteral("Kitchen")},
                          {QStringLiteral("state"), QStringLiteral("applied")}}));
    for (const QJsonObject &entry : done) {
        for (const QString &state : States(entry))
            QCOMPARE(state, QStringLiteral("applied"));
    }

    // The players are what the plan says, each changed once, in the safe order.
    QCOMPARE(m_network.CurrentAddress(FIRST), MOVED);
    QCOMPARE(m_network.State(FIRST).m_strDeviceName, QStringLiteral("Kitchen"));
    QVERIFY(!m_network.State(FIRST).m_wifiOn);
    // The reboot goes only to the player whose LAN set-up changed, after its set-up; the second
    // player's access point brings no reboot.
    QCOMPARE(CRequestOperations::Changes(m_network.ReceivedRequests(FIRST)),
             (QStringList{QStringLiteral("setDeviceName"), QStringLiteral("setWifiOnOff"),
                          QStringLiteral("setLanSetup"), QStringLiteral("rebootDevice")}));
    QCOMPARE(m_network.State(SECOND).m_strDeviceName, QStringLiteral("Office"));
    QVERIFY(m_network.State(SECOND).m_accessPoints[1].m_connected);
    QCOMPARE(CRequestOperations::Changes(m_network.ReceivedRequests(SECOND)),
             (QStringList{QStringLiteral("setDeviceName"), QStringLiteral("connectAp")}));
    QCOMPARE(m_network.State(THIRD).m_strFirmVersion, QStringLiteral("3.0.0"));
    // One download: the image went over exactly once.
    QCOMPARE(m_network.Downloads(THIRD).size(), 1);

    // Counted before the second run, so only that run's requests are looked at afterwards.
    const int before =
        int(m_network.ReceivedRequests(FIRST).size() + m_network.ReceivedRequests(SECOND).size());
    const CCliRun second = Apply(plan);
    QVERIFY2(second.m_nExitCode == 0, second.Describe());
    for (const QJsonObject &entry : ByUdn(second.Json())) {
        QCOMPARE(entry.value(QStringLiteral("status")).toString(), QStringLiteral("unchanged"));
        QCOMPARE(entry.value(QStringLiteral("changes")).toArray(), QJsonArray());
    }
    // The second run must still find the first player at MOVED, after the first run moved it.
    QCOMPARE(ByUdn(second.Json())
                 .value(QStringLiteral("uuid:kestavon-0002"))
                 .value(QStringLiteral("player"))
                 .toString(),
             MOVED);
    // The second run only read.
    QList<QByteArray> later =
        m_network.ReceivedRequests(FIRST) + m_network.ReceivedRequests(SECOND);
    // More requests than before proves the players were contacted, so an empty list of changes
    // does not just mean nothing was sent at all.
    QVERIFY(later.size() > before);
    QCOMPARE(CRequestOperations::Changes(later.mid(before)), QStringList());
    // Still one download: the running version already matches the plan.
    QCOMPARE(m_network.Downloads(THIRD).size(), 1);
}

void TestCliApply::dryRunShowsEachFieldAndSendsNothing()
{
    // wifi "on" is what the player already has. The second entry's udn matches no player on the
    // network.
    const QString plan =
        WritePlan(QStringLiteral("dry.json"),
                  R"([{"udn": "uuid:kestavon-0002", "name": "Kitchen", "wifi": "on",
             "wlan": {"mode": "static", "ip": "127.0.0.70", "mask": "255.255.255.0"}},
            {"udn": "uuid:kestavon-0099", "name": "Nowhere"}])");
    // Without --json, so the text form of the report is checked.
    const CCliRun run = CCliRun::Run({QStringLiteral("apply"), plan, QStringLiteral("--dry-run"),
                                      QStringLiteral("--wait"), WAIT});
    // An entry not found fails the dry run.
    QCOMPARE(run.m_nExitCode, 1);
    QCOMPARE(run.m_strOut, QStringLiteral("uuid:kestavon-0002 at 127.0.0.2: planned\n"
                                          "  name: Player 2 \u2192 Kitchen\n"
                                          "  wlan.mode: dhcp \u2192 static\n"
                                          "  wlan.ip: 0.0.0.0 \u2192 127.0.0.70\n"
                                          "  wlan.mask: 255.0.0.0 \u2192 255.255.255.0\n"
                                          "  wlan.gateway: 127.0.0.1 \u2192 \"\"\n"
                                          "  wlan.dns1: 127.0.0.1 \u2192 \"\"\n"
                                          "  wifi: unchanged\n"
                                          "  wlan.dns2: unchanged\n"
                                          "uuid:kestavon-0099: missing\n"));
    // No changing request reached any of the three players.
    for (const QString &ip : {FIRST, SECOND, THIRD})
        QCOMPARE(CRequestOperations::Changes(m_network.ReceivedRequests(ip)), QStringList());
}

void TestCliApply::csvPlanIsTheSame()
{
    // The first two entries of the site plan, with columns named field_subfield. The quoted name
    // carries a comma, empty cells leave a field out, and no firmware entry is given.
    const QString plan = WritePlan(
        QStringLiteral("site.csv"),
        "udn,lanmac,name,wifi,lan_mode,lan_ip,lan_mask,accessPoint_essid,accessPoint_encryption,"
        "accessPoint_passwordEnv\r\n"
        "uuid:kestavon-0002,,\"Kitchen, east\",off,static,127.0.0.62,255.255.255.0,,,\r\n"
        ",02:4B:53:00:00:03,Office,,,,,Neighbour,WEP," +
            PASSWORD_VARIABLE.toLatin1() + "\r\n");
    const CCliRun run = Apply(plan);
    QVERIFY2(run.m_nExitCode == 0, run.Describe());
    QCOMPARE(m_network.State(FIRST).m_strDeviceName, QStringLiteral("Kitchen, east"));
    QCOMPARE(m_network.CurrentAddress(FIRST), MOVED);
    QVERIFY(m_network.State(SECOND).m_accessPoints[1].m_connected);
    // A second run over the same CSV finds every entry already done.
    const CCliRun again = Apply(plan);
    QVERIFY2(again.m_nExitCode == 0, again.Describe());
    for (const QJsonObject &entry : ByUdn(again.Json()))
        QCOMPARE(entry.value(QStringLiteral("status")).toString(), QStringLiteral("unchanged"));
}

void TestCliApply::faultyPlanIsRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("plan");
    QTest::addColumn<QString>("error");
    // Each row pairs a plan file and its content with the exact fault text expected after the
    // "plan '<path>': " prefix.
    const auto row = [](const char *tag, const char *name, const QByteArray &plan,
                        const char *error) {
        QTest::newRow(tag) << QString::fromLatin1(name) << plan << QString::fromUtf8(error);
    };
    // The two bytes "[{" end at offset 2 with the object still open.
    row("not JSON", "p.json", "[{", "not valid JSON at offset 2: unterminated object");
    row("not a list", "p.json", R"({"udn": "x"})", "a plan is a JSON list of entries");
    row("empty", "p.json", "[]", "the plan lists no player");
    // Entries are numbered from 1 and labelled with their udn when one is known.
    row("unknown key", "p.json", R"([{"udn": "u1", "colour": "red"}])",
        "entry 1 (u1): colour: not a plan field");
    // With no udn there is no label, just the entry's number.
    row("no key", "p.json", R"([{"name": "A"}])",
        "entry 1: names its player by neither udn nor lanmac");
    row("bad MAC", "p.json", R"([{"lanmac": "02:4B:53"}])",
        "entry 1: lanmac: '02:4B:53' is not a MAC address");
    row("wifi word", "p.json", R"([{"udn": "u1"}, {"udn": "u2", "wifi": "yes"}])",
        "entry 2 (u2): wifi: 'yes' is neither on nor off");
    row("bad address", "p.json",
        R"([{"udn": "u1", "lan": {"mode": "static", "ip": "127.0.0.300", "mask": "255.0.0.0"}}])",
        "entry 1 (u1): lan.ip: '127.0.0.300' is not an IPv4 address");
    // The mask's one bits are not contiguous, so it is no subnet mask.
    row("mask with a gap", "p.json",
        R"([{"udn": "u1", "wlan": {"mode": "static", "ip": "127.0.0.9", "mask": "255.0.255.0"}}])",
        "entry 1 (u1): wlan.mask: '255.0.255.0' is not a subnet mask");
    row("address 0.0.0.0", "p.json",
        R"([{"udn": "u1", "lan": {"mode": "static", "ip": "0.0.0.0", "mask": "255.0.0.0"}}])",
        "entry 1 (u1): lan.ip: '0.0.0.0' names no host");
    row("mask 0.0.0.0", "p.json",
        R"([{"udn": "u1", "lan": {"mode": "static", "ip": "127.0.0.9", "mask": "0.0.0.0"}}])",
        "entry 1 (u1): lan.mask: '0.0.0.0' would put every address in the player's subnet");
    row("gateway outside the subnet", "p.json",
        R"([{"udn": "u1", "wlan": {"mode": "static", "ip": "127.0.0.9", "mask": "255.255.255.0",
            "gateway": "127.0.1.1"}}])",
        "entry 1 (u1): wlan.gateway: '127.0.1.1' is outside the subnet 127.0.0.0/255.255.255.0");
    // An address is only meaningful for mode static; under dhcp it is a fault, not ignored.
    row("address without static", "p.json",
        R"([{"udn": "u1", "lan": {"mode": "dhcp", "ip": "127.0.0.9"}}])",
        "entry 1 (u1): lan.ip: applies only to mode static");
    row("unknown mode", "p.json", R"([{"udn": "u1", "lan": {"mode": "auto"}}])",
        "entry 1 (u1): lan.mode: 'auto' is neither static nor dhcp");
    row("password variable not set", "p.json",
        R"([{"udn": "u1", "accessPoint": {"essid": "A", "encryption": "WPA2",
             "passwordEnv": "KESTAVON_TEST_UNSET"}}])",
        "entry 1 (u1): accessPoint.passwordEnv: environment variable 'KESTAVON_TEST_UNSET' is "
        "not set");
    // The password itself is no plan field; only passwordEnv is.
    row("password in the plan", "p.json",
        R"([{"udn": "u1", "accessPoint": {"essid": "A", "encryption": "WPA2", "password": "x"}}])",
        "entry 1 (u1): accessPoint.password: not a plan field");
    row("firmware file missing", "p.json",
        R"([{"udn": "u1", "firmware": {"file": "/nonexistent/fw.bin", "version": "2"}}])",
        "entry 1 (u1): firmware.file: '/nonexistent/fw.bin' does not exist");
    row("same player twice", "p.json", R"([{"udn": "u1"}, {"udn": "u1", "name": "B"}])",
        "entry 2 (u1): names the same player as entry 1");
    // The later entry is blamed and points back to the earlier one.
    row("same address twice", "p.json",
        R"([{"udn": "u1", "lan": {"mode": "static", "ip": "127.0.0.9", "mask": "255.0.0.0"}},
            {"udn": "u2", "lan": {"mode": "static", "ip": "127.0.0.9", "mask": "255.0.0.0"}}])",
        "entry 2 (u2): lan.ip: '127.0.0.9' is also planned for entry 1");
    row("same key twice", "p.json", R"([{"udn": "u1", "name": "A", "name": "B"}])",
        "entry 1 (u1): name: is given twice");
    // The JSON parser turns the escape into an i, so this is the same key as wifi and counts as
    // given twice.
    row("same key twice, spelled with an escape", "p.json",
        R"([{"udn": "u1"}, {"udn": "u2", "wifi": "on", "wif\u0069": "off"}])",
        "entry 2 (u2): wifi: is given twice");
    row("same key twice in a set-up", "p.json",
        R"([{"udn": "u1", "lan": {"mode": "static", "ip": "127.0.0.9", "mask": "255.0.0.0",
             "ip": "127.0.0.8"}}])",
        "entry 1 (u1): lan.ip: is given twice");
    row("same key twice in an access point", "p.json",
        R"([{"udn": "u1", "accessPoint": {"essid": "A", "encryption": "OPEN", "essid": "B"}}])",
        "entry 1 (u1): accessPoint.essid: is given twice");
    // With udn itself given twice, the entry has no label.
    row("udn twice", "p.json", R"([{"udn": "u1", "udn": "u2"}])", "entry 1: udn: is given twice");
    // A header fault is not tied to an entry, so the text names the column.
    row("CSV unknown column", "p.csv", "udn,colour\r\nu1,red\r\n",
        "column 'colour' is not a plan field, or is given twice");
    row("CSV bad address", "p.csv", "udn,lan_mode,lan_ip,lan_mask\r\nu1,static,1.2.3,255.0.0.0\r\n",
        "entry 1 (u1): lan.ip: '1.2.3' is not an IPv4 address");
    row("CSV ragged", "p.csv", "udn,name\r\nu1\r\n", "line 2 has 1 cells, the header 2");
    row("CSV open quote", "p.csv", "udn,name\r\nu1,\"A\r\n",
        "not valid CSV: line 3: a quoted field is not closed");
}

void TestCliApply::faultyPlanIsRefusedBeforeAnythingIsSent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, plan);
    QFETCH(QString, error);
    const QString path = WritePlan(name, plan);
    const CCliRun run =
        CCliRun::Run({QStringLiteral("apply"), path, QStringLiteral("--wait"), WAIT});
    // Exit code 2 marks a plan that was refused, while 1 marks a run in which some player failed.
    QCOMPARE(run.m_nExitCode, 2);
    // The fault alone: a plan's content is no usage error, so no synopsis follows.
    QCOMPARE(run.m_strErr, QStringLiteral("kestavon-cli: plan '%1': %2\n").arg(path, error));
    QCOMPARE(run.m_strOut, QString());
    // Not even a probe reached the first player: the plan was refused before discovery.
    QCOMPARE(m_network.ProbesReceived(FIRST), 0);
}

void TestCliApply::failedStepIsNamedAndStopsThePlayer()
{
    // The first player answers setWifiOnOff with an error code.
    m_network.SetFault(FIRST, CSimFault{.m_kind = CSimFault::EKind::Errcode,
                                        .m_strOperation = QStringLiteral("setWifiOnOff")});
    const QString plan = WritePlan(QStringLiteral("fail.json"), SitePlan(WriteFirmware("3.0.0")));
    const CCliRun run = Apply(plan);
    QCOMPARE(run.m_nExitCode, 1);
    const QJsonObject failed = ByUdn(run.Json()).value(QStringLiteral("uuid:kestavon-0002"));
    QCOMPARE(failed.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    // The entry's error is the failing field, wifi, in front of the text the status decoding
    // built.
    QCOMPARE(failed.value(QStringLiteral("error")).toString(),
             QStringLiteral("wifi: tavrion setup error : command=setWifiOnOff, errcode =0"));
    // Nothing after the failed step: no set-up, no reboot, still at its address.
    QCOMPARE(CRequestOperations::Changes(m_network.ReceivedRequests(FIRST)),
             (QStringList{QStringLiteral("setDeviceName"), QStringLiteral("setWifiOnOff")}));
    // The player was never rebooted into the new set-up, so it still answers at its old address.
    QCOMPARE(m_network.CurrentAddress(FIRST), FIRST);
    // The others went on.
    QCOMPARE(ByUdn(run.Json())
                 .value(QStringLiteral("uuid:kestavon-0003"))
                 .value(QStringLiteral("status")),
             QJsonValue(QStringLiteral("ok")));
}

// A step that fails stops the player; what was sent before it is read back,
// what comes after it was never sent.
void TestCliApply::eachChangeSaysWhetherItTookEffect()
{
    // The player answers the Wi-Fi switch with a failure, yet carries it out.
    m_network.SetFault(FIRST, CSimFault{.m_kind = CSimFault::EKind::Errcode,
                                        .m_strOperation = QStringLiteral("setWifiOnOff")});
    // The second one knows another password, so it does not join.
    CSimPlayerState other = m_network.State(SECOND);
    // The second player joins only with this password, which differs from the one in the
    // environment, so connectAp does not take.
    other.m_accessPoints[1].m_strPassword = QStringLiteral("another");
    m_network.SetState(SECOND, other);
    const QString plan = WritePlan(QStringLiteral("fail.json"), SitePlan(WriteFirmware("3.0.0")));
    const CCliRun run = Apply(plan);
    QCOMPARE(run.m_nExitCode, 1);
    const QHash<QString, QJsonObject> entries = ByUdn(run.Json());

    const QJsonObject first = entries.value(QStringLiteral("uuid:kestavon-0002"));
    QCOMPARE(first.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    // wifi reads as applied although its step failed, because each state comes from reading the
    // player back after the failure.
    QHash<QString, QString> expected = {{QStringLiteral("name"), QStringLiteral("applied")},
                                        {QStringLiteral("wifi"), QStringLiteral("applied")}};
    // The lan.* field names are taken from the report itself, and every one of them must be marked
    // not sent; the size check below makes sure at least one was there.
    for (const QString &field : States(first).keys()) {
        if (field.startsWith(QLatin1String("lan.")))
            expected.insert(field, QStringLiteral("not sent"));
    }
    QVERIFY(expected.size() > 2);
    QCOMPARE(States(first), expected);
    // Read back after the failure.
    const QStringList operations = CRequestOperations::Of(m_network.ReceivedRequests(FIRST));
    // A getDeviceName after setWifiOnOff proves the player was read after the failure. If it is
    // missing, the message lists every operation the player received.
    QVERIFY2(operations.lastIndexOf(QStringLiteral("getDeviceName")) >
                 operations.indexOf(QStringLiteral("setWifiOnOff")),
             qPrintable(operations.join(QLatin1Char(' '))));

    const QJsonObject second = entries.value(QStringLiteral("uuid:kestavon-0003"));
    QCOMPARE(second.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    // "not applied" is for a change that was sent but did not take, unlike "not sent".
    QCOMPARE(States(second),
             (QHash<QString, QString>{
                 {QStringLiteral("name"), QStringLiteral("applied")},
                 {QStringLiteral("accessPoint.essid"), QStringLiteral("not applied")}}));
    // The firmware player is unaffected by the others' failures.
    QCOMPARE(
        States(entries.value(QStringLiteral("uuid:kestavon-0004"))),
        (QHash<QString, QString>{{QStringLiteral("firmware.version"), QStringLiteral("applied")}}));
}

void TestCliApply::textShowsEachChangesState()
{
    m_network.SetFault(FIRST, CSimFault{.m_kind = CSimFault::EKind::Errcode,
                                        .m_strOperation = QStringLiteral("setWifiOnOff")});
    const QString plan =
        WritePlan(QStringLiteral("text.json"),
                  R"([{"udn": "uuid:kestavon-0002", "name": "Kitchen", "wifi": "off",
             "lan": {"mode": "static", "ip": "127.0.0.62", "mask": "255.255.255.0",
                     "gateway": "127.0.0.1", "dns1": "127.0.0.1"}}])");
    const CCliRun run =
        CCliRun::Run({QStringLiteral("apply"), plan, QStringLiteral("--wait"), WAIT});
    QCOMPARE(run.m_nExitCode, 1);
    // A header line gives the address, the status and the error, followed by one line per change
    // with its state in brackets.
    QCOMPARE(run.m_strOut,
             QStringLiteral("uuid:kestavon-0002 at 127.0.0.2: failed: wifi: tavrion setup error : "
                            "command=setWifiOnOff, errcode =0\n"
                            "  name: Player 2 \u2192 Kitchen (applied)\n"
                            "  wifi: on \u2192 off (applied)\n"
                            "  lan.mode: dhcp \u2192 static (not sent)\n"
                            "  lan.ip: 127.0.0.2 \u2192 127.0.0.62 (not sent)\n"
                            "  lan.mask: 255.0.0.0 \u2192 255.255.255.0 (not sent)\n"));
}

void TestCliApply::playerNotBackIsUnverified()
{
    // Away far longer than apply waits.
    m_network.SetUnreachableTime(60000);
    const QString plan = WritePlan(QStringLiteral("away.json"),
                                   QStringLiteral(
                                       R"([{"udn": "uuid:kestavon-0002", "name": "Kitchen",
                 "lan": {"mode": "static", "ip": "127.0.0.62", "mask": "255.255.255.0"}},
                {"udn": "uuid:kestavon-0004", "firmware": {"file": "%1", "version": "3.0.0"}}])")
                                       .arg(WriteFirmware("3.0.0"))
                                       .toUtf8());
    // --timeout 2 is the figure the error text repeats as "within 2 s".
    const CCliRun run = CCliRun::Run({QStringLiteral("--json"), QStringLiteral("apply"), plan,
                                      QStringLiteral("--wait"), WAIT, QStringLiteral("--timeout"),
                                      QStringLiteral("2")});
    QCOMPARE(run.m_nExitCode, 1);
    const QJsonObject entry = run.Json().first().toObject();
    QCOMPARE(entry.value(QStringLiteral("status")).toString(), QStringLiteral("unverified"));
    QCOMPARE(entry.value(QStringLiteral("error")).toString(),
             QStringLiteral("not found again by udn within 2 s"));
    // The name was read back before the reboot; the set-up is stored, but
    // whether the player runs it is not known until it comes back.
    const QHash<QString, QString> states = States(entry);
    QCOMPARE(states.value(QStringLiteral("name")), QStringLiteral("applied"));
    // Every LAN field is stored but waits on a reboot the player never came back from.
    QCOMPARE(states.value(QStringLiteral("lan.ip")), QStringLiteral("pending reboot"));
    QCOMPARE(states.value(QStringLiteral("lan.mode")), QStringLiteral("pending reboot"));
    // The image went over, the player never came back to say what it runs.
    const QJsonObject updated = run.Json().at(1).toObject();
    QCOMPARE(updated.value(QStringLiteral("status")).toString(), QStringLiteral("unverified"));
    QCOMPARE(States(updated), (QHash<QString, QString>{{QStringLiteral("firmware.version"),
                                                        QStringLiteral("unknown")}}));
}

// Another player holds the planned address: the player comes back from the
// reboot at its old one, with the set-up stored but not in use.
void TestCliApply::setUpNotInUseAfterItsReboot()
{
    // The planned address is the third player's, which is already taken on the network.
    const QString plan = WritePlan(
        QStringLiteral("taken.json"),
        QStringLiteral(R"([{"udn": "uuid:kestavon-0002", "lan": {"mode": "static", "ip": "%1",
                            "mask": "255.255.255.0"}}])")
            .arg(THIRD)
            .toUtf8());
    const CCliRun run = CCliRun::Run({QStringLiteral("--json"), QStringLiteral("apply"), plan,
                                      QStringLiteral("--wait"), WAIT, QStringLiteral("--timeout"),
                                      QStringLiteral("3")});
    QCOMPARE(run.m_nExitCode, 1);
    const QJsonObject entry = run.Json().first().toObject();
    QCOMPARE(entry.value(QStringLiteral("status")).toString(), QStringLiteral("unverified"));
    // The error names the address the player actually uses, read back after its reboot.
    QCOMPARE(entry.value(QStringLiteral("error")).toString(),
             QStringLiteral("read back: lan.ip in use is '%1'").arg(FIRST));
    // The report places the player at the address where it came back.
    QCOMPARE(entry.value(QStringLiteral("player")).toString(), FIRST);
    const QHash<QString, QString> states = States(entry);
    QVERIFY(states.contains(QStringLiteral("lan.ip")));
    // Every field is pending, not only lan.ip.
    for (const QString &field : states.keys())
        QCOMPARE(states.value(field), QStringLiteral("pending reboot"));
    QCOMPARE(m_network.CurrentAddress(FIRST), FIRST);

    // A second run does not take the stored set-up for done: it reboots the
    // player again, and only that.
    const qsizetype before = m_network.ReceivedRequests(FIRST).size();
    const CCliRun again = CCliRun::Run({QStringLiteral("--json"), QStringLiteral("apply"), plan,
                                        QStringLiteral("--wait"), WAIT, QStringLiteral("--timeout"),
                                        QStringLiteral("3")});
    QCOMPARE(again.m_nExitCode, 1);
    const QJsonObject second = again.Json().first().toObject();
    QCOMPARE(second.value(QStringLiteral("status")).toString(), QStringLiteral("unverified"));
    // pendingReboot names the whole set-up, while the changes list only lan.ip.
    QCOMPARE(second.value(QStringLiteral("pendingReboot")).toArray(),
             QJsonArray{QStringLiteral("lan")});
    QCOMPARE(States(second), (QHash<QString, QString>{
                                 {QStringLiteral("lan.ip"), QStringLiteral("pending reboot")}}));
    // Only the reboot: the stored set-up is not sent again.
    QCOMPARE(CRequestOperations::Changes(m_network.ReceivedRequests(FIRST).mid(before)),
             QStringList{QStringLiteral("rebootDevice")});
}

void TestCliApply::storedSetupIsRebootedByALaterRun_data()
{
    // One row checks the real run and the other the dry run against the same stored state.
    QTest::addColumn<bool>("dryRun");
    QTest::newRow("rebooted") << false;
    QTest::newRow("dry run says it would") << true;
}

// A set-up stored without its reboot reads as planned while the player still
// answers at its old address: not unchanged, it needs the reboot.
void TestCliApply::storedSetupIsRebootedByALaterRun()
{
    QFETCH(bool, dryRun);
    // The set-up is stored on the simulated player while it keeps answering at FIRST.
    CSimPlayerState state = m_network.State(FIRST);
    state.m_lanSetup = MovedSetup();
    m_network.SetState(FIRST, state);
    const QString plan = WritePlan(QStringLiteral("stored.json"), MOVE_PLAN);
    if (dryRun) {
        const CCliRun run =
            CCliRun::Run({QStringLiteral("apply"), plan, QStringLiteral("--dry-run"),
                          QStringLiteral("--wait"), WAIT});
        // Exit 0 here, unlike the earlier dry run, because every entry's player is found.
        QVERIFY2(run.m_nExitCode == 0, run.Describe());
        // lan.ip compares the address in use with the plan, while the other LAN fields match what
        // is stored and read as unchanged; a separate line says a reboot would follow.
        QCOMPARE(run.m_strOut, QStringLiteral("uuid:kestavon-0002 at 127.0.0.2: planned\n"
                                              "  lan.ip: 127.0.0.2 \u2192 127.0.0.62\n"
                                              "  lan: set up as planned, pending reboot; would "
                                              "reboot\n"
                                              "  lan.mode: unchanged\n"
                                              "  lan.mask: unchanged\n"
                                              "  lan.gateway: unchanged\n"
                                              "  lan.dns1: unchanged\n"
                                              "  lan.dns2: unchanged\n"));
        QCOMPARE(CRequestOperations::Changes(m_network.ReceivedRequests(FIRST)), QStringList());
        QCOMPARE(m_network.CurrentAddress(FIRST), FIRST);
        return;
    }
    const CCliRun run = Apply(plan);
    QVERIFY2(run.m_nExitCode == 0, run.Describe());
    const QJsonObject entry = run.Json().first().toObject();
    QCOMPARE(entry.value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
    QCOMPARE(entry.value(QStringLiteral("player")).toString(), MOVED);
    // The report names the set-up that only needed its reboot.
    QCOMPARE(entry.value(QStringLiteral("pendingReboot")).toArray(),
             QJsonArray{QStringLiteral("lan")});
    // The one change reported is the address in use, from the old address to the new, as applied.
    QCOMPARE(entry.value(QStringLiteral("changes")).toArray(),
             (QJsonArray{QJsonObject{{QStringLiteral("field"), QStringLiteral("lan.ip")},
                                     {QStringLiteral("from"), FIRST},
                                     {QStringLiteral("to"), MOVED},
                                     {QStringLiteral("state"), QStringLiteral("applied")}}}));
    // Only the reboot: the stored set-up is not sent again.
    QCOMPARE(CRequestOperations::Changes(m_network.ReceivedRequests(FIRST)),
             QStringList{QStringLiteral("rebootDevice")});
    QCOMPARE(m_network.CurrentAddress(FIRST), MOVED);
}

void TestCliApply::playerClaimedTwiceGetsNothing_data()
{
    QTest::addColumn<bool>("byLanMac");
    QTest::addColumn<QString>("error");
    QTest::newRow("one udn announced from two addresses")
        << false
        << QStringLiteral("uuid:kestavon-0002 is announced by more than one address (127.0.0.2, "
                          "127.0.0.3); nothing was sent to any of them");
    QTest::newRow("one LAN MAC address reported by two players")
        << true
        << QStringLiteral("02:4B:53:00:00:02 is reported by more than one address (127.0.0.2, "
                          "127.0.0.3); nothing was sent to any of them");
}

void TestCliApply::playerClaimedTwiceGetsNothing()
{
    QFETCH(bool, byLanMac);
    QFETCH(QString, error);
    const CSimPlayerConfig first = CSimPlayerConfig::ForAddress(FIRST);
    CSimPlayerConfig second = CSimPlayerConfig::ForAddress(SECOND);
    // A copied LAN MAC or udn makes two players claim the same identity.
    if (byLanMac)
        second.m_state.m_strLanMac = first.m_state.m_strLanMac;
    else
        second.m_strUdn = first.m_strUdn;
    QString startError;
    QVERIFY2(m_network.Start({first, second, CSimPlayerConfig::ForAddress(THIRD)}, &startError),
             qPrintable(startError));
    // The plan writes the MAC in lower case, while the expected error shows it in upper case.
    const QByteArray key =
        byLanMac ? R"("lanmac": "02:4b:53:00:00:02")" : R"("udn": "uuid:kestavon-0002")";
    const QString plan = WritePlan(QStringLiteral("claimed.json"),
                                   "[{" + key + R"(, "name": "Kitchen", "wifi": "off",
           "accessPoint": {"essid": "Neighbour", "encryption": "WEP", "passwordEnv": ")" +
                                       PASSWORD_VARIABLE.toLatin1() + R"("}},
          {"udn": "uuid:kestavon-0004", "name": "Office"}])");
    const CCliRun run = Apply(plan);
    QCOMPARE(run.m_nExitCode, 1);
    const QJsonObject refused = run.Json().first().toObject();
    QCOMPARE(refused.value(QStringLiteral("status")).toString(), QStringLiteral("ambiguous"));
    QCOMPARE(refused.value(QStringLiteral("error")).toString(), error);
    // The report names no address for the player, since it resolved to more than one.
    QCOMPARE(refused.value(QStringLiteral("player")), QJsonValue(QJsonValue::Null));
    // Neither claimant got a changing request, and each keeps the name it started with.
    for (const QString &ip : {FIRST, SECOND}) {
        QCOMPARE(CRequestOperations::Changes(m_network.ReceivedRequests(ip)), QStringList());
        QCOMPARE(m_network.State(ip).m_strDeviceName, CSimPlayerConfig::ForAddress(ip).m_strName);
    }
    // The plan's other entries go on.
    QCOMPARE(run.Json().at(1).toObject().value(QStringLiteral("status")).toString(),
             QStringLiteral("ok"));
    QCOMPARE(m_network.State(THIRD).m_strDeviceName, QStringLiteral("Office"));
}

KESTAVON_TEST_MAIN(TestCliApply)
#include "tst_cliapply.moc"
