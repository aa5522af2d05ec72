#pragma once

#include <array>

#include <QCoreApplication>
#include <QString>

// The one check of a static IP set-up before it is sent, for the desktop's
// dialog, the command line and plans alike. A player takes whatever it is
// sent, and a set-up that names no host, no subnet or an unreachable gateway
// cuts it off the network until someone resets it by hand, so such a set-up
// never leaves the tool. Each front end names the fields in its own words;
// a message starts with that name.
class CStaticSetupCheck
{
    Q_DECLARE_TR_FUNCTIONS(CStaticSetupCheck)

public:
    // The fields in the order a player takes them.
    enum EField
    {
        IP,
        MASK,
        GATEWAY,
        DNS1,
        DNS2,
        FIELD_COUNT
    };
    using Fields = std::array<QString, FIELD_COUNT>;

    // The first wrong field and what is wrong with it; NONE when all is well.
    static constexpr int NONE = -1;
    struct SProblem
    {
        int m_nField = NONE;
        // "<name>: '<text>' is ..." or "<name> is empty", without a full stop.
        QString m_strText;
        bool IsNone() const { return m_nField == NONE; }
    };

    // values: the texts as typed; names: how the caller names each field.
    // The address and mask are needed; gateway and name servers may be empty.
    static SProblem Check(const Fields &values, const Fields &names);

private:
    static QString AddressProblem(const QString &value);
    static QString MaskProblem(const QString &value);
    static QString HostProblem(quint32 address, quint32 mask);
    static QString GatewayProblem(const QString &value, quint32 ip, quint32 mask);
    static QString ServerProblem(const QString &value);
};
