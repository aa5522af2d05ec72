#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "cancelflag.h"
#include "playerresult.h"
#include "playerrequest.h"

class CPlayerFinder;

// After a firmware rollout: finds every player that received the whole image
// again by its udn and reads the version it runs, until it is the one
// expected or the time-out has passed.
class CVersionCheck
{
public:
    // The word firmware results carry in "update".
    static QString UpdatedText() { return QStringLiteral("updated"); }

    CVersionCheck(const CPlayerRequest &request, CPlayerFinder &finder);

    // Once raised, the search ends; the players not yet confirmed are
    // reported cancelled, with the version they were last seen with.
    void SetCancelFlag(CCancelFlag cancel) { m_cancel = std::move(cancel); }
    // The versions the players ran before the update, by udn. Without an
    // expected version, a player counts as updated once it runs another
    // version than its one here; one with none here is never confirmed.
    void SetPreviousVersions(QHash<QString, QString> versions) { m_previous = std::move(versions); }

    // results: the firmware command's, by player; udns: the players' udns by
    // address. A player that downloaded the image is reported updated,
    // "not updated" (with the version it runs) or "not back".
    QList<CPlayerResult> Run(const QList<CPlayerResult> &results,
                             const QHash<QString, QString> &udns);
    // After Run(): the version each player answered with last, by udn; a
    // player that never answered has none.
    QHash<QString, QString> LastSeen() const { return m_seen; }

private:
    // Whether version is the one the update should have brought udn.
    bool IsNew(const QString &udn, const QString &version) const;
    // "runs V[ so far], not EXPECTED", or "still runs V" without an expected
    // version.
    QString RunsText(const QString &udn, bool soFar) const;

    const CPlayerRequest m_request;
    CPlayerFinder &m_finder;
    CCancelFlag m_cancel;
    QHash<QString, QString> m_previous;
    QHash<QString, QString> m_seen;
};
