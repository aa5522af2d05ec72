/*
 * Checks the main window, its device page, the About box and the engine's error texts under a
 * German catalogue that init installs. Each test starts a fixture with the first two demo players
 * and waits until both are listed, so the status line and the device page have content. Shown maps
 * a name from a row of data to a visible or spoken text, with underlined-letter markers stripped,
 * and each row's result is compared with its German column. Engine texts come from calling the
 * engine directly, once with the catalogue installed and once after removing it.
 */
#include <memory>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "aboutdlg.h"
#include "doctorfinding.h"
#include "firewallcheck.h"
#include "kestavonversion.h"
#include "mainwindowfixture.h"
#include "mnemonics.h"
#include "setupmainview.h"
#include "statusline.h"
#include "sweeprange.h"
#include "templatebuilder.h"
#include "translations.h"
#include "uitestmain.h"
#include "updatelistener.h"
#include "uploadfile.h"

using namespace Qt::StringLiterals;

// The window as a German desktop shows it: the texts of its templates, of
// its code and of Qt all in German, the values the players told as they
// were.
class TestWindowLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Installs the catalogue before the fixture is built, so every text the window creates is
    // already translated, then starts two demo players and fails unless both appear.
    void init();
    // Destroys the fixture before removing the catalogue, the reverse of the order in init.
    void cleanup();
    void windowSpeaksGerman_data();
    void windowSpeaksGerman();
    void aboutBoxNamesTheBuiltVersion();
    void engineTextsFollowTheCatalogue_data();
    void engineTextsFollowTheCatalogue();

private:
    // The text of what (a name from the table) as it shows, without its
    // underlined letter.
    QString Shown(const QString &what);

    std::unique_ptr<CMainWindowFixture> m_pFixture;
};

namespace {

// Offset from IDC_LAN_IP to the version label, used by adding it to that control id.
constexpr int FIRMWARE_FIELD = 4;

// Collects every QLabel below page, nested ones included, with mnemonics stripped, so a group
// title compares without its underlined-letter marker.
QStringList LabelTexts(const QWidget *page)
{
    QStringList texts;
    for (const QLabel *label : page->findChildren<QLabel *>())
        texts.append(CMnemonics::Strip(label->text()));
    return texts;
}

// Empty when the template has no push button with id, so a missing control fails the comparison
// instead of dereferencing null.
QString ButtonText(QWidget *page, int id)
{
    const auto *button = CTemplateBuilder::Control<QPushButton>(page, id);
    return button ? CMnemonics::Strip(button->text()) : QString();
}

// The name a screen reader announces for widget, or empty when Qt gives no accessible interface
// for it.
QString AccessibleName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// What the engine says (a name from the table) in the language installed
// now: texts the window puts into its message boxes and the Diagnose dialog.
QString EngineText(const QString &what)
{
    // Both scan range rows use Parse only for the error it writes through its out parameter; its
    // return value is ignored.
    if (what == u"scan range too wide"_s || what == u"scan range not a network"_s) {
        QString error;
        const bool wide = what == u"scan range too wide"_s;
        CSweepRange::Parse(wide ? u"10.0.0.0/8"_s : u"kitchen"_s, &error);
        return error;
    }
    if (what == u"firmware file unreadable"_s)
        return CUploadFile::OpenFailText(u"/srv/fw.bin"_s, u"gone"_s);
    if (what == u"no firmware file"_s)
        return CUploadFile::OpenFailText(QString(), QString());
    if (what == u"download not served"_s)
        return CUpdateListener::NotServedText();
    if (what == u"firewall finding"_s) {
        // The ruleset is expected to give exactly one finding; any other count yields an empty
        // text, which fails the row in both languages.
        const QList<CDoctorFinding> findings = CFirewallCheck::NftablesFindings(
            u"table inet filter {\n chain input {\n type filter hook input priority 0; "
            "policy drop;\n }\n}\n"_s);
        return findings.size() == 1 ? findings.first().m_strDetail : QString();
    }
    // An unknown name gives an empty text, so a row with a mistyped name fails both comparisons.
    return {};
}

} // namespace

void TestWindowLanguage::init()
{
    // Fails the whole test function if the German catalogue cannot be installed.
    QVERIFY(CTranslations::Install(QLocale(u"de_DE"_s)));
    m_pFixture = std::make_unique<CMainWindowFixture>();
    QString error;
    QVERIFY2(m_pFixture->Start(CMainWindowFixture::DemoPlayers().mid(0, 2), &error),
             qPrintable(error));
    // The row for the status line expects "2 Player gefunden", which needs both players found
    // here.
    QVERIFY(m_pFixture->WaitForDevices(2));
}

void TestWindowLanguage::cleanup()
{
    m_pFixture.reset();
    CTranslations::Remove();
}

QString TestWindowLanguage::Shown(const QString &what)
{
    CHalvorinSetup101Dlg &window = m_pFixture->Window();
    // Names that belong to the main window are answered before the device page is opened; every
    // later name first selects Kitchen and waits for its page.
    if (what == u"adapter list, spoken"_s)
        return AccessibleName(m_pFixture->AdapterList());
    if (what == u"refresh button"_s)
        return ButtonText(&window, CHalvorinSetup101Dlg::IDC_REFRESH);
    if (what == u"all players button"_s)
        return CMnemonics::Strip(window.AllPlayersButton()->text());
    if (what == u"all players, spoken"_s)
        return AccessibleName(window.AllPlayersButton());
    if (what == u"about button"_s)
        return CMnemonics::Strip(window.StatusLine().AboutButton()->text());
    if (what == u"status line"_s)
        return window.StatusLine().Text();
    if (what == u"device list, spoken"_s)
        return AccessibleName(m_pFixture->DeviceList());
    // The rest is on the device page.
    if (!m_pFixture->SelectAndWaitForPage(u"Kitchen"_s, true))
        return {};
    CSetupMainView &page = window.MainView();
    if (what == u"reboot button"_s)
        return ButtonText(&page, CSetupMainView::IDC_REBOOT);
    if (what == u"wifi selection button"_s)
        return ButtonText(&page, CSetupMainView::IDC_WIFI_SELECTION);
    if (what == u"firmware version, spoken"_s) {
        // After the lan and wifi addresses and the lan and wifi macs.
        auto *version =
            CTemplateBuilder::Control<QLabel>(&page, CSetupMainView::IDC_LAN_IP + FIRMWARE_FIELD);
        // The accessible name contains the label's own text, and replacing it with "<value>" keeps
        // the row independent of the firmware the demo player reports, e.g. "Firmware-Version:
        // 2.1.7" becomes "Firmware-Version: <value>".
        return version ? AccessibleName(version).replace(version->text(), u"<value>"_s) : QString();
    }
    // A group's title: one of the page's labels.
    const QStringList labels = LabelTexts(&page);
    // A name matching no key above is taken as a label text and returned unchanged when found;
    // otherwise all labels are joined with '|' so the failure message shows what the page holds.
    return labels.contains(what) ? what : labels.join(u'|');
}

void TestWindowLanguage::windowSpeaksGerman_data()
{
    QTest::addColumn<QString>("what");
    // The first column is either a key for Shown or, for group titles, the German label text
    // itself.
    QTest::addColumn<QString>("german");
    QTest::newRow("adapter list, spoken")
        << u"adapter list, spoken"_s << u"Liste der Netzwerkadapter"_s;
    QTest::newRow("refresh button") << u"refresh button"_s << u"Neu suchen"_s;
    QTest::newRow("all players button") << u"all players button"_s << u"Alle Player"_s;
    QTest::newRow("all players, spoken") << u"all players, spoken"_s << u"Alle Player"_s;
    QTest::newRow("about button") << u"about button"_s << u"Über…"_s;
    QTest::newRow("status line after the search") << u"status line"_s << u"2 Player gefunden"_s;
    QTest::newRow("device list, spoken") << u"device list, spoken"_s << u"Geräteliste"_s;
    QTest::newRow("name group title") << u"Gerätenamen ändern"_s << u"Gerätenamen ändern"_s;
    QTest::newRow("information group title")
        << u"Geräteinformationen"_s << u"Geräteinformationen"_s;
    QTest::newRow("reboot button") << u"reboot button"_s << u"Neu starten"_s;
    QTest::newRow("wifi selection button") << u"wifi selection button"_s << u"zur WLAN-Auswahl"_s;
    QTest::newRow("firmware version, spoken")
        << u"firmware version, spoken"_s << u"Firmware-Version: <value>"_s;
}

void TestWindowLanguage::windowSpeaksGerman()
{
    QFETCH(QString, what);
    QTEST(Shown(what), "german");
}

// The box's product line is the template's, in German, with the version
// built rather than the one the template names.
void TestWindowLanguage::aboutBoxNamesTheBuiltVersion()
{
    CAboutDlg about(&m_pFixture->Window());
    const QStringList texts = LabelTexts(&about);
    // The whole line is matched: the translated prefix directly followed by KESTAVON_VERSION,
    // which adjacent string literals join into one; on failure all label texts are printed.
    QVERIFY2(texts.contains(u"Kestavon Setup PC-Version " KESTAVON_VERSION ""_s),
             qPrintable(texts.join(u'|')));
    QCOMPARE(about.windowTitle(), u"Über Kestavon Setup"_s);
}

// The engine's texts that reach the window come in German with the
// catalogue, and exactly as before without it.
void TestWindowLanguage::engineTextsFollowTheCatalogue_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    QTest::newRow("scan range too wide")
        << u"scan range too wide"_s
        << u"\u201e10.0.0.0/8\u201c umfasst mehr als 4096 Adressen (verwenden Sie /20 oder länger)"_s
        << u"'10.0.0.0/8' holds more than 4096 addresses (use /20 or longer)"_s;
    QTest::newRow("scan range not a network")
        << u"scan range not a network"_s
        << u"\u201ekitchen\u201c ist kein IPv4-Netzwerk wie etwa 192.168.1.0/24"_s
        << u"'kitchen' is not an IPv4 network such as 192.168.1.0/24"_s;
    QTest::newRow("firmware file unreadable")
        << u"firmware file unreadable"_s
        << u"Datei kann nicht geöffnet werden: /srv/fw.bin (gone)"_s
        << u"File open fail: /srv/fw.bin (gone)"_s;
    QTest::newRow("no firmware file")
        << u"no firmware file"_s
        << u"Datei kann nicht geöffnet werden: Es wurde keine Firmware-Datei gewählt"_s
        << u"File open fail: no firmware file was chosen"_s;
    QTest::newRow("download not served")
        << u"download not served"_s
        << u"Firmware-Download nicht bedient: Der Server wurde beendet, bevor er begann"_s
        << u"firmware download not served: the server stopped before it began"_s;
    QTest::newRow("firewall finding")
        << u"firewall finding"_s
        << u"verwirft standardmäßig und lässt kein TCP 10014 oder 10017 zu"_s
        << u"drops by default and accepts no TCP 10014 or 10017"_s;
}

void TestWindowLanguage::engineTextsFollowTheCatalogue()
{
    QFETCH(QString, what);
    QTEST(EngineText(what), "german");
    // After removal the same call must give the English source text; cleanup then calls Remove a
    // second time.
    CTranslations::Remove();
    QTEST(EngineText(what), "english");
}

KESTAVON_UI_TEST_MAIN(TestWindowLanguage)
#include "tst_windowlanguage.moc"
