/*
 * Checks the overview's actions on several players: firmware update, Wi-Fi on and off, and reboot.
 * It runs them in the running main window, in front of simulated players, and tests row selection
 * on its own with CBatchTargets. StartWindow starts the window and waits for the players, then
 * selects every row of the overview. The file chooser interceptor, CModalWatcher and
 * CMessageBoxRecorder answer the dialogs that the actions open. Faults set on the simulated
 * network produce the outcomes, which are read back from each row's Action text and state, looked
 * up by the address that answered. The status line and the players' received requests and
 * downloads confirm the results.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "batchactions.h"
#include "batchtargets.h"
#include "fakeadaptersource.h"
#include "filechooser.h"
#include "firmwareimage.h"
#include "mainwindowfixture.h"
#include "messageboxrecorder.h"
#include "modalwatcher.h"
#include "overviewpage.h"
#include "seenplayers.h"
#include "statusline.h"
#include "templatebuilder.h"
#include "uitestmain.h"
#include "windowsettings.h"

using namespace Qt::StringLiterals;

namespace {

// Taken from the fixture, so the waits here match the fixture's own.
constexpr int WAIT_MS = CMainWindowFixture::WAIT_MS;
// A player restarting after its update is back this soon.
constexpr int AWAY_MS = 200;
// The downloads, and then the players' return, each get this long: far
// more than loopback needs, and what a player that never comes back with
// the new version is given.
constexpr int FIRMWARE_TIMEOUT_MS = 4000;
// Larger than what the kernel buffers on a loopback connection, so a player
// that stops reading cannot have the whole image.
constexpr qint64 STALLED_IMAGE_SIZE = 48 * 1024 * 1024;
// 64 KiB, the point where the simulated player stops reading or breaks its download off. It is far
// below the 48 MiB image above.
constexpr qint64 STALL_AFTER_BYTES = 64 * 1024;
// 1 MiB, which is enough for a real download to take a moment yet finish quickly over loopback.
constexpr qsizetype IMAGE_PAYLOAD = 1024 * 1024;

// Each address names the role its player plays in firmwareReportsEachPlayersOutcome.
const QString UPDATED = u"127.0.0.2"_s;
const QString REFUSING = u"127.0.0.3"_s;
const QString BREAKING_OFF = u"127.0.0.4"_s;
const QString STAYING_OLD = u"127.0.0.5"_s;
const QString PLAYERS_NETWORK_ADDRESS = u"127.0.0.1"_s;
// The second address of a two-address adapter. No player answers there.
const QString EMPTY_NETWORK_ADDRESS = u"127.0.5.1"_s;
// Of a class configured through its own web page.
const QString WEB_PAGE_PLAYER = u"127.0.0.6"_s;

QList<CSimPlayerConfig> Players(const QStringList &addresses)
{
    QList<CSimPlayerConfig> players;
    for (const QString &ip : addresses)
        players.append(
            CMainWindowFixture::Player(ip, u"KS-210"_s, u"Player "_s + ip.section(u'.', 3)));
    return players;
}

// What a player sends when asked for its device information, with the
// version it has always run.
QString OldVersionReply()
{
    // Served in place of STAYING_OLD's real getDeviceInfo answer, so after its restart the player
    // still reports 1.0.0.
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Tavrion api=\"1.0.1\" "
           "operation=\"getDeviceInfo\" errcode=\"1\"><lanip>127.0.0.5</lanip>"
           "<firmversion>1.0.0</firmversion><serialnumber>KS2100005</serialnumber></Tavrion>"_s;
}

// Counts the requests to ip that carry operation="<operation>". A request counts once however
// often the marker appears in it.
int Requests(const CSimNetwork &network, const QString &ip, const QString &operation)
{
    const QByteArray marker = "operation=\"" + operation.toLatin1() + '"';
    int count = 0;
    for (const QByteArray &request : network.ReceivedRequests(ip))
        count += request.contains(marker) ? 1 : 0;
    return count;
}

} // namespace

// The overview's actions on several players, in the running window, in
// front of simulated players.
class TestBatchActions : public QObject
{
    Q_OBJECT

private slots:
    // Removes the remembered players and the window settings, so no test starts with rows or
    // choices from an earlier one.
    void init();
    // Clears the file chooser interceptor, so a path chosen in one test cannot answer a later
    // test's dialog.
    void cleanup();
    void chosenRowsBecomePlayersOrSayWhyNot_data();
    void chosenRowsBecomePlayersOrSayWhyNot();
    void firmwareReportsEachPlayersOutcome();
    void firmwareAsksForAVersionTheNameLacksAndRefusesBadInput_data();
    void firmwareAsksForAVersionTheNameLacksAndRefusesBadInput();
    void whileDownloadingTheWindowWaitsAndCancelCutsEveryDownload();
    void commandAsksWithTheCountAndActsOnAllOrNone_data();
    void commandAsksWithTheCountAndActsOnAllOrNone();

private:
    // twoNetworks: the window's adapter has a second address, on a network
    // without players.
    bool StartWindow(CMainWindowFixture &fixture, const QList<CSimPlayerConfig> &players,
                     bool twoNetworks = false);
    // Returns an empty path when the image cannot be written or its head cannot be placed.
    QString WriteImage(const QString &name, const QByteArray &head, qint64 size);
    static void ChooseFile(const QString &path);
    // Looks up by the answering address rather than by key, because the key is the udn or, without
    // one, the address.
    static QString KeyOf(const COverviewModel &model, const QString &ip);
    static QString Action(CMainWindowFixture &fixture, const QString &ip);
    static COverviewModel::EActionState State(CMainWindowFixture &fixture, const QString &ip);

    // Holds every image written for the tests.
    QTemporaryDir m_dir;
};

void TestBatchActions::init()
{
    QFile::remove(CSeenPlayers::DefaultPath());
    QFile::remove(CWindowSettings::FilePath());
}

void TestBatchActions::cleanup()
{
    CFileChooser::SetInterceptor({});
}

// Returns false instead of failing, so callers check it with QVERIFY.
bool TestBatchActions::StartWindow(CMainWindowFixture &fixture,
                                   const QList<CSimPlayerConfig> &players, bool twoNetworks)
{
    if (twoNetworks) {
        // One adapter with two addresses: the players' network first, the empty network second.
        fixture.SetAdapters(std::make_shared<CFakeAdapterSource::Records>(
            CFakeAdapterSource::Records{CFakeAdapterSource::Adapter(
                u"lab0"_s, {PLAYERS_NETWORK_ADDRESS, EMPTY_NETWORK_ADDRESS})}));
    }
    QString error;
    if (!fixture.Start(players, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    // A player that restarts is unreachable for AWAY_MS, so reboots and firmware updates have a
    // real absence to wait through.
    fixture.Network().SetUnreachableTime(AWAY_MS);
    if (twoNetworks) {
        // The adapter's last address is chosen at first, and its search
        // ends with nobody; the players' address is the first line.
        CStatusLine &line = fixture.Window().StatusLine();
        // The offer of the checks shows that the search on the empty network has ended.
        if (!QTest::qWaitFor([&line] { return line.IsDiagnoseOffered(); }, WAIT_MS))
            return false;
        QComboBox *adapters = fixture.AdapterList();
        adapters->setFocus();
        // Home selects the first line of the list, which is the players' address.
        QTest::keyClick(adapters, Qt::Key_Home);
    }
    // Waits until every player is listed. Without this, selectAll below could miss rows.
    if (!fixture.WaitForDevices(static_cast<int>(players.size())))
        return false;
    // Every row is chosen, so each action covers every player in the window.
    fixture.Window().Overview().Table()->selectAll();
    return true;
}

QString TestBatchActions::WriteImage(const QString &name, const QByteArray &head, qint64 size)
{
    const QString path = m_dir.filePath(name);
    // An empty sha256Hex is taken to mean the write failed.
    const CFirmwareImage image = CFirmwareImage::Write(path, size);
    if (image.sha256Hex.isEmpty())
        return {};
    QFile file(path);
    // ReadWrite does not truncate, so head overwrites only its own bytes at offset 0 and the rest
    // of the image stays. For example, "KSFW 3.0.0\n" replaces the first 11 bytes. An empty head
    // skips the open entirely.
    if (!head.isEmpty() && (!file.open(QIODevice::ReadWrite) || file.write(head) != head.size()))
        return {};
    return path;
}

void TestBatchActions::ChooseFile(const QString &path)
{
    // The file dialog is answered with the folder and the name, and no window is shown.
    CFileChooser::SetInterceptor([path] {
        const QFileInfo file(path);
        return std::optional<CFileChooser::SChoice>(
            CFileChooser::SChoice{file.absolutePath(), file.fileName()});
    });
}

QString TestBatchActions::KeyOf(const COverviewModel &model, const QString &ip)
{
    // Scans column 0 and returns the first row that answers at ip, or an empty key when none does.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (index.data(COverviewModel::AnsweringIpRole).toString() == ip)
            return index.data(COverviewModel::KeyRole).toString();
    }
    return {};
}

QString TestBatchActions::Action(CMainWindowFixture &fixture, const QString &ip)
{
    const COverviewModel &model = fixture.Window().OverviewModel();
    return model.ActionText(KeyOf(model, ip));
}

COverviewModel::EActionState TestBatchActions::State(CMainWindowFixture &fixture, const QString &ip)
{
    const COverviewModel &model = fixture.Window().OverviewModel();
    return model.ActionState(KeyOf(model, ip));
}

void TestBatchActions::chosenRowsBecomePlayersOrSayWhyNot_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("needUdn");
    QTest::addColumn<QString>("leftOutBecause");
    const QString web = u"its settings are on its own web page; nothing sent"_s;
    const QString silent = u"not answering in this search; nothing sent"_s;
    const QString noUdn =
        u"announced no udn, so it could not be found again after it restarts; nothing sent"_s;
    const QString shared = u"another chosen row answers at 127.0.0.9 too; nothing sent"_s;
    // The needUdn column selects the firmware-update rules, which need a udn to find the player
    // again after its restart.
    QTest::newRow("a player this tool configures is acted on") << u"uuid:a"_s << true << QString();
    QTest::newRow("a player with its own web page is left out") << u"uuid:web"_s << true << web;
    QTest::newRow("a player remembered but silent is left out")
        << u"uuid:gone"_s << false << silent;
    // Without a udn, the row's key is its address.
    QTest::newRow("a player without udn is left out of a firmware update")
        << u"127.0.0.8"_s << true << noUdn;
    QTest::newRow("a player without udn is acted on otherwise")
        << u"127.0.0.8"_s << false << QString();
    // Both twins are left out. Neither is picked over the other.
    QTest::newRow("two rows at one address are both left out, the first")
        << u"uuid:twin1"_s << false << shared;
    QTest::newRow("two rows at one address are both left out, the second")
        << u"uuid:twin2"_s << false << shared;
}

void TestBatchActions::chosenRowsBecomePlayersOrSayWhyNot()
{
    QFETCH(QString, key);
    QFETCH(bool, needUdn);
    QFETCH(QString, leftOutBecause);
    // A bare model, built without a window or network, so only the selection rules are tested.
    COverviewModel model;
    CSeenPlayers::SPlayer gone;
    gone.m_strUdn = u"uuid:gone"_s;
    gone.m_strName = u"Gone"_s;
    gone.m_strIp = u"127.0.0.10"_s;
    // Remembered but not announced in the search below, so it counts as silent.
    model.AddRemembered({gone});
    model.BeginSearch();
    model.Announce({CDeviceSummary(u"A"_s, u"KS-210"_s, u"127.0.0.2"_s, u"uuid:a"_s),
                    CDeviceSummary(u"Web"_s, u"KS-100"_s, u"127.0.0.3"_s, u"uuid:web"_s),
                    CDeviceSummary(u"No udn"_s, u"KS-210"_s, u"127.0.0.8"_s, QString()),
                    CDeviceSummary(u"Twin 1"_s, u"KS-210"_s, u"127.0.0.9"_s, u"uuid:twin1"_s),
                    CDeviceSummary(u"Twin 2"_s, u"KS-210"_s, u"127.0.0.9"_s, u"uuid:twin2"_s)});
    model.EndSearch();
    // Six chosen keys, one for every row of the model.
    const QStringList chosen = {u"uuid:a"_s,    u"uuid:web"_s,   u"uuid:gone"_s,
                                u"127.0.0.8"_s, u"uuid:twin1"_s, u"uuid:twin2"_s};
    const CBatchTargets targets = CBatchTargets::From(model, chosen, needUdn);
    QString reason;
    bool acted = false;
    // The reason stays empty when the key is not among the rows left out.
    for (const CBatchTargets::SLeftOut &row : targets.LeftOut()) {
        if (row.m_strKey == key)
            reason = row.m_strReason;
    }
    for (const CBatchTargets::STarget &target : targets.Targets()) {
        if (target.m_strKey != key)
            continue;
        acted = true;
        // The address maps back to the key, and the udn list by address gives this target's udn.
        QCOMPARE(targets.KeyOf(target.m_strIp), key);
        QCOMPARE(targets.UdnsByAddress().value(target.m_strIp), target.m_strUdn);
    }
    QCOMPARE(reason, leftOutBecause);
    // A row is acted on exactly when no reason is given.
    QCOMPARE(acted, leftOutBecause.isEmpty());
    // Each chosen row ends up in exactly one of the two lists: 6 in all.
    QCOMPARE(targets.Count() + targets.LeftOut().size(), chosen.size());
}

// One player updates, one refuses the command, one breaks its download off,
// one comes back with its old version, and one is left out: each row says
// its own outcome and the status line the count.
void TestBatchActions::firmwareReportsEachPlayersOutcome()
{
    QVERIFY(m_dir.isValid());
    CMainWindowFixture fixture;
    // The four players of the roles, plus a KS-100 whose rows the batch leaves out.
    QList<CSimPlayerConfig> players = Players({UPDATED, REFUSING, BREAKING_OFF, STAYING_OLD});
    players.append(CMainWindowFixture::Player(WEB_PAGE_PLAYER, u"KS-100"_s, u"Hall"_s));
    QVERIFY(StartWindow(fixture, players));
    CSimNetwork &network = fixture.Network();
    network.SetFault(REFUSING, CSimFault{.m_kind = CSimFault::EKind::Refuse});
    // This player stops the download after 64 KiB.
    network.SetFault(BREAKING_OFF, CSimFault{.m_kind = CSimFault::EKind::DownloadAbort,
                                             .m_bytes = STALL_AFTER_BYTES});
    // The reply text replaces the getDeviceInfo answer, so the player comes back still reporting
    // 1.0.0.
    network.SetFault(STAYING_OLD, CSimFault{.m_kind = CSimFault::EKind::MalformedXml,
                                            .m_strOperation = u"getDeviceInfo"_s,
                                            .m_text = OldVersionReply()});
    // The name carries the version, so no version dialog opens: "3.0.0" comes from
    // "ks210_3.0.0.bin".
    const QString path = WriteImage(u"ks210_3.0.0.bin"_s, "KSFW 3.0.0\n", IMAGE_PAYLOAD);
    QVERIFY(!path.isEmpty());
    ChooseFile(path);
    CBatchActions &batch = fixture.Window().BatchActions();
    // Bounds both the downloads and the wait for the players' return, so STAYING_OLD fails within
    // 4000 ms and does not hang the test.
    batch.Firmware().SetTimeoutMs(FIRMWARE_TIMEOUT_MS);
    CMessageBoxRecorder recorder(QMessageBox::Yes);

    batch.FirmwareButton()->click();
    // The batch is still running after the click returns, so it goes on in the background after
    // the Yes.
    QVERIFY(batch.IsRunning());
    QVERIFY(fixture.Window().StatusLine().IsBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!batch.IsRunning(), WAIT_MS);

    // Exactly one box, the question. The outcomes go to the rows and the status line, not to
    // boxes.
    QCOMPARE(recorder.Requests().size(), 1);
    QCOMPARE(recorder.Requests().first().m_buttons, CMessageBox::EButtons::YesNoDefaultNo);
    const QString question = recorder.Texts().first();
    QVERIFY2(question.startsWith(u"Update the firmware of 4 players to 3.0.0 with "
                                 "\"ks210_3.0.0.bin\"?"_s),
             qPrintable(question));
    // The question counts the four players and the one row left out.
    QVERIFY2(question.contains(u"1 of the chosen rows is left out"_s), qPrintable(question));

    using EState = COverviewModel::EActionState;
    QCOMPARE(Action(fixture, UPDATED), u"updated to 3.0.0"_s);
    QCOMPARE(State(fixture, UPDATED), EState::Succeeded);
    const COverviewModel &model = fixture.Window().OverviewModel();
    // The model's record of the player now holds the new version.
    QCOMPARE(model.Seen(KeyOf(model, UPDATED)).m_strFirmware, u"3.0.0"_s);
    for (const QString &ip : {REFUSING, BREAKING_OFF, STAYING_OLD}) {
        // Each failing address is named in the message, together with its Action text.
        QVERIFY2(State(fixture, ip) == EState::Failed,
                 qPrintable(ip + u": "_s + Action(fixture, ip)));
        QVERIFY2(!Action(fixture, ip).isEmpty(), qPrintable(ip));
    }
    QVERIFY2(Action(fixture, STAYING_OLD).startsWith(u"not updated: runs 1.0.0"_s),
             qPrintable(Action(fixture, STAYING_OLD)));
    QCOMPARE(State(fixture, WEB_PAGE_PLAYER), EState::Skipped);
    QCOMPARE(Action(fixture, WEB_PAGE_PLAYER),
             u"its settings are on its own web page; nothing sent"_s);
    // 1 succeeded, 3 failed and 1 left out make the 5 chosen rows.
    QCOMPARE(fixture.Window().StatusLine().Text(),
             u"Firmware update: 1 succeeded, 3 failed, 1 left out; the Action column says why."_s);
    QVERIFY(!fixture.Window().StatusLine().IsBusy());

    // What the players themselves received.
    QCOMPARE(network.State(UPDATED).m_strFirmVersion, u"3.0.0"_s);
    // The refused player received no download.
    QVERIFY(network.Downloads(REFUSING).isEmpty());
    QCOMPARE(Requests(network, WEB_PAGE_PLAYER, u"updateFirmware"_s), 0);
    // Every download the player broke off is marked incomplete.
    for (const CSimDownload &download : network.Downloads(BREAKING_OFF))
        QVERIFY(!download.m_complete);
}

void TestBatchActions::firmwareAsksForAVersionTheNameLacksAndRefusesBadInput_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("exists");
    // Null: the version dialog is cancelled; none is expected when the name
    // gives the version or the file cannot be read.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    // The start of the refusal message, checked with startsWith.
    const QString refused = u"Expected version: give the version the players should run"_s;
    // The spaces around " 3.0.0 " are trimmed before the question names the version.
    QTest::newRow("a version typed in is named in the question")
        << u"firmware.bin"_s << true << u" 3.0.0 "_s
        << u"Update the firmware of 2 players to 3.0.0 with \"firmware.bin\"?"_s;
    QTest::newRow("an empty version is refused naming the field")
        << u"firmware.bin"_s << true << u""_s << refused;
    QTest::newRow("a version of two words is refused naming the field")
        << u"firmware.bin"_s << true << u"3.0 beta"_s << refused;
    QTest::newRow("a cancelled version asks nothing more")
        << u"firmware.bin"_s << true << QString() << QString();
    // No image is written, and the message names the full path with %1 replaced by the temporary
    // folder.
    QTest::newRow("a file that cannot be read is named with the reason")
        << u"missing.bin"_s << false << QString()
        << u"File open fail: %1/missing.bin does not exist."_s;
}

// The question (when there is one) is answered No: nothing is ever sent.
void TestBatchActions::firmwareAsksForAVersionTheNameLacksAndRefusesBadInput()
{
    QFETCH(QString, fileName);
    QFETCH(bool, exists);
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QVERIFY(m_dir.isValid());
    const QStringList addresses = {u"127.0.0.2"_s, u"127.0.0.3"_s};
    CMainWindowFixture fixture;
    QVERIFY(StartWindow(fixture, Players(addresses)));
    const QString path =
        exists ? WriteImage(fileName, "KSFW 3.0.0\n", IMAGE_PAYLOAD) : m_dir.filePath(fileName);
    QVERIFY(!path.isEmpty());
    ChooseFile(path);
    CModalWatcher watcher;
    if (exists) {
        // A file without a version in its name gets the version dialog, which is answered with
        // typed. A null typed cancels it instead.
        watcher.Expect([typed](QDialog *dialog) {
            if (typed.isNull()) {
                dialog->reject();
                return;
            }
            dialog->findChild<QLineEdit *>()->setText(typed);
            dialog->accept();
        });
    }
    // No answers any update question, so nothing is sent.
    CMessageBoxRecorder recorder(QMessageBox::No);
    fixture.Window().BatchActions().FirmwareButton()->click();

    // Every dialog the watcher expected did open.
    QCOMPARE(watcher.Pending(), 0);
    const QString expected = box.contains(u"%1"_s) ? box.arg(m_dir.path()) : box;
    // At most one box: the question, the refusal, or the file error. A cancelled version shows
    // none.
    QCOMPARE(recorder.Texts().size(), expected.isEmpty() ? 0 : 1);
    if (!expected.isEmpty())
        QVERIFY2(recorder.Texts().first().startsWith(expected),
                 qPrintable(recorder.Texts().first()));
    QVERIFY(!fixture.Window().BatchActions().IsRunning());
    for (const QString &ip : addresses) {
        QCOMPARE(Requests(fixture.Network(), ip, u"updateFirmware"_s), 0);
        // An empty Action text shows that no row got an outcome.
        QCOMPARE(Action(fixture, ip), QString());
    }
}

// Two players stop reading mid-download: the window refuses what would
// disturb them, and Cancel cuts both, reported as cancelled, never done.
void TestBatchActions::whileDownloadingTheWindowWaitsAndCancelCutsEveryDownload()
{
    QVERIFY(m_dir.isValid());
    CMainWindowFixture fixture;
    const QStringList stalled = {u"127.0.0.2"_s, u"127.0.0.3"_s};
    // Two networks, so that switching the adapter can be tried while the batch runs.
    QVERIFY(StartWindow(fixture, Players(stalled), true));
    for (const QString &ip : stalled)
        fixture.Network().SetFault(ip, CSimFault{.m_kind = CSimFault::EKind::DownloadStopReading,
                                                 .m_bytes = STALL_AFTER_BYTES});
    // No head is written, and the version comes from the name alone. The 48 MiB image cannot fit
    // in the loopback buffers.
    const QString path = WriteImage(u"ks210_3.0.0.bin"_s, {}, STALLED_IMAGE_SIZE);
    QVERIFY(!path.isEmpty());
    ChooseFile(path);
    CBatchActions &batch = fixture.Window().BatchActions();
    CMessageBoxRecorder recorder(QMessageBox::Yes);
    batch.FirmwareButton()->click();
    // The downloads have started but cannot finish, so the batch stays running through the checks
    // below.
    QVERIFY(batch.IsRunning());
    // A player that has stopped reading has its download recorded.
    for (const QString &ip : stalled)
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.Network().Downloads(ip).isEmpty(), WAIT_MS);

    CStatusLine &line = fixture.Window().StatusLine();
    CTemplateBuilder::Control<QPushButton>(&fixture.Window(), CHalvorinSetup101Dlg::IDC_REFRESH)
        ->click();
    // Refresh is refused, with a message that names the batch.
    QVERIFY2(
        line.Text().startsWith(u"Refresh waits: a firmware update of 2 players is under way"_s),
        qPrintable(line.Text()));
    QVERIFY(!fixture.Window().IsSearching());
    // No new search has started, and the two player lines remain.
    QCOMPARE(fixture.DeviceList()->count(), 2);
    fixture.ClickLine(0);
    QVERIFY2(line.Text().contains(u"does not open now"_s), qPrintable(line.Text()));
    // Clicking a player line does not open its page. The overview stays in front.
    QVERIFY(!fixture.Window().MainView().isVisible());
    QVERIFY(fixture.Window().Overview().isVisible());
    QComboBox *adapters = fixture.AdapterList();
    // End would select the empty network's address. It is refused, and the players' address stays
    // in use.
    QTest::keyClick(adapters, Qt::Key_End);
    QVERIFY2(line.Text().startsWith(u"The adapter stays: a firmware update of 2 players"_s),
             qPrintable(line.Text()));
    QCOMPARE(adapters->currentIndex(), 0);
    QCOMPARE(fixture.Window().Manager().GetLocalIp(), PLAYERS_NETWORK_ADDRESS);
    // The checks and a range search would take the discovery from under the
    // batch: neither opens.
    for (QPushButton *button : {line.DiagnoseButton(), line.ScanRangeButton()}) {
        button->click();
        QVERIFY2(line.Text().contains(u"waits: a firmware update of 2 players is under way"_s),
                 qPrintable(line.Text()));
        QVERIFY(!QApplication::activeModalWidget());
    }
    // While the batch runs, Cancel is offered and a second firmware update is not.
    QVERIFY(fixture.Window().Overview().CancelButton()->isVisible());
    QVERIFY(!batch.FirmwareButton()->isEnabled());

    fixture.Window().Overview().CancelButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!batch.IsRunning(), WAIT_MS);
    for (const QString &ip : stalled) {
        // Cut downloads are reported as cancelled, not as failed or done.
        QCOMPARE(State(fixture, ip), COverviewModel::EActionState::Cancelled);
        QVERIFY2(Action(fixture, ip).startsWith(u"cancelled: the download was cut at "_s),
                 qPrintable(Action(fixture, ip)));
        for (const CSimDownload &download : fixture.Network().Downloads(ip))
            QVERIFY(download.m_size < STALLED_IMAGE_SIZE);
    }
    // No row is counted as failed: 0 succeeded and 2 cancelled.
    QCOMPARE(line.Text(),
             u"Firmware update: 0 succeeded, 2 cancelled; the Action column says why."_s);
    // Both buttons return to their idle state.
    QVERIFY(batch.FirmwareButton()->isEnabled());
    QVERIFY(!fixture.Window().Overview().CancelButton()->isVisible());
}

void TestBatchActions::commandAsksWithTheCountAndActsOnAllOrNone_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("summary");
    const QString off = u"Switch Wi-Fi off for 3 players?"_s;
    const QString reboot = u"Restart 3 players?"_s;
    // The button column holds the object name that findChild looks up.
    QTest::newRow("Wi-Fi off answered No sends nothing")
        << u"batchWifiOff"_s << int(QMessageBox::No) << u"setWifiOnOff"_s << off << QString()
        << QString();
    QTest::newRow("Wi-Fi off answered Yes switches every player")
        << u"batchWifiOff"_s << int(QMessageBox::Yes) << u"setWifiOnOff"_s << off << u"Wi-Fi off"_s
        << u"Wi-Fi off: 3 succeeded."_s;
    QTest::newRow("Wi-Fi on answered Yes switches every player")
        << u"batchWifiOn"_s << int(QMessageBox::Yes) << u"setWifiOnOff"_s
        << u"Switch Wi-Fi on for 3 players?"_s << u"Wi-Fi on"_s << u"Wi-Fi on: 3 succeeded."_s;
    QTest::newRow("reboot answered No sends nothing")
        << u"batchReboot"_s << int(QMessageBox::No) << u"rebootDevice"_s << reboot << QString()
        << QString();
    QTest::newRow("reboot answered Yes restarts every player")
        << u"batchReboot"_s << int(QMessageBox::Yes) << u"rebootDevice"_s << reboot
        << u"restarting; it is away for a moment"_s << u"Reboot: 3 succeeded."_s;
}

void TestBatchActions::commandAsksWithTheCountAndActsOnAllOrNone()
{
    QFETCH(QString, button);
    QFETCH(int, answer);
    QFETCH(QString, operation);
    QFETCH(QString, question);
    QFETCH(QString, outcome);
    QFETCH(QString, summary);
    const QStringList addresses = {u"127.0.0.2"_s, u"127.0.0.3"_s, u"127.0.0.4"_s};
    QList<CSimPlayerConfig> players = Players(addresses);
    // Every player starts in the state the command does not leave it in.
    for (CSimPlayerConfig &player : players)
        player.m_state.m_wifiOn = button != u"batchWifiOn"_s;
    CMainWindowFixture fixture;
    QVERIFY(StartWindow(fixture, players));
    CBatchActions &batch = fixture.Window().BatchActions();
    const bool yes = answer == QMessageBox::Yes;
    // Kept to show that a No leaves the status line unchanged.
    const QString before = fixture.Window().StatusLine().Text();

    CMessageBoxRecorder recorder(static_cast<QMessageBox::StandardButton>(answer));
    // The button is found by its object name.
    fixture.Window().findChild<QPushButton *>(button)->click();
    // Waits until the batch ends, which happens at once after a No.
    QTRY_VERIFY_WITH_TIMEOUT(!batch.IsRunning(), WAIT_MS);

    QCOMPARE(recorder.Requests().size(), 1);
    QCOMPARE(recorder.Requests().first().m_buttons, CMessageBox::EButtons::YesNoDefaultNo);
    QVERIFY2(recorder.Texts().first().startsWith(question), qPrintable(recorder.Texts().first()));
    for (const QString &ip : addresses) {
        // Yes sends exactly one request to each player, No sends none.
        QCOMPARE(Requests(fixture.Network(), ip, operation), yes ? 1 : 0);
        QCOMPARE(Action(fixture, ip), outcome);
        // The reboot does not change Wi-Fi, so only the two switches are checked.
        if (button != u"batchReboot"_s)
            QCOMPARE(fixture.Network().State(ip).m_wifiOn, (button == u"batchWifiOn"_s) == yes);
    }
    // A Yes replaces the status text with the summary, while a No leaves the earlier text.
    QCOMPARE(fixture.Window().StatusLine().Text(), yes ? summary : before);
}

KESTAVON_UI_TEST_MAIN(TestBatchActions)
#include "tst_batchactions.moc"
