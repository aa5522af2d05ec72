#include "filechooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

#include "templateaccessibility.h"

namespace {

// "CSV files (*.csv)" gives "csv".
QString SuffixOf(const QString &filter)
{
    static const QRegularExpression suffix(QStringLiteral("\\(\\*\\.([^ )]+)"));
    return suffix.match(filter).captured(1);
}

// Qt's own chooser shows a label beside each box but ties only some of them
// to it; a screen reader would meet the folder and file type lists without a
// name. Each box takes its label's words, in whatever language Qt speaks.
void NameBoxesByTheirLabels(QFileDialog &chooser)
{
    static const std::pair<const char *, const char *> boxes[] = {
        {"lookInLabel", "lookInCombo"},
        {"fileNameLabel", "fileNameEdit"},
        {"fileTypeLabel", "fileTypeCombo"},
    };
    for (const auto &[labelName, boxName] : boxes) {
        auto *label = chooser.findChild<QLabel *>(QLatin1String(labelName));
        auto *box = chooser.findChild<QWidget *>(QLatin1String(boxName));
        if (!label || !box)
            continue;
        label->setBuddy(box);
        box->setAccessibleName(CTemplateAccessibility::FieldName(label->text()));
    }
}

} // namespace

QString CFileChooser::SChoice::Path() const
{
    return QDir(m_strFolder).filePath(m_strFileName);
}

std::optional<CFileChooser::SChoice> CFileChooser::Choose(QWidget *parent)
{
    if (const Interceptor &interceptor = CurrentInterceptor())
        return interceptor();

    QFileDialog chooser(parent);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    NameBoxesByTheirLabels(chooser);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo file(chooser.selectedFiles().first());
    return SChoice{file.absolutePath(), file.fileName()};
}

std::optional<CFileChooser::SChoice> CFileChooser::ChooseToSave(QWidget *parent,
                                                                const QString &caption,
                                                                const QStringList &filters,
                                                                const QString &suggestedName)
{
    // The format follows the suffix: a name typed without one gets the
    // filter's, so the file is what the filter said it would be.
    const QString firstSuffix = SuffixOf(filters.value(0));
    if (const Interceptor &interceptor = CurrentInterceptor()) {
        std::optional<SChoice> choice = interceptor();
        if (choice && QFileInfo(choice->m_strFileName).suffix().isEmpty() && !firstSuffix.isEmpty())
            choice->m_strFileName += QLatin1Char('.') + firstSuffix;
        return choice;
    }

    QFileDialog chooser(parent, caption);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setNameFilters(filters);
    chooser.setDefaultSuffix(firstSuffix);
    QObject::connect(
        &chooser, &QFileDialog::filterSelected, &chooser,
        [&chooser](const QString &filter) { chooser.setDefaultSuffix(SuffixOf(filter)); });
    chooser.selectFile(suggestedName);
    NameBoxesByTheirLabels(chooser);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo file(chooser.selectedFiles().first());
    return SChoice{file.absolutePath(), file.fileName()};
}

void CFileChooser::SetInterceptor(Interceptor interceptor)
{
    CurrentInterceptor() = std::move(interceptor);
}

CFileChooser::Interceptor &CFileChooser::CurrentInterceptor()
{
    static Interceptor interceptor;
    return interceptor;
}
