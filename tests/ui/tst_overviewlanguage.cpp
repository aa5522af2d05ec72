/*
 * Checks that a catalogue installed through CTranslations changes what the window shows while what
 * the tool writes for scripts and files does not. Data functions give a German and an English row
 * of expected texts, keyed by locale, and each test installs that locale before building the
 * overview page, the plan dialog or a plan parse. The plan dialog runs on a fake runner that holds
 * its completion callback, so the test decides when a run ends and with which outcomes. Inventory
 * and command-line reports are compared against English text or against bytes made before German
 * was installed. cleanup removes the catalogue after every run so no language leaks into the next.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "applytablemodel.h"
#include "cliapplyreport.h"
#include "inventory.h"
#include "inventoryexport.h"
#include "overviewmodel.h"
#include "overviewpage.h"
#include "plan.h"
#include "planapplydlg.h"
#include "planrunner.h"
#include "playerkinds.h"
#include "translations.h"
#include "uitestmain.h"
#include "wirevocabulary.h"

using namespace Qt::StringLiterals;

namespace {

// The plan's one entry and every outcome carry this UDN, so the outcomes land on the dialog's
// single row.
const QString KITCHEN = QStringLiteral("uuid:kestavon-0002");
// A protocol error as a player's read reports it: it is the same text in the
// window's row and in an exported inventory.
const QString READ_ERROR = QStringLiteral("error: socket connection timed out");

// Answers when the test says.
class CFakeRunner : public CPlanRunner
{
public:
    // Only keeps the callback; the entries and the flag are ignored, and nothing happens until
    // Finish.
    void Start(const QList<CPlanEntry> &, bool, Done done) override { m_done = std::move(done); }
    void Cancel() override {}
    // std::exchange empties m_done before the callback runs, so each Start is answered once and a
    // callback that starts another run can store its own.
    void Finish(const QList<CApplyOutcome> &outcomes) { std::exchange(m_done, {})(outcomes); }

private:
    Done m_done;
};

// The lookup lambda returns nullopt for every name; if parsing fails the plan is an empty list.
QList<CPlanEntry> Plan()
{
    QString error;
    return CPlan::FromJson(
               QStringLiteral(R"([{"udn": "%1", "name": "Kitchen"}])").arg(KITCHEN).toUtf8(),
               [](const QString &) { return std::nullopt; }, &error)
        .value_or(QList<CPlanEntry>());
}

// One change renames the kitchen from Player 2 to Kitchen, in the state the caller gives.
CApplyOutcome Rename(CApplyOutcome::EStatus status, CApplyChange::EState state)
{
    CApplyOutcome outcome;
    outcome.m_strKey = KITCHEN;
    outcome.m_strUdn = KITCHEN;
    outcome.m_strPlayer = QStringLiteral("127.0.0.2");
    outcome.m_status = status;
    outcome.m_changes = {
        {{QStringLiteral("name"), QStringLiteral("Player 2"), QStringLiteral("Kitchen")},
         state,
         false}};
    return outcome;
}

// The kitchen was sent its new name, and reads back otherwise.
QList<CApplyOutcome> FailedRename()
{
    CApplyOutcome outcome =
        Rename(CApplyOutcome::EStatus::Failed, CApplyChange::EState::NotApplied);
    // This error text reappears after the translated status word in the dialog's outcome cell,
    // e.g. fehlgeschlagen: name: error: refused.
    outcome.m_strError = QStringLiteral("name: error: refused");
    return {outcome};
}

// Device(n) gets name Player n, address 127.0.0.n and UDN uuid:n, so Device(2) is the player the
// uuid:2 read below updates.
CDeviceSummary Device(int number)
{
    CDeviceSummary device(QStringLiteral("Player %1").arg(number), QStringLiteral("KS-210"),
                          QStringLiteral("127.0.0.%1").arg(number),
                          QStringLiteral("uuid:%1").arg(number));
    device.modelClass = PlayerKinds::DEVICE_PAGE_CLASS;
    return device;
}

// One player read, one whose read failed.
QList<CPlayerFields> InventoryRows()
{
    using namespace WireVocabulary;
    // The second row's error field carries READ_ERROR, which the export must write unchanged in
    // any language.
    return {{{NAME, QStringLiteral("Kitchen")}, {WIFIONOFF, true}},
            {{NAME, QStringLiteral("Hall")}, {CInventory::ErrorField(), READ_ERROR}}};
}

} // namespace

// With the German catalogue installed the overview and the plan dialog, and
// the engine's texts they show, speak German; what the tool writes for
// scripts and files stays English.
class TestOverviewLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { CTranslations::Remove(); }

    void overviewPage_data();
    void overviewPage();
    void planDialogAndItsReport_data();
    void planDialogAndItsReport();
    void planErrorsFromTheEngine_data();
    void planErrorsFromTheEngine();
    void inventoryFileStaysEnglish();
};

void TestOverviewLanguage::overviewPage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QString>("forget");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("wifi");
    QTest::addColumn<QString>("failedStatus");
    // Only the prefix is translated; READ_ERROR follows verbatim in both rows.
    QTest::newRow("German") << u"de_DE"_s
                            << QStringList{u"Name"_s,     u"Modell"_s, u"Adresse"_s, u"LAN-MAC"_s,
                                           u"Firmware"_s, u"WLAN"_s,   u"Status"_s,  u"Aktion"_s}
                            << u"&Vergessen"_s << u"Filter (Strg+F)"_s << u"2 Player"_s << u"ein"_s
                            << u"Lesen fehlgeschlagen: "_s + READ_ERROR;
    QTest::newRow("English") << u"en_US"_s
                             << QStringList{u"Name"_s,     u"Model"_s, u"Address"_s, u"LAN MAC"_s,
                                            u"Firmware"_s, u"Wi-Fi"_s, u"Status"_s,  u"Action"_s}
                             << u"&Forget"_s << u"Filter (Ctrl+F)"_s << u"2 players"_s << u"on"_s
                             << u"Reading failed: "_s + READ_ERROR;
}

void TestOverviewLanguage::overviewPage()
{
    QFETCH(QString, locale);
    CTranslations::Install(QLocale(locale));
    COverviewModel model;
    COverviewPage page(&model);
    // Both reads pass the generation BeginSearch returned, tying them to this search.
    const int generation = model.BeginSearch();
    model.Announce({Device(2), Device(3)});
    model.ApplyRead(
        generation, QStringLiteral("uuid:2"),
        CPlayerResult::Success(QStringLiteral("127.0.0.2"), {{WireVocabulary::WIFIONOFF, true}}));
    model.ApplyRead(generation, QStringLiteral("uuid:3"),
                    CPlayerResult::Failure(QStringLiteral("127.0.0.3"), READ_ERROR));

    QStringList headers;
    // Headers are read for every column, so each row's header list must have COLUMN_COUNT entries.
    for (int column = 0; column < COverviewModel::COLUMN_COUNT; ++column)
        headers.append(model.headerData(column, Qt::Horizontal).toString());
    QTEST(headers, "headers");
    QTEST(page.ForgetButton()->text(), "forget");
    QTEST(page.FilterBox()->placeholderText(), "placeholder");
    QTEST(page.CountLabel()->text(), "count");
    // Rows are expected in announcement order: row 0 is uuid:2, whose Wi-Fi read was true, row 1
    // the failed read of uuid:3.
    QTEST(model.index(0, COverviewModel::COL_WIFI).data().toString(), "wifi");
    QTEST(model.index(1, COverviewModel::COL_STATUS).data().toString(), "failedStatus");
}

void TestOverviewLanguage::planDialogAndItsReport_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("apply");
    QTest::addColumn<QString>("outcomeHeader");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("status");
    // The German status counts 1 Player, with the same word the overview uses for its count.
    QTest::newRow("German") << u"de_DE"_s << u"Plan anwenden"_s << u"&Anwenden"_s << u"Ergebnis"_s
                            << QStringList{u"nicht übernommen"_s,
                                           u"fehlgeschlagen: name: error: refused"_s}
                            << u"Auf 1 Player angewendet: 1 fehlgeschlagen."_s;
    QTest::newRow("English") << u"en_US"_s << u"Apply plan"_s << u"&Apply"_s << u"Outcome"_s
                             << QStringList{u"not applied"_s, u"failed: name: error: refused"_s}
                             << u"Applied to 1 players: 1 failed."_s;
}

// The outcome's status and its change's state are words of the command
// line's report; the window words them in its own language.
void TestOverviewLanguage::planDialogAndItsReport()
{
    QFETCH(QString, locale);
    CTranslations::Install(QLocale(locale));
    CFakeRunner runner;
    CPlanApplyDlg dialog(QStringLiteral("site.json"), Plan(), runner);
    // The first Finish answers the run Start begins with a planned outcome; the Apply click begins
    // a second run, which FailedRename answers.
    dialog.Start();
    runner.Finish({Rename(CApplyOutcome::EStatus::Planned, CApplyChange::EState::Planned)});
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    runner.Finish(FailedRename());

    QTEST(dialog.windowTitle(), "title");
    QTEST(dialog.ApplyButton()->text(), "apply");
    QTEST(dialog.Model().headerData(CApplyTableModel::COL_OUTCOME, Qt::Horizontal).toString(),
          "outcomeHeader");
    QStringList shown;
    // Row 0 is the kitchen's rename; its change state and its outcome are read side by side.
    for (const int column : {CApplyTableModel::COL_CHANGE, CApplyTableModel::COL_OUTCOME})
        shown.append(dialog.Model().index(0, column).data().toString());
    QTEST(shown, "shown");
    QTEST(dialog.StatusText(), "status");

    // The same outcome as the command line reports it, to a script and to
    // a person, whatever the window speaks.
    const QJsonObject json = CCliApplyReport::Json(FailedRename()).first().toObject();
    // Still English though the window may speak German.
    QCOMPARE(json.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    QCOMPARE(json.value(QStringLiteral("changes"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("state"))
                 .toString(),
             QStringLiteral("not applied"));
    QVERIFY2(CCliApplyReport::Text(FailedRename(), false).contains(QStringLiteral("failed")),
             qPrintable(CCliApplyReport::Text(FailedRename(), false)));
    QCOMPARE(CApplyOutcome::StatusName(CApplyOutcome::EStatus::Failed), QStringLiteral("failed"));
}

void TestOverviewLanguage::planErrorsFromTheEngine_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("plan");
    QTest::addColumn<QString>("error");
    // noList is a JSON object, not a list; badMac has only two MAC octets.
    const QByteArray noList = "{}";
    const QByteArray badMac = R"([{"lanmac": "00:11"}])";
    QTest::newRow("German, not a list")
        << u"de_DE"_s << noList << u"ein Plan ist eine JSON-Liste von Einträgen"_s;
    QTest::newRow("English, not a list")
        << u"en_US"_s << noList << u"a plan is a JSON list of entries"_s;
    QTest::newRow("German, an entry's field")
        << u"de_DE"_s << badMac << u"Eintrag 1: lanmac: „00:11“ ist keine MAC-Adresse"_s;
    QTest::newRow("English, an entry's field")
        << u"en_US"_s << badMac << u"entry 1: lanmac: '00:11' is not a MAC address"_s;
}

// The window shows a plan's problem as the engine words it.
void TestOverviewLanguage::planErrorsFromTheEngine()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, plan);
    CTranslations::Install(QLocale(locale));
    QString error;
    // FromJson returns an empty result and fills error on a bad plan.
    QVERIFY(!CPlan::FromJson(
        plan, [](const QString &) { return std::nullopt; }, &error));
    QTEST(error, "error");
}

// An inventory saved from a German window can be compared with the command
// line's, byte for byte.
void TestOverviewLanguage::inventoryFileStaysEnglish()
{
    using F = CInventoryExport::EFormat;
    // Made before any catalogue is installed, these are the English baseline.
    const QByteArray csv = CInventoryExport::Document(InventoryRows(), F::Csv);
    const QByteArray json = CInventoryExport::Document(InventoryRows(), F::Json);
    // The baseline writes Wi-Fi as on and the read error verbatim.
    QVERIFY(csv.contains(",on,") && csv.contains(READ_ERROR.toUtf8()));
    // Install must succeed, or the comparisons would only compare English with English.
    QVERIFY(CTranslations::Install(QLocale(QStringLiteral("de_DE"))));
    QCOMPARE(CInventoryExport::Document(InventoryRows(), F::Csv), csv);
    QCOMPARE(CInventoryExport::Document(InventoryRows(), F::Json), json);
}

KESTAVON_UI_TEST_MAIN(TestOverviewLanguage)
#include "tst_overviewlanguage.moc"
