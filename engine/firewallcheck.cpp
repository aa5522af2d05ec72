/*
 * Looks for host firewalls that would block the setup service's TCP ports and suggests a command
 * to open them. Check runs the nftables, firewalld and ufw checks through a Runner, so tool calls
 * can be substituted. SystemRunner runs the real tools and yields nothing when a tool is absent,
 * times out or fails. A check whose tool gives no answer adds no finding. For nftables, the
 * listing is parsed into chains, and only input chains with a drop policy are judged, by matching
 * their rule text.
 */
#include "firewallcheck.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// A firewall tool that has not answered by then is not waited for.
constexpr int TOOL_TIMEOUT_MS = 5000;
// Both ports must be accepted before a chain or ufw status counts as open. They are compared as
// text within rule lines, not parsed as numbers.
const QString ANNOUNCE_PORT = QStringLiteral("10014");
const QString FIRMWARE_PORT = QStringLiteral("10017");
// Used both to query firewalld and in the command suggested to open it.
const QString SERVICE = QStringLiteral("kestavon-setup");

// One chain of an nftables listing.
struct CChain
{
    QString m_strFamily;
    QString m_strTable;
    QString m_strName;
    bool m_bInputDrop = false;
    QStringList m_rules;
};

// Reads the text of "nft list ruleset" line by line. A table line sets the family and table for
// the chains after it; for example, "table inet filter {" gives "inet" and "filter". A chain line
// opens a new CChain, and a lone closing brace ends it. Every line inside a chain is kept as a
// rule, and a line holding both "hook input" and "policy drop" marks the chain.
QList<CChain> Chains(const QString &ruleset)
{
    static const QRegularExpression table(QStringLiteral("^table\\s+(\\S+)\\s+(\\S+)\\s*\\{"));
    static const QRegularExpression chain(QStringLiteral("^chain\\s+(\\S+)\\s*\\{"));
    QList<CChain> chains;
    QString family;
    QString tableName;
    bool inChain = false;
    for (const QString &raw : ruleset.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (const auto match = table.match(line); match.hasMatch()) {
            family = match.captured(1);
            tableName = match.captured(2);
            inChain = false;
        } else if (const auto found = chain.match(line); found.hasMatch()) {
            // chains.last() further down relies on this append. Rule lines outside any chain are
            // dropped because inChain is false there.
            chains.append({family, tableName, found.captured(1), false, {}});
            inChain = true;
        } else if (inChain && line == QLatin1String("}")) {
            inChain = false;
        } else if (inChain) {
            CChain &current = chains.last();
            if (line.contains(QLatin1String("hook input")) &&
                line.contains(QLatin1String("policy drop")))
                current.m_bInputDrop = true;
            current.m_rules.append(line);
        }
    }
    return chains;
}

// A port counts as accepted when one single rule mentions dport, the port and accept. The rule's
// other conditions are not examined.
bool Accepts(const CChain &chain, const QString &port)
{
    return std::any_of(chain.m_rules.cbegin(), chain.m_rules.cend(), [&port](const QString &rule) {
        return rule.contains(QLatin1String("dport")) && rule.contains(port) &&
               rule.contains(QLatin1String("accept"));
    });
}

} // namespace

CFirewallCheck::Runner CFirewallCheck::SystemRunner()
{
    // findExecutable searches PATH. A missing tool and a non-zero exit both give nullopt, so
    // callers treat "not installed" and "refused" alike.
    return [](const QString &program, const QStringList &arguments) -> std::optional<QString> {
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return std::nullopt;
        QProcess process;
        process.start(path, arguments);
        // On time-out the process is killed and given one more bounded wait before nothing is
        // returned.
        if (!process.waitForFinished(TOOL_TIMEOUT_MS)) {
            process.kill();
            process.waitForFinished(TOOL_TIMEOUT_MS);
            return std::nullopt;
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return std::nullopt;
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    };
}

QList<CDoctorFinding> CFirewallCheck::Check(const Runner &run)
{
    // Findings keep this order: nftables, then firewalld, then ufw.
    return Nftables(run) + Firewalld(run) + Ufw(run);
}

QList<CDoctorFinding> CFirewallCheck::Nftables(const Runner &run)
{
    const std::optional<QString> ruleset =
        run(QStringLiteral("nft"), {QStringLiteral("list"), QStringLiteral("ruleset")});
    // Listing the ruleset needs root; without it nothing can be said.
    if (!ruleset)
        return {};
    return NftablesFindings(*ruleset);
}

QList<CDoctorFinding> CFirewallCheck::NftablesFindings(const QString &ruleset)
{
    QList<CDoctorFinding> findings;
    for (const CChain &chain : Chains(ruleset)) {
        if (!chain.m_bInputDrop)
            continue;
        const QString name = QStringLiteral("nftables %1 %2 %3")
                                 .arg(chain.m_strFamily, chain.m_strTable, chain.m_strName);
        QStringList closed;
        // For example, a chain accepting only 10014 gives closed = {10017}. The problem then reads
        // "accepts no TCP 10017", and the suggested rule adds "tcp dport { 10017 } accept" to that
        // same family, table and chain.
        for (const QString &port : {ANNOUNCE_PORT, FIRMWARE_PORT}) {
            if (!Accepts(chain, port))
                closed.append(port);
        }
        if (closed.isEmpty()) {
            findings.append(CDoctorFinding::Ok(
                name, QCoreApplication::translate(
                          "CFirewallCheck", "drops by default, accepts TCP 10014 and 10017")));
            continue;
        }
        findings.append(CDoctorFinding::Problem(
            name,
            QCoreApplication::translate("CFirewallCheck", "drops by default and accepts no TCP %1")
                .arg(closed.join(QCoreApplication::translate("CFirewallCheck", " or "))),
            QStringLiteral("nft add rule %1 %2 %3 tcp dport { %4 } accept")
                .arg(chain.m_strFamily, chain.m_strTable, chain.m_strName,
                     closed.join(QStringLiteral(", ")))));
    }
    // Reached when no chain drops input by default, which includes an empty or unrecognised
    // listing. Each dropping chain always adds its own finding.
    if (findings.isEmpty())
        findings.append(CDoctorFinding::Ok(
            QStringLiteral("nftables"),
            QCoreApplication::translate("CFirewallCheck", "no input chain drops by default")));
    return findings;
}

QList<CDoctorFinding> CFirewallCheck::Firewalld(const Runner &run)
{
    const QString check = QStringLiteral("firewalld");
    const std::optional<QString> state =
        run(QStringLiteral("firewall-cmd"), {QStringLiteral("--state")});
    // Only the exact trimmed output "running" counts as active. A stopped firewalld or a missing
    // firewall-cmd adds nothing.
    if (!state || state->trimmed() != QLatin1String("running"))
        return {};
    const std::optional<QString> service =
        run(QStringLiteral("firewall-cmd"), {QStringLiteral("--query-service=%1").arg(SERVICE)});
    // A query that fails is treated like "no" and yields the problem. The suggested command opens
    // the service now and in the permanent configuration.
    if (service && service->trimmed() == QLatin1String("yes"))
        return {CDoctorFinding::Ok(
            check,
            QCoreApplication::translate("CFirewallCheck", "the kestavon-setup service is open"))};
    return {CDoctorFinding::Problem(
        check,
        QCoreApplication::translate("CFirewallCheck",
                                    "running, and the kestavon-setup service is not open"),
        QStringLiteral("firewall-cmd --add-service=%1 && firewall-cmd --permanent "
                       "--add-service=%1")
            .arg(SERVICE))};
}

QList<CDoctorFinding> CFirewallCheck::Ufw(const Runner &run)
{
    const QString check = QStringLiteral("ufw");
    const std::optional<QString> status = run(QStringLiteral("ufw"), {QStringLiteral("status")});
    // Both tests search the whole status text. Either the profile name or both port numbers
    // appearing anywhere in it count as allowed.
    if (!status || !status->contains(QLatin1String("Status: active")))
        return {};
    if (status->contains(QLatin1String("Kestavon Setup")) ||
        (status->contains(ANNOUNCE_PORT) && status->contains(FIRMWARE_PORT)))
        return {CDoctorFinding::Ok(check, QCoreApplication::translate(
                                              "CFirewallCheck", "active, Kestavon Setup allowed"))};
    return {CDoctorFinding::Problem(
        check,
        QCoreApplication::translate("CFirewallCheck", "active, and Kestavon Setup is not allowed"),
        QStringLiteral("ufw allow \"Kestavon Setup\""))};
}
