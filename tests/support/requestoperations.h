// CRequestOperations: what a simulated player was asked, by operation name.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Tests compare what a player received by the operations of its requests:
// all of them, or only those that change something.
class CRequestOperations
{
public:
    // The operation of each request, oldest first.
    static QStringList Of(const QList<QByteArray> &requests);
    // The operations that change something, as opposed to those that read.
    static QStringList Changes(const QList<QByteArray> &requests);
};
