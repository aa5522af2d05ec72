// CBatchTargets: the overview's chosen rows as the players a batch acts on.
#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class COverviewModel;

// Turns the keys of the chosen rows into the addresses a batch sends to,
// and sets aside, with the reason, every row a command could not safely
// reach: a player silent in this search, one of a class configured through
// its own web page, or two rows answering at one address (a command sent
// there could reach the wrong one of them).
class CBatchTargets
{
    Q_DECLARE_TR_FUNCTIONS(CBatchTargets)

public:
    struct STarget
    {
        QString m_strKey;
        QString m_strIp;
        QString m_strUdn;
        QString m_strName;
    };
    struct SLeftOut
    {
        QString m_strKey;
        QString m_strReason;
    };

    // needUdn: the work finds its players again after their restart, which
    // only a player that announced its udn can be.
    static CBatchTargets From(const COverviewModel &model, const QStringList &keys, bool needUdn);

    const QList<STarget> &Targets() const { return m_targets; }
    const QList<SLeftOut> &LeftOut() const { return m_leftOut; }
    bool IsEmpty() const { return m_targets.isEmpty(); }
    qsizetype Count() const { return m_targets.size(); }
    // The players' addresses, in the order of the rows.
    QStringList Addresses() const;
    // The udn of each player, by address.
    QHash<QString, QString> UdnsByAddress() const;
    // The row of the player at ip; empty for an address not in the batch.
    QString KeyOf(const QString &ip) const;
    bool ContainsAddress(const QString &ip) const { return m_keyOfIp.contains(ip); }

private:
    QList<STarget> m_targets;
    QList<SLeftOut> m_leftOut;
    QHash<QString, QString> m_keyOfIp;
};
