/*
 * Builds Qt widgets from a dialog template, either loaded by id or given directly. The dialog
 * first gets the template's font and the dialog units derived from it, then its window flags. Each
 * control is then either a widget the caller bound to its id, moved into the dialog, or a new
 * widget chosen by its kind. Each is named by its id, placed in pixels, and enabled and shown as
 * its styles say. Only once every control exists do labels, tab order and (for a standalone
 * dialog) mnemonic letters get assigned, the dialog get its size and the fitter get attached. The
 * widget list keeps the template's order, because the accessibility pass pairs widgets[i] with
 * m_controls[i].
 */
#include "templatebuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "artwork.h"
#include "mnemonics.h"
#include "templateaccessibility.h"
#include "templatefitter.h"

namespace {

// The face every template names; the platform has no such font.
const QString &ShellDialogFace()
{
    static const QString face = QStringLiteral("MS Shell Dlg");
    return face;
}

// A bordered control shows a thin plain line, as a window border does.
void ApplyBorder(QFrame *frame, const CControlTemplate &control)
{
    // Used for labels, plain frames and both list kinds; the else branch sets NoFrame explicitly
    // because list views come with a frame of their own.
    if (control.HasStyle(QStringLiteral("border"))) {
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Plain);
    } else {
        frame->setFrameShape(QFrame::NoFrame);
    }
}

// How much larger than the platform's own the application's font is: the
// templates' fonts follow it, as every window laid out in code does.
qreal FontScale()
{
    const QFont application = QApplication::font();
    const QFont platform = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Example: an application font of 12 pt over a platform font of 10 pt gives 1.2, so a
    // template's 8 pt becomes 9.6 pt; a font sized in pixels has no point size, so the pixel sizes
    // are compared instead, and with one of each the scale stays 1.
    if (application.pointSizeF() > 0 && platform.pointSizeF() > 0)
        return application.pointSizeF() / platform.pointSizeF();
    if (application.pixelSize() > 0 && platform.pixelSize() > 0)
        return static_cast<qreal>(application.pixelSize()) / platform.pixelSize();
    return 1;
}

} // namespace

bool CTemplateBuilder::Build(int templateId, QWidget *dialog,
                             const QHash<int, QWidget *> &boundControls)
{
    // When no template is loaded the dialog is left untouched and the caller learns it from false.
    const std::optional<CDialogTemplate> dialogTemplate = CDialogTemplate::Load(templateId);
    if (!dialogTemplate)
        return false;
    Build(*dialogTemplate, dialog, boundControls);
    return true;
}

void CTemplateBuilder::Build(const CDialogTemplate &dialogTemplate, QWidget *dialog,
                             const QHash<int, QWidget *> &boundControls)
{
    // The font is set before anything is placed: Units derives its measures from the same font,
    // and the sizeHint that Geometry reads for combo boxes depends on the font the widget
    // inherits.
    dialog->setFont(DialogFont(dialogTemplate));
    const CDialogUnits units = Units(dialogTemplate);
    ApplyWindowStyle(dialogTemplate, dialog);
    QList<QWidget *> widgets;
    for (const CControlTemplate &control : dialogTemplate.m_controls) {
        // An id with no bound widget yields nullptr; a control without an id is always created,
        // even if the hash holds an entry under NO_ID.
        QWidget *widget = boundControls.value(control.m_nId);
        if (widget && control.m_nId != CControlTemplate::NO_ID)
            widget->setParent(dialog);
        else
            widget = CreateControl(control, dialog);
        // The object name is the decimal id (ObjectName), so code can find a template control by
        // its id; controls without an id stay unnamed.
        if (control.m_nId != CControlTemplate::NO_ID)
            widget->setObjectName(ObjectName(control.m_nId));
        widget->setGeometry(Geometry(control, units, widget));
        widget->setEnabled(!control.HasStyle(QStringLiteral("disabled")));
        widget->setVisible(!control.HasStyle(QStringLiteral("hidden")));
        widgets.append(widget);
    }
    // This must follow the loop: FindLabel and OrderTabs look at every control and rely on widgets
    // matching the template index for index.
    CTemplateAccessibility::Apply(dialogTemplate, widgets);
    // The main window and its pages share one window: it gives the letters
    // once all of its controls are there.
    if (dialog->isWindow() && !dialogTemplate.HasStyle(QStringLiteral("appwindow")) &&
        !dialogTemplate.HasStyle(QStringLiteral("child")))
        CMnemonics::Assign(dialog, {});
    // A top-level dialog cannot be resized; a page inside another widget only gets a starting
    // size, which its parent may change.
    const QSize size = units.ToPixels(dialogTemplate.m_sizeDialogUnits);
    if (dialog->isWindow())
        dialog->setFixedSize(size);
    else
        dialog->resize(size);
    // The main window's own layout moves its controls from here on; it is
    // fitted to its texts once, before that layout takes their places.
    CTemplateFitter::Attach(dialog, widgets, size, units,
                            dialogTemplate.HasStyle(QStringLiteral("appwindow")));
}

void CTemplateBuilder::ApplyWindowStyle(const CDialogTemplate &dialogTemplate, QWidget *dialog)
{
    if (!dialogTemplate.m_strCaption.isEmpty())
        dialog->setWindowTitle(dialogTemplate.m_strCaption);
    // A page embedded in another widget, or marked child, keeps its flags and takes only the
    // caption.
    if (!dialog->isWindow() || dialogTemplate.HasStyle(QStringLiteral("child")))
        return;
    // A fixed frame: title bar, the buttons the template asks for, no maximise.
    Qt::WindowFlags flags =
        dialogTemplate.HasStyle(QStringLiteral("appwindow")) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialogTemplate.HasStyle(QStringLiteral("sysmenu")))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (dialogTemplate.HasStyle(QStringLiteral("minimizebox")))
        flags |= Qt::WindowMinimizeButtonHint;
    dialog->setWindowFlags(flags);
}

QFont CTemplateBuilder::DialogFont(const CDialogTemplate &dialogTemplate)
{
    QFont font;
    // startsWith lets any face name that begins with the shell face take the generic sans-serif
    // family too.
    if (dialogTemplate.m_strFontFace.isEmpty() ||
        dialogTemplate.m_strFontFace.startsWith(ShellDialogFace())) {
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamily(dialogTemplate.m_strFontFace);
    }
    font.setPointSizeF(dialogTemplate.m_nPointSize * FontScale());
    font.setWeight(static_cast<QFont::Weight>(dialogTemplate.m_nWeight));
    return font;
}

CDialogUnits CTemplateBuilder::Units(const CDialogTemplate &dialogTemplate)
{
    // DialogFont is worked out again here, so the units always match the font Build gave the
    // dialog.
    return CDialogUnits::FromFont(DialogFont(dialogTemplate));
}

QString CTemplateBuilder::ObjectName(int id)
{
    return QString::number(id);
}

int CTemplateBuilder::AddString(QComboBox *combo, const QString &text)
{
    // Unsorted boxes append. In a sorted box the text goes after every item that compares less
    // than or equal, ignoring case. Example: with "alpha", "Beta", "delta", adding "beta" passes
    // "alpha" and the equal "Beta" and lands at 2, before "delta". The index returned is where it
    // went.
    int line = combo->count();
    if (combo->property(SORTED_PROPERTY).toBool()) {
        line = 0;
        while (line < combo->count() &&
               QString::compare(combo->itemText(line), text, Qt::CaseInsensitive) <= 0)
            ++line;
    }
    combo->insertItem(line, text);
    return line;
}

QRect CTemplateBuilder::Geometry(const CControlTemplate &control, const CDialogUnits &units,
                                 const QWidget *widget)
{
    QRect rect = units.ToPixels(control.m_rcDialogUnits);
    // A drop-down list's height in a template includes the list that drops
    // down; the closed box is as tall as its font needs.
    if (control.m_strKind == QLatin1String("combobox"))
        rect.setHeight(widget->sizeHint().height());
    else if (control.m_strKind == QLatin1String("icon"))
        rect.setSize(QSize(ICON_SIZE, ICON_SIZE));
    return rect;
}

QWidget *CTemplateBuilder::CreateControl(const CControlTemplate &control, QWidget *dialog)
{
    const QString &kind = control.m_strKind;
    if (kind == QLatin1String("label"))
        return CreateLabel(control, dialog);
    if (kind == QLatin1String("frame"))
        return CreateFrame(control, dialog);
    if (kind == QLatin1String("groupbox"))
        return new QGroupBox(control.m_strText, dialog);
    if (kind == QLatin1String("button")) {
        auto *button = new QPushButton(control.m_strText, dialog);
        // Only the button whose template carries the default style reacts to Enter without focus.
        button->setDefault(control.HasStyle(QStringLiteral("default")));
        return button;
    }
    if (kind == QLatin1String("checkbox"))
        return new QCheckBox(control.m_strText, dialog);
    if (kind == QLatin1String("edit"))
        return CreateEdit(control, dialog);
    if (kind == QLatin1String("combobox")) {
        auto *combo = new QComboBox(dialog);
        // QComboBox does not sort by itself: the property only tells AddString to insert in order.
        combo->setProperty(SORTED_PROPERTY, control.HasStyle(QStringLiteral("sorted")));
        return combo;
    }
    if (kind == QLatin1String("listbox"))
        return CreateList(control, dialog);
    if (kind == QLatin1String("listview"))
        return CreateReportList(control, dialog);
    if (kind == QLatin1String("progress")) {
        auto *progress = new QProgressBar(dialog);
        progress->setTextVisible(false);
        return progress;
    }
    if (kind == QLatin1String("icon"))
        return CreateIcon(control, dialog);
    // "browser" and anything unknown: an empty placeholder of the right size.
    return new QWidget(dialog);
}

QWidget *CTemplateBuilder::CreateLabel(const CControlTemplate &control, QWidget *dialog)
{
    auto *label = new QLabel(dialog);
    // Labels show what players send: never interpret it as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(control.m_strText);
    label->setWordWrap(true);
    const Qt::Alignment horizontal =
        control.HasStyle(QStringLiteral("center")) ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    ApplyBorder(label, control);
    // A framed label would keep the width of an 'x' between its frame and
    // its text, which its one line of height has no room for: the text
    // would lose its lower part. The frame alone sets it off.
    if (label->frameShape() != QFrame::NoFrame) {
        label->setIndent(0);
        label->setAlignment(horizontal | Qt::AlignVCenter);
    }
    return label;
}

QWidget *CTemplateBuilder::CreateFrame(const CControlTemplate &control, QWidget *dialog)
{
    auto *frame = new QFrame(dialog);
    if (control.HasStyle(QStringLiteral("etched"))) {
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Sunken);
    } else {
        ApplyBorder(frame, control);
    }
    return frame;
}

QWidget *CTemplateBuilder::CreateEdit(const CControlTemplate &control, QWidget *dialog)
{
    auto *edit = new QLineEdit(dialog);
    // Without the border style the box is drawn flat, as the template's frameless edit would be.
    edit->setFrame(control.HasStyle(QStringLiteral("border")));
    edit->setReadOnly(control.HasStyle(QStringLiteral("readonly")));
    if (control.HasStyle(QStringLiteral("password")))
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QWidget *CTemplateBuilder::CreateList(const CControlTemplate &control, QWidget *dialog)
{
    auto *list = new QListWidget(dialog);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Unlike the combo box, a list widget keeps its own order when sorting is enabled.
    list->setSortingEnabled(control.HasStyle(QStringLiteral("sorted")));
    ApplyBorder(list, control);
    return list;
}

QWidget *CTemplateBuilder::CreateReportList(const CControlTemplate &control, QWidget *dialog)
{
    auto *report = new QTreeWidget(dialog);
    // Starts without columns: whoever fills the report adds its header and columns.
    report->setColumnCount(0);
    report->setRootIsDecorated(false);
    report->setItemsExpandable(false);
    report->setUniformRowHeights(true);
    report->setSortingEnabled(false);
    report->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without singlesel the report allows extended (shift and control) selection.
    report->setSelectionMode(control.HasStyle(QStringLiteral("singlesel"))
                                 ? QAbstractItemView::SingleSelection
                                 : QAbstractItemView::ExtendedSelection);
    report->header()->setSectionsClickable(true);
    report->header()->setStretchLastSection(false);
    ApplyBorder(report, control);
    return report;
}

QWidget *CTemplateBuilder::CreateIcon(const CControlTemplate &control, QWidget *dialog)
{
    auto *label = new QLabel(dialog);
    // The artwork's icon is drawn once at ICON_SIZE, the same size Geometry gives its label.
    label->setPixmap(CArtwork::Icon(control.m_nIcon).pixmap(ICON_SIZE, ICON_SIZE));
    return label;
}
