#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "contrast.h"
#include "halvorinsetup101dlg.h"
#include "mainwindowfixture.h"
#include "overviewpage.h"
#include "setupmainview.h"
#include "signallabel.h"
#include "templatebuilder.h"
#include "uitestmain.h"

// The window takes the desktop's palette, whatever it is: with a light, a
// dark and a high-contrast palette set on the application before it opens,
// the logo, the device list, the overview's rows and the page's labels
// stand out from what they are drawn on, and every text is drawn in a colour
// of the palette on a colour of the palette.
class TestPalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void windowIsLegibleInThePalette_data();
    void windowIsLegibleInThePalette();
    void signalTextsFollowThePalette_data();
    void signalTextsFollowThePalette();
};

namespace {

// How far, per channel of 0..255, the style may shade a palette colour: a
// chosen line's highlight is drawn as a slight gradient, over its text too,
// and a smoothed edge of a letter strays a little from the straight blend
// of its ink and its background.
constexpr int SHADING_TOLERANCE = 24;
// A chosen line's fill has an outline of its own, this many pixels at its
// edges, left out of what a line's text is checked on.
constexpr int SELECTION_OUTLINE = 2;
constexpr int LOGO_FRAME = 1003;

// Where the logo's parts lie, in its own pixels (it is drawn at its natural
// size): the two words, and points on the player's outline (its left, right
// and top edges).
const QRect LOGO_NAME(10, 86, 168, 26);
const QRect LOGO_SETUP(64, 120, 62, 17);
const QList<QPoint> LOGO_OUTLINE = {{47, 50}, {137, 50}, {92, 30}};

struct SColours
{
    QColor window, text, base, button, highlight, highlightedText, disabledText;
};

QPalette MakePalette(const SColours &colours)
{
    QPalette palette(colours.button, colours.window);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colours.text);
        palette.setColor(group, QPalette::Text, colours.text);
        palette.setColor(group, QPalette::ButtonText, colours.text);
        palette.setColor(group, QPalette::Highlight, colours.highlight);
        palette.setColor(group, QPalette::HighlightedText, colours.highlightedText);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, colours.disabledText);
    palette.setColor(QPalette::Base, colours.base);
    palette.setColor(QPalette::AlternateBase, colours.base);
    palette.setColor(QPalette::ToolTipBase, colours.base);
    palette.setColor(QPalette::ToolTipText, colours.text);
    return palette;
}

// Every colour the palette gives, in any group and role.
QSet<QRgb> PaletteColours(const QPalette &palette)
{
    QSet<QRgb> colours;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            colours.insert(palette
                               .color(static_cast<QPalette::ColorGroup>(group),
                                      static_cast<QPalette::ColorRole>(role))
                               .rgb());
        }
    }
    return colours;
}

// The colour most pixels of area have: what the text there is drawn on.
QColor Background(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000U];
    }
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return QColor::fromRgb(most);
}

// The pixel of area that stands out most from background.
QColor Ink(const QImage &image, const QRect &area, const QColor &background)
{
    QColor ink = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (CContrast::Ratio(pixel, background) > CContrast::Ratio(ink, background))
                ink = pixel;
        }
    }
    return ink;
}

// Whether pixel is ink smoothed into background by some amount.
bool IsBlend(const QColor &pixel, const QColor &background, const QColor &ink)
{
    const int p[] = {pixel.red(), pixel.green(), pixel.blue()};
    const int b[] = {background.red(), background.green(), background.blue()};
    const int t[] = {ink.red(), ink.green(), ink.blue()};
    double along = 0;
    double length = 0;
    for (int c = 0; c < 3; ++c) {
        along += double(p[c] - b[c]) * (t[c] - b[c]);
        length += double(t[c] - b[c]) * (t[c] - b[c]);
    }
    const double share = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
    for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - (b[c] + share * (t[c] - b[c]))) > SHADING_TOLERANCE)
            return false;
    }
    return true;
}

// The palette colour that every pixel of area is a blend of with the
// background of its line of pixels (a fill the style shades from top to
// bottom differs from line to line); invalid when no single one is.
QColor DrawnIn(const QImage &image, const QRect &area, const QColor &background,
               const QSet<QRgb> &palette)
{
    QList<QColor> lines;
    for (int y = area.top(); y <= area.bottom(); ++y)
        lines.append(Background(image, QRect(area.left(), y, area.width(), 1)));
    for (const QRgb candidate : palette) {
        const QColor ink = QColor::fromRgb(candidate);
        if (ink == background)
            continue;
        bool all = true;
        for (int y = area.top(); all && y <= area.bottom(); ++y) {
            for (int x = area.left(); all && x <= area.right(); ++x)
                all = IsBlend(image.pixelColor(x, y), lines[y - area.top()], ink);
        }
        if (all)
            return ink;
    }
    return {};
}

QString Describe(const QColor &colour)
{
    return colour.isValid() ? colour.name() : QStringLiteral("none");
}

// Whether colour is one of palette's, or the style's shade of one.
bool IsShadeOf(const QColor &colour, const QSet<QRgb> &palette)
{
    return std::any_of(palette.cbegin(), palette.cend(), [&colour](QRgb candidate) {
        return std::abs(qRed(candidate) - colour.red()) <= SHADING_TOLERANCE &&
               std::abs(qGreen(candidate) - colour.green()) <= SHADING_TOLERANCE &&
               std::abs(qBlue(candidate) - colour.blue()) <= SHADING_TOLERANCE;
    });
}

// What a text must do beside being drawn in palette colours.
enum class ENeed
{
    Contrast,  // read well against what it is drawn on
    Selection, // drawn in the palette's colours for a chosen line, whatever they are
    Greyed,    // a control that cannot be used, greyed as the palette wants
};

// A text's place in the grab: drawn only in the palette's colours, on one of
// them, and legible as need says.
void CheckText(const QImage &grab, const QRect &area, const QPalette &palette, ENeed need,
               const QString &what)
{
    const QSet<QRgb> colours = PaletteColours(palette);
    const QColor background = Background(grab, area);
    QVERIFY2(
        IsShadeOf(background, colours),
        qPrintable(
            QStringLiteral("%1 lies on %2, not a palette colour").arg(what, Describe(background))));
    const QColor ink = DrawnIn(grab, area, background, colours);
    QVERIFY2(
        ink.isValid(),
        qPrintable(QStringLiteral("%1 is drawn in a colour the palette does not give; its "
                                  "strongest pixel is %2 on %3")
                       .arg(what, Describe(Ink(grab, area, background)), Describe(background))));
    if (need == ENeed::Selection) {
        // The desktop chose this pair; the tool only has to use it.
        QVERIFY2(
            IsShadeOf(background, {palette.color(QPalette::Active, QPalette::Highlight).rgb(),
                                   palette.color(QPalette::Inactive, QPalette::Highlight).rgb()}),
            qPrintable(what));
        const QRgb chosenText = palette.color(QPalette::Active, QPalette::HighlightedText).rgb();
        QVERIFY2(DrawnIn(grab, area, background, {chosenText}).isValid(), qPrintable(what));
    } else if (need == ENeed::Contrast) {
        const double contrast = CContrast::Ratio(Ink(grab, area, background), background);
        QVERIFY2(contrast >= CContrast::TEXT,
                 qPrintable(QStringLiteral("%1: %2 on %3, contrast %4")
                                .arg(what, ink.name(), background.name())
                                .arg(contrast)));
    }
}

// A light palette (the style's own), a dark one, and high-contrast ones
// both ways.
QList<QPair<const char *, QPalette>> Palettes()
{
    return {
        {"light", QApplication::style()->standardPalette()},
        {"dark",
         MakePalette({QColor(0x2b2b2b), QColor(0xe6e6e6), QColor(0x1e1e1e), QColor(0x3a3a3a),
                      QColor(0x2f65ad), QColor(0xffffff), QColor(0x808080)})},
        {"high-contrast dark", MakePalette({Qt::black, Qt::white, Qt::black, Qt::black,
                                            QColor(0x00ffff), Qt::black, QColor(0x3ff23f)})},
        {"high-contrast light", MakePalette({Qt::white, Qt::black, Qt::white, Qt::white,
                                             QColor(0x0000c0), Qt::white, QColor(0x600000)})},
    };
}

QRect InWindow(const QWidget *widget, const QRect &rect, const QWidget *window)
{
    return QRect(widget->mapTo(window, rect.topLeft()), rect.size());
}

} // namespace

void TestPalette::initTestCase()
{
    QVERIFY(qApp->styleSheet().isEmpty());
}

void TestPalette::cleanup()
{
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void TestPalette::windowIsLegibleInThePalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("devicePage");

    for (const auto &[name, palette] : Palettes()) {
        QTest::addRow("%s, overview", name) << palette << false;
        QTest::addRow("%s, device page", name) << palette << true;
    }
}

void TestPalette::windowIsLegibleInThePalette()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, devicePage);
    QApplication::setPalette(palette);

    CMainWindowFixture fixture;
    QString error;
    const QList<CSimPlayerConfig> players = CMainWindowFixture::DemoPlayers();
    QVERIFY2(fixture.Start(players, &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(int(players.size())));
    if (devicePage)
        QVERIFY(fixture.SelectAndWaitForPage(QStringLiteral("Living Room"), true));
    QVERIFY(fixture.Settle());
    CHalvorinSetup101Dlg &window = fixture.Window();
    const QImage grab = window.grab().toImage();
    // What the application made of the palette: roles it leaves open are
    // filled in from the style's.
    const QSet<QRgb> colours = PaletteColours(QApplication::palette());

    // No colour comes from anywhere but the palette: no style sheet, and
    // no widget given colours of its own.
    const QList<QWidget *> widgets = window.findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        const QString what = QStringLiteral("%1 (%2)").arg(
            widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
        QVERIFY2(widget->styleSheet().isEmpty(), qPrintable(what));
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (const QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::Window, QPalette::Text, QPalette::Base,
                  QPalette::ButtonText, QPalette::Button, QPalette::Highlight,
                  QPalette::HighlightedText}) {
                const QColor colour =
                    widget->palette().color(static_cast<QPalette::ColorGroup>(group), role);
                QVERIFY2(colours.contains(colour.rgb()),
                         qPrintable(what + QStringLiteral(": ") + colour.name()));
            }
        }
    }

    // The logo: its words in the window's text colour, the player's outline
    // standing out from the window.
    const QWidget *frame = CTemplateBuilder::Control<QWidget>(&window, LOGO_FRAME);
    QVERIFY(frame && frame->isVisible());
    const QPoint logo = frame->geometry().topLeft();
    const QColor windowColour = palette.color(QPalette::Active, QPalette::Window);
    for (const QRect &word : {LOGO_NAME, LOGO_SETUP}) {
        const double contrast =
            CContrast::Ratio(Ink(grab, word.translated(logo), windowColour), windowColour);
        QVERIFY2(contrast >= CContrast::TEXT, qPrintable(QString::number(contrast)));
    }
    for (const QPoint &point : LOGO_OUTLINE) {
        const double contrast = CContrast::Ratio(grab.pixelColor(logo + point), windowColour);
        QVERIFY2(contrast >= CContrast::SHAPE, qPrintable(QString::number(contrast)));
    }

    // The device list's lines, the chosen one among them.
    QListWidget *list = fixture.DeviceList();
    for (int line = 0; line < list->count(); ++line) {
        const QRect rect = list->visualItemRect(list->item(line))
                               .adjusted(SELECTION_OUTLINE, SELECTION_OUTLINE, -SELECTION_OUTLINE,
                                         -SELECTION_OUTLINE);
        const bool chosen = list->item(line)->isSelected();
        CheckText(grab, InWindow(list->viewport(), rect, &window), QApplication::palette(),
                  chosen ? ENeed::Selection : ENeed::Contrast, list->item(line)->text());
        if (QTest::currentTestFailed())
            return;
    }

    // The page's labels, or the overview's cells.
    if (devicePage) {
        const QList<QLabel *> labels = window.MainView().findChildren<QLabel *>();
        int checked = 0;
        for (const QLabel *label : labels) {
            if (!label->isVisibleTo(&window) || label->text().isEmpty())
                continue;
            CheckText(grab, InWindow(label, label->contentsRect(), &window),
                      QApplication::palette(), label->isEnabled() ? ENeed::Contrast : ENeed::Greyed,
                      label->text());
            if (QTest::currentTestFailed())
                return;
            ++checked;
        }
        QVERIFY(checked > 0);
    } else {
        const auto *table = window.Overview().findChild<QTableView *>();
        QVERIFY(table);
        const QAbstractItemModel *model = table->model();
        QCOMPARE(model->rowCount(), players.size());
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                // Only what the window's scrolled page shows of the table.
                const QRect rect =
                    table->visualRect(index) & table->viewport()->visibleRegion().boundingRect();
                if (rect.isEmpty() || model->data(index).toString().isEmpty())
                    continue;
                CheckText(grab, InWindow(table->viewport(), rect, &window), QApplication::palette(),
                          ENeed::Contrast, model->data(index).toString());
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }
}

void TestPalette::signalTextsFollowThePalette_data()
{
    QTest::addColumn<QPalette>("palette");
    for (const auto &[name, palette] : Palettes())
        QTest::newRow(name) << palette;
}

// Made in the style's light palette, then the desktop's theme switches.
void TestPalette::signalTextsFollowThePalette()
{
    QFETCH(QPalette, palette);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QList<CSignalLabel *> labels;
    for (const CSignalLabel::ESignal signal :
         {CSignalLabel::ESignal::Problem, CSignalLabel::ESignal::Ok}) {
        labels.append(new CSignalLabel(signal, &window));
        labels.last()->setText(QStringLiteral("\u2716 The network is not valid"));
        layout->addWidget(labels.last());
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setPalette(palette);
    // The widgets hear of the change through posted events.
    const QColor windowColour = palette.color(QPalette::Active, QPalette::Window);
    for (const CSignalLabel *label : labels)
        QTRY_COMPARE(label->palette().color(QPalette::Window), windowColour);

    const QImage grab = window.grab().toImage();
    for (const CSignalLabel *label : labels) {
        const QRect area = InWindow(label, label->contentsRect(), &window);
        QCOMPARE(Background(grab, area), windowColour);
        const double contrast = CContrast::Ratio(Ink(grab, area, windowColour), windowColour);
        QVERIFY2(contrast >= CContrast::TEXT, qPrintable(QString::number(contrast)));
    }
}

KESTAVON_UI_TEST_MAIN(TestPalette)
#include "tst_palette.moc"
