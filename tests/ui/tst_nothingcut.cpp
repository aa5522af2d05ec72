#include <memory>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTest>

#include "mainwindowfixture.h"
#include "pseudotranslator.h"
#include "translations.h"
#include "uitestmain.h"
#include "windowopener.h"

// Every window of the tool in the texts and fonts a user may have: the
// German translation, a made-up one whose texts are all 40% longer than
// English, and an application font half as large again. In each, every text
// a control shows fits the control, every control lies within the widget it
// belongs to, and no two controls side by side overlap.
class TestNothingCut : public QObject
{
    Q_OBJECT

private slots:
    void everyTextFitsItsWindow_data();
    void everyTextFitsItsWindow();
};

using namespace Qt::StringLiterals;

namespace {

constexpr qreal LARGER_FONT = 1.5;
// Layouts nest a few deep: a scrolling list of rows in a dialog.
constexpr int LAYOUT_ROUNDS = 4;

// The texts and font the tool runs with while it exists.
class CVariant
{
public:
    explicit CVariant(const QString &name) : m_font(QApplication::font())
    {
        if (name == u"larger font"_s) {
            QFont larger = m_font;
            if (larger.pointSizeF() > 0)
                larger.setPointSizeF(larger.pointSizeF() * LARGER_FONT);
            else
                larger.setPixelSize(qRound(larger.pixelSize() * LARGER_FONT));
            QApplication::setFont(larger);
        } else if (name == u"longer texts"_s) {
            m_pPseudo = std::make_unique<CPseudoTranslator>();
            QCoreApplication::installTranslator(m_pPseudo.get());
        } else if (name == u"German"_s) {
            m_bAvailable = CTranslations::Install(QLocale(QLocale::German, QLocale::Germany));
        }
    }
    ~CVariant()
    {
        CTranslations::Remove();
        if (m_pPseudo)
            QCoreApplication::removeTranslator(m_pPseudo.get());
        QApplication::setFont(m_font);
    }
    CVariant(const CVariant &) = delete;
    CVariant &operator=(const CVariant &) = delete;

    bool Available() const { return m_bAvailable; }

private:
    QFont m_font;
    std::unique_ptr<CPseudoTranslator> m_pPseudo;
    bool m_bAvailable = true;
};

QString Describe(const QWidget *widget)
{
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        text = group->title();
    else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        text = combo->currentText();
    else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        text = edit->text();
    return u"%1 '%2' (%3) at %4,%5 %6x%7"_s
        .arg(QString::fromLatin1(widget->metaObject()->className()), text.left(60),
             widget->objectName())
        .arg(widget->x())
        .arg(widget->y())
        .arg(widget->width())
        .arg(widget->height());
}

// Parts of a compound control (a combo box's edit, a list's scroll bars and
// cells) are the compound's to place.
bool IsPart(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(up) || qobject_cast<const QComboBox *>(up) ||
            qobject_cast<const QAbstractItemView *>(up) ||
            (qobject_cast<const QAbstractScrollArea *>(up) && !up->inherits("QScrollArea")))
            return true;
    }
    return false;
}

// A page larger than the room for it scrolls: it lies in the scrolling area's
// viewport, not within it.
bool Scrolls(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    const auto *area = parent ? qobject_cast<const QScrollArea *>(parent->parentWidget()) : nullptr;
    return area && area->widget() == widget;
}

int WidestWord(const QString &text, const QFontMetrics &metrics, int flags)
{
    int widest = 0;
    static const QRegularExpression space(u"\\s+"_s);
    for (const QString &word : text.split(space, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.size(flags, word).width());
    return widest;
}

// What of a label's text does not show: wider than its room, or, wrapped,
// more lines than fit.
QString LabelProblem(const QLabel *label)
{
    if (label->text().isEmpty() || !label->pixmap().isNull() || label->movie())
        return {};
    const QRect room = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    const int flags = Qt::TextExpandTabs | (label->buddy() ? Qt::TextShowMnemonic : 0);
    if (label->wordWrap()) {
        if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
            if (label->heightForWidth(label->width()) > label->height())
                return u"wrapped text is taller than the label"_s;
            return {};
        }
        if (WidestWord(label->text(), label->fontMetrics(), flags) > room.width())
            return u"a word is wider than the label"_s;
        if (label->heightForWidth(label->width()) > label->height())
            return u"wrapped text is taller than the label"_s;
        return {};
    }
    const QSize hint = label->sizeHint();
    // A line that gives way to its neighbours on a narrow window (the status
    // line) says the whole text in its tooltip; its height still counts.
    const bool givesWay = label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored &&
                          !label->toolTip().isEmpty();
    if ((hint.width() > label->width() && !givesWay) || hint.height() > label->height())
        return u"needs %1x%2"_s.arg(hint.width()).arg(hint.height());
    return {};
}

// A push button's caption within the frame the style draws it in.
QString PushButtonProblem(const QPushButton *button)
{
    if (button->text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    if (!button->icon().isNull())
        text.rwidth() += button->iconSize().width() + 4;
    if (text.width() > room.width() || text.height() > room.height())
        return u"caption needs %1x%2 in %3x%4"_s.arg(text.width())
            .arg(text.height())
            .arg(room.width())
            .arg(room.height());
    return {};
}

QString TextProblem(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return LabelProblem(label);
    if (const auto *button = qobject_cast<const QPushButton *>(widget))
        return PushButtonProblem(button);
    if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget)) {
        const auto *button = static_cast<const QAbstractButton *>(widget);
        if (!button->text().isEmpty() && (button->sizeHint().width() > button->width() ||
                                          button->fontMetrics().height() > button->height()))
            return u"needs %1 wide"_s.arg(button->sizeHint().width());
        return {};
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(widget)) {
        if (!group->title().isEmpty() && group->minimumSizeHint().width() > group->width())
            return u"title needs %1 wide"_s.arg(group->minimumSizeHint().width());
        return {};
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        const int text = combo->fontMetrics().horizontalAdvance(combo->currentText());
        if (text > field.width() || combo->fontMetrics().height() > field.height())
            return u"shown item needs %1 wide in %2"_s.arg(text).arg(field.width());
        return {};
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        const QString text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
        if (text.isEmpty() || edit->echoMode() != QLineEdit::Normal)
            return {};
        // The edit keeps a little room on either side of its text.
        constexpr int EDIT_TEXT_MARGINS = 4;
        QStyleOptionFrame option;
        option.initFrom(edit);
        const QRect room =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const int needed = edit->fontMetrics().horizontalAdvance(text) + EDIT_TEXT_MARGINS;
        if (needed > room.width() || edit->fontMetrics().height() > room.height())
            return u"text needs %1 wide in %2"_s.arg(needed).arg(room.width());
        return {};
    }
    return {};
}

// A group box, or a frame drawn around other controls, holds them.
bool Holds(const QWidget *outer, const QWidget *inner)
{
    const bool container = qobject_cast<const QGroupBox *>(outer) ||
                           (outer->metaObject() == &QFrame::staticMetaObject);
    return container && outer->geometry().contains(inner->geometry());
}

QStringList Problems(QWidget *window)
{
    QStringList problems;
    QList<QWidget *> shown;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isWindow() || !widget->isVisibleTo(window) || IsPart(widget, window))
            continue;
        shown.append(widget);
        if (const QString problem = TextProblem(widget); !problem.isEmpty())
            problems.append(Describe(widget) + u": "_s + problem);
        const QWidget *parent = widget->parentWidget();
        if (!Scrolls(widget) && !QRect(QPoint(0, 0), parent->size()).contains(widget->geometry()))
            problems.append(
                Describe(widget) +
                u": reaches out of its parent %1x%2"_s.arg(parent->width()).arg(parent->height()));
    }
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j) {
            const QWidget *a = shown[i];
            const QWidget *b = shown[j];
            if (a->parentWidget() != b->parentWidget() || Holds(a, b) || Holds(b, a) ||
                !a->geometry().intersects(b->geometry()))
                continue;
            problems.append(Describe(a) + u" overlaps "_s + Describe(b));
        }
    }
    return problems;
}

} // namespace

void TestNothingCut::everyTextFitsItsWindow_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("window");
    for (const QString &variant : {u"larger font"_s, u"longer texts"_s, u"German"_s}) {
        for (const QString &window : CWindowOpener::Names())
            QTest::addRow("%s, %s", qPrintable(variant), qPrintable(window)) << variant << window;
    }
}

void TestNothingCut::everyTextFitsItsWindow()
{
    QFETCH(QString, variant);
    QFETCH(QString, window);
    const CVariant texts(variant);
    if (!texts.Available())
        QSKIP("The tool has no German catalogue yet");
    CMainWindowFixture fixture;
    QString error;
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers().mid(0, 2), &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(2));
    QStringList problems;
    bool checked = false;
    CWindowOpener::OpenAndCheck(fixture, window, [&](QWidget *shown) {
        checked = true;
        // What a person sees: the window laid out again after its texts,
        // each layout after the ones inside it.
        for (int round = 0; round < LAYOUT_ROUNDS; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        problems = Problems(shown);
    });
    QVERIFY(checked);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

KESTAVON_UI_TEST_MAIN(TestNothingCut)
#include "tst_nothingcut.moc"
