/*
 * Writes a plan file only after its exact bytes have been read back through CPlan::FromJson, the
 * way apply reads them, so the bytes that were checked are the bytes that are written.
 */
#include "planwriter.h"

#include <QSaveFile>

#include "jsonoutput.h"
#include "plan.h"

QByteArray CPlanWriter::Document(const QJsonArray &plan)
{
    return CJsonOutput::Document(plan);
}

QString CPlanWriter::Problem(const QJsonArray &plan)
{
    // The passwords are the user's to set; any value stands in for them here.
    const CPlan::Environment anyPassword = [](const QString &) {
        return std::optional<QString>(QString());
    };
    QString problem;
    if (!CPlan::FromJson(Document(plan), anyPassword, &problem))
        return problem;
    return {};
}

bool CPlanWriter::Write(const QString &path, const QJsonArray &plan, QString *error)
{
    if (const QString problem = Problem(plan); !problem.isEmpty()) {
        *error = tr("the plan would be refused by apply: %1").arg(problem);
        return false;
    }
    QSaveFile file(path);
    const QByteArray document = Document(plan);
    // QSaveFile replaces path only on commit, so a failed open, a short write or a failed commit
    // leaves the old file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(document) == document.size() && file.commit())
        return true;
    *error = tr("'%1' cannot be written: %2").arg(path, file.errorString());
    return false;
}
