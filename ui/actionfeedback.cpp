#include "actionfeedback.h"

#include "setupmanager.h"
#include "statusline.h"

namespace {

QString Quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

// The name from the line the user chose, which a rename keeps up to date;
// the name the player told when no line names it. Players may share a name,
// so the address goes with it.
QString CActionFeedback::Player() const
{
    const CDevice &device = m_manager.GetDevice();
    QString name =
        m_manager.GetSelectedDeviceIp() == device.ip ? m_manager.GetSelectedName() : QString();
    if (name.isEmpty())
        name = device.devicename;
    if (name.isEmpty())
        return device.ip.isEmpty() ? tr("the player") : tr("the player at %1").arg(device.ip);
    if (device.ip.isEmpty())
        return Quoted(name);
    return QStringLiteral("%1 (%2)").arg(Quoted(name), device.ip);
}

void CActionFeedback::Renamed(const QString &before, const QString &name)
{
    Say(tr("%1 is now called %2.").arg(before, Quoted(name)));
}

void CActionFeedback::WifiSwitched(bool on)
{
    Say(on ? tr("%1 switched its Wi-Fi on.").arg(Player())
           : tr("%1 switched its Wi-Fi off.").arg(Player()));
}

void CActionFeedback::Connected(const QString &essid)
{
    Say(tr("%1 connected to the Wi-Fi network %2.").arg(Player(), Quoted(essid)));
}

void CActionFeedback::Removed(const QString &essid)
{
    Say(tr("%1 no longer keeps the Wi-Fi network %2.").arg(Player(), Quoted(essid)));
}

void CActionFeedback::RemovedAndResetting(const QString &essid)
{
    Say(tr("%1 forgot the Wi-Fi network %2 and is restarting.").arg(Player(), Quoted(essid)));
}

void CActionFeedback::SetupStored(bool lan, bool rebooting)
{
    const QString side = lan ? tr("LAN") : tr("Wi-Fi");
    // Without a restart the player keeps its old addresses for now; the user
    // must not take the silence for a change that failed.
    Say(rebooting ? tr("%1 stored its new %2 set-up and is restarting with it.").arg(Player(), side)
                  : tr("%1 stored its new %2 set-up; it takes effect at the next "
                       "restart.")
                        .arg(Player(), side));
}

void CActionFeedback::Rebooting()
{
    Say(tr("%1 is restarting.").arg(Player()));
}

// Also a failure or a cancel: the dialog has said it already, and the line
// keeps it in view once the dialog is closed.
void CActionFeedback::FirmwareUpdateEnded(const QString &outcome)
{
    Say(tr("Firmware update of %1: %2.").arg(Player(), outcome));
}

// Short enough for the line beside its buttons with a name of common length;
// a restarting player's new search says itself in the line a moment later.
void CActionFeedback::Say(const QString &text)
{
    // Every sentence starts with the player, which may be "the player at ...".
    m_strText = text;
    if (!m_strText.isEmpty())
        m_strText[0] = m_strText.at(0).toUpper();
    if (m_pLine)
        m_pLine->ShowText(m_strText);
}
