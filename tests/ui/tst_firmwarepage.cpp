#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "filechooser.h"
#include "firmwareupdatedlg.h"
#include "mainwindowfixture.h"
#include "messageboxrecorder.h"
#include "modalwatcher.h"
#include "overviewmodel.h"
#include "statusline.h"
#include "templatebuilder.h"
#include "uitestmain.h"

// A firmware update run from the device page as a person runs it: the page
// shows the version the player came back with, without the player being
// chosen again, and the window's status line says how the update ended.
class TestFirmwarePage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pageAndStatusLineShowTheOutcome_data();
    void pageAndStatusLineShowTheOutcome();

private:
    QString PageVersion() const;
    QString OverviewVersion(const QString &ip) const;
    // An image the simulated player installs as version; none: one it does
    // not take.
    QString WriteImage(const QString &name, const QString &version);

    std::unique_ptr<CMainWindowFixture> m_pFixture;
    QTemporaryDir m_dir;
};

namespace {

constexpr int WAIT_MS = CMainWindowFixture::WAIT_MS;
// The player restarts at once; it is not waited for.
constexpr int RESTART_MS = 200;
// A search a second: a player that is back answers several, even on a busy
// machine, before the wait ends.
constexpr int SHORT_VERSION_WAIT_MS = 5000;
constexpr qint64 IMAGE_SIZE = 200 * 1024;

} // namespace

void TestFirmwarePage::init()
{
    QVERIFY(m_dir.isValid());
    m_pFixture = std::make_unique<CMainWindowFixture>();
    QString error;
    QVERIFY2(m_pFixture->Start(CMainWindowFixture::DemoPlayers().mid(0, 1), &error),
             qPrintable(error));
    m_pFixture->Network().SetUnreachableTime(RESTART_MS);
    QVERIFY(m_pFixture->WaitForDevices(1));
    QVERIFY(m_pFixture->SelectAndWaitForPage(QStringLiteral("Living Room"), true));
}

void TestFirmwarePage::cleanup()
{
    m_pFixture.reset();
    CFileChooser::SetInterceptor({});
}

QString TestFirmwarePage::PageVersion() const
{
    // The fifth of the six information labels.
    return CTemplateBuilder::Control<QLabel>(&m_pFixture->Window().MainView(),
                                             CSetupMainView::IDC_LAN_IP + 4)
        ->text();
}

QString TestFirmwarePage::OverviewVersion(const QString &ip) const
{
    const COverviewModel &model = m_pFixture->Window().OverviewModel();
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, COverviewModel::COL_ADDRESS).data().toString() == ip)
            return model.index(row, COverviewModel::COL_FIRMWARE).data().toString();
    }
    return {};
}

QString TestFirmwarePage::WriteImage(const QString &name, const QString &version)
{
    QByteArray image = "no version line\n";
    if (!version.isEmpty())
        image = "KSFW " + version.toLatin1() + '\n';
    image.resize(IMAGE_SIZE, '\x5a');
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return {};
    return path;
}

void TestFirmwarePage::pageAndStatusLineShowTheOutcome_data()
{
    QTest::addColumn<QString>("installs");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("status");
    QTest::newRow("updated") << QStringLiteral("2.2.0") << QStringLiteral("2.2.0")
                             << QStringLiteral("Firmware update of 'Living Room' (127.0.0.2): "
                                               "updated: it runs 2.2.0 after its restart.");
    QTest::newRow("the old version still")
        << QString() << QStringLiteral("1.0.0")
        << QStringLiteral("Firmware update of 'Living Room' (127.0.0.2): not updated: it still "
                          "runs the old version 1.0.0.");
}

void TestFirmwarePage::pageAndStatusLineShowTheOutcome()
{
    QFETCH(QString, installs);
    QFETCH(QString, version);
    QFETCH(QString, status);
    QCOMPARE(PageVersion(), QStringLiteral("1.0.0"));
    const QString path = WriteImage(QStringLiteral("ks210_2.2.0.bin"), installs);
    QVERIFY(!path.isEmpty());
    const QString folder = m_dir.path();
    CFileChooser::SetInterceptor([folder] {
        return std::optional<CFileChooser::SChoice>(
            CFileChooser::SChoice{folder, QStringLiteral("ks210_2.2.0.bin")});
    });
    const CMessageBoxRecorder boxes;

    // What the page shows the moment the dialog says the update has ended,
    // while the dialog is still open.
    QString shownWhileOpen;
    CModalWatcher watcher;
    watcher.Expect([this, &shownWhileOpen](QDialog *dialog) {
        auto *update = qobject_cast<CFirmwareUpdateDlg *>(dialog);
        QVERIFY(update);
        update->SetVersionWaitMs(SHORT_VERSION_WAIT_MS);
        connect(update, &CFirmwareUpdateDlg::UpdateEnded, update, [this, update, &shownWhileOpen] {
            shownWhileOpen = PageVersion();
            // Closed as a person would, once the outcome is there to read.
            QTimer::singleShot(0, update, [update] {
                CTemplateBuilder::Control<QPushButton>(update, CModalDialog::IDCANCEL)->click();
            });
        });
        CTemplateBuilder::Control<QPushButton>(update, CFirmwareUpdateDlg::IDC_CHOOSE_FILE)
            ->click();
        CTemplateBuilder::Control<QPushButton>(update, CModalDialog::IDOK)->click();
    });
    CTemplateBuilder::Control<QPushButton>(&m_pFixture->Window().MainView(),
                                           CSetupMainView::IDC_FIRMWARE_UPDATE)
        ->click();

    QCOMPARE(watcher.Pending(), 0);
    QCOMPARE(shownWhileOpen, version);
    QCOMPARE(PageVersion(), version);
    QCOMPARE(m_pFixture->Window().StatusLine().Text(), status);
    QVERIFY(boxes.Texts().isEmpty());
    // The overview reads the player again: its row shows the same version.
    QTRY_COMPARE_WITH_TIMEOUT(OverviewVersion(QStringLiteral("127.0.0.2")), version, WAIT_MS);
}

KESTAVON_UI_TEST_MAIN(TestFirmwarePage)
#include "tst_firmwarepage.moc"
