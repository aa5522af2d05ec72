/*
 * Checks whether this computer can take part in player discovery and reports each check as a
 * finding with its text and advice. Run collects the adapter findings first, which also supply the
 * first adapter's IPv4 address. It then tests the announcement and firmware-download ports by
 * binding them and adds the firewall findings. Only after that does it send a made-up announcement
 * to the local discovery. The port tests come first because each binds its port only for the
 * length of the call, leaving it free for discovery to take.
 */
#include "doctor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "portholder.h"
#include "devicediscover.h"
#include "ipv4text.h"
#include "networkchecker.h"
#include "setupmanager.h"
#include "updatelistener.h"

namespace {

// The self-test's announcement travels inside this computer; a second is plenty.
constexpr int SELF_TEST_MS = 3000;
constexpr int POLL_MS = 50;
// The sweep shown for each adapter is always its /24, whatever the adapter's own mask is.
constexpr int SWEEP_PREFIX = 24;

QString SweptNetwork(const QString &ip)
{
    const std::optional<quint32> number = CIpv4Text::ToNumber(ip);
    if (!number)
        return ip;
    const quint32 mask = ~quint32(0) << (32 - SWEEP_PREFIX);
    return QStringLiteral("%1/%2").arg(QHostAddress(*number & mask).toString()).arg(SWEEP_PREFIX);
}

} // namespace

QList<CDoctorFinding> CDoctor::Run() const
{
    QString firstIp;
    QList<CDoctorFinding> findings = Adapters(firstIp);
    const CDoctorFinding announce = Port(CDeviceDiscover::ANNOUNCE_PORT,
                                         QCoreApplication::translate("CDoctor", "announcements"));
    findings.append(announce);
    findings.append(Port(CUpdateListener::UPDATE_PORT,
                         QCoreApplication::translate("CDoctor", "firmware downloads")));
    findings.append(CFirewallCheck::Check(m_runner));
    // The self-test needs a local address and a free announcement port, so it is replaced by a
    // problem finding when either is missing.
    if (firstIp.isEmpty() || !announce.m_bOk)
        findings.append(CDoctorFinding::Problem(
            QCoreApplication::translate("CDoctor", "self-test"),
            QCoreApplication::translate("CDoctor", "not run: no adapter, or TCP 10014 is not free"),
            QCoreApplication::translate("CDoctor", "clear the problems above")));
    else
        findings.append(SelfTest(firstIp));
    return findings;
}

QList<CDoctorFinding> CDoctor::Adapters(QString &firstIp)
{
    CNetworkChecker checker;
    checker.EnumerateAdapters();
    QList<CDoctorFinding> findings;
    for (const CAdapterInfo &adapter : checker.Adapters()) {
        // Only the first adapter's address is kept, so the self-test runs over that adapter alone.
        if (firstIp.isEmpty())
            firstIp = adapter.IpAddress();
        findings.append(CDoctorFinding::Ok(
            QCoreApplication::translate("CDoctor", "adapter %1").arg(adapter.Description()),
            QCoreApplication::translate("CDoctor", "%1 mask %2, sweeps %3")
                .arg(adapter.IpAddress(), adapter.IpMask(), SweptNetwork(adapter.IpAddress()))));
    }
    if (findings.isEmpty())
        findings.append(CDoctorFinding::Problem(
            QCoreApplication::translate("CDoctor", "adapters"),
            QCoreApplication::translate("CDoctor", "this computer has no IPv4 adapter"),
            QCoreApplication::translate("CDoctor", "connect it to the players' network")));
    return findings;
}

CDoctorFinding CDoctor::Port(quint16 port, const QString &use)
{
    const QString check = QStringLiteral("TCP %1").arg(port);
    QTcpServer server;
    server.setProxy(QNetworkProxy::NoProxy);
    // A successful listen means the port is free. The server stops listening when it goes out of
    // scope on return.
    if (server.listen(QHostAddress::AnyIPv4, port))
        return CDoctorFinding::Ok(check,
                                  QCoreApplication::translate("CDoctor", "free, for %1").arg(use));
    const QString holder = CPortHolder::Find(port);
    // When no holder name comes back, only the bind error can be shown.
    if (holder.isEmpty())
        return CDoctorFinding::Problem(
            check,
            QCoreApplication::translate("CDoctor",
                                        "cannot be bound (%1); another user's program may hold it")
                .arg(server.errorString()),
            QCoreApplication::translate("CDoctor",
                                        "find it with 'ss -ltnp sport = :%1' as root and end it")
                .arg(port));
    // The first word of the holder text is taken as the program. When it has the prefix tested
    // below, the message and advice name the desktop tool instead of the raw program.
    const QString program = holder.section(u' ', 0, 0);
    const bool desktopTool = program.startsWith(QLatin1String("kestavon-setup"));
    return CDoctorFinding::Problem(
        check,
        QCoreApplication::translate("CDoctor", "held by %1%2")
            .arg(holder, desktopTool
                             ? QCoreApplication::translate("CDoctor", ": Kestavon Setup is running")
                             : QString()),
        QCoreApplication::translate("CDoctor", "close %1")
            .arg(desktopTool ? QStringLiteral("Kestavon Setup") : program));
}

// An announcement as a player sends it, to this computer's own discovery:
// it shows that the endpoint listens and that the list takes it in.
CDoctorFinding CDoctor::SelfTest(const QString &localIp)
{
    const QString check = QCoreApplication::translate("CDoctor", "self-test");
    CSetupManager manager;
    manager.StartDiscovery();
    manager.ChooseLocalIp(localIp);
    if (!manager.IsDiscoveryListening())
        return CDoctorFinding::Problem(
            check, QCoreApplication::translate("CDoctor", "discovery does not listen"),
            QCoreApplication::translate("CDoctor", "clear the problems above"));
    // The process id ties the udn to this run, so the device looked for below is the one this run
    // announced.
    const QString udn =
        QStringLiteral("uuid:kestavon-doctor-%1").arg(QCoreApplication::applicationPid());
    const QByteArray announcement =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><deviceInfo>"
                       "<model>KS-DOCTOR</model><name>doctor self-test</name>"
                       "<ip>%1</ip><udn>%2</udn></deviceInfo>")
            .arg(localIp, udn)
            .toUtf8();
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    // Discovery takes an announcement only from the address it names.
    socket.bind(QHostAddress(localIp), 0);
    socket.connectToHost(QHostAddress(localIp), CDeviceDiscover::ANNOUNCE_PORT);
    // Connecting waits up to SELF_TEST_MS, 3000 ms, and a failure points at the firewall.
    if (!socket.waitForConnected(SELF_TEST_MS))
        return CDoctorFinding::Problem(
            check,
            QCoreApplication::translate("CDoctor", "cannot connect to %1:10014: %2")
                .arg(localIp, socket.errorString()),
            QCoreApplication::translate("CDoctor",
                                        "let TCP 10014 in (see the firewall lines above)"));
    socket.write(announcement);
    socket.waitForBytesWritten(SELF_TEST_MS);
    socket.disconnectFromHost();
    const QDeadlineTimer deadline(SELF_TEST_MS);
    // Looks at the device list about every POLL_MS, around 60 times within the 3000 ms deadline,
    // and returns as soon as the test udn appears.
    while (!deadline.hasExpired()) {
        for (const CDeviceSummary &device : manager.GetDevices()) {
            if (device.udn == udn)
                return CDoctorFinding::Ok(
                    check, QCoreApplication::translate("CDoctor",
                                                       "an announcement to %1:10014 was received")
                               .arg(localIp));
        }
        // The short event loop lets pending events, such as the incoming announcement, be handled
        // between looks rather than blocked by this wait.
        QEventLoop loop;
        QTimer::singleShot(POLL_MS, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The connection and write went through, but the device never showed up in the list before the
    // deadline.
    return CDoctorFinding::Problem(
        check,
        QCoreApplication::translate("CDoctor", "an announcement to %1:10014 was not taken in")
            .arg(localIp),
        QCoreApplication::translate(
            "CDoctor", "run 'kestavon-cli discover' to see whether players are found"));
}
