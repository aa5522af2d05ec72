/*
 * Takes the operation attribute out of each recorded request, keeping request order; a request
 * without one gives an empty string. Changes keeps only the operations that do not start with
 * "get".
 */
#include "requestoperations.h"

#include <QRegularExpression>

QStringList CRequestOperations::Of(const QList<QByteArray> &requests)
{
    static const QRegularExpression operation(QStringLiteral("operation=\"([^\"]+)\""));
    QStringList operations;
    for (const QByteArray &request : requests)
        operations.append(operation.match(QString::fromUtf8(request)).captured(1));
    return operations;
}

QStringList CRequestOperations::Changes(const QList<QByteArray> &requests)
{
    QStringList changes;
    for (const QString &operation : Of(requests)) {
        if (!operation.startsWith(QLatin1String("get")))
            changes.append(operation);
    }
    return changes;
}
