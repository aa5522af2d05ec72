/*
 * Takes a plan snapshot of three simulated players, writes it with CPlanWriter, and checks both
 * the saved JSON and what the command-line apply makes of it. Before each test, init starts the
 * simulated network with the Joined, Wired and Open set-ups and checks the temporary folder. The
 * Devices helper turns the same configurations into the device summaries that CPlanSnapshot::Take
 * reads. The saved plan is expected to name an environment variable instead of a password, and to
 * dry-run as unchanged with no change request reaching any player. It is also expected to be
 * refused before writing when a player's name holds a control character, and to name a player that
 * could not be read.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"
#include "devicesummary.h"
#include "isolatednetwork.h"
#include "requestoperations.h"
#include "plansnapshot.h"
#include "planwriter.h"
#include "simnetwork.h"

namespace {

// Passed to apply as its --wait value in the dry run.
const QString WAIT = QStringLiteral("1");
// Wi-Fi on and joined to a WPA2 network, both set-ups DHCP: the defaults.
const QString JOINED = QStringLiteral("127.0.0.2");
// Wi-Fi off, a static LAN set-up at its own address, a name CSV would quote.
const QString WIRED = QStringLiteral("127.0.0.3");
// Joined to a network the player calls NONE: open, so no password.
const QString OPEN = QStringLiteral("127.0.0.4");
// Set on the first access point of the joined player; the saved file's raw bytes are checked not
// to contain it.
const QString HOME_PASSWORD = QStringLiteral("home-secret-42");
// The plan's first entry is expected to name this variable for its access point, and the dry run
// sets it so apply can find the password.
const QString HOME_VARIABLE = QStringLiteral("KESTAVON_PASSWORD_KESTAVON_HOME");

CSimPlayerConfig Joined()
{
    // The defaults for JOINED, with HOME_PASSWORD put on the first access point.
    CSimPlayerConfig config = CSimPlayerConfig::ForAddress(JOINED);
    config.m_state.m_accessPoints.first().m_strPassword = HOME_PASSWORD;
    return config;
}

CSimPlayerConfig Wired()
{
    CSimPlayerConfig config = CSimPlayerConfig::ForAddress(WIRED);
    config.m_strName = QStringLiteral("Hall, \"upstairs\"");
    // The player's own state reports the same name as the configuration that Devices reads.
    config.m_state.m_strDeviceName = config.m_strName;
    // With Wi-Fi off, this player's saved entry is expected to carry no accessPoint object at all.
    config.m_state.m_wifiOn = false;
    config.m_state.m_lanSetup = {QStringLiteral("STATIC"),        WIRED,
                                 QStringLiteral("255.255.255.0"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("127.0.0.1"),     QString()};
    return config;
}

CSimPlayerConfig Open()
{
    CSimPlayerConfig config = CSimPlayerConfig::ForAddress(OPEN);
    // Every default access point is marked not connected, leaving the appended network as the one
    // the plan should record.
    for (CSimAccessPoint &ap : config.m_state.m_accessPoints)
        ap.m_connected = false;
    // The name holds a non-ASCII letter; the plan is expected to keep it and to record encryption
    // OPEN with no passwordEnv key.
    config.m_state.m_accessPoints.append({QStringLiteral("Caf\u00e9"), QStringLiteral("NONE"),
                                          QStringLiteral("70"), true, true, QString()});
    return config;
}

// One summary per configuration, in the given order, with the model class taken from the model;
// that order becomes the order of the plan's entries.
QList<CDeviceSummary> Devices(const QList<CSimPlayerConfig> &configs)
{
    QList<CDeviceSummary> devices;
    for (const CSimPlayerConfig &c : configs) {
        CDeviceSummary device(c.m_strName, c.m_strModel, c.m_strAddress, c.m_strUdn);
        device.modelClass = CDeviceSummary::ModelClass(c.m_strModel);
        devices.append(device);
    }
    return devices;
}

} // namespace

// A plan saved from players' current settings is one apply takes and finds
// nothing to do with; it holds no password; one that apply would refuse is
// never written.
class TestCliPlanSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void savedPlanDryRunsAsUnchanged();
    void planApplyWouldRefuseIsNotWritten();
    void playerNotReadIsNamed();

private:
    CSimNetwork m_network;
    QTemporaryDir m_dir;
};

void TestCliPlanSnapshot::init()
{
    QString error;
    // Qt calls init before every test function, so each test starts from all three players
    // running.
    QVERIFY2(m_network.Start({Joined(), Wired(), Open()}, &error), qPrintable(error));
    QVERIFY(m_dir.isValid());
}

void TestCliPlanSnapshot::savedPlanDryRunsAsUnchanged()
{
    QString error;
    const std::optional<QJsonArray> plan =
        CPlanSnapshot::Take(Devices({Joined(), Wired(), Open()}), 2, &error);
    QVERIFY2(plan, qPrintable(error));
    const QString path = m_dir.filePath(QStringLiteral("site.json"));
    QVERIFY2(CPlanWriter::Write(path, *plan, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // Checked on the raw bytes rather than the parsed values, so the password may not appear
    // anywhere in the file.
    QVERIFY(!saved.contains(HOME_PASSWORD.toUtf8()));
    const QJsonArray entries = QJsonDocument::fromJson(saved).array();
    QCOMPARE(entries.size(), 3);
    const QJsonObject home =
        entries.at(0).toObject().value(QStringLiteral("accessPoint")).toObject();
    QCOMPARE(home.value(QStringLiteral("passwordEnv")).toString(), HOME_VARIABLE);
    QVERIFY(!entries.at(1).toObject().contains(QStringLiteral("accessPoint")));
    const QJsonObject open =
        entries.at(2).toObject().value(QStringLiteral("accessPoint")).toObject();
    // The open network's entry must be exactly these two keys; a passwordEnv key would make the
    // comparison fail.
    QCOMPARE(open, (QJsonObject{{QStringLiteral("essid"), QStringLiteral("Caf\u00e9")},
                                {QStringLiteral("encryption"), QStringLiteral("OPEN")}}));

    // Set only for the run so apply can resolve the variable the plan names, and removed right
    // after so later tests do not inherit it.
    qputenv(qPrintable(HOME_VARIABLE), HOME_PASSWORD.toUtf8());
    const CCliRun run = CCliRun::Run({QStringLiteral("--json"), QStringLiteral("apply"), path,
                                      QStringLiteral("--dry-run"), QStringLiteral("--wait"), WAIT});
    qunsetenv(qPrintable(HOME_VARIABLE));
    QVERIFY2(run.m_nExitCode == 0, run.Describe());
    const QJsonArray outcomes = run.Json();
    QCOMPARE(outcomes.size(), 3);
    for (const QJsonValue &outcome : outcomes) {
        QCOMPARE(outcome.toObject().value(QStringLiteral("status")).toString(),
                 QStringLiteral("unchanged"));
        QCOMPARE(outcome.toObject().value(QStringLiteral("changes")).toArray(), QJsonArray());
    }
    // Beyond what the report says, no simulated player may have received a request that changes
    // anything.
    for (const QString &ip : {JOINED, WIRED, OPEN})
        QCOMPARE(CRequestOperations::Changes(m_network.ReceivedRequests(ip)), QStringList());
}

void TestCliPlanSnapshot::planApplyWouldRefuseIsNotWritten()
{
    // Only the live state changes, while Devices still gives the original name, so the control
    // character can reach the plan only through what the snapshot reads from the player.
    CSimPlayerState state = m_network.State(WIRED);
    state.m_strDeviceName = QStringLiteral("Hall\x1b[2J");
    m_network.SetState(WIRED, state);
    QString error;
    const std::optional<QJsonArray> plan =
        CPlanSnapshot::Take(Devices({Joined(), Wired()}), 1, &error);
    // Taking the snapshot still succeeds; the refusal comes at writing.
    QVERIFY2(plan, qPrintable(error));
    const QString path = m_dir.filePath(QStringLiteral("refused.json"));
    QVERIFY(!CPlanWriter::Write(path, *plan, &error));
    // Entries count from one, so entry 2 is the Wired player, named by its UDN and the code point
    // of the character.
    QCOMPARE(error, QStringLiteral("the plan would be refused by apply: entry 2 "
                                   "(uuid:kestavon-0003): name: holds a control character "
                                   "(U+001B)"));
    // A refused plan leaves no file behind, not even an empty one.
    QVERIFY(!QFile::exists(path));
}

void TestCliPlanSnapshot::playerNotReadIsNamed()
{
    // With a Refuse fault on the Wired player, its settings cannot be read.
    m_network.SetFault(WIRED, CSimFault{.m_kind = CSimFault::EKind::Refuse});
    QString error;
    QVERIFY(!CPlanSnapshot::Take(Devices({Joined(), Wired()}), 2, &error));
    // The error starts with the player's address, so the user learns which player failed.
    QVERIFY2(error.startsWith(WIRED + QStringLiteral(" could not be read: ")), qPrintable(error));
}

KESTAVON_TEST_MAIN(TestCliPlanSnapshot)
#include "tst_cliplansnapshot.moc"
