#include "textextent.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Frame, margin and indent around a label's text, both sides together. A
// framed label without an indent of its own keeps an 'x' between frame and
// text on the sides it is aligned to.
QSize LabelPadding(const QLabel *label)
{
    const QMargins margins = label->contentsMargins();
    const int margin = 2 * label->margin();
    QSize padding(margins.left() + margins.right() + margin,
                  margins.top() + margins.bottom() + margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) - margin;
    if (indent > 0) {
        if (label->alignment() & (Qt::AlignLeft | Qt::AlignRight))
            padding.rwidth() += indent;
        if (label->alignment() & (Qt::AlignTop | Qt::AlignBottom))
            padding.rheight() += indent;
    }
    return padding;
}

// A label that names a box shows its underlined letter instead of the '&'.
int LabelTextFlags(const QLabel *label)
{
    return label->buddy() ? Qt::TextShowMnemonic : 0;
}

int WidestWord(const QLabel *label)
{
    int widest = 0;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString &word : label->text().split(space, Qt::SkipEmptyParts)) {
        const QSize size = label->fontMetrics().size(LabelTextFlags(label), word);
        widest = std::max(widest, size.width());
    }
    return widest;
}

QSize LabelNeeds(const QLabel *label, const QSize &place)
{
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return {};
    const QSize padding = LabelPadding(label);
    if (label->wordWrap() && CTextExtent::HoldsSeveralLines(label, place.height()))
        return {WidestWord(label) + padding.width(), label->heightForWidth(place.width())};
    const QSize text =
        label->fontMetrics().size(Qt::TextExpandTabs | LabelTextFlags(label), label->text());
    return text + padding;
}

// The style's padding around the caption, without the least width some
// styles give every push button whatever it says.
QSize PushButtonNeeds(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = QStyleOptionButton::None;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
}

} // namespace

bool CTextExtent::HoldsSeveralLines(const QWidget *label, int height)
{
    return height >= 2 * label->fontMetrics().lineSpacing();
}

QSize CTextExtent::Needed(const QWidget *control, const QSize &place)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return LabelNeeds(label, place);
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return button->text().isEmpty() ? QSize() : PushButtonNeeds(button);
    // A check box's or a radio button's hint is exactly its mark and text
    // wide; tall enough is the taller of the two.
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        if (button->text().isEmpty())
            return {};
        const int mark = button->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, button);
        return {button->sizeHint().width(), std::max(mark, button->fontMetrics().height())};
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(control)) {
        // Only the title: the controls in the box are the template's to place.
        if (group->title().isEmpty())
            return {};
        return {group->minimumSizeHint().width(), 0};
    }
    // A drop-down list's height is the builder's, from its font.
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->count() == 0 ? QSize() : QSize(combo->sizeHint().width(), 0);
    return {};
}
