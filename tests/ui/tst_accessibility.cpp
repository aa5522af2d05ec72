/*
 * Checks every window for screen-reader names, label ties, clashing keyboard letters and Tab
 * order, each in English and in German, and checks that the main window's keys work. init opens a
 * fresh fixture with two demo players for every test, and installs the row's language first when
 * the row has one. The helpers walk a shown window's widgets: IsPart and TakesTab decide which
 * widgets count, and NameProblems, MnemonicProblems and TabProblems each return readable problem
 * lines, so one failure lists every fault at once.
 */
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "aboutdlg.h"
#include "aplistdlg.h"
#include "apsettingdlg.h"
#include "diagnosedlg.h"
#include "filechooser.h"
#include "fileuploader.h"
#include "firmwareupdatedlg.h"
#include "mainwindowfixture.h"
#include "messagebox.h"
#include "messageboxrecorder.h"
#include "mnemonics.h"
#include "modalwatcher.h"
#include "overviewpage.h"
#include "planapplydlg.h"
#include "planpasswordprompt.h"
#include "planrunner.h"
#include "renamedlg.h"
#include "scanrangedlg.h"
#include "setupdlg.h"
#include "statusline.h"
#include "templateaccessibility.h"
#include "templatebuilder.h"
#include "translations.h"
#include "uitestmain.h"
#include "windowopener.h"

// Every window as the keyboard and a screen reader meet it: each control says
// what it is, each box is tied to its label, no two keys underline the same
// letter, Tab moves on as the eye reads, in English and in German, whose
// longer words and other letters make their own clashes; and the window's
// keys do what they say.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyWindowSpeaksAndTabsInReadingOrder_data();
    void everyWindowSpeaksAndTabsInReadingOrder();
    void boxesAreTiedToTheirLabels_data();
    void boxesAreTiedToTheirLabels();
    void fileChooserBoxesAreNamedByTheirLabels_data();
    void fileChooserBoxesAreNamedByTheirLabels();
    void valueIsReadWithItsField();
    void adapterListIsNamedByItsLabel();
    void refreshKeySearches();
    void enterInTheNewNameBoxRenames();
    void escapeGoesBackToTheOverview();
    void copyKeyTakesTheWholeAddress();
    void quitKeyClosesAsTheCloseBoxDoes();
    void aboutBoxHasAButton();

private:
    CHalvorinSetup101Dlg &Window() { return m_pFixture->Window(); }

    // Rebuilt by init and dropped by cleanup, so no window or player outlives its test.
    std::unique_ptr<CMainWindowFixture> m_pFixture;
};

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = CMainWindowFixture::WAIT_MS;
// Controls in one row may sit a few pixels apart in height.
constexpr int ROW_TOLERANCE = 8;

// Parts of a compound control (a spin box's edit, a list's scroll bars) are
// spoken through the control they belong to.
bool IsPart(const QWidget *widget, const QWidget *window)
{
    // The walk climbs the ancestors up to the window. A plain QScrollArea is left out because a
    // page's scroll area holds ordinary controls, whereas other scroll areas, such as lists and
    // text edits, own scroll bars that are only parts.
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(up) || qobject_cast<const QComboBox *>(up) ||
            (qobject_cast<const QAbstractScrollArea *>(up) && !up->inherits("QScrollArea")))
            return true;
    }
    return false;
}

bool TakesTab(const QWidget *widget, const QWidget *window)
{
    // To be counted, a widget must be visible within the window, enabled, reachable by Tab, and
    // not part of a compound control.
    return widget->isVisibleTo(window) && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) && !IsPart(widget, window);
}

QString Describe(const QWidget *widget)
{
    // For example, a QLineEdit with no accessible name and object name "name" is described as
    // "QLineEdit 'name'".
    const QString name =
        widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName();
    return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(widget->metaObject()->className()),
                                         name);
}

QStringList NameProblems(const QWidget *window)
{
    QStringList problems;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!TakesTab(widget, window))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        // A widget with no interface at all reports only the missing name, because the label check
        // below needs the interface.
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            problems.append(Describe(widget) + QStringLiteral(" has no name"));
        // Boxes are the controls that take typed or chosen values; a read-only QTextEdit only
        // shows text, so it needs no label.
        const bool box = qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) ||
                         qobject_cast<QAbstractSpinBox *>(widget) ||
                         (qobject_cast<QTextEdit *>(widget) &&
                          !static_cast<QTextEdit *>(widget)->isReadOnly()) ||
                         qobject_cast<QPlainTextEdit *>(widget);
        if (box && face && face->relations(QAccessible::Label).isEmpty())
            problems.append(Describe(widget) + QStringLiteral(" has no label"));
    }
    return problems;
}

QStringList MnemonicProblems(const QWidget *window)
{
    QStringList problems;
    QHash<QChar, QString> taken;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        QString text;
        // A label's letter acts only through its buddy, so labels without a buddy are skipped.
        // Buttons and group box titles always count.
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            text = button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(widget); label && label->buddy())
            text = label->text();
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            text = group->title();
        const QChar key = CMnemonics::Of(text);
        if (key.isNull())
            continue;
        // The first text to use a letter keeps it, and each later text with the same letter is
        // reported against that first text.
        if (taken.contains(key))
            problems.append(
                QStringLiteral("'%1' and '%2' share Alt+%3").arg(taken[key], text, key));
        else
            taken.insert(key, text);
    }
    return problems;
}

// A step of Tab that goes back up or to the left within a row.
QStringList TabProblems(QWidget *window)
{
    QList<QWidget *> chain;
    // Follows the focus chain from the window until it comes back round, keeping only this
    // window's own widgets that take Tab, each once.
    for (QWidget *widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        if (widget->window() == window && TakesTab(widget, window) && !chain.contains(widget))
            chain.append(widget);
    }
    QStringList problems;
    for (int i = 1; i < chain.size(); ++i) {
        const QPoint from = chain[i - 1]->mapTo(window, QPoint(0, 0));
        const QPoint to = chain[i]->mapTo(window, QPoint(0, 0));
        // A step counts as "up" when it rises more than 8 px without moving more than 8 px right.
        // For example, from (100,50) to (20,30): 30 < 42 and 20 <= 108, so it is reported. A step
        // up and to the right, into a new column, passes.
        const bool up = to.y() < from.y() - ROW_TOLERANCE && to.x() <= from.x() + ROW_TOLERANCE;
        // A step counts as "left" when it stays within 8 px of the same height and moves more than
        // 8 px left.
        const bool left =
            qAbs(to.y() - from.y()) <= ROW_TOLERANCE && to.x() < from.x() - ROW_TOLERANCE;
        if (up || left)
            problems.append(QStringLiteral("Tab goes back from %1 to %2")
                                .arg(Describe(chain[i - 1]), Describe(chain[i])));
    }
    return problems;
}

} // namespace

void TestAccessibility::init()
{
    // The window takes its texts when it is made, so the language of a case
    // is chosen before the fixture opens it.
    if (QByteArrayView(QTest::currentTestFunction()) == "everyWindowSpeaksAndTabsInReadingOrder") {
        QFETCH(QString, language);
        if (!language.isEmpty())
            QVERIFY(CTranslations::Install(QLocale(language)));
    }
    m_pFixture = std::make_unique<CMainWindowFixture>();
    // The first two demo players, Living Room and Kitchen, which later tests select by name.
    QList<CSimPlayerConfig> players = CMainWindowFixture::DemoPlayers().mid(0, 2);
    QString error;
    QVERIFY2(m_pFixture->Start(players, &error), qPrintable(error));
    QVERIFY(m_pFixture->WaitForDevices(2));
}

void TestAccessibility::cleanup()
{
    m_pFixture.reset();
    // Translations are removed after the window is gone, so the next test starts in the English of
    // the sources.
    CTranslations::Remove();
}

void TestAccessibility::everyWindowSpeaksAndTabsInReadingOrder_data()
{
    QTest::addColumn<QString>("window");
    // A locale whose catalogue is installed, or empty for the English of
    // the sources.
    QTest::addColumn<QString>("language");
    for (const char *name :
         {"main window", "device page", "about", "wifi network list", "other access point",
          "lan setup", "wifi setup", "firmware update", "diagnose", "scan range", "rename",
          "apply plan", "password prompt", "message box"}) {
        // Each window gets two rows: English, and German in de_DE.
        QTest::newRow(name) << QString::fromLatin1(name) << QString();
        QTest::addRow("%s in German", name) << QString::fromLatin1(name) << u"de_DE"_s;
    }
}

void TestAccessibility::everyWindowSpeaksAndTabsInReadingOrder()
{
    QFETCH(QString, window);
    QStringList problems;
    bool checked = false;
    CWindowOpener::OpenAndCheck(*m_pFixture, window, [&](QWidget *shown) {
        checked = true;
        problems << NameProblems(shown) << MnemonicProblems(shown) << TabProblems(shown);
    });
    // checked proves that OpenAndCheck reached the callback, so a window that never opened cannot
    // pass with no problems.
    QVERIFY(checked);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestAccessibility::boxesAreTiedToTheirLabels_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("label");
    // A list speaks its label as its name only: the toolkit's lists tell no
    // relations.
    QTest::addColumn<bool>("related");
    // Beside, above, a label with an id, and none the eye sees.
    QTest::newRow("new name") << 130 << 1005 << u"new name:"_s << true;
    QTest::newRow("adapters") << 102 << 1000 << u"Network Adapter List"_s << true;
    QTest::newRow("devices") << 102 << 1001 << u"Device List"_s << false;
    QTest::newRow("essid") << 133 << 1024 << u"essid :"_s << true;
    QTest::newRow("password") << 133 << 1026 << u"password :"_s << true;
    QTest::newRow("gateway") << 134 << 1034 << u"Default Gateway"_s << true;
    QTest::newRow("address mode") << 134 << 1037 << u"address mode"_s << true;
    QTest::newRow("networks") << 132 << 1021 << u"Wifi networks"_s << false;
}

void TestAccessibility::boxesAreTiedToTheirLabels()
{
    QFETCH(int, dialog);
    QFETCH(int, id);
    QFETCH(QString, label);
    QFETCH(bool, related);
    QWidget window;
    // The template is built into a bare widget, with no players and no fixture window involved.
    QVERIFY(CTemplateBuilder::Build(dialog, &window));
    QWidget *box = CTemplateBuilder::Control<QWidget>(&window, id);
    QVERIFY(box);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
    // The spoken name is the label run through FieldName, not the label's raw text.
    QCOMPARE(face->text(QAccessible::Name), CTemplateAccessibility::FieldName(label));
    const auto labels = face->relations(QAccessible::Label);
    // Lists speak the name but carry no label relation, so related rows expect exactly one
    // relation and the others none.
    QCOMPARE(labels.size(), related ? 1 : 0);
    if (related)
        QCOMPARE(CMnemonics::Strip(static_cast<QLabel *>(labels.first().first->object())->text()),
                 label);
}

void TestAccessibility::fileChooserBoxesAreNamedByTheirLabels_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open a firmware file or a plan") << false;
    QTest::newRow("save an inventory or a plan") << true;
}

// Qt's own chooser: the folder list, the file name and the file types.
void TestAccessibility::fileChooserBoxesAreNamedByTheirLabels()
{
    QFETCH(bool, save);
    QStringList problems;
    QStringList names;
    CModalWatcher watcher;
    // The watcher catches the modal chooser, records its problems and box names, then rejects it,
    // which is why both choosers return nothing.
    watcher.Expect([&](QDialog *chooser) {
        problems = NameProblems(chooser);
        for (const char *box : {"lookInCombo", "fileNameEdit", "fileTypeCombo"}) {
            auto *widget = chooser->findChild<QWidget *>(QLatin1String(box));
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
            names.append(face ? face->text(QAccessible::Name) : QString());
        }
        chooser->reject();
    });
    if (save)
        QVERIFY(!CFileChooser::ChooseToSave(&Window(), u"Export inventory"_s,
                                            {u"CSV files (*.csv)"_s}, u"inventory.csv"_s));
    else
        QVERIFY(!CFileChooser::Choose(&Window()));
    // Zero pending means the expected chooser really appeared and was handled.
    QCOMPARE(watcher.Pending(), 0);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(names, (QStringList{u"Look in"_s, u"File name"_s, u"Files of type"_s}));
}

void TestAccessibility::valueIsReadWithItsField()
{
    QVERIFY(m_pFixture->SelectAndWaitForPage(u"Kitchen"_s, true));
    // Control 1018 is the firmware version value; its spoken name joins a field prefix with the
    // text currently shown.
    auto *version = CTemplateBuilder::Control<QLabel>(&Window().MainView(), 1018);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(version);
    QVERIFY(face);
    QVERIFY(!version->text().isEmpty());
    QCOMPARE(face->text(QAccessible::Name), u"firmware version: "_s + version->text());
    // The name follows the value shown, not the one first read.
    version->setText(u"9.9.9"_s);
    // Once the text changes, the name follows at once, so the name is built on each query.
    QCOMPARE(face->text(QAccessible::Name), u"firmware version: 9.9.9"_s);
    auto *current = CTemplateBuilder::Control<QLabel>(&Window().MainView(), 1013);
    QCOMPARE(QAccessible::queryAccessibleInterface(current)->text(QAccessible::Name),
             u"current name: Kitchen"_s);
}

void TestAccessibility::adapterListIsNamedByItsLabel()
{
    QComboBox *adapters = m_pFixture->AdapterList();
    QVERIFY(!adapters->currentText().isEmpty());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(adapters);
    QCOMPARE(face->text(QAccessible::Name), u"Network Adapter List"_s);
    QCOMPARE(face->text(QAccessible::Value), adapters->currentText());
    const auto labels = face->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), u"Network Adapter List"_s);
    auto *devices = QAccessible::queryAccessibleInterface(m_pFixture->DeviceList());
    QCOMPARE(devices->text(QAccessible::Name), u"Device List"_s);
}

void TestAccessibility::refreshKeySearches()
{
    QVERIFY(m_pFixture->Settle());
    Window().activateWindow();
    m_pFixture->DeviceList()->setFocus();
    QVERIFY(!Window().IsSearching());
    // Searching is checked straight after the key, so F5 starts a search before any later event is
    // processed.
    QTest::keyClick(m_pFixture->DeviceList(), Qt::Key_F5);
    QVERIFY(Window().IsSearching());
    // The same two players must be found again once the search ends.
    QVERIFY(m_pFixture->WaitForDevices(2));
}

void TestAccessibility::enterInTheNewNameBoxRenames()
{
    QVERIFY(m_pFixture->SelectAndWaitForPage(u"Kitchen"_s, true));
    Window().activateWindow();
    auto *name = CTemplateBuilder::Control<QLineEdit>(&Window().MainView(), 1005);
    name->setFocus();
    QTest::keyClicks(name, u"Pantry"_s);
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_pFixture->Network().State(u"127.0.0.3"_s).m_strDeviceName,
                              u"Pantry"_s, WAIT_MS);
    // The renamed line stays selected and the device page stays open.
    QCOMPARE(m_pFixture->DeviceList()->selectedItems().first()->text(), u"Pantry"_s);
    QVERIFY(Window().MainView().isVisible());
}

void TestAccessibility::escapeGoesBackToTheOverview()
{
    QVERIFY(m_pFixture->SelectAndWaitForPage(u"Kitchen"_s, true));
    Window().activateWindow();
    auto *name = CTemplateBuilder::Control<QLineEdit>(&Window().MainView(), 1005);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Escape);
    QVERIFY(Window().isVisible());
    // Escape leaves the device page for the overview but keeps the main window open.
    QVERIFY(!Window().MainView().isVisible());
    QVERIFY(Window().Overview().isVisible());
}

void TestAccessibility::copyKeyTakesTheWholeAddress()
{
    QVERIFY(m_pFixture->SelectAndWaitForPage(u"Kitchen"_s, true));
    Window().activateWindow();
    for (int id : {1014, 1016}) {
        auto *value = CTemplateBuilder::Control<QLabel>(&Window().MainView(), id);
        QVERIFY(!value->text().isEmpty());
        QVERIFY(value->focusPolicy() & Qt::TabFocus);
        // Presetting the clipboard makes a Ctrl+C that copies nothing fail the compare.
        QGuiApplication::clipboard()->setText(u"before"_s);
        value->setFocus();
        // Both value labels, 1014 and 1016, must take focus and copy their whole text.
        QTest::keyClick(value, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), value->text());
    }
}

void TestAccessibility::quitKeyClosesAsTheCloseBoxDoes()
{
    QVERIFY(m_pFixture->Settle());
    Window().activateWindow();
    m_pFixture->DeviceList()->setFocus();
    {
        // Stands for a download under way: the key asks, as the close box does.
        CFileUpLoader download(-1);
        CMessageBoxRecorder no(QMessageBox::No);
        // While the uploader exists, Ctrl+Q asks exactly one question, and the No answer keeps the
        // window open.
        QTest::keyClick(m_pFixture->DeviceList(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(no.Texts().size(), 1);
        QVERIFY(Window().isVisible());
    }
    // With the uploader gone at the end of the block, the same key must close the window without
    // asking anything.
    CMessageBoxRecorder none;
    QTest::keyClick(m_pFixture->DeviceList(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!Window().isVisible(), WAIT_MS);
    QVERIFY(none.Texts().isEmpty());
}

void TestAccessibility::aboutBoxHasAButton()
{
    QPushButton *about = Window().StatusLine().AboutButton();
    QVERIFY(about->isVisible());
    CModalWatcher watcher;
    QString caption;
    // The watcher records the modal's title and closes it, so the click below does not block.
    watcher.Expect([&caption](QDialog *box) {
        caption = box->windowTitle();
        box->done(0);
    });
    about->click();
    QCOMPARE(caption, u"About Kestavon Setup"_s);
}

KESTAVON_UI_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
