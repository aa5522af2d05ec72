/*
 * Checks the fitting that runs after CTemplateBuilder::Build: a control whose text needs more room
 * than its template rectangle grows, and what lies after or below it moves.
 * edgesMoveApartJustEnough tests CEdgeMap alone: requirements are added with Require, Solve is
 * called, then coordinates are read through Map. The other tests build small windows from JSON
 * written by the Template and Control helpers. They compare the results with Placed, the template
 * rectangle in pixels, and with TextFits, which asks CTextExtent whether a control's text fits its
 * size. Some tests show the window or deliver layout requests first, so that a refit happens
 * before the checks.
 */
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogtemplate.h"
#include "edgemap.h"
#include "templatebuilder.h"
#include "templatefitter.h"
#include "textextent.h"
#include "uitestmain.h"

// Windows built from templates whose texts need more room than the template
// gives: the text's control takes free room first, then pushes what follows
// on its row (and the same column on other rows) on, its box and the window
// grow; a value set later is fitted too. In English every window of the tool
// keeps the template's places.
class TestTemplateFitter : public QObject
{
    Q_OBJECT

private slots:
    void edgesMoveApartJustEnough_data();
    void edgesMoveApartJustEnough();
    void englishWindowsKeepTheirTemplatePlaces_data();
    void englishWindowsKeepTheirTemplatePlaces();
    void longLabelPushesItsRowAndKeepsTheColumn();
    void labelTakesFreeRoomBeforePushing();
    void boxGrowsAndItsTitleStaysCentred();
    void wrappedLabelPushesWhatIsBelow();
    void valueSetLaterIsFittedAndShrinksBack();
    void controlTakesAnothersPlace();
};

using namespace Qt::StringLiterals;

namespace {

// Used wherever a test expects the text not to fit the rectangle its template gives.
constexpr char LONG_TEXT[] = "A caption far longer than the rectangle its template gave it";

// The arguments of one Require call: the edges at m_nFrom and m_nTo must end up at least
// m_nDistance apart.
struct SRequirement
{
    int m_nFrom;
    int m_nTo;
    int m_nDistance;
};

// A template of one window; controls as JSON objects.
CDialogTemplate Template(int width, int height, const QString &controls)
{
    // Every test window uses the same id, child style and 8-point font, so only the given size and
    // controls differ; %3 takes the controls already joined by commas.
    const QString json = uR"({"id": 900, "size": [%1, %2], "style": ["child"],
        "font": {"face": "MS Shell Dlg", "points": 8, "weight": 400}, "controls": [%3]})"_s
                             .arg(width)
                             .arg(height)
                             .arg(controls);
    QString error;
    const std::optional<CDialogTemplate> parsed = CDialogTemplate::FromJson(json.toUtf8(), &error);
    // A template that fails to parse is a fault in the test, so qFatal ends the whole run instead
    // of failing one case.
    if (!parsed)
        qFatal("broken test template: %s", qPrintable(error));
    return *parsed;
}

QString Control(int id, const QString &kind, const QString &text, const QRect &rect,
                const QString &style = {})
{
    // The style is appended as a one-item list only when given. For example, Control(2, "edit",
    // "", {55, 8, 60, 14}) gives {"id": 2, "kind": "edit", "text": "", "rect": [55, 8, 60, 14]}.
    return uR"({"id": %1, "kind": "%2", "text": "%3", "rect": [%4, %5, %6, %7]%8})"_s.arg(id)
        .arg(kind, text)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .arg(style.isEmpty() ? QString() : uR"(, "style": ["%1"])"_s.arg(style));
}

QWidget *Find(const QWidget *window, int id)
{
    return CTemplateBuilder::Control<QWidget>(window, id);
}

// The template's place of control id in pixels.
QRect Placed(const CDialogTemplate &dialogTemplate, int id)
{
    // Converts with the same unit converter the builder uses for that template.
    return CTemplateBuilder::Units(dialogTemplate)
        .ToPixels(dialogTemplate.Control(id)->m_rcDialogUnits);
}

bool TextFits(const QWidget *control)
{
    const QSize needed = CTextExtent::Needed(control, control->size());
    // The text fits when the needed size is within the control's current size in both directions.
    return needed.width() <= control->width() && needed.height() <= control->height();
}

} // namespace

void TestTemplateFitter::edgesMoveApartJustEnough_data()
{
    QTest::addColumn<QList<SRequirement>>("requirements");
    QTest::addColumn<QList<int>>("coordinates");
    QTest::addColumn<QList<int>>("mapped");
    QTest::newRow("nothing asked keeps every coordinate")
        << QList<SRequirement>{} << QList<int>{0, 10, 20} << QList<int>{0, 10, 20};
    QTest::newRow("a pair far enough apart keeps its place")
        << QList<SRequirement>{{0, 10, 5}} << QList<int>{0, 10, 20} << QList<int>{0, 10, 20};
    // The pair 0 to 10 must be 15 apart, so the edge at 10 moves to 15; every coordinate from 10
    // on shifts by 5: 5 stays, 10 becomes 15, 20 becomes 25.
    QTest::newRow("a pair too close moves its end and all after it")
        << QList<SRequirement>{{0, 10, 15}} << QList<int>{0, 5, 10, 20} << QList<int>{0, 5, 15, 25};
    // The first pair moves 10 to 15; the second then needs 20 to be at least 15 + 15 = 30, a
    // further 5. So 10 becomes 15, 20 becomes 30 and 30 becomes 40.
    QTest::newRow("pushes along a row add up") << QList<SRequirement>{{0, 10, 15}, {10, 20, 15}}
                                               << QList<int>{10, 20, 30} << QList<int>{15, 30, 40};
    // From 0, the edge at 10 must reach 15; from 2, it must reach 14. The larger wins, so 10 and
    // 11 both move by 5.
    QTest::newRow("two rows asking of one column move it once, as far as the larger asks")
        << QList<SRequirement>{{0, 10, 15}, {2, 10, 12}} << QList<int>{10, 11}
        << QList<int>{15, 16};
    // Once 10 has moved to 15, 12 becomes 17, which is already 12 from 5, more than the 10 asked.
    QTest::newRow("a later pair already apart after an earlier push asks nothing more")
        << QList<SRequirement>{{0, 10, 15}, {5, 12, 10}} << QList<int>{5, 12} << QList<int>{5, 17};
}

void TestTemplateFitter::edgesMoveApartJustEnough()
{
    QFETCH(QList<SRequirement>, requirements);
    QFETCH(QList<int>, coordinates);
    QFETCH(QList<int>, mapped);
    CEdgeMap map;
    for (const SRequirement &requirement : requirements)
        map.Require(requirement.m_nFrom, requirement.m_nTo, requirement.m_nDistance);
    // Solve runs once, after all requirements and before any Map.
    map.Solve();
    QList<int> actual;
    for (int coordinate : coordinates)
        actual.append(map.Map(coordinate));
    QCOMPARE(actual, mapped);
}

void TestTemplateFitter::englishWindowsKeepTheirTemplatePlaces_data()
{
    QTest::addColumn<int>("id");
    for (int id : {100, 102, 130, 131, 132, 133, 134, 135})
        QTest::addRow("%d", id) << id;
}

void TestTemplateFitter::englishWindowsKeepTheirTemplatePlaces()
{
    QFETCH(int, id);
    const std::optional<CDialogTemplate> dialogTemplate = CDialogTemplate::Load(id);
    QVERIFY(dialogTemplate);
    const CDialogUnits units = CTemplateBuilder::Units(*dialogTemplate);
    QWidget window;
    CTemplateBuilder::Build(*dialogTemplate, &window);
    // Fitted again as it shows, with nothing changed since.
    window.show();
    QCoreApplication::processEvents();
    QCOMPARE(window.size(), units.ToPixels(dialogTemplate->m_sizeDialogUnits));
    // Children are matched to template controls by position, so the builder must create them in
    // template order.
    const QList<QWidget *> controls = window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    int index = 0;
    for (const CControlTemplate &control : dialogTemplate->m_controls) {
        QRect expected = units.ToPixels(control.m_rcDialogUnits);
        QWidget *widget = controls.value(index++);
        QVERIFY(widget);
        // Heights the builder takes from the font, not from the template.
        if (control.m_strKind == u"combobox"_s || control.m_strKind == u"icon"_s)
            expected.setHeight(widget->height());
        if (control.m_strKind == u"icon"_s)
            expected.setWidth(widget->width());
        QCOMPARE(widget->geometry(), expected);
    }
}

void TestTemplateFitter::longLabelPushesItsRowAndKeepsTheColumn()
{
    const CDialogTemplate dialogTemplate =
        Template(170, 50,
                 Control(1, u"label"_s, QString::fromLatin1(LONG_TEXT), QRect(10, 10, 40, 8)) +
                     u","_s + Control(2, u"edit"_s, {}, QRect(55, 8, 60, 14)) + u","_s +
                     Control(3, u"button"_s, u"Go"_s, QRect(120, 8, 40, 14)) + u","_s +
                     Control(4, u"label"_s, u"Short"_s, QRect(10, 30, 40, 8)) + u","_s +
                     Control(5, u"edit"_s, {}, QRect(55, 28, 60, 14)));
    QWidget window;
    CTemplateBuilder::Build(dialogTemplate, &window);
    QWidget *label = Find(&window, 1);
    QVERIFY(TextFits(label));
    // The shift is how far the edit on the label's row moved from its template place.
    const int shift = Find(&window, 2)->x() - Placed(dialogTemplate, 2).x();
    QVERIFY(shift > 0);
    // The edit must begin after the grown label ends.
    QVERIFY(Find(&window, 2)->x() > label->geometry().right());
    // The button on the same row moves by that same shift.
    QCOMPARE(Find(&window, 3)->x() - Placed(dialogTemplate, 3).x(), shift);
    // The column below moves with it; the short label stays.
    QCOMPARE(Find(&window, 5)->x(), Find(&window, 2)->x());
    QCOMPARE(Find(&window, 4)->geometry(), Placed(dialogTemplate, 4));
    // The window grows beyond its 170-unit width by exactly the shift.
    QCOMPARE(window.width(), CTemplateBuilder::Units(dialogTemplate).ToPixelsX(170) + shift);
    // The fitted size also becomes the minimum, so the window cannot shrink below it.
    QCOMPARE(window.minimumSize(), window.size());
}

void TestTemplateFitter::labelTakesFreeRoomBeforePushing()
{
    const CDialogTemplate dialogTemplate = Template(
        300, 50,
        Control(1, u"label"_s, u"Somewhat longer than forty units"_s, QRect(10, 10, 40, 8)) +
            u","_s + Control(2, u"button"_s, u"Go"_s, QRect(100, 30, 40, 14)));
    QWidget window;
    CTemplateBuilder::Build(dialogTemplate, &window);
    QVERIFY(Find(&window, 1)->width() > Placed(dialogTemplate, 1).width());
    QVERIFY(TextFits(Find(&window, 1)));
    // The button lies on another row, so the label's growth into free room moves nothing, and the
    // window keeps its width.
    QCOMPARE(Find(&window, 2)->geometry(), Placed(dialogTemplate, 2));
    QCOMPARE(window.width(), CTemplateBuilder::Units(dialogTemplate).ToPixelsX(300));
}

void TestTemplateFitter::boxGrowsAndItsTitleStaysCentred()
{
    const CDialogTemplate dialogTemplate =
        Template(80, 60,
                 Control(1, u"groupbox"_s, {}, QRect(5, 5, 70, 40)) + u","_s +
                     Control(2, u"label"_s, QString::fromLatin1(LONG_TEXT), QRect(8, 10, 64, 11),
                             u"center"_s) +
                     u","_s + Control(3, u"button"_s, u"Go"_s, QRect(30, 26, 40, 14)));
    QWidget window;
    CTemplateBuilder::Build(dialogTemplate, &window);
    const QRect box = Find(&window, 1)->geometry();
    const QRect title = Find(&window, 2)->geometry();
    QVERIFY(TextFits(Find(&window, 2)));
    QVERIFY(box.contains(title));
    QVERIFY(box.contains(Find(&window, 3)->geometry()));
    // The margins the template gave the title on each side stay.
    const QRect boxBefore = Placed(dialogTemplate, 1);
    const QRect titleBefore = Placed(dialogTemplate, 2);
    QCOMPARE(title.left() - box.left(), titleBefore.left() - boxBefore.left());
    // Both side margins stay, so the box widens by as much as the title does and the title stays
    // centred.
    QCOMPARE(box.right() - title.right(), boxBefore.right() - titleBefore.right());
    // The window grows to hold the widened box.
    QVERIFY(window.width() > box.right());
}

void TestTemplateFitter::wrappedLabelPushesWhatIsBelow()
{
    // Four copies of the long text, joined by spaces, are far more than one line of 100 units.
    const QString lines = u"%1 %1 %1 %1"_s.arg(QString::fromLatin1(LONG_TEXT));
    const CDialogTemplate dialogTemplate =
        Template(120, 50,
                 Control(1, u"label"_s, lines, QRect(10, 10, 100, 16)) + u","_s +
                     Control(2, u"button"_s, u"Go"_s, QRect(10, 30, 40, 14)));
    QWidget window;
    CTemplateBuilder::Build(dialogTemplate, &window);
    const auto *label = static_cast<QLabel *>(Find(&window, 1));
    // Wrapped at the template's width, as tall as its lines.
    QCOMPARE(label->width(), Placed(dialogTemplate, 1).width());
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    // The button moves below the label's new bottom but keeps its column.
    QVERIFY(Find(&window, 2)->y() > label->geometry().bottom());
    QCOMPARE(Find(&window, 2)->x(), Placed(dialogTemplate, 2).x());
    QVERIFY(window.height() > Find(&window, 2)->geometry().bottom());
}

void TestTemplateFitter::valueSetLaterIsFittedAndShrinksBack()
{
    const CDialogTemplate dialogTemplate =
        Template(130, 30,
                 Control(1, u"label"_s, {}, QRect(10, 10, 60, 8)) + u","_s +
                     Control(2, u"button"_s, u"Go"_s, QRect(80, 8, 40, 14)));
    QWidget window;
    CTemplateBuilder::Build(dialogTemplate, &window);
    // The window is shown so that later text changes are fitted when a layout request arrives.
    window.show();
    auto *value = static_cast<QLabel *>(Find(&window, 1));
    value->setText(QString::fromLatin1(LONG_TEXT));
    // Delivers the pending layout request now, which runs the refit without spinning the event
    // loop.
    QCoreApplication::sendPostedEvents(&window, QEvent::LayoutRequest);
    QVERIFY(TextFits(value));
    QVERIFY(Find(&window, 2)->x() > value->geometry().right());
    // The minimum width grows with the fitted window.
    QVERIFY(window.minimumWidth() > CTemplateBuilder::Units(dialogTemplate).ToPixelsX(130));
    value->setText(u"short"_s);
    QCoreApplication::sendPostedEvents(&window, QEvent::LayoutRequest);
    // With a short text again, the label, the button and the minimum width all return to the
    // template's values.
    QCOMPARE(value->geometry(), Placed(dialogTemplate, 1));
    QCOMPARE(Find(&window, 2)->geometry(), Placed(dialogTemplate, 2));
    QCOMPARE(window.minimumWidth(), CTemplateBuilder::Units(dialogTemplate).ToPixelsX(130));
}

void TestTemplateFitter::controlTakesAnothersPlace()
{
    const CDialogTemplate dialogTemplate =
        Template(120, 60,
                 Control(1, u"edit"_s, {}, QRect(10, 10, 60, 14)) + u","_s +
                     Control(2, u"combobox"_s, {}, QRect(10, 30, 30, 30)));
    QWidget window;
    CTemplateBuilder::Build(dialogTemplate, &window);
    // Of returns the fitter that the build attached to this window.
    CTemplateFitter *fitter = CTemplateFitter::Of(&window);
    QVERIFY(fitter);
    // The combo (2) is moved into the edit's (1) template rectangle.
    fitter->TakePlace(Find(&window, 2), Find(&window, 1));
    QCOMPARE(Find(&window, 2)->geometry(), Placed(dialogTemplate, 1));
    // Fitting again keeps it there.
    window.show();
    QCoreApplication::processEvents();
    // The refit that comes with showing the window keeps the combo in the place it took.
    QCOMPARE(Find(&window, 2)->geometry(), Placed(dialogTemplate, 1));
}

KESTAVON_UI_TEST_MAIN(TestTemplateFitter)
#include "tst_templatefitter.moc"
