/*
 * Tests CStaticSetupCheck::Check. It takes a static set-up's five values in a fixed order
 * (address, mask, gateway, two name servers) and a caller's name for each. It returns the index of
 * the first wrong field with a text that begins with that field's name, or NONE with an empty
 * text. The rows cover usable set-ups, each refusal per field, and the order in which fields are
 * judged.
 */
#include <QTest>

#include "staticsetupcheck.h"

// A static set-up that would cut a player off its network is refused with
// the field named as the caller names it; a usable one passes whole.
class TestStaticSetupCheck : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void namesTheFieldInTheCallersWords();
};

namespace {

// These are the caller's names, in value order. Check puts them in front of each message, so every
// expected text begins with one of them.
const CStaticSetupCheck::Fields kNames = {QStringLiteral("IP"), QStringLiteral("MASK"),
                                          QStringLiteral("GATEWAY"), QStringLiteral("DNS1"),
                                          QStringLiteral("DNS2")};

} // namespace

void TestStaticSetupCheck::check_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    // Turns a tag, five C strings, the wanted field and the wanted text into a row. The values are
    // read as Latin-1, the text as UTF-8.
    const auto row = [](const char *tag, std::initializer_list<const char *> values, int field,
                        const char *text) {
        QStringList texts;
        for (const char *value : values)
            texts.append(QString::fromLatin1(value));
        QTest::newRow(tag) << texts << field << QString::fromUtf8(text);
    };
    using C = CStaticSetupCheck;
    const char *ip = "192.168.1.20";
    const char *mask = "255.255.255.0";
    row("usable, all fields", {ip, mask, "192.168.1.1", "192.168.1.1", "9.9.9.9"}, C::NONE, "");
    // Gateway and both name servers may be empty; an empty address or mask is refused below.
    row("usable, address and mask alone", {ip, mask, "", "", ""}, C::NONE, "");
    row("usable /31", {"10.0.0.0", "255.255.255.254", "10.0.0.1", "", ""}, C::NONE, "");
    row("usable /8", {"10.255.255.254", "255.0.0.0", "10.0.0.1", "", ""}, C::NONE, "");
    row("no address", {"", mask, "", "", ""}, C::IP, "IP is empty");
    row("no mask", {ip, "", "", "", ""}, C::MASK, "MASK is empty");
    row("address not dotted", {"192.168.1", mask, "", "", ""}, C::IP,
        "IP: '192.168.1' is not an IPv4 address");
    row("address 0.0.0.0", {"0.0.0.0", mask, "", "", ""}, C::IP, "IP: '0.0.0.0' names no host");
    row("address 255.255.255.255", {"255.255.255.255", mask, "", "", ""}, C::IP,
        "IP: '255.255.255.255' is the broadcast address");
    row("subnet's own address", {"192.168.1.0", mask, "", "", ""}, C::IP,
        "IP: '192.168.1.0' is the address of the subnet 192.168.1.0/255.255.255.0");
    row("subnet's broadcast", {"10.1.255.255", "255.255.0.0", "", "", ""}, C::IP,
        "IP: '10.1.255.255' is the broadcast address of the subnet 10.1.0.0/255.255.0.0");
    row("mask 0.0.0.0", {ip, "0.0.0.0", "", "", ""}, C::MASK,
        "MASK: '0.0.0.0' would put every address in the player's subnet");
    row("mask 255.255.255.255", {ip, "255.255.255.255", "", "", ""}, C::MASK,
        "MASK: '255.255.255.255' leaves the player alone in its subnet");
    // A mask's ones must run unbroken from the top. A gap is refused with the same text as a mask
    // that is not dotted.
    row("mask with a gap", {ip, "255.0.255.0", "", "", ""}, C::MASK,
        "MASK: '255.0.255.0' is not a subnet mask");
    row("mask not dotted", {ip, "24", "", "", ""}, C::MASK, "MASK: '24' is not a subnet mask");
    row("gateway outside the subnet", {ip, mask, "192.168.2.1", "", ""}, C::GATEWAY,
        "GATEWAY: '192.168.2.1' is outside the subnet 192.168.1.0/255.255.255.0");
    row("gateway 0.0.0.0", {ip, mask, "0.0.0.0", "", ""}, C::GATEWAY,
        "GATEWAY: '0.0.0.0' is outside the subnet 192.168.1.0/255.255.255.0");
    row("gateway the player itself", {ip, mask, ip, "", ""}, C::GATEWAY,
        "GATEWAY: '192.168.1.20' is the player's own address");
    row("gateway the subnet's broadcast", {ip, mask, "192.168.1.255", "", ""}, C::GATEWAY,
        "GATEWAY: '192.168.1.255' is the broadcast address of the subnet "
        "192.168.1.0/255.255.255.0");
    row("gateway with a port", {ip, mask, "192.168.1.1:80", "", ""}, C::GATEWAY,
        "GATEWAY: '192.168.1.1:80' is not an IPv4 address");
    row("name server 0.0.0.0", {ip, mask, "", "0.0.0.0", ""}, C::DNS1,
        "DNS1: '0.0.0.0' names no host");
    row("second name server broadcast", {ip, mask, "", "9.9.9.9", "255.255.255.255"}, C::DNS2,
        "DNS2: '255.255.255.255' is the broadcast address");
    row("name server a name", {ip, mask, "", "", "dns.example"}, C::DNS2,
        "DNS2: 'dns.example' is not an IPv4 address");
    // The first wrong field in the order a player takes them is the one named.
    row("address before mask", {"0.0.0.0", "0.0.0.0", "x", "", ""}, C::IP,
        "IP: '0.0.0.0' names no host");
    row("mask before gateway", {ip, "255.0.255.0", "x", "", ""}, C::MASK,
        "MASK: '255.0.255.0' is not a subnet mask");
}

void TestStaticSetupCheck::check()
{
    QFETCH(QStringList, values);
    QFETCH(int, field);
    QFETCH(QString, text);
    CStaticSetupCheck::Fields fields;
    // Each row gives five values, which are copied into Fields by position.
    std::copy(values.cbegin(), values.cend(), fields.begin());
    const CStaticSetupCheck::SProblem problem = CStaticSetupCheck::Check(fields, kNames);
    QCOMPARE(problem.m_nField, field);
    QCOMPARE(problem.m_strText, text);
    QCOMPARE(problem.IsNone(), field == CStaticSetupCheck::NONE);
}

void TestStaticSetupCheck::namesTheFieldInTheCallersWords()
{
    const CStaticSetupCheck::Fields names = {
        QStringLiteral("lan.ip"), QStringLiteral("lan.mask"), QStringLiteral("lan.gateway"),
        QStringLiteral("lan.dns1"), QStringLiteral("lan.dns2")};
    const CStaticSetupCheck::SProblem problem =
        CStaticSetupCheck::Check({QStringLiteral("10.0.0.2"), QStringLiteral("255.0.0.0"),
                                  QStringLiteral("11.0.0.1"), QString(), QString()},
                                 names);
    QCOMPARE(problem.m_strText,
             QStringLiteral("lan.gateway: '11.0.0.1' is outside the subnet 10.0.0.0/255.0.0.0"));
}

QTEST_GUILESS_MAIN(TestStaticSetupCheck)
#include "tst_staticsetupcheck.moc"
