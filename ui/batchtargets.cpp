/*
 * Builds a batch's players from chosen row keys in two passes: the first sets aside rows that are
 * silent, of another class or lacking a needed udn, and counts the rest per address; the second
 * drops every row sharing an address and maps each kept address to its row, which the lookups then
 * read in row order.
 */
#include "batchtargets.h"

#include "overviewmodel.h"
#include "playerkinds.h"

CBatchTargets CBatchTargets::From(const COverviewModel &model, const QStringList &keys,
                                  bool needUdn)
{
    CBatchTargets batch;
    QList<STarget> candidates;
    QHash<QString, int> rowsAtIp;
    for (const QString &key : keys) {
        const QString ip = model.AnsweringIp(key);
        const CSeenPlayers::SPlayer seen = model.Seen(key);
        // The checks run in this order, so a row failing several is given only the first reason.
        if (ip.isEmpty()) {
            batch.m_leftOut.append({key, tr("not answering in this search; nothing sent")});
        } else if (model.ModelClass(key) != PlayerKinds::DEVICE_PAGE_CLASS) {
            batch.m_leftOut.append({key, tr("its settings are on its own web page; nothing sent")});
        } else if (needUdn && seen.m_strUdn.isEmpty()) {
            batch.m_leftOut.append({key, tr("announced no udn, so it could not be "
                                            "found again after it restarts; nothing "
                                            "sent")});
        } else {
            candidates.append({key, ip, seen.m_strUdn, seen.m_strName});
            ++rowsAtIp[ip];
        }
    }
    for (const STarget &target : std::as_const(candidates)) {
        // Every row at a shared address is left out, not just the later ones: two chosen rows
        // answering at one address both go to the left-out list.
        if (rowsAtIp.value(target.m_strIp) > 1) {
            batch.m_leftOut.append(
                {target.m_strKey,
                 tr("another chosen row answers at %1 too; nothing sent").arg(target.m_strIp)});
            continue;
        }
        batch.m_targets.append(target);
        batch.m_keyOfIp.insert(target.m_strIp, target.m_strKey);
    }
    return batch;
}

QStringList CBatchTargets::Addresses() const
{
    QStringList addresses;
    for (const STarget &target : m_targets)
        addresses.append(target.m_strIp);
    return addresses;
}

QHash<QString, QString> CBatchTargets::UdnsByAddress() const
{
    QHash<QString, QString> udns;
    for (const STarget &target : m_targets)
        udns.insert(target.m_strIp, target.m_strUdn);
    return udns;
}

QString CBatchTargets::KeyOf(const QString &ip) const
{
    return m_keyOfIp.value(ip);
}
