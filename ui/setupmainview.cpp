#include "setupmainview.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "aplistdlg.h"
#include "busyrunner.h"
#include "commandcatalogue.h"
#include "commanderror.h"
#include "firmwareupdatedlg.h"
#include "messagebox.h"
#include "nametext.h"
#include "setupdlg.h"
#include "setupmanager.h"
#include "templatebuilder.h"

CSetupMainView::CSetupMainView(CSetupManager &manager, QWidget *parent)
    : QWidget(parent), m_manager(manager), m_feedback(manager)
{
    CTemplateBuilder::Build(IDD, this);
    m_pDeviceName = CTemplateBuilder::Control<QLabel>(this, IDC_DEVICE_NAME);
    m_pNewName = CTemplateBuilder::Control<QLineEdit>(this, IDC_NEW_NAME);
    for (int field = 0; field < INFO_FIELDS; ++field)
        m_info[static_cast<size_t>(field)] =
            CTemplateBuilder::Control<QLabel>(this, IDC_LAN_IP + field);
    m_pWifiOff = CTemplateBuilder::Control<QCheckBox>(this, IDC_WIFI_OFF);
    m_pReadFailures = CTemplateBuilder::Control<QLabel>(this, IDC_READ_FAILURES);
    for (QLabel *value : m_info)
        m_copier.Watch(value);

    ConnectButton(IDC_APPLY, &CSetupMainView::OnApply);
    ConnectButton(IDC_WIFI_SELECTION, &CSetupMainView::OnGoToWifiSelection);
    ConnectButton(IDC_LAN_SETUP, &CSetupMainView::OnLanSetup);
    ConnectButton(IDC_WIFI_SETUP, &CSetupMainView::OnWifiSetup);
    ConnectButton(IDC_FIRMWARE_UPDATE, &CSetupMainView::OnFirmwareUpdate);
    ConnectButton(IDC_REBOOT, &CSetupMainView::OnReboot);
    // toggled, not clicked: a screen reader's toggle action changes the box
    // without a click and must switch the player as a click does. The page's
    // own updates of the box block its signals, so only the user's changes
    // arrive here.
    connect(m_pWifiOff, &QCheckBox::toggled, this, &CSetupMainView::OnWifiOffClicked);
}

void CSetupMainView::ConnectButton(int id, void (CSetupMainView::*handler)())
{
    if (auto *button = CTemplateBuilder::Control<QPushButton>(this, id))
        connect(button, &QPushButton::clicked, this, handler);
}

namespace {

// What the page lacks when a read fails, in the words of the page.
QString ReadName(qint32 id)
{
    switch (id) {
    case CMD_GET_DEVICE_NAME:
        return QCoreApplication::translate("CSetupMainView", "the name");
    case CMD_GET_WIFI_ON_OFF:
        return QCoreApplication::translate("CSetupMainView", "the Wi-Fi state");
    case CMD_GET_DEVICE_INFO:
        return QCoreApplication::translate("CSetupMainView", "the device information");
    default:
        return QCoreApplication::translate("CSetupMainView", "a setting");
    }
}

QString ReadFailureText(const QList<CReadFailure> &failures)
{
    QStringList lines;
    for (const CReadFailure &failure : failures) {
        const QString what = ReadName(failure.nCmdId);
        lines.append(
            failure.strText.isEmpty()
                ? QCoreApplication::translate("CSetupMainView", "Reading %1 failed.").arg(what)
                : QCoreApplication::translate("CSetupMainView", "Reading %1 failed: %2")
                      .arg(what, failure.strText));
    }
    return lines.join(QLatin1Char('\n'));
}

bool WifiStateRead(const QList<CReadFailure> &failures)
{
    return std::none_of(failures.cbegin(), failures.cend(), [](const CReadFailure &failure) {
        return failure.nCmdId == CMD_GET_WIFI_ON_OFF;
    });
}

} // namespace

void CSetupMainView::RefreshView()
{
    const CDevice &device = m_manager.GetDevice();
    m_pDeviceName->setText(device.devicename);
    m_pNewName->clear();
    ShowWifiState(device);
    const std::array<const QString *, INFO_FIELDS> fields = {
        &device.lanip,   &device.wifiip,      &device.lanmac,
        &device.wifimac, &device.firmversion, &device.serialnumber};
    for (size_t field = 0; field < fields.size(); ++field)
        m_info[field]->setText(*fields[field]);
    m_pReadFailures->setText(ReadFailureText(m_manager.GetReadFailures()));
    repaint();
}

// A state that was not read is neither on nor off: the box shows neither and
// cannot be clicked, so no one switches a player by what another one said.
void CSetupMainView::ShowWifiState(const CDevice &device)
{
    const bool read = WifiStateRead(m_manager.GetReadFailures());
    const QSignalBlocker blocker(m_pWifiOff);
    m_pWifiOff->setTristate(!read);
    if (read)
        m_pWifiOff->setChecked(device.wifionoff == 0);
    else
        m_pWifiOff->setCheckState(Qt::PartiallyChecked);
    m_pWifiOff->setEnabled(read);
}

bool CSetupMainView::TakesEnter(QObject *watched)
{
    if (watched != m_pNewName || !isVisible() || CBusyRunner::IsBusy())
        return false;
    OnApply();
    return true;
}

void CSetupMainView::OnApply()
{
    // Sent as typed, but never empty: a nameless player would be a blank line
    // in the list that no one can tell apart.
    const QString name = m_pNewName->text();
    if (name.trimmed().isEmpty()) {
        CMessageBox::Show(tr("The new name is empty."));
        m_pNewName->setFocus();
        return;
    }
    if (const QString problem = CNameText::DeviceNameProblem(name); !problem.isEmpty()) {
        CMessageBox::Show(tr("The new name %1.").arg(problem));
        m_pNewName->setFocus();
        return;
    }
    CSetupManager &manager = m_manager;
    // Named as it was: the line takes the new name before the line is said.
    const QString before = m_feedback.Player();
    if (!CBusyRunner::Run([&manager, name] { return manager.SetDeviceName(name); })) {
        CCommandError::ShowExplained(&manager, tr("Renaming the player failed."),
                                     tr("The player refused the name '%1'.").arg(name));
        return;
    }
    emit DeviceRenamed(name);
    m_pDeviceName->setText(name);
    m_feedback.Renamed(before, name);
    emit PlayerChanged();
    repaint();
}

std::optional<bool> CSetupMainView::WifiOn() const
{
    if (!m_pWifiOff || !m_pWifiOff->isEnabled())
        return std::nullopt;
    return !m_pWifiOff->isChecked();
}

void CSetupMainView::OnWifiOffClicked(bool off)
{
    CSetupManager &manager = m_manager;
    const int on = off ? 0 : 1;
    // On failure the box keeps the state the user clicked it into.
    if (!CBusyRunner::Run([&manager, on] { return manager.SetWifiOnOff(on); })) {
        CCommandError::ShowExplained(
            &manager, on ? tr("Switching Wi-Fi on failed.") : tr("Switching Wi-Fi off failed."),
            on ? tr("The player refused to switch its Wi-Fi on.")
               : tr("The player refused to switch its Wi-Fi off."));
        return;
    }
    m_feedback.WifiSwitched(on != 0);
    emit PlayerChanged();
}

void CSetupMainView::OnGoToWifiSelection()
{
    CAPListDlg dialog(m_manager, this);
    dialog.SetFeedback(&m_feedback);
    // Only a reset player leaves the network; the main window waits for it
    // and searches again.
    if (dialog.exec() == CAPListDlg::RESULT_RESET)
        emit DelayedRefreshRequested();
}

void CSetupMainView::OnLanSetup()
{
    CSetupDlg dialog(m_manager, true, this);
    dialog.SetFeedback(&m_feedback);
    dialog.exec();
}

void CSetupMainView::OnWifiSetup()
{
    CSetupDlg dialog(m_manager, false, this);
    dialog.SetFeedback(&m_feedback);
    dialog.exec();
}

void CSetupMainView::OnFirmwareUpdate()
{
    CFirmwareUpdateDlg dialog(m_manager, this);
    // The dialog has read the player anew by then: the page shows the
    // version it came back with while the dialog still says so.
    connect(&dialog, &CFirmwareUpdateDlg::UpdateEnded, this, [this](const QString &outcome) {
        RefreshView();
        m_feedback.FirmwareUpdateEnded(outcome);
        emit PlayerChanged();
    });
    dialog.exec();
}

// A restart cannot be called back, so Enter pressed out of habit answers No.
// The player is away for a while; the window searches again as after a reset.
void CSetupMainView::OnReboot()
{
    if (CMessageBox::Show(tr("Do you want to reboot %1?").arg(m_feedback.Player()),
                          CMessageBox::EButtons::YesNoDefaultNo) != QMessageBox::Yes)
        return;
    CSetupManager &manager = m_manager;
    if (!CBusyRunner::Run([&manager] { return manager.RebootDevice(); })) {
        CCommandError::ShowExplained(&manager, tr("Rebooting the player failed."));
        return;
    }
    m_feedback.Rebooting();
    emit DelayedRefreshRequested();
}
