#include <algorithm>

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include "isolatednetwork.h"
#include "playerfinder.h"
#include "simnetwork.h"
#include "versioncheck.h"
#include "wirevocabulary.h"

using namespace Qt::StringLiterals;

namespace {

const QString PLAYER = u"127.0.0.2"_s;
const QString UDN = u"uuid:kestavon-0002"_s;
// The check ends at once for a player with the new version; one without it
// is read again until this has passed.
constexpr int WAIT_MS = 1500;
// How long a round of the finder takes, as a search's answers would.
constexpr int ROUND_MS = 100;

// Finds the one simulated player at its address in every round.
class CFixedFinder : public CPlayerFinder
{
public:
    QList<CDeviceSummary> Devices() const override { return {Player()}; }
    QString SweepAddress() const override { return u"127.0.0.1"_s; }
    QHash<QString, CDeviceSummary> FindAgain(const QSet<QString> &udns,
                                             const QDeadlineTimer &deadline) override
    {
        QThread::msleep(
            static_cast<unsigned long>(std::clamp<qint64>(deadline.remainingTime(), 0, ROUND_MS)));
        if (!udns.contains(UDN))
            return {};
        return {{UDN, Player()}};
    }

private:
    static CDeviceSummary Player()
    {
        return CDeviceSummary(u"Player 2"_s, u"KS-210"_s, PLAYER, UDN);
    }
};

} // namespace

// Whether a player came back with the new firmware: the version the image
// names, or, when it names none, any version but the one the player ran.
class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void theNewVersionIsTheExpectedOneOrAnotherThanBefore_data();
    void theNewVersionIsTheExpectedOneOrAnotherThanBefore();
};

void TestVersionCheck::theNewVersionIsTheExpectedOneOrAnotherThanBefore_data()
{
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("error");
    QTest::newRow("the expected version") << u"2.2.0"_s << u"2.2.0"_s << u"1.0.0"_s << QString();
    QTest::newRow("not the expected version")
        << u"2.3.0"_s << u"2.2.0"_s << u"1.0.0"_s << u"not updated: runs 2.3.0, not 2.2.0"_s;
    QTest::newRow("none expected: another than before")
        << u"2.2.0"_s << QString() << u"1.0.0"_s << QString();
    QTest::newRow("none expected: the one before")
        << u"1.0.0"_s << QString() << u"1.0.0"_s << u"not updated: still runs 1.0.0"_s;
    QTest::newRow("none expected and none before: never confirmed")
        << u"2.2.0"_s << QString() << QString() << u"not updated: still runs 2.2.0"_s;
}

void TestVersionCheck::theNewVersionIsTheExpectedOneOrAnotherThanBefore()
{
    QFETCH(QString, runs);
    QFETCH(QString, expected);
    QFETCH(QString, previous);
    QFETCH(QString, error);
    CSimPlayerConfig player = CSimPlayerConfig::ForAddress(PLAYER);
    player.m_state.m_strFirmVersion = runs;
    CSimNetwork network;
    QString problem;
    QVERIFY2(network.Start({player}, &problem), qPrintable(problem));

    CPlayerRequest request;
    request.m_strExpectVersion = expected;
    request.m_nTimeoutMs = WAIT_MS;
    CFixedFinder finder;
    CVersionCheck check(request, finder);
    check.SetPreviousVersions({{UDN, previous}});
    const QList<CPlayerResult> results =
        check.Run({CPlayerResult::Success(PLAYER)}, {{PLAYER, UDN}});

    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().m_strError, error);
    QCOMPARE(results.first().m_bOk, error.isEmpty());
    QCOMPARE(check.LastSeen().value(UDN), runs);
    if (error.isEmpty()) {
        const CPlayerFields fields = results.first().m_fields;
        QVERIFY(fields.contains(std::pair<QString, QJsonValue>(WireVocabulary::FIRMVERSION, runs)));
    }
}

KESTAVON_TEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
