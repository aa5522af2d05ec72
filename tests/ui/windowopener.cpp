/*
 * Opens each named window in front of the fixture's main window and hands it to a check. The main
 * window and the device page are checked in place. The message box is checked through a
 * CModalWatcher while it runs modally. Every dialog is built on the heap over the main window
 * after Kitchen's page is selected, then shown, checked and hidden. CIdleRunner and OneEntryPlan
 * give the plan dialog a runner that never finishes and a plan with one entry.
 */
#include "windowopener.h"

#include <memory>

#include <QSignalSpy>
#include <QTest>

#include "aboutdlg.h"
#include "aplistdlg.h"
#include "apsettingdlg.h"
#include "diagnosedlg.h"
#include "firmwareupdatedlg.h"
#include "mainwindowfixture.h"
#include "messagebox.h"
#include "modalwatcher.h"
#include "planapplydlg.h"
#include "planpasswordprompt.h"
#include "planrunner.h"
#include "renamedlg.h"
#include "scanrangedlg.h"
#include "setupdlg.h"

using namespace Qt::StringLiterals;

namespace {

// Never finishes: the dialog is only looked at.
class CIdleRunner : public CPlanRunner
{
public:
    // Ignores its done callback, so the plan dialog never sees a run end.
    void Start(const QList<CPlanEntry> &, bool, Done) override {}
    void Cancel() override {}
};

QList<CPlanEntry> OneEntryPlan()
{
    QString error;
    // The resolver returns nullopt for every name; a plan that fails to parse yields an empty list
    // rather than failing here.
    const auto plan = CPlan::FromJson(
        QByteArrayLiteral(R"([{"udn": "uuid:a", "name": "Den"}])"),
        [](const QString &) { return std::nullopt; }, &error);
    return plan.value_or(QList<CPlanEntry>());
}

} // namespace

// Each name has a branch in OpenAndCheck; a name without one reaches QVERIFY2 with window still
// null and fails with the name printed.
QStringList CWindowOpener::Names()
{
    return {u"main window"_s,       u"device page"_s,        u"about"_s,
            u"wifi network list"_s, u"other access point"_s, u"listed access point"_s,
            u"lan setup"_s,         u"wifi setup"_s,         u"firmware update"_s,
            u"diagnose"_s,          u"scan range"_s,         u"rename"_s,
            u"apply plan"_s,        u"password prompt"_s,    u"message box"_s};
}

void CWindowOpener::OpenAndCheck(CMainWindowFixture &fixture, const QString &name,
                                 const std::function<void(QWidget *)> &check)
{
    CHalvorinSetup101Dlg &main = fixture.Window();
    CSetupManager &manager = main.Manager();
    std::unique_ptr<QWidget> window;
    CIdleRunner runner;
    if (name == u"main window"_s) {
        check(&main);
        return;
    }
    if (name == u"device page"_s) {
        QVERIFY(fixture.SelectAndWaitForPage(u"Kitchen"_s, true));
        check(&main);
        return;
    }
    if (name == u"message box"_s) {
        CModalWatcher watcher;
        // When the box shows, the check runs and done(0) closes it so that Show returns.
        watcher.Expect([&check](QDialog *box) {
            check(box);
            box->done(0);
        });
        CMessageBox::Show(u"Renaming the player failed."_s, CMessageBox::EButtons::YesNo);
        // No pending expectation left means a box really showed and was checked.
        QCOMPARE(watcher.Pending(), 0);
        return;
    }
    // Every dialog below opens with Kitchen's page selected.
    QVERIFY(fixture.SelectAndWaitForPage(u"Kitchen"_s, true));
    if (name == u"about"_s)
        window = std::make_unique<CAboutDlg>(&main);
    else if (name == u"wifi network list"_s)
        window = std::make_unique<CAPListDlg>(manager, &main);
    else if (name == u"other access point"_s)
        window = std::make_unique<CAPSettingDlg>(manager, &main);
    else if (name == u"listed access point"_s)
        window = std::make_unique<CAPSettingDlg>(manager, u"Home"_s, u"WPA2PSK"_s, u"NO"_s, u"NO"_s,
                                                 &main);
    else if (name == u"lan setup"_s)
        window = std::make_unique<CSetupDlg>(manager, true, &main);
    else if (name == u"wifi setup"_s)
        window = std::make_unique<CSetupDlg>(manager, false, &main);
    else if (name == u"firmware update"_s)
        window = std::make_unique<CFirmwareUpdateDlg>(manager, &main);
    else if (name == u"diagnose"_s)
        window = std::make_unique<CDiagnoseDlg>(
            [](const QString &, const QStringList &) { return std::optional<QString>(); }, &main);
    else if (name == u"scan range"_s)
        window = std::make_unique<CScanRangeDlg>(&main);
    else if (name == u"rename"_s)
        window = std::make_unique<CRenameDlg>(
            QList<CDeviceSummary>{
                CDeviceSummary(u"Kitchen"_s, u"KS-210"_s, u"127.0.0.3"_s, u"uuid:a"_s)},
            &main);
    else if (name == u"apply plan"_s)
        window = std::make_unique<CPlanApplyDlg>(u"site.json"_s, OneEntryPlan(), runner, &main);
    else if (name == u"password prompt"_s)
        window = std::make_unique<CPlanPasswordPrompt>(u"KESTAVON_PASSWORD"_s, &main);
    QVERIFY2(window, qPrintable(name));
    window->show();
    if (auto *diagnose = qobject_cast<CDiagnoseDlg *>(window.get())) {
        QSignalSpy done(diagnose, &CDiagnoseDlg::ChecksDone);
        // On show the Diagnose dialog may be running its checks; if so the check waits for
        // ChecksDone so it sees the results, otherwise it goes on at once.
        QVERIFY(!diagnose->IsRunning() || done.wait(CMainWindowFixture::WAIT_MS));
    }
    check(window.get());
    // Hidden before the unique_ptr deletes it at the end of the scope.
    window->hide();
}
