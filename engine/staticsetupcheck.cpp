/*
 * Checks a static IPv4 set-up field by field and returns the first problem found, with that
 * field's name from names at the front of the message. The order matters: IP and mask are checked
 * for emptiness and form before they are turned into numbers, so the dereferenced ToNumber results
 * hold values. The host, gateway and DNS checks then use those numbers.
 */
#include "staticsetupcheck.h"

#include <optional>

#include "ipv4text.h"

namespace {

constexpr quint32 UNSPECIFIED = 0x00000000U;
constexpr quint32 BROADCAST = 0xFFFFFFFFU;
// A /31 or /32 has no network and broadcast addresses of its own.
constexpr quint32 SMALLEST_HOST_PART = 3U;

QString Quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString Dotted(quint32 number)
{
    // Gives a dotted quad, from the most significant byte down; for example, 0xC0A80100 gives
    // 192.168.1.0.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(number >> 24U)
        .arg((number >> 16U) & 0xFFU)
        .arg((number >> 8U) & 0xFFU)
        .arg(number & 0xFFU);
}

} // namespace

CStaticSetupCheck::SProblem CStaticSetupCheck::Check(const Fields &values, const Fields &names)
{
    // Each message is the field's name followed by its problem, for example the IP field's name
    // followed by " is empty".
    const auto fail = [&names](EField field, const QString &problem) {
        return SProblem{field, names[field] + problem};
    };
    for (const EField field : {IP, MASK}) {
        if (values[field].isEmpty())
            return fail(field, tr(" is empty"));
    }
    if (const QString problem = AddressProblem(values[IP]); !problem.isEmpty())
        return fail(IP, problem);
    if (const QString problem = MaskProblem(values[MASK]); !problem.isEmpty())
        return fail(MASK, problem);
    const quint32 ip = *CIpv4Text::ToNumber(values[IP]);
    const quint32 mask = *CIpv4Text::ToNumber(values[MASK]);
    if (const QString problem = HostProblem(ip, mask); !problem.isEmpty())
        return fail(IP, QStringLiteral(": %1 %2").arg(Quoted(values[IP]), problem));
    if (const QString problem = GatewayProblem(values[GATEWAY], ip, mask); !problem.isEmpty())
        return fail(GATEWAY, problem);
    for (const EField field : {DNS1, DNS2}) {
        if (const QString problem = ServerProblem(values[field]); !problem.isEmpty())
            return fail(field, problem);
    }
    return {};
}

QString CStaticSetupCheck::AddressProblem(const QString &value)
{
    const std::optional<quint32> address = CIpv4Text::ToNumber(value);
    if (!address)
        return tr(": %1 is not an IPv4 address").arg(Quoted(value));
    if (*address == UNSPECIFIED)
        return tr(": %1 names no host").arg(Quoted(value));
    if (*address == BROADCAST)
        return tr(": %1 is the broadcast address").arg(Quoted(value));
    return {};
}

QString CStaticSetupCheck::MaskProblem(const QString &value)
{
    if (!CIpv4Text::IsMask(value))
        return tr(": %1 is not a subnet mask").arg(Quoted(value));
    const quint32 mask = *CIpv4Text::ToNumber(value);
    if (mask == UNSPECIFIED)
        return tr(": %1 would put every address in the player's subnet").arg(Quoted(value));
    if (mask == BROADCAST)
        return tr(": %1 leaves the player alone in its subnet").arg(Quoted(value));
    return {};
}

// The subnet's first and last addresses name the subnet and its broadcast.
QString CStaticSetupCheck::HostProblem(quint32 address, quint32 mask)
{
    const quint32 hostPart = ~mask;
    if (hostPart < SMALLEST_HOST_PART)
        return {};
    if ((address & hostPart) == 0)
        return tr("is the address of the subnet %1/%2").arg(Dotted(address & mask), Dotted(mask));
    if ((address & hostPart) == hostPart)
        return tr("is the broadcast address of the subnet %1/%2")
            .arg(Dotted(address & mask), Dotted(mask));
    return {};
}

// The player reaches its gateway directly or not at all.
QString CStaticSetupCheck::GatewayProblem(const QString &value, quint32 ip, quint32 mask)
{
    // An empty gateway is allowed; the set-up then has none.
    if (value.isEmpty())
        return {};
    const std::optional<quint32> gateway = CIpv4Text::ToNumber(value);
    if (!gateway)
        return tr(": %1 is not an IPv4 address").arg(Quoted(value));
    if ((*gateway & mask) != (ip & mask))
        return tr(": %1 is outside the subnet %2/%3")
            .arg(Quoted(value), Dotted(ip & mask), Dotted(mask));
    if (*gateway == ip)
        return tr(": %1 is the player's own address").arg(Quoted(value));
    if (const QString problem = HostProblem(*gateway, mask); !problem.isEmpty())
        return QStringLiteral(": %1 %2").arg(Quoted(value), problem);
    return {};
}

QString CStaticSetupCheck::ServerProblem(const QString &value)
{
    // A DNS server may be left empty. Otherwise it meets the same rules as the player's address,
    // but it need not lie in the player's subnet.
    return value.isEmpty() ? QString() : AddressProblem(value);
}
