#include "filechooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "CSV files (*.csv)" gives "csv".
QString SuffixOf(const QString &filter)
{
    static const QRegularExpression suffix(QStringLiteral("\\(\\*\\.([^ )]+)"));
    return suffix.match(filter).captured(1);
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
