/*
 * Tests the command-line parser CCliParser::Parse through tables of accepted and refused argument
 * lists. Each accepted row is reduced by Describe to one line of request fields and compared as
 * text, so any field that parses differently shows up as a string difference. Each refused row
 * checks the UsageError status and the exact error wording. Two further slots check that --help
 * and --version win over parse errors except after "--", and that empty strings given as arguments
 * are kept and validated rather than dropped.
 */
#include <QStringList>
#include <QTest>

#include "cliparser.h"
#include "isolatednetwork.h"

namespace {

// The parts of a request a test cares about, in one comparable line.
QString Describe(const CPlayerRequest &r)
{
    // Builds the line that every expected string in accepts_data must match field for field and in
    // this order, so adding or reordering a field means updating every row. The boolean fields
    // print as 0 or 1 through the integer overload of arg. Each two-string arg call fills the two
    // lowest remaining markers, so the adapter and sweep strings land in %8 and %9.
    return QStringLiteral("%1 players=%2 all=%3 json=%4 parallel=%5 args=[%6] wait=%7 adapter=%8 "
                          "sweep=%9")
               .arg(r.CommandName(), r.m_players.join(QLatin1Char(',')))
               .arg(r.m_bAll)
               .arg(r.m_bJson)
               .arg(r.m_nParallel)
               .arg(r.m_arguments.join(QLatin1Char('|')))
               .arg(r.m_nWaitMs)
               .arg(r.m_strAdapter, r.m_strSweepIp) +
           QStringLiteral(" reset=%1 reboot=%2 download=%3 timeout=%4")
               .arg(r.m_bReset)
               .arg(r.m_bReboot)
               .arg(r.m_strDownloadIp)
               .arg(r.m_nTimeoutMs);
}

// Splits on single spaces with SkipEmptyParts, so it can never yield an empty argument. Tests that
// need an empty argument build the list by hand.
QStringList Split(const char *line)
{
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Qt Test runs each slot once per row that the matching _data slot adds. QFETCH reads that row's
// columns by name.
class TestCliParser : public QObject
{
    Q_OBJECT

private slots:
    void accepts_data();
    void accepts();
    void refuses_data();
    void refuses();
    // Checks that --help and --version return their own status even when the rest of the line
    // would be refused.
    void helpWinsOverEverythingElse();
    // Checks that empty strings survive parsing as arguments and are then judged by the command's
    // own rules.
    void emptyArgumentsStayArguments();
};

void TestCliParser::accepts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // Tail for rows that leave the discovery and command options untouched: a 3000 ms wait and a
    // 300000 ms timeout, with empty adapter, sweep and download addresses. It starts with a space
    // because it is appended directly after "args=[...]".
    const QString defaults =
        QStringLiteral(" wait=3000 adapter= sweep= reset=0 reboot=0 download= timeout=300000");
    // With no options the request takes a parallel of 1, an empty player list and no flags.
    QTest::newRow("adapters") << Split("adapters")
                              << QStringLiteral(
                                     "adapters players= all=0 json=0 parallel=1 args=[]") +
                                     defaults;
    // --json is taken before the command and --adapter and --wait after it. The wait of 0.5
    // seconds becomes 500 ms.
    QTest::newRow("discover options after the command")
        << Split("--json discover --adapter eth0 --wait 0.5")
        << QStringLiteral("discover players= all=0 json=1 parallel=1 args=[] wait=500 adapter=eth0 "
                          "sweep= reset=0 reboot=0 download= timeout=300000");
    QTest::newRow("two players, duplicate dropped")
        << Split("--player 127.0.0.2 --player=127.0.0.3 --player 127.0.0.2 info")
        << QStringLiteral("info players=127.0.0.2,127.0.0.3 all=0 json=0 parallel=1 args=[]") +
               defaults;
    // With --all, --local-ip fills the sweep field rather than download, and a wait of 2 seconds
    // becomes 2000.
    QTest::newRow("all with sweep address and parallel")
        << Split("--all --local-ip 127.0.0.1 --wait 2 --parallel 8 reboot")
        << QStringLiteral("reboot players= all=1 json=0 parallel=8 args=[] wait=2000 adapter= "
                          "sweep=127.0.0.1 reset=0 reboot=0 download= timeout=300000");
    // An option placed after the command's own arguments is still read as an option and not added
    // to args.
    QTest::newRow("json after the command")
        << Split("--player 127.0.0.2 wifi off --json")
        << QStringLiteral("wifi players=127.0.0.2 all=0 json=1 parallel=1 args=[off]") + defaults;
    // A lone "-" is an ordinary argument and passes through unchanged. The slash in WPA/WPA2 is
    // kept as one word.
    QTest::newRow("connect, password from stdin")
        << Split("--player 127.0.0.2 connect Office - WPA/WPA2")
        << QStringLiteral(
               "connect players=127.0.0.2 all=0 json=0 parallel=1 args=[Office|-|WPA/WPA2]") +
               defaults;
    // --reset is allowed here after the network name, unlike on reboot, where refuses_data rejects
    // it.
    QTest::newRow("forget with reset")
        << Split("--player 127.0.0.2 forget Office --reset")
        << QStringLiteral(
               "forget players=127.0.0.2 all=0 json=0 parallel=1 args=[Office] wait=3000 "
               "adapter= sweep= reset=1 reboot=0 download= timeout=300000");
    // All five static addresses are kept in order after the mode word, and the trailing --reboot
    // sets reboot=1.
    QTest::newRow("wlan static with reboot")
        << Split("--player 127.0.0.2 wlan static 10.0.0.5 255.255.255.0 10.0.0.1 10.0.0.1 "
                 "10.0.0.2 --reboot")
        << QStringLiteral("wlan players=127.0.0.2 all=0 json=0 parallel=1 "
                          "args=[static|10.0.0.5|255.255.255.0|10.0.0.1|10.0.0.1|10.0.0.2] "
                          "wait=3000 adapter= sweep= reset=0 reboot=1 download= timeout=300000");
    // For firmware, --local-ip fills the download field, not sweep. A timeout of 1.5 seconds
    // becomes 1500 ms.
    QTest::newRow("firmware with address and time-out")
        << Split("--player 127.0.0.2 firmware image.bin --local-ip 127.0.0.1 --timeout 1.5")
        << QStringLiteral("firmware players=127.0.0.2 all=0 json=0 parallel=1 args=[image.bin] "
                          "wait=3000 adapter= sweep= reset=0 reboot=0 download=127.0.0.1 "
                          "timeout=1500");
    // "--" ends option parsing, so the following "--json" becomes the name and json stays 0.
    QTest::newRow("double dash keeps a name that looks like an option")
        << Split("--player 127.0.0.2 name -- --json")
        << QStringLiteral("name players=127.0.0.2 all=0 json=0 parallel=1 args=[--json]") +
               defaults;
}

void TestCliParser::accepts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    // The error text is compared before the status so that a wrongly refused row reports its
    // message and not only a status mismatch.
    const CCliParseResult result = CCliParser::Parse(arguments);
    QCOMPARE(result.m_strError, QString());
    QCOMPARE(result.m_status, CCliParseResult::EStatus::Run);
    QCOMPARE(Describe(result.m_request), expected);
}

void TestCliParser::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // An empty list is refused rather than falling back to a default command.
    QTest::newRow("nothing") << QStringList() << QStringLiteral("no command given");
    QTest::newRow("unknown command")
        << Split("--player 127.0.0.2 dance") << QStringLiteral("unknown command 'dance'");
    QTest::newRow("unknown option")
        << Split("--verbose adapters") << QStringLiteral("unknown option '--verbose'");
    // Commands that act on players need an explicit target. Unlike discover, info does not default
    // to any address.
    QTest::newRow("no target") << Split("info")
                               << QStringLiteral(
                                      "name the players with --player ADDRESS, or use --all");
    QTest::newRow("player and all") << Split("--all --player 127.0.0.2 info")
                                    << QStringLiteral("--player and --all cannot be used together");
    // Player addresses must be dotted IPv4: a host name, an octet above 255 and an octet with a
    // leading zero are all refused with the same wording.
    QTest::newRow("player is a name")
        << Split("--player kitchen info")
        << QStringLiteral("--player: 'kitchen' is not an IPv4 address");
    QTest::newRow("player octet too big")
        << Split("--player 127.0.0.256 info")
        << QStringLiteral("--player: '127.0.0.256' is not an IPv4 address");
    QTest::newRow("player with leading zero")
        << Split("--player 127.0.0.010 info")
        << QStringLiteral("--player: '127.0.0.010' is not an IPv4 address");
    QTest::newRow("player without value")
        << Split("--player") << QStringLiteral("option --player needs a value");
    // The parallel count must lie from 1 to 64 inclusive, so 0 and 65 fail with the same message.
    QTest::newRow("parallel zero")
        << Split("--parallel 0 --player 127.0.0.2 info")
        << QStringLiteral("--parallel: '0' is not a number from 1 to 64");
    QTest::newRow("parallel above the ceiling")
        << Split("--parallel 65 --player 127.0.0.2 info")
        << QStringLiteral("--parallel: '65' is not a number from 1 to 64");
    // The wait must be a number of seconds above 0 and at most 600. Non-numbers and 0 share one
    // message.
    QTest::newRow("wait not a number") << Split("discover --wait soon")
                                       << QStringLiteral("--wait: 'soon' is not a number of "
                                                         "seconds above 0, at most 600");
    QTest::newRow("wait zero") << Split("discover --wait 0")
                               << QStringLiteral("--wait: '0' is not a number of seconds above 0, "
                                                 "at most 600");
    // Discovery options are refused when players are named explicitly, even for a command such as
    // info.
    QTest::newRow("wait with players")
        << Split("--player 127.0.0.2 --wait 1 info")
        << QStringLiteral("--adapter, --local-ip, --subnet and --wait "
                          "apply only to discover, inventory, "
                          "apply and --all");
    QTest::newRow("adapter and local ip")
        << Split("discover --adapter lo --local-ip 127.0.0.1")
        << QStringLiteral("--adapter and --local-ip cannot be used together");
    // discover refuses any target option, listing --parallel alongside --player and --all.
    QTest::newRow("discover with a player") << Split("--player 127.0.0.2 discover")
                                            << QStringLiteral("'discover' works on no player: "
                                                              "--player, --all and --parallel do "
                                                              "not apply");
    QTest::newRow("adapters with wait") << Split("adapters --wait 1")
                                        << QStringLiteral("option --wait does not apply to "
                                                          "'adapters'");
    // Argument counts are exact in both directions: one too many and one too few are both errors.
    QTest::newRow("info with an argument") << Split("--player 127.0.0.2 info now")
                                           << QStringLiteral("'info' takes 0 argument(s), 1 given");
    QTest::newRow("name missing") << Split("--player 127.0.0.2 name")
                                  << QStringLiteral("'name' takes 1 argument(s), 0 given");
    QTest::newRow("wifi maybe") << Split("--player 127.0.0.2 wifi maybe")
                                << QStringLiteral("'wifi' takes on or off, not 'maybe'");
    QTest::newRow("unknown encryption")
        << Split("--player 127.0.0.2 connect Office secret WPA3")
        << QStringLiteral("unknown encryption 'WPA3': use one of OPEN, WEP, WPA, WPA2, WPA/WPA2");
    // Encryption names are matched case-sensitively, so "wpa2" is refused just like "WPA3".
    QTest::newRow("encryption in lower case")
        << Split("--player 127.0.0.2 connect Office secret wpa2")
        << QStringLiteral("unknown encryption 'wpa2': use one of OPEN, WEP, WPA, WPA2, WPA/WPA2");
    QTest::newRow("reset on the wrong command")
        << Split("--player 127.0.0.2 reboot --reset")
        << QStringLiteral("option --reset does not apply to 'reboot'");
    // lan static needs all five values. Two values give the usage text, not a per-field error.
    QTest::newRow("lan static short")
        << Split("--player 127.0.0.2 lan static 10.0.0.5 255.255.255.0")
        << QStringLiteral("'lan static' takes IP MASK GATEWAY DNS1 DNS2");
    QTest::newRow("lan static bad mask")
        << Split("--player 127.0.0.2 lan static 10.0.0.5 255.255.255 10.0.0.1 10.0.0.1 10.0.0.1")
        << QStringLiteral("MASK: '255.255.255' is not a subnet mask");
    QTest::newRow("lan static mask with a gap")
        << Split("--player 127.0.0.2 lan static 10.0.0.5 255.0.255.0 10.0.0.1 10.0.0.1 10.0.0.1")
        << QStringLiteral("MASK: '255.0.255.0' is not a subnet mask");
    QTest::newRow("lan static address 0.0.0.0")
        << Split("--player 127.0.0.2 lan static 0.0.0.0 255.255.255.0 10.0.0.1 10.0.0.1 10.0.0.1")
        << QStringLiteral("IP: '0.0.0.0' names no host");
    QTest::newRow("wlan static address 255.255.255.255")
        << Split("--player 127.0.0.2 wlan static 255.255.255.255 255.0.0.0 10.0.0.1 10.0.0.1 "
                 "10.0.0.1")
        << QStringLiteral("IP: '255.255.255.255' is the broadcast address");
    QTest::newRow("lan static mask 0.0.0.0")
        << Split("--player 127.0.0.2 lan static 10.0.0.5 0.0.0.0 10.0.0.1 10.0.0.1 10.0.0.1")
        << QStringLiteral("MASK: '0.0.0.0' would put every address in the player's subnet");
    QTest::newRow("lan static gateway outside the subnet")
        << Split("--player 127.0.0.2 lan static 10.0.0.5 255.255.255.0 10.0.1.1 10.0.0.1 10.0.0.1")
        << QStringLiteral("GATEWAY: '10.0.1.1' is outside the subnet 10.0.0.0/255.255.255.0");
    QTest::newRow("lan bad mode") << Split("--player 127.0.0.2 lan auto")
                                  << QStringLiteral("'lan' takes static or dhcp, not 'auto'");
    // --reboot is refused when wlan only shows its settings, with no mode word.
    QTest::newRow("reboot on show") << Split("--player 127.0.0.2 wlan --reboot")
                                    << QStringLiteral("--reboot applies only to 'wlan static' and "
                                                      "'wlan dhcp'");
    // The timeout allows at most 86400 seconds, so 86401 fails.
    QTest::newRow("firmware time-out too long")
        << Split("--player 127.0.0.2 firmware image.bin --timeout 86401")
        << QStringLiteral("--timeout: '86401' is not a number of seconds above 0, at most 86400");
    QTest::newRow("firmware local ip not an address")
        << Split("--player 127.0.0.2 firmware image.bin --local-ip here")
        << QStringLiteral("--local-ip: 'here' is not an IPv4 address");
}

void TestCliParser::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const CCliParseResult result = CCliParser::Parse(arguments);
    // Every refusal must carry UsageError, not Help or Version, together with the exact text.
    QCOMPARE(result.m_status, CCliParseResult::EStatus::UsageError);
    QCOMPARE(result.m_strError, error);
}

void TestCliParser::helpWinsOverEverythingElse()
{
    // --help wins even though both the player address and the command are invalid.
    QCOMPARE(CCliParser::Parse(Split("--player nonsense dance --help")).m_status,
             CCliParseResult::EStatus::Help);
    QCOMPARE(CCliParser::Parse(Split("-h")).m_status, CCliParseResult::EStatus::Help);
    QCOMPARE(CCliParser::Parse(Split("--player nonsense --version")).m_status,
             CCliParseResult::EStatus::Version);
    // With both flags present, --help wins over --version.
    QCOMPARE(CCliParser::Parse(Split("--version --help")).m_status, CCliParseResult::EStatus::Help);
    // After "--", "--version" is the new name and the request runs.
    QCOMPARE(CCliParser::Parse(Split("--player 127.0.0.2 name -- --version")).m_status,
             CCliParseResult::EStatus::Run);
    // After "--" it is a name like any other.
    const CCliParseResult named = CCliParser::Parse(Split("--player 127.0.0.2 name -- --help"));
    QCOMPARE(named.m_status, CCliParseResult::EStatus::Run);
    QCOMPARE(named.m_request.m_arguments, QStringList{QStringLiteral("--help")});
}

// The lists are built by hand because Split would drop the empty strings. Index 4 holds the
// address and indices 6 to 8 hold the gateway and two name servers.
void TestCliParser::emptyArgumentsStayArguments()
{
    // Gateway and name servers may be empty; the address and mask may not.
    const QStringList optional = {QStringLiteral("--player"),
                                  QStringLiteral("127.0.0.2"),
                                  QStringLiteral("lan"),
                                  QStringLiteral("static"),
                                  QStringLiteral("10.0.0.5"),
                                  QStringLiteral("255.0.0.0"),
                                  QString(),
                                  QString(),
                                  QString()};
    // With an empty gateway the request still runs, so the gateway subnet check does not reject an
    // empty value.
    QCOMPARE(CCliParser::Parse(optional).m_status, CCliParseResult::EStatus::Run);

    QStringList noAddress = optional;
    // Blanking index 4 empties the IP, which gives a different message from the invalid-address
    // errors.
    noAddress[4] = QString();
    const CCliParseResult refused = CCliParser::Parse(noAddress);
    QCOMPARE(refused.m_status, CCliParseResult::EStatus::UsageError);
    QCOMPARE(refused.m_strError, QStringLiteral("IP is empty"));

    // An empty name is refused by the name command itself, not treated as a missing argument,
    // because the argument count is still one.
    const CCliParseResult emptyName =
        CCliParser::Parse({QStringLiteral("--player"), QStringLiteral("127.0.0.2"),
                           QStringLiteral("name"), QString()});
    QCOMPARE(emptyName.m_status, CCliParseResult::EStatus::UsageError);
    QCOMPARE(emptyName.m_strError, QStringLiteral("the new name is empty"));
}

KESTAVON_TEST_MAIN(TestCliParser)
#include "tst_cliparser.moc"
