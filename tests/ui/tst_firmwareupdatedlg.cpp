#include <cerrno>

#include <sys/stat.h>

#include <algorithm>

#include <QCryptographicHash>
#include <QDir>
#include <QHostAddress>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "filechooser.h"
#include "filereaddenial.h"
#include "fileuploader.h"
#include "firmwareupdatedlg.h"
#include "messagebox.h"
#include "plainconnection.h"
#include "playerfixture.h"
#include "postedmessage.h"
#include "templatebuilder.h"
#include "testdownloader.h"
#include "uitestmain.h"

// The firmware update against a simulated player: the whole road from the
// chosen file to the version the player runs after its restart, the states
// the dialog shows on the way, the failures the user sees, Cancel in every
// state, and the file server living exactly as long as the dialog.
class TestFirmwareUpdateDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensWithItsTextsAndAnEmptyBar();
    void updateWithoutFileDoesNothing();
    void chooserJoinsFolderAndNameAndKeepsThePathOnCancel();
    void wholeRoadEndsWithTheNewVersion();
    void versionAfterTheRestart_data();
    void versionAfterTheRestart();
    void progressIsShownInWordsAndPercent();
    void cancelInEachStateReportsCancelled_data();
    void cancelInEachStateReportsCancelled();
    void undeliveredCommandShowsTheFailure();
    void fileChangedAfterChoiceChangesNothing_data();
    void fileChangedAfterChoiceChangesNothing();
    void onlyThePlayersMessagesCount_data();
    void onlyThePlayersMessagesCount();
    void anotherHostsDownloadDoesNotCompleteTheUpdate();
    void cancelAsksWhileUpdating();
    void yesStopsTheDownload();
    void busyPortIsNamedAndNothingIsSent();
    void cancelBeforeUpdateClosesAtOnce();
    void serverListensExactlyAsLongAsTheDialog();
    void unusableFileIsRefusedWhenChosen_data();
    void unusableFileIsRefusedWhenChosen();
    void failuresNeverNestTheirBoxes();
    void noPlayerFetchingSaysSoAndReenablesTheButtons();
    void closeBoxWorksWhileNoDownloadRuns();
    void closeBoxAsksWhileADownloadRuns();

private:
    void Open();
    QPushButton *Button(int id) const;
    QProgressBar *Bar() const;
    // Chooses path through the dialog's "Choose File".
    void Choose(const QString &path);
    QString WriteFirmware(qint64 size);
    // An image of size bytes the simulated player installs as version
    // (none: an image without a version, which it never installs), under
    // name.
    QString WriteImage(const QString &name, const QString &version, qint64 size);
    // The manager hears players as the window's does, so that the player can
    // be found again after its restart; true once the player is listed.
    bool Hear();
    // The player's name and version, read as choosing it reads them.
    bool ReadPlayer();
    QString StateText() const;
    // Presses "Update" with path chosen; true once the update has ended.
    bool UpdateToTheEnd(const QString &path);
    // Chooses a small image and presses "Update"; the player takes the
    // command but does not come to download while the test runs.
    void UpdateWithoutDownload();
    static bool PortAccepts();
    static qint64 Address(const QString &ip);

    std::unique_ptr<CPlayerFixture> m_pFixture;
    std::unique_ptr<CFirmwareUpdateDlg> m_pDialog;
    QTemporaryDir m_dir;
    QStringList m_boxes;
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
    // What the dialog told its owner when updates ended.
    QStringList m_ended;
};

namespace {

constexpr int WAIT_MS = 20000;
// Large enough that the loopback's buffers cannot swallow it while the
// player has stopped reading.
constexpr qint64 LARGE_FIRMWARE = 48 * 1024 * 1024;
constexpr qint64 SMALL_FIRMWARE = 300 * 1024;
// The player stops reading, then gives up after this long.
constexpr int STALLED_PLAYER_HOLD_MS = 500;
const QString PLAYER_LINE = QStringLiteral("'Player 2' (127.0.0.2) runs firmware %1");
const QString WAITING = QStringLiteral("waiting for the player to connect");
const QString CHECKING = QStringLiteral("checking the new version");
const QString UNCHECKED =
    QStringLiteral("downloaded, but the new version cannot be checked: this computer does not "
                   "hear players' answers to a search");
// Ample for a player that restarts at once: the check ends as soon as it
// answers with the new version.
constexpr int LONG_VERSION_WAIT_MS = WAIT_MS;
// A search a second: a player that is back answers several, even on a busy
// machine, before the wait ends.
constexpr int SHORT_VERSION_WAIT_MS = 5000;
const QString STOPPED = QStringLiteral(
    "The firmware update was stopped: the player's download was cut off before it had the whole "
    "file.");

} // namespace

void TestFirmwareUpdateDlg::init()
{
    QVERIFY(m_dir.isValid());
    m_boxes.clear();
    m_ended.clear();
    m_answer = QMessageBox::Ok;
    // Every box, also one a late upload failure would show, is answered here.
    CMessageBox::SetInterceptor([this](const CMessageBox::SRequest &request) {
        m_boxes.append(request.m_strText);
        return m_answer;
    });
    m_pFixture = std::make_unique<CPlayerFixture>();
    QString error;
    QVERIFY2(m_pFixture->Start(CPlayerFixture::DefaultPlayer(), &error), qPrintable(error));
}

void TestFirmwareUpdateDlg::cleanup()
{
    m_pDialog.reset();
    // Uploads outlive their dialog; let them end before the player goes.
    QTRY_COMPARE_WITH_TIMEOUT(CFileUpLoader::LiveCount(), 0, WAIT_MS);
    m_pFixture.reset();
    CFileChooser::SetInterceptor({});
    CMessageBox::SetInterceptor({});
}

void TestFirmwareUpdateDlg::Open()
{
    m_pDialog = std::make_unique<CFirmwareUpdateDlg>(m_pFixture->Manager());
    connect(m_pDialog.get(), &CFirmwareUpdateDlg::UpdateEnded, this,
            [this](const QString &text) { m_ended.append(text); });
    m_pDialog->show();
}

QPushButton *TestFirmwareUpdateDlg::Button(int id) const
{
    return CTemplateBuilder::Control<QPushButton>(m_pDialog.get(), id);
}

QProgressBar *TestFirmwareUpdateDlg::Bar() const
{
    return CTemplateBuilder::Control<QProgressBar>(m_pDialog.get(),
                                                   CFirmwareUpdateDlg::IDC_PROGRESS);
}

void TestFirmwareUpdateDlg::Choose(const QString &path)
{
    const QFileInfo file(path);
    CFileChooser::SetInterceptor([file] {
        return std::optional<CFileChooser::SChoice>(
            CFileChooser::SChoice{file.absolutePath(), file.fileName()});
    });
    Button(CFirmwareUpdateDlg::IDC_CHOOSE_FILE)->click();
}

QString TestFirmwareUpdateDlg::WriteFirmware(qint64 size)
{
    return WriteImage(QStringLiteral("firmware.bin"), QStringLiteral("2.2.0"), size);
}

void TestFirmwareUpdateDlg::UpdateWithoutDownload()
{
    m_pFixture->SetFault(
        CSimFault{.m_kind = CSimFault::EKind::DownloadDelay, .m_delayMs = 2 * WAIT_MS});
    Choose(WriteFirmware(SMALL_FIRMWARE));
    Button(CModalDialog::IDOK)->click();
    // Sent without waiting for a reply: the player records it a moment later.
    QTRY_VERIFY_WITH_TIMEOUT(!m_pFixture->LastRequest(QStringLiteral("updateFirmware")).isEmpty(),
                             WAIT_MS);
    QVERIFY(m_boxes.isEmpty());
}

QString TestFirmwareUpdateDlg::WriteImage(const QString &name, const QString &version, qint64 size)
{
    QByteArray image = "no version line\n";
    if (!version.isEmpty())
        image = "KSFW " + version.toLatin1() + '\n';
    image.reserve(size);
    while (image.size() < size)
        image.append(static_cast<char>(image.size() * 7 % 251));
    const QString path = m_dir.filePath(name);
    // Never written through: an earlier case may have left a FIFO there.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return {};
    return path;
}

bool TestFirmwareUpdateDlg::Hear()
{
    CSetupManager &manager = m_pFixture->Manager();
    if (!manager.StartDiscovery())
        return false;
    manager.ChooseLocalIp(CPlayerFixture::LocalIp());
    manager.SweepNow();
    return QTest::qWaitFor(
        [&manager] {
            const QList<CDeviceSummary> devices = manager.GetDevices();
            return std::any_of(devices.cbegin(), devices.cend(), [](const CDeviceSummary &device) {
                return device.ip == CPlayerFixture::PlayerIp() && !device.udn.isEmpty();
            });
        },
        WAIT_MS);
}

bool TestFirmwareUpdateDlg::ReadPlayer()
{
    return m_pFixture->Manager().FetchDeviceData() != 0;
}

QString TestFirmwareUpdateDlg::StateText() const
{
    return CTemplateBuilder::Control<QLabel>(m_pDialog.get(), CFirmwareUpdateDlg::IDC_STATE)
        ->text();
}

bool TestFirmwareUpdateDlg::UpdateToTheEnd(const QString &path)
{
    Choose(path);
    Button(CModalDialog::IDOK)->click();
    const CFirmwareUpdateDlg *dialog = m_pDialog.get();
    return QTest::qWaitFor(
        [dialog] { return dialog->State() == CFirmwareUpdateDlg::EState::Ended; }, 2 * WAIT_MS);
}

qint64 TestFirmwareUpdateDlg::Address(const QString &ip)
{
    return QHostAddress(ip).toIPv4Address();
}

bool TestFirmwareUpdateDlg::PortAccepts()
{
    QTcpSocket socket;
    socket.connectToHost(CPlayerFixture::LocalIp(), CUpdateListener::UPDATE_PORT);
    const bool connected = socket.waitForConnected(WAIT_MS);
    socket.abort();
    return connected;
}

void TestFirmwareUpdateDlg::opensWithItsTextsAndAnEmptyBar()
{
    QVERIFY(ReadPlayer());
    Open();
    const auto label = [this](int id) {
        return CTemplateBuilder::Control<QLabel>(m_pDialog.get(), id)->text();
    };
    QCOMPARE(m_pDialog->windowTitle(), QStringLiteral("Firmware Update"));
    QCOMPARE(label(CFirmwareUpdateDlg::IDC_TITLE), QStringLiteral("Update Firmware"));
    QCOMPARE(label(CFirmwareUpdateDlg::IDC_NOTICE),
             QStringLiteral("Please download the latest firmware from Quenby Digital FTP server "
                            "and use the PC Setup software for firmware update.Firmware update "
                            "can also be done by using halvorin Control apps Firmware update."));
    QCOMPARE(label(CFirmwareUpdateDlg::IDC_FILE_PATH), QString());
    // Which player the update is for, and what it runs now.
    QCOMPARE(label(CFirmwareUpdateDlg::IDC_PLAYER), PLAYER_LINE.arg(QStringLiteral("1.0.0")));
    QCOMPARE(StateText(), QString());
    QCOMPARE(Bar()->minimum(), 0);
    QCOMPARE(Bar()->maximum(), 500);
    QCOMPARE(Bar()->value(), 0);
    QVERIFY(m_pDialog->Listener().isListening());
}

void TestFirmwareUpdateDlg::updateWithoutFileDoesNothing()
{
    Open();
    // A cancelled chooser leaves no path behind.
    CFileChooser::SetInterceptor([] { return std::optional<CFileChooser::SChoice>(); });
    Button(CFirmwareUpdateDlg::IDC_CHOOSE_FILE)->click();
    Button(CModalDialog::IDOK)->click();
    QVERIFY(m_pFixture->Operations().isEmpty());
    for (int id : {int(CModalDialog::IDOK), int(CFirmwareUpdateDlg::IDC_CHOOSE_FILE),
                   int(CModalDialog::IDCANCEL)})
        QVERIFY(Button(id)->isEnabled());
    QVERIFY(m_boxes.isEmpty());
}

void TestFirmwareUpdateDlg::chooserJoinsFolderAndNameAndKeepsThePathOnCancel()
{
    Open();
    auto *label =
        CTemplateBuilder::Control<QLabel>(m_pDialog.get(), CFirmwareUpdateDlg::IDC_FILE_PATH);
    // Joined as they come: a folder that ends in a separator gives two.
    QVERIFY(!WriteFirmware(SMALL_FIRMWARE).isEmpty());
    const QString folder = m_dir.path() + QLatin1Char('/');
    CFileChooser::SetInterceptor([folder] {
        return std::optional<CFileChooser::SChoice>(
            CFileChooser::SChoice{folder, QStringLiteral("firmware.bin")});
    });
    Button(CFirmwareUpdateDlg::IDC_CHOOSE_FILE)->click();
    const QString joined = folder + QStringLiteral("/firmware.bin");
    QCOMPARE(label->text(), joined);
    CFileChooser::SetInterceptor([] { return std::optional<CFileChooser::SChoice>(); });
    Button(CFirmwareUpdateDlg::IDC_CHOOSE_FILE)->click();
    QCOMPARE(label->text(), joined);
    QVERIFY(m_boxes.isEmpty());
}

void TestFirmwareUpdateDlg::wholeRoadEndsWithTheNewVersion()
{
    QVERIFY(Hear());
    QVERIFY(ReadPlayer());
    const QString path =
        WriteImage(QStringLiteral("ks210_2.2.0.bin"), QStringLiteral("2.2.0"), SMALL_FIRMWARE);
    QVERIFY(!path.isEmpty());
    Open();
    Choose(path);
    QCOMPARE(CTemplateBuilder::Control<QLabel>(m_pDialog.get(), CFirmwareUpdateDlg::IDC_FILE_PATH)
                 ->text(),
             path);

    QList<int> progress;
    connect(Bar(), &QProgressBar::valueChanged, this,
            [&progress](int value) { progress.append(value); });
    Button(CModalDialog::IDOK)->click();
    // Cancel stays usable while the dialog waits for the player.
    QVERIFY(Button(CModalDialog::IDCANCEL)->isEnabled());
    QVERIFY(!Button(CModalDialog::IDOK)->isEnabled());
    // The server accepts on this thread: wait with the event loop running.
    QTRY_COMPARE_WITH_TIMEOUT(m_pDialog->State(), CFirmwareUpdateDlg::EState::Ended, 2 * WAIT_MS);

    const QString updated = QStringLiteral("updated: it runs 2.2.0 after its restart");
    QCOMPARE(StateText(), updated);
    // The dialog stays to say so, and names the version the player runs now.
    QVERIFY(m_pDialog->isVisible());
    QCOMPARE(
        CTemplateBuilder::Control<QLabel>(m_pDialog.get(), CFirmwareUpdateDlg::IDC_PLAYER)->text(),
        PLAYER_LINE.arg(QStringLiteral("2.2.0")));
    QCOMPARE(m_pFixture->Manager().GetDevice().firmversion, QStringLiteral("2.2.0"));
    QCOMPARE(m_ended, QStringList{updated});
    for (int id : {int(CModalDialog::IDOK), int(CFirmwareUpdateDlg::IDC_CHOOSE_FILE),
                   int(CModalDialog::IDCANCEL)})
        QVERIFY(Button(id)->isEnabled());
    QCOMPARE(Button(CModalDialog::IDCANCEL)->text(), QStringLiteral("Close"));

    QVERIFY(m_pFixture->LastRequest(QStringLiteral("updateFirmware"))
                .contains("<downloadip>127.0.0.1</downloadip>"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const CSimDownload download =
        m_pFixture->Network().Downloads(CPlayerFixture::PlayerIp()).first();
    QVERIFY(download.m_complete);
    QCOMPARE(download.m_strSha256,
             QString::fromLatin1(
                 QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), 500);
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
    QVERIFY(m_boxes.isEmpty());

    Button(CModalDialog::IDCANCEL)->click();
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), CModalDialog::IDOK);
}

void TestFirmwareUpdateDlg::versionAfterTheRestart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("installs");
    // How long the player stays away while it restarts.
    QTest::addColumn<int>("awayMs");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("version");
    const QString updated = QStringLiteral("updated: it runs 2.2.0 after its restart");
    const int away = CPlayerFixture::UNREACHABLE_MS;
    QTest::newRow("back with the version the name gives")
        << QStringLiteral("ks210_2.2.0.bin") << QStringLiteral("2.2.0") << away
        << LONG_VERSION_WAIT_MS << updated << QStringLiteral("2.2.0");
    QTest::newRow("a name without a version: back with another than before")
        << QStringLiteral("firmware.bin") << QStringLiteral("2.2.0") << away << LONG_VERSION_WAIT_MS
        << updated << QStringLiteral("2.2.0");
    QTest::newRow("an image the player does not take: still the old version")
        << QStringLiteral("ks210_2.2.0.bin") << QString() << away << SHORT_VERSION_WAIT_MS
        << QStringLiteral("not updated: it still runs the old version 1.0.0")
        << QStringLiteral("1.0.0");
    QTest::newRow("back with neither")
        << QStringLiteral("ks210_2.2.0.bin") << QStringLiteral("2.3.0") << away
        << SHORT_VERSION_WAIT_MS << QStringLiteral("not updated: it runs 2.3.0, not 2.2.0")
        << QStringLiteral("2.3.0");
    QTest::newRow("not back in time")
        << QStringLiteral("ks210_2.2.0.bin") << QStringLiteral("2.2.0") << 2 * WAIT_MS << 1000
        << QStringLiteral("the player did not come back within 1 s of the download")
        << QStringLiteral("1.0.0");
}

// Once the player has the whole image, the dialog waits for it to come back
// and says what it runs; the page's record shows that version after.
void TestFirmwareUpdateDlg::versionAfterTheRestart()
{
    QFETCH(QString, name);
    QFETCH(QString, installs);
    QFETCH(int, awayMs);
    QFETCH(int, waitMs);
    QFETCH(QString, state);
    QFETCH(QString, version);
    m_pFixture->Network().SetUnreachableTime(awayMs);
    QVERIFY(Hear());
    QVERIFY(ReadPlayer());
    Open();
    m_pDialog->SetVersionWaitMs(waitMs);
    QVERIFY(UpdateToTheEnd(WriteImage(name, installs, SMALL_FIRMWARE)));

    QCOMPARE(StateText(), state);
    QCOMPARE(m_ended, QStringList{state});
    QCOMPARE(m_pFixture->Manager().GetDevice().firmversion, version);
    QVERIFY(m_boxes.isEmpty());
    Button(CModalDialog::IDCANCEL)->click();
    // Only a player confirmed to run the new version closes as done.
    QCOMPARE(m_pDialog->result(), state.startsWith(QLatin1String("updated"))
                                      ? CModalDialog::IDOK
                                      : CModalDialog::IDCANCEL);
}

// The line under the bar says what the update is doing, with the share of
// the image the player has acknowledged.
void TestFirmwareUpdateDlg::progressIsShownInWordsAndPercent()
{
    Open();
    m_pDialog->SetStallNoticeMs(100);
    UpdateWithoutDownload();
    QCOMPARE(m_pDialog->State(), CFirmwareUpdateDlg::EState::Waiting);
    QCOMPARE(StateText(), WAITING);
    const qint64 player = Address(CPlayerFixture::PlayerIp());
    const auto report = [this, player](int progress) {
        CPostedMessage::Post(m_pDialog.get(), WM_UPLOAD_PROGRESS, progress, player);
        QCoreApplication::sendPostedEvents(m_pDialog.get());
    };
    const QList<std::pair<int, QString>> steps = {{3, QStringLiteral("downloading (0%)")},
                                                  {185, QStringLiteral("downloading (37%)")},
                                                  {499, QStringLiteral("downloading (99%)")}};
    for (const auto &[progress, text] : steps) {
        report(progress);
        QCOMPARE(Bar()->value(), progress);
        QCOMPARE(StateText(), text);
    }
    // Nothing more acknowledged for a while: the player has stopped reading.
    QTRY_COMPARE_WITH_TIMEOUT(StateText(), QStringLiteral("the player stopped reading (99%)"),
                              WAIT_MS);
    QCOMPARE(m_pDialog->State(), CFirmwareUpdateDlg::EState::Stalled);
    QVERIFY(m_pDialog->IsUpdating());
    // The whole image: on to the player's new version, which this manager,
    // hearing no players, cannot find out.
    report(500);
    QTRY_COMPARE_WITH_TIMEOUT(StateText(), UNCHECKED, WAIT_MS);
    QCOMPARE(m_pDialog->State(), CFirmwareUpdateDlg::EState::Ended);
    QVERIFY(!m_pDialog->IsUpdating());
    QCOMPARE(m_ended, QStringList{UNCHECKED});
}

void TestFirmwareUpdateDlg::cancelInEachStateReportsCancelled_data()
{
    QTest::addColumn<CFirmwareUpdateDlg::EState>("state");
    QTest::addColumn<QString>("report");
    using EState = CFirmwareUpdateDlg::EState;
    QTest::newRow("waiting for the player")
        << EState::Waiting << QStringLiteral("cancelled before the player started to download");
    QTest::newRow("downloading") << EState::Downloading
                                 << QStringLiteral("cancelled: the download was cut off at ");
    QTest::newRow("the player stopped reading")
        << EState::Stalled << QStringLiteral("cancelled: the download was cut off at ");
    QTest::newRow("waiting for the new version")
        << EState::Checking
        << QStringLiteral("cancelled while waiting for the player's restart; it has the whole "
                          "image");
}

// Cancel ends the update in whatever state it is: a wait ends, a download
// is cut before the dialog goes, and the report says cancelled, never done.
void TestFirmwareUpdateDlg::cancelInEachStateReportsCancelled()
{
    using EState = CFirmwareUpdateDlg::EState;
    QFETCH(EState, state);
    QFETCH(QString, report);
    qint64 size = SMALL_FIRMWARE;
    if (state == EState::Waiting) {
        m_pFixture->SetFault(
            CSimFault{.m_kind = CSimFault::EKind::DownloadDelay, .m_delayMs = 2 * WAIT_MS});
    } else if (state == EState::Downloading || state == EState::Stalled) {
        // The player stops reading after a little and holds the connection.
        m_pFixture->SetFault(
            CSimFault{.m_kind = CSimFault::EKind::DownloadStopReading, .m_holdMs = 2 * WAIT_MS});
        size = LARGE_FIRMWARE;
    } else {
        // The player takes the image and stays away longer than the test.
        m_pFixture->Network().SetUnreachableTime(2 * WAIT_MS);
        QVERIFY(Hear());
        // Without the version it ran, an image whose name gives none could
        // not be checked at all.
        QVERIFY(ReadPlayer());
    }
    Open();
    // Only the stalled case waits for the notice.
    m_pDialog->SetStallNoticeMs(state == EState::Stalled ? 100 : 2 * WAIT_MS);
    Choose(WriteFirmware(size));
    Button(CModalDialog::IDOK)->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_pDialog->State(), state, WAIT_MS);
    const bool downloading = state == EState::Downloading || state == EState::Stalled;
    // Part of the image is on its way when the download is cut.
    if (downloading)
        QTRY_VERIFY_WITH_TIMEOUT(Bar()->value() > 0, WAIT_MS);
    if (state == EState::Checking)
        QCOMPARE(StateText(), CHECKING);
    QVERIFY(Button(CModalDialog::IDCANCEL)->isEnabled());

    m_answer = QMessageBox::Yes;
    Button(CModalDialog::IDCANCEL)->click();
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), CModalDialog::IDCANCEL);
    QCOMPARE(m_ended.size(), 1);
    QVERIFY2(m_ended.first().startsWith(report), qPrintable(m_ended.first()));
    // Nothing is left running: no download, and no server a late player
    // could still fetch from.
    QCOMPARE(m_pDialog->Listener().RunningUploads(), 0);
    QVERIFY(!PortAccepts());
    // A download only asks first.
    QCOMPARE(m_boxes.size(), downloading ? 2 : 0);
    if (downloading) {
        for (const CSimDownload &download :
             m_pFixture->Network().Downloads(CPlayerFixture::PlayerIp()))
            QVERIFY(download.m_size < LARGE_FIRMWARE);
    }
}

void TestFirmwareUpdateDlg::undeliveredCommandShowsTheFailure()
{
    m_pFixture->SetFault(CSimFault{.m_kind = CSimFault::EKind::Refuse});
    Open();
    Choose(WriteFirmware(SMALL_FIRMWARE));
    Button(CModalDialog::IDOK)->click();
    QCOMPARE(m_boxes, QStringList{QStringLiteral("failed sending file:")});
    for (int id : {int(CModalDialog::IDOK), int(CFirmwareUpdateDlg::IDC_CHOOSE_FILE),
                   int(CModalDialog::IDCANCEL)})
        QVERIFY(Button(id)->isEnabled());
    QVERIFY(m_pDialog->isVisible());
}

void TestFirmwareUpdateDlg::fileChangedAfterChoiceChangesNothing_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::newRow("another image written over it") << QStringLiteral("other");
    QTest::newRow("removed") << QStringLiteral("none");
    QTest::newRow("a FIFO no one writes to") << QStringLiteral("fifo");
    QTest::newRow("a link to /dev/zero") << QStringLiteral("zero");
}

// The image is what was chosen: what happens to the file between the choice
// and the player's download neither changes the bytes nor holds anything up.
void TestFirmwareUpdateDlg::fileChangedAfterChoiceChangesNothing()
{
    QFETCH(QString, replacement);
    const QString path = WriteFirmware(SMALL_FIRMWARE);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray chosen = file.readAll();
    file.close();
    Open();
    Choose(path);

    const QString swapped = m_dir.filePath(QStringLiteral("swapped"));
    if (replacement == QLatin1String("other")) {
        QFile other(swapped);
        QVERIFY(other.open(QIODevice::WriteOnly));
        QVERIFY(other.write(QByteArray("KSFW 9.9.9\n").repeated(1000)) > 0);
    } else if (replacement == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(swapped).constData(), 0600), 0);
    } else if (replacement == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), swapped));
    }
    QVERIFY(QFile::remove(path));
    if (replacement != QLatin1String("none"))
        QVERIFY(QFile::rename(swapped, path));

    Button(CModalDialog::IDOK)->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_pDialog->State(), CFirmwareUpdateDlg::EState::Ended, WAIT_MS);
    QCOMPARE(StateText(), UNCHECKED);
    QTRY_COMPARE_WITH_TIMEOUT(m_pFixture->Network().Downloads(CPlayerFixture::PlayerIp()).size(), 1,
                              WAIT_MS);
    const CSimDownload download =
        m_pFixture->Network().Downloads(CPlayerFixture::PlayerIp()).first();
    QVERIFY(download.m_complete);
    QCOMPARE(download.m_size, chosen.size());
    QCOMPARE(
        download.m_strSha256,
        QString::fromLatin1(QCryptographicHash::hash(chosen, QCryptographicHash::Sha256).toHex()));
    QVERIFY(m_boxes.isEmpty());
}

void TestFirmwareUpdateDlg::onlyThePlayersMessagesCount_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("counts");
    QTest::newRow("the player's own") << CPlayerFixture::PlayerIp() << true;
    QTest::newRow("another host's") << QStringLiteral("127.0.0.9") << false;
    QTest::newRow("nobody's") << QStringLiteral("0.0.0.0") << false;
}

// Anyone can download from the file server; progress, a completion or a
// failure of a download that is not the player's own leaves the update as
// it is.
void TestFirmwareUpdateDlg::onlyThePlayersMessagesCount()
{
    QFETCH(QString, from);
    QFETCH(bool, counts);
    Open();
    UpdateWithoutDownload();
    const qint64 sender = Address(from);
    const auto post = [this, sender](int type, int progress, const QString &text) {
        CPostedMessage::Post(m_pDialog.get(), type, progress, sender, text);
        QCoreApplication::sendPostedEvents(m_pDialog.get());
    };

    post(WM_UPLOAD_PROGRESS, 123, {});
    QCOMPARE(Bar()->value(), counts ? 123 : 0);
    QCOMPARE(StateText(), counts ? QStringLiteral("downloading (24%)") : WAITING);

    const QString failure = QStringLiteral("Server Socket failed to send: 104");
    post(WM_UPLOAD_FAILED, 0, failure);
    QCOMPARE(m_boxes, counts ? QStringList{failure} : QStringList{});
    // The failure of the player's own download ends the update and gives
    // the buttons back.
    QCOMPARE(Button(CModalDialog::IDOK)->isEnabled(), counts);
    QCOMPARE(m_pDialog->State(),
             counts ? CFirmwareUpdateDlg::EState::Ended : CFirmwareUpdateDlg::EState::Waiting);
    QCOMPARE(m_ended.size(), counts ? 1 : 0);

    // A completion after the failure is no news; one from another host
    // never was.
    post(WM_UPLOAD_PROGRESS, 500, {});
    QCOMPARE(Bar()->value(), counts ? 123 : 0);
    QCOMPARE(m_ended.size(), counts ? 1 : 0);
    QVERIFY(m_pDialog->isVisible());
}

// Another host fetching the whole image while the player has not come is not
// the player's update completing.
void TestFirmwareUpdateDlg::anotherHostsDownloadDoesNotCompleteTheUpdate()
{
    Open();
    UpdateWithoutDownload();
    CTestDownloader stranger(QStringLiteral("127.0.0.9"));
    stranger.Start(CUpdateListener::UPDATE_PORT);
    QTRY_VERIFY_WITH_TIMEOUT(stranger.IsDone(), WAIT_MS);
    QCOMPARE(stranger.Received(), SMALL_FIRMWARE);
    QTRY_COMPARE_WITH_TIMEOUT(CFileUpLoader::LiveCount(), 0, WAIT_MS);
    QCoreApplication::sendPostedEvents(m_pDialog.get());

    QVERIFY(m_pDialog->isVisible());
    QVERIFY(!m_pDialog->IsUpdating());
    QCOMPARE(Bar()->value(), 0);
    QCOMPARE(StateText(), WAITING);
    QVERIFY(!Button(CModalDialog::IDOK)->isEnabled());
    QVERIFY(!Button(CFirmwareUpdateDlg::IDC_CHOOSE_FILE)->isEnabled());
    QVERIFY(m_ended.isEmpty());
    QVERIFY(m_boxes.isEmpty());
}

void TestFirmwareUpdateDlg::cancelAsksWhileUpdating()
{
    m_pFixture->SetFault(CSimFault{.m_kind = CSimFault::EKind::DownloadStopReading,
                                   .m_holdMs = STALLED_PLAYER_HOLD_MS});
    Open();
    Choose(WriteFirmware(LARGE_FIRMWARE));
    Button(CModalDialog::IDOK)->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_pDialog->IsUpdating(), WAIT_MS);

    const QString question =
        QStringLiteral("Updating Firmawre is continuing.\ndo you want to stop current task?");
    m_answer = QMessageBox::No;
    // Escape is the cancel command too, even while "Cancel" is disabled.
    QTest::keyClick(m_pDialog.get(), Qt::Key_Escape);
    QCOMPARE(m_boxes, QStringList{question});
    QVERIFY(m_pDialog->isVisible());

    m_answer = QMessageBox::Yes;
    QTest::keyClick(m_pDialog.get(), Qt::Key_Escape);
    QCOMPARE(m_boxes, (QStringList{question, question, STOPPED}));
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), CModalDialog::IDCANCEL);
}

// Yes stops the task: the player's connection is cut with a reset before
// the dialog closes, no byte follows, and the user is told.
void TestFirmwareUpdateDlg::yesStopsTheDownload()
{
    Open();
    m_pFixture->SetFault(
        CSimFault{.m_kind = CSimFault::EKind::DownloadDelay, .m_delayMs = 2 * WAIT_MS});
    Choose(WriteFirmware(LARGE_FIRMWARE));
    Button(CModalDialog::IDOK)->click();
    // The player downloads, and does not read while the question is open.
    const CPlainConnection player(CPlayerFixture::PlayerIp(), CUpdateListener::UPDATE_PORT);
    QVERIFY(player.IsConnected());
    QTRY_VERIFY_WITH_TIMEOUT(m_pDialog->IsUpdating(), WAIT_MS);
    QCOMPARE(m_pDialog->Listener().RunningUploads(), 1);

    m_answer = QMessageBox::Yes;
    QTest::keyClick(m_pDialog.get(), Qt::Key_Escape);
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), CModalDialog::IDCANCEL);
    QCOMPARE(m_boxes, (QStringList{QStringLiteral("Updating Firmawre is continuing.\ndo you want "
                                                  "to stop current task?"),
                                   STOPPED}));
    QCOMPARE(m_pDialog->Listener().RunningUploads(), 0);

    qint64 nReceived = 0;
    QCOMPARE(player.ReadToEnd(&nReceived), ECONNRESET);
    QVERIFY(nReceived < LARGE_FIRMWARE);
    // The cut download's own failure is part of the stop, not news.
    QCoreApplication::sendPostedEvents(m_pDialog.get());
    QCOMPARE(m_boxes.size(), 2);
}

// Another program on the port would hand the player whatever it serves:
// the dialog says who holds it and does not send the player there.
void TestFirmwareUpdateDlg::busyPortIsNamedAndNothingIsSent()
{
    auto squatter = std::make_unique<QTcpServer>();
    QVERIFY(squatter->listen(QHostAddress::AnyIPv4, CUpdateListener::UPDATE_PORT));
    Open();
    QVERIFY(!m_pDialog->Listener().isListening());
    const QString path = WriteFirmware(SMALL_FIRMWARE);
    Choose(path);
    Button(CModalDialog::IDOK)->click();

    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().contains(QStringLiteral("TCP port 10017")),
             qPrintable(m_boxes.first()));
    QVERIFY2(m_boxes.first().contains(
                 QStringLiteral("(pid %1)").arg(QCoreApplication::applicationPid())),
             qPrintable(m_boxes.first()));
    QVERIFY(!m_pFixture->Operations().contains(QStringLiteral("updateFirmware")));
    for (int id : {int(CModalDialog::IDOK), int(CFirmwareUpdateDlg::IDC_CHOOSE_FILE),
                   int(CModalDialog::IDCANCEL)})
        QVERIFY(Button(id)->isEnabled());

    // Once the port is free, "Update" takes it and the update goes through.
    squatter.reset();
    Button(CModalDialog::IDOK)->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_pDialog->State(), CFirmwareUpdateDlg::EState::Ended, WAIT_MS);
    QCOMPARE(StateText(), UNCHECKED);
    QCOMPARE(m_boxes.size(), 1);
    // The player, which has downloaded by now, was told once: the second time.
    QCOMPARE(m_pFixture->Operations().count(QStringLiteral("updateFirmware")), 1);
}

void TestFirmwareUpdateDlg::cancelBeforeUpdateClosesAtOnce()
{
    Open();
    Button(CModalDialog::IDCANCEL)->click();
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), CModalDialog::IDCANCEL);
    QVERIFY(m_boxes.isEmpty());
}

void TestFirmwareUpdateDlg::serverListensExactlyAsLongAsTheDialog()
{
    QVERIFY(!PortAccepts());
    Open();
    QVERIFY(PortAccepts());
    Button(CModalDialog::IDCANCEL)->click();
    QVERIFY(!PortAccepts());

    // Also when the dialog goes without being ended.
    Open();
    QVERIFY(PortAccepts());
    m_pDialog.reset();
    QVERIFY(!PortAccepts());
}

void TestFirmwareUpdateDlg::unusableFileIsRefusedWhenChosen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString notAFile = QStringLiteral("File open fail: %1 (not a regular file)");
    QTest::newRow("no bytes") << QStringLiteral("empty") << QStringLiteral("empty.bin")
                              << QStringLiteral("'%1' is empty: choose a firmware file.");
    QTest::newRow("2 GiB") << QStringLiteral("huge") << QStringLiteral("huge.bin")
                           << QStringLiteral("'%1' is too large: a firmware file is smaller "
                                             "than 2 GiB.");
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("gone.bin")
                             << QStringLiteral("File open fail: %1 (No such file or directory)");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("folder.bin")
                              << QStringLiteral("File open fail: %1 (Is a directory)");
    // Refused at once: opening it to read would wait for a writer.
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("fifo.bin") << notAFile;
    // Endless zeros, reported as no bytes at all.
    QTest::newRow("a device") << QStringLiteral("device") << QStringLiteral("zero.bin") << notAFile;
    QTest::newRow("a file the user may not read")
        << QStringLiteral("locked") << QStringLiteral("locked.bin")
        << QStringLiteral("File open fail: %1 (Permission denied)");
}

void TestFirmwareUpdateDlg::unusableFileIsRefusedWhenChosen()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(name);
    if (kind == QLatin1String("empty") || kind == QLatin1String("huge")) {
        // Sparse: no disk space is used for the large one.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(
            file.resize(kind == QLatin1String("huge") ? CFileUpLoader::MAX_FILE_LENGTH + 1 : 0));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir.path()).mkdir(name));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("locked")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("KSFW 2.2.0\n") > 0);
        QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    }
    Open();
    const QString good = WriteFirmware(SMALL_FIRMWARE);
    Choose(good);
    {
        // Root would read the locked file all the same.
        const CFileReadDenial denial;
        Choose(path);
    }
    QCOMPARE(m_boxes, QStringList{message.arg(path)});
    // The earlier choice stays.
    QCOMPARE(CTemplateBuilder::Control<QLabel>(m_pDialog.get(), CFirmwareUpdateDlg::IDC_FILE_PATH)
                 ->text(),
             good);
    QVERIFY(QFile::remove(path) || QDir(m_dir.path()).rmdir(name) ||
            kind == QLatin1String("missing"));
}

// Each failure of an update reports once; one that comes while a box is open
// waits for it instead of opening a box over it.
void TestFirmwareUpdateDlg::failuresNeverNestTheirBoxes()
{
    Open();
    UpdateWithoutDownload();
    const qint64 player = Address(CPlayerFixture::PlayerIp());
    int open = 0;
    int mostOpen = 0;
    QStringList shown;
    const QString first = QStringLiteral("Server Socket failed to send: 104");
    const QString second = QStringLiteral("Server Socket failed to send: 32");
    const QString third = QStringLiteral("File open fail: no firmware file was chosen");
    CFirmwareUpdateDlg *dialog = m_pDialog.get();
    CMessageBox::SetInterceptor([&, player](const CMessageBox::SRequest &request) {
        mostOpen = std::max(mostOpen, ++open);
        shown.append(request.m_strText);
        if (shown.size() == 1) {
            // A real box runs the event loop while it is open.
            CPostedMessage::Post(dialog, WM_UPLOAD_FAILED, 0, player, second);
            CPostedMessage::Post(dialog, WM_UPLOAD_FAILED, 0, player, third);
            QCoreApplication::sendPostedEvents(dialog);
        }
        --open;
        return QMessageBox::Ok;
    });
    CPostedMessage::Post(dialog, WM_UPLOAD_FAILED, 0, player, first);
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, WAIT_MS);
    QCOMPARE(mostOpen, 1);
    QCOMPARE(shown, (QStringList{first, second + QLatin1Char('\n') + third}));
}

void TestFirmwareUpdateDlg::noPlayerFetchingSaysSoAndReenablesTheButtons()
{
    // The player takes the command and does not connect while the test runs.
    m_pFixture->SetFault(
        CSimFault{.m_kind = CSimFault::EKind::DownloadDelay, .m_delayMs = 2 * WAIT_MS});
    Open();
    m_pDialog->SetConnectWaitMs(200);
    Choose(WriteFirmware(SMALL_FIRMWARE));
    Button(CModalDialog::IDOK)->click();
    QVERIFY(!Button(CModalDialog::IDOK)->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), 1, WAIT_MS);
    QVERIFY(m_boxes.first().contains(QStringLiteral("10017")));
    QVERIFY(m_boxes.first().contains(QStringLiteral("firewall")));
    for (int id : {int(CModalDialog::IDOK), int(CFirmwareUpdateDlg::IDC_CHOOSE_FILE),
                   int(CModalDialog::IDCANCEL)})
        QVERIFY(Button(id)->isEnabled());
    QVERIFY(m_pDialog->isVisible());
}

void TestFirmwareUpdateDlg::closeBoxWorksWhileNoDownloadRuns()
{
    m_pFixture->SetFault(
        CSimFault{.m_kind = CSimFault::EKind::DownloadDelay, .m_delayMs = 2 * WAIT_MS});
    Open();
    Choose(WriteFirmware(SMALL_FIRMWARE));
    Button(CModalDialog::IDOK)->click();
    QCOMPARE(m_pDialog->State(), CFirmwareUpdateDlg::EState::Waiting);
    // Waiting for a player that does not come: the close box closes at once.
    QVERIFY(m_pDialog->close());
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), CModalDialog::IDCANCEL);
    QCOMPARE(m_ended.size(), 1);
    QVERIFY(m_boxes.isEmpty());
}

void TestFirmwareUpdateDlg::closeBoxAsksWhileADownloadRuns()
{
    m_pFixture->SetFault(CSimFault{.m_kind = CSimFault::EKind::DownloadStopReading,
                                   .m_holdMs = STALLED_PLAYER_HOLD_MS});
    Open();
    Choose(WriteFirmware(LARGE_FIRMWARE));
    Button(CModalDialog::IDOK)->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_pDialog->IsUpdating(), WAIT_MS);
    m_answer = QMessageBox::No;
    QVERIFY(!m_pDialog->close());
    QVERIFY(m_pDialog->isVisible());
    QCOMPARE(m_boxes, QStringList{QStringLiteral(
                          "Updating Firmawre is continuing.\ndo you want to stop current task?")});
}

KESTAVON_UI_TEST_MAIN(TestFirmwareUpdateDlg)
#include "tst_firmwareupdatedlg.moc"
