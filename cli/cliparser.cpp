/*
 * Parses the command line into a CPlayerRequest in fixed stages. First come the help and version
 * scans, then global options before the command word, the command word itself, and the command's
 * own options and positional arguments. Cross-option target checks and per-command argument checks
 * follow. Each stage reports failure through Fail, which records one message, and the chain in Run
 * stops at the first false, so only that message reaches the result. All stages share the index
 * m_nIndex, which they and TakeValue advance, so they must run in this order. The flags
 * m_bSweepOptions and m_bParallelGiven, set while parsing, are read later by CheckTargets.
 */
#include "cliparser.h"

#include <algorithm>

#include "clivalues.h"
#include "ipv4text.h"
#include "nametext.h"
#include "playerkinds.h"
#include "staticsetupcheck.h"

namespace {

// The prefix and the end-of-options marker have the same text. IsOption tells them apart by exact
// equality, so a bare "--" is never an option.
const QLatin1String OPTION_PREFIX("--");
const QLatin1String END_OF_OPTIONS("--");

QString OptionName(const QString &token)
{
    // For "--wait=5" the name is "--wait"; a token without "=" is its own name.
    const qsizetype equals = token.indexOf(QLatin1Char('='));
    return equals < 0 ? token : token.left(equals);
}

bool IsOption(const QString &token)
{
    return token.startsWith(OPTION_PREFIX) && token != END_OF_OPTIONS;
}

// "static" IP MASK GATEWAY DNS1 DNS2: the address and mask are needed, a
// player on an isolated segment may have no gateway or name server.
constexpr qsizetype FIRST_ADDRESS = 1;
// The word "static" followed by one value per field of CStaticSetupCheck::Fields.
constexpr qsizetype STATIC_ARGUMENTS = FIRST_ADDRESS + CStaticSetupCheck::FIELD_COUNT;

// As the usage names them.
const CStaticSetupCheck::Fields kStaticFieldNames = {
    QStringLiteral("IP"), QStringLiteral("MASK"), QStringLiteral("GATEWAY"), QStringLiteral("DNS1"),
    QStringLiteral("DNS2")};

// Read once; the third argument of connect must equal one of these names exactly.
const QStringList kEncryptions = PlayerKinds::EncryptionNames();

} // namespace

CCliParseResult CCliParser::Parse(const QStringList &arguments)
{
    // Each call builds a fresh parser, so the index, the error and the flags start clean.
    return CCliParser(arguments).Run();
}

CCliParser::CCliParser(const QStringList &arguments) : m_arguments(arguments) {}

CCliParseResult CCliParser::Run()
{
    CCliParseResult result;
    // Help and version are scanned over the whole line before any other parsing, so a line with an
    // unknown command plus --help still shows help rather than an error.
    if (Requested(QLatin1StringView("--help"), QLatin1StringView("-h"))) {
        result.m_status = CCliParseResult::EStatus::Help;
        return result;
    }
    if (Requested(QLatin1StringView("--version"))) {
        result.m_status = CCliParseResult::EStatus::Version;
        return result;
    }
    // The && chain short-circuits: the first stage that fails leaves its message in m_strError and
    // later stages do not run.
    if (ParseGlobalOptions() && ParseCommandWord() && ParseCommandTail() && CheckTargets() &&
        CheckArguments()) {
        // An address given twice with --player runs once. removeDuplicates keeps the first
        // occurrence, so target order follows the command line.
        m_request.m_players.removeDuplicates();
        result.m_status = CCliParseResult::EStatus::Run;
        result.m_request = m_request;
        return result;
    }
    // On failure only the error text is copied; the partly filled request is not.
    result.m_strError = m_strError;
    return result;
}

bool CCliParser::Fail(const QString &error)
{
    m_strError = error;
    return false;
}

// Help and version win over anything else on the line, as in most tools.
bool CCliParser::Requested(QLatin1StringView longName, QLatin1StringView shortName) const
{
    for (const QString &token : m_arguments) {
        // Tokens after a bare "--" are positional, so an ESSID spelled "--help" placed there is
        // not a request for help.
        if (token == END_OF_OPTIONS)
            return false;
        if (token == longName || (!shortName.isEmpty() && token == shortName))
            return true;
    }
    return false;
}

bool CCliParser::TakeValue(const QString &token, QString &value)
{
    // Accepts "--opt=value" or "--opt value". With "=" the value may be empty ("--adapter=" gives
    // ""), which each caller checks. Without "=", the next token is taken even if it starts with
    // "--".
    const qsizetype equals = token.indexOf(QLatin1Char('='));
    if (equals >= 0) {
        value = token.mid(equals + 1);
        return true;
    }
    // At the last token there is nothing to take, so the option fails instead of reading past the
    // end.
    if (m_nIndex + 1 >= m_arguments.size())
        return Fail(QStringLiteral("option %1 needs a value").arg(token));
    // The pre-increment moves m_nIndex onto the value, so the caller's loop increment steps past
    // it and it is not read as an option or command.
    value = m_arguments.at(++m_nIndex);
    return true;
}

// --adapter, --local-ip and --wait choose where and how long to discover.
bool CCliParser::ParseSweepOption(const QString &name, const QString &token, bool &handled)
{
    // The handled flag tells the caller whether the name was a sweep option. A true return with
    // handled false means the name is not a sweep option and other options should be tried.
    handled = true;
    QString value;
    if (name == QLatin1String("--adapter")) {
        if (!TakeValue(token, value))
            return false;
        if (value.isEmpty())
            return Fail(QStringLiteral("--adapter needs an adapter description"));
        m_request.m_strAdapter = value;
    } else if (name == QLatin1String("--local-ip")) {
        if (!TakeValue(token, value))
            return false;
        if (!CIpv4Text::IsAddress(value))
            return Fail(QStringLiteral("--local-ip: '%1' is not an IPv4 address").arg(value));
        m_request.m_strSweepIp = value;
    } else if (name == QLatin1String("--wait")) {
        if (!TakeValue(token, value))
            return false;
        const std::optional<int> ms = CCliValues::ParseSeconds(value, MAX_WAIT_SECONDS);
        if (!ms)
            return Fail(
                QStringLiteral("--wait: '%1' is not a number of seconds above 0, at most %2")
                    .arg(value)
                    .arg(MAX_WAIT_SECONDS));
        m_request.m_nWaitMs = *ms;
    } else if (name == QLatin1String("--subnet")) {
        if (!TakeValue(token, value))
            return false;
        QString error;
        // When Parse returns nothing it fills error, and that text becomes the message.
        m_request.m_subnet = CSweepRange::Parse(value, &error);
        if (!m_request.m_subnet)
            return Fail(QStringLiteral("--subnet: %1").arg(error));
    } else {
        handled = false;
        return true;
    }
    // Reached only after a sweep option parsed. CheckTargets uses the flag to refuse sweep options
    // where no discovery happens.
    m_bSweepOptions = true;
    return true;
}

bool CCliParser::ParseGlobalOptions()
{
    // The loop stops at the first token that is not an option, or at a bare "--". That token is
    // then taken as the command word, and ParseCommandWord rejects it if it is "--".
    for (; m_nIndex < m_arguments.size() && IsOption(m_arguments.at(m_nIndex)); ++m_nIndex) {
        const QString token = m_arguments.at(m_nIndex);
        const QString name = OptionName(token);
        bool handled = false;
        // Sweep options are tried first; a bad value there ends the whole parse.
        if (!ParseSweepOption(name, token, handled))
            return false;
        if (handled)
            continue;
        QString value;
        if (name == QLatin1String("--json")) {
            m_request.m_bJson = true;
        } else if (name == QLatin1String("--csv")) {
            m_request.m_bCsv = true;
        } else if (name == QLatin1String("--all")) {
            m_request.m_bAll = true;
        } else if (name == QLatin1String("--player")) {
            if (!TakeValue(token, value))
                return false;
            if (!CIpv4Text::IsAddress(value))
                return Fail(QStringLiteral("--player: '%1' is not an IPv4 address").arg(value));
            // Each --player adds one address; repeats are removed at the end of Run.
            m_request.m_players.append(value);
        } else if (name == QLatin1String("--parallel")) {
            if (!ParseParallel(token))
                return false;
        } else {
            return Fail(QStringLiteral("unknown option '%1'").arg(token));
        }
    }
    return true;
}

bool CCliParser::ParseParallel(const QString &token)
{
    QString value;
    if (!TakeValue(token, value))
        return false;
    const std::optional<int> count = CCliValues::ParseCount(value, MAX_PARALLEL);
    if (!count)
        return Fail(QStringLiteral("--parallel: '%1' is not a number from 1 to %2")
                        .arg(value)
                        .arg(MAX_PARALLEL));
    m_request.m_nParallel = *count;
    // Kept apart from the count so CheckTargets can refuse an explicit --parallel on commands that
    // work on no player.
    m_bParallelGiven = true;
    return true;
}

bool CCliParser::ParseTimeout(const QString &token)
{
    QString value;
    if (!TakeValue(token, value))
        return false;
    const std::optional<int> ms = CCliValues::ParseSeconds(value, MAX_TIMEOUT_SECONDS);
    if (!ms)
        return Fail(QStringLiteral("--timeout: '%1' is not a number of seconds above 0, at most %2")
                        .arg(value)
                        .arg(MAX_TIMEOUT_SECONDS));
    m_request.m_nTimeoutMs = *ms;
    return true;
}

bool CCliParser::ParseCommandWord()
{
    // A bare "--" where the command should be leaves no command word.
    if (m_nIndex >= m_arguments.size() || m_arguments.at(m_nIndex) == END_OF_OPTIONS)
        return Fail(QStringLiteral("no command given"));
    // The post-increment makes the tail start right after the command word.
    const QString word = m_arguments.at(m_nIndex++);
    m_request.m_command = CPlayerRequest::CommandFromName(word);
    if (m_request.m_command == EPlayerCommand::None)
        return Fail(QStringLiteral("unknown command '%1'").arg(word));
    return true;
}

bool CCliParser::ParseCommandTail()
{
    // After "--", every token, even "--json", is a plain argument. This lets a name or ESSID start
    // with "--".
    bool optionsEnded = false;
    for (; m_nIndex < m_arguments.size(); ++m_nIndex) {
        const QString token = m_arguments.at(m_nIndex);
        if (!optionsEnded && token == END_OF_OPTIONS) {
            optionsEnded = true;
        } else if (!optionsEnded && IsOption(token)) {
            if (!ParseTailOption(OptionName(token), token))
                return false;
        } else {
            // Positional tokens are kept in order; CheckArguments counts and checks them
            // afterwards.
            m_request.m_arguments.append(token);
        }
    }
    return true;
}

bool CCliParser::ParseTailOption(const QString &name, const QString &token)
{
    // Options after the command word are accepted only when they fit the command. Each branch is
    // gated on the command, and anything left over fails with a message naming the command.
    const EPlayerCommand command = m_request.m_command;
    QString value;
    if (name == QLatin1String("--json")) {
        m_request.m_bJson = true;
        return true;
    }
    if (name == QLatin1String("--csv")) {
        m_request.m_bCsv = true;
        return true;
    }
    if (command == EPlayerCommand::Apply && name == QLatin1String("--dry-run")) {
        m_request.m_bDryRun = true;
        return true;
    }
    if (command == EPlayerCommand::Firmware && name == QLatin1String("--expect-version")) {
        if (!TakeValue(token, value))
            return false;
        // A value of only spaces fails. An accepted value is stored as given, including any
        // surrounding spaces.
        if (value.trimmed().isEmpty())
            return Fail(QStringLiteral("--expect-version needs a version text"));
        m_request.m_strExpectVersion = value;
        return true;
    }
    if (m_request.IsSiteCommand() && name == QLatin1String("--parallel"))
        return ParseParallel(token);
    if ((command == EPlayerCommand::Firmware || command == EPlayerCommand::Apply) &&
        name == QLatin1String("--timeout"))
        return ParseTimeout(token);
    if (command == EPlayerCommand::Discover || m_request.IsSiteCommand()) {
        // Discover and site commands also take sweep options after the command word. For them, an
        // unhandled name falls through to the final failure.
        bool handled = false;
        if (!ParseSweepOption(name, token, handled))
            return false;
        if (handled)
            return true;
    } else if (command == EPlayerCommand::Forget && name == QLatin1String("--reset")) {
        m_request.m_bReset = true;
        return true;
    } else if ((command == EPlayerCommand::Lan || command == EPlayerCommand::Wlan) &&
               name == QLatin1String("--reboot")) {
        m_request.m_bReboot = true;
        return true;
    } else if (command == EPlayerCommand::Firmware && name == QLatin1String("--local-ip")) {
        // After the firmware command, --local-ip is stored as m_strDownloadIp and does not set
        // m_bSweepOptions. Given before the command word, it is a sweep option instead.
        if (!TakeValue(token, value))
            return false;
        if (!CIpv4Text::IsAddress(value))
            return Fail(QStringLiteral("--local-ip: '%1' is not an IPv4 address").arg(value));
        m_request.m_strDownloadIp = value;
        return true;
    }
    return Fail(
        QStringLiteral("option %1 does not apply to '%2'").arg(name, m_request.CommandName()));
}

bool CCliParser::CheckTargets()
{
    const CPlayerRequest &r = m_request;
    // At most one of --adapter, --local-ip and --subnet may choose where the sweep runs.
    if (!r.m_strAdapter.isEmpty() && !r.m_strSweepIp.isEmpty())
        return Fail(QStringLiteral("--adapter and --local-ip cannot be used together"));
    if (r.m_subnet && (!r.m_strAdapter.isEmpty() || !r.m_strSweepIp.isEmpty()))
        return Fail(QStringLiteral("--subnet cannot be used with --adapter or --local-ip"));
    if (r.m_bCsv && r.m_bJson)
        return Fail(QStringLiteral("--json and --csv cannot be used together"));
    if (r.m_bCsv && r.m_command != EPlayerCommand::Inventory)
        return Fail(QStringLiteral("--csv applies only to 'inventory'"));
    // Site commands find their own targets, so naming players or --all is refused. Sweep options
    // and --parallel stay allowed.
    if (r.IsSiteCommand()) {
        if (r.m_bAll || !r.m_players.isEmpty())
            return Fail(QStringLiteral("'%1' finds the players itself: --player and --all do "
                                       "not apply")
                            .arg(r.CommandName()));
        return true;
    }
    // Commands that work on no player refuse every target option, and only discover may take sweep
    // options.
    if (!r.IsPlayerCommand()) {
        if (r.m_bAll || !r.m_players.isEmpty() || m_bParallelGiven)
            return Fail(QStringLiteral("'%1' works on no player: --player, --all and --parallel "
                                       "do not apply")
                            .arg(r.CommandName()));
        if (r.m_command != EPlayerCommand::Discover && m_bSweepOptions)
            return Fail(QStringLiteral("'%1' takes no discovery option").arg(r.CommandName()));
        return true;
    }
    // Player commands need exactly one way of naming targets: addresses with --player, or --all.
    if (r.m_bAll && !r.m_players.isEmpty())
        return Fail(QStringLiteral("--player and --all cannot be used together"));
    if (!r.m_bAll && r.m_players.isEmpty())
        return Fail(QStringLiteral("name the players with --player ADDRESS, or use --all"));
    if (!r.m_bAll && m_bSweepOptions)
        return Fail(QStringLiteral("--adapter, --local-ip, --subnet and --wait apply only to "
                                   "discover, inventory, apply and --all"));
    return true;
}

bool CCliParser::CheckArity(int count)
{
    if (m_request.m_arguments.size() == count)
        return true;
    // The message gives the expected and actual counts. Two words where one is expected gives
    // "takes 1 argument(s), 2 given".
    return Fail(QStringLiteral("'%1' takes %2 argument(s), %3 given")
                    .arg(m_request.CommandName())
                    .arg(count)
                    .arg(m_request.m_arguments.size()));
}

bool CCliParser::CheckArguments()
{
    const QStringList &args = m_request.m_arguments;
    // Arity is checked before any content check in each case, so args.first() and args.at(2) are
    // in range when read.
    switch (m_request.m_command) {
    case EPlayerCommand::Name:
        if (!CheckArity(1))
            return false;
        // Empty input gets its own message first. CheckName then treats an empty problem text from
        // DeviceNameProblem as acceptance.
        if (args.first().isEmpty())
            return Fail(QStringLiteral("the new name is empty"));
        return CheckName(QStringLiteral("the new name"),
                         CNameText::DeviceNameProblem(args.first()));
    case EPlayerCommand::Wifi:
        if (!CheckArity(1))
            return false;
        // Fail returns false, so a single || expression both tests the value and records the
        // error.
        return args.first() == QLatin1String("on") || args.first() == QLatin1String("off") ||
               Fail(QStringLiteral("'wifi' takes on or off, not '%1'").arg(args.first()));
    case EPlayerCommand::Connect:
        if (!CheckArity(3))
            return false;
        if (args.first().isEmpty())
            return Fail(QStringLiteral("the ESSID is empty"));
        if (!CheckName(QStringLiteral("the ESSID"), CNameText::EssidProblem(args.first())))
            return false;
        // Of the three connect arguments, only the ESSID and the encryption name in the third
        // position are checked here.
        return kEncryptions.contains(args.at(2)) ||
               Fail(QStringLiteral("unknown encryption '%1': use one of %2")
                        .arg(args.at(2), kEncryptions.join(QLatin1String(", "))));
    case EPlayerCommand::Forget:
        if (!CheckArity(1))
            return false;
        return !args.first().isEmpty() || Fail(QStringLiteral("the ESSID is empty"));
    case EPlayerCommand::Lan:
    case EPlayerCommand::Wlan:
        return CheckIpSetup();
    case EPlayerCommand::Apply:
        if (!CheckArity(1))
            return false;
        return !args.first().isEmpty() || Fail(QStringLiteral("the plan file name is empty"));
    case EPlayerCommand::Firmware:
        if (!CheckArity(1))
            return false;
        return !args.first().isEmpty() || Fail(QStringLiteral("the firmware file name is empty"));
    default:
        // Every other command takes no positional arguments.
        return CheckArity(0);
    }
}

bool CCliParser::CheckName(const QString &field, const QString &problem)
{
    return problem.isEmpty() || Fail(field + QLatin1Char(' ') + problem);
}

// lan and wlan: nothing (show), "dhcp", or "static" with five addresses.
bool CCliParser::CheckIpSetup()
{
    // There are three accepted shapes: no arguments, where --reboot is refused; "dhcp" alone; or
    // "static" followed by the address fields.
    const QStringList &args = m_request.m_arguments;
    const QString command = m_request.CommandName();
    if (args.isEmpty()) {
        return !m_request.m_bReboot ||
               Fail(QStringLiteral("--reboot applies only to '%1 static' and '%1 dhcp'")
                        .arg(command));
    }
    if (args.first() == QLatin1String("dhcp"))
        return CheckArity(1);
    if (args.first() != QLatin1String("static"))
        return Fail(
            QStringLiteral("'%1' takes static or dhcp, not '%2'").arg(command, args.first()));
    if (args.size() != STATIC_ARGUMENTS)
        return Fail(QStringLiteral("'%1 static' takes IP MASK GATEWAY DNS1 DNS2").arg(command));
    CStaticSetupCheck::Fields values;
    // The size check above makes the number of copied values equal to FIELD_COUNT.
    std::copy(args.cbegin() + FIRST_ADDRESS, args.cend(), values.begin());
    // Check receives the usage names along with the values. If it finds a problem, its m_strText
    // becomes the parse error.
    const CStaticSetupCheck::SProblem problem = CStaticSetupCheck::Check(values, kStaticFieldNames);
    return problem.IsNone() || Fail(problem.m_strText);
}
