#include "firmwareupdatedlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "actionfeedback.h"
#include "busyrunner.h"
#include "filechooser.h"
#include "fileuploader.h"
#include "firmwareversionguess.h"
#include "messagebox.h"
#include "portholder.h"
#include "postedmessage.h"
#include "setupmanager.h"

namespace {

const char *const WAITING =
    QT_TRANSLATE_NOOP("CFirmwareUpdateDlg", "waiting for the player to connect");
const char *const DOWNLOADING = QT_TRANSLATE_NOOP("CFirmwareUpdateDlg", "downloading");
const char *const STALLED = QT_TRANSLATE_NOOP("CFirmwareUpdateDlg", "the player stopped reading");
const char *const CHECKING = QT_TRANSLATE_NOOP("CFirmwareUpdateDlg", "checking the new version");

} // namespace

CFirmwareUpdateDlg::CFirmwareUpdateDlg(CSetupManager &manager, QWidget *parent)
    : CModalDialog(IDD, manager, parent), m_listener(this, [this] { return m_pImage; }),
      m_versionWait(manager)
{
    m_pProgress = Control<QProgressBar>(IDC_PROGRESS);
    m_pState = Control<QLabel>(IDC_STATE);
    ConnectButton(IDC_CHOOSE_FILE, &CFirmwareUpdateDlg::OnChooseFile);
    connect(&m_listener, &CUpdateListener::UploadStarted, this,
            &CFirmwareUpdateDlg::OnUploadStarted);
    m_connectWait.setSingleShot(true);
    connect(&m_connectWait, &QTimer::timeout, this, &CFirmwareUpdateDlg::OnNoPlayerConnected);
    m_stallWatch.setSingleShot(true);
    connect(&m_stallWatch, &QTimer::timeout, this, &CFirmwareUpdateDlg::OnStallNotice);
    connect(&m_versionWait, &CFirmwareVersionWait::Ended, this,
            &CFirmwareUpdateDlg::OnVersionChecked);
}

CFirmwareUpdateDlg::~CFirmwareUpdateDlg()
{
    m_listener.Close();
}

void CFirmwareUpdateDlg::OnInitDialog()
{
    m_strTitle = tr("Update Firmware");
    m_strNotice = tr(
        "Please download the latest firmware from Quenby Digital FTP server and use the PC Setup "
        "software for firmware update.Firmware update can also be done by using halvorin Control "
        "apps Firmware update.");
    Control<QLabel>(IDC_TITLE)->setText(m_strTitle);
    Control<QLabel>(IDC_NOTICE)->setText(m_strNotice);
    ShowPlayer();
    m_pProgress->setRange(0, m_nProgressMax);
    m_pProgress->setValue(0);
    // Without the port the dialog still opens; "Update" tries again and, if
    // the port is still taken, says by whom instead of sending the player
    // to another program's server.
    static_cast<void>(m_listener.Listen());
}

void CFirmwareUpdateDlg::ShowPlayer()
{
    if (!Manager())
        return;
    // Named as the window's status line names it.
    const QString player = CActionFeedback(*Manager()).Player();
    const QString version = Manager()->GetDevice().firmversion;
    QString line = version.isEmpty() ? tr("%1: its firmware version was not read").arg(player)
                                     : tr("%1 runs firmware %2").arg(player, version);
    line[0] = line.at(0).toUpper();
    Control<QLabel>(IDC_PLAYER)->setText(line);
}

// The server goes with the dialog; uploads already running finish unheard,
// and a wait for the player's new version ends.
void CFirmwareUpdateDlg::done(int result)
{
    m_bEnded = true;
    m_listener.Close();
    m_connectWait.stop();
    m_stallWatch.stop();
    m_versionWait.Cancel();
    CModalDialog::done(result);
}

void CFirmwareUpdateDlg::OnChooseFile()
{
    const std::optional<CFileChooser::SChoice> choice = CFileChooser::Choose(this);
    if (!choice)
        return;
    // Joined as they come: a folder ending in a separator gives two, which
    // opens all the same.
    const QString path = choice->m_strFolder + QLatin1Char('/') + choice->m_strFileName;
    // Read whole now: refused now rather than when the player connects,
    // where the update would end in a failure the user can no longer connect
    // to the choice; and what the player receives is this file as it is now,
    // whatever becomes of it on disk.
    CUploadFile::ELoad outcome = CUploadFile::ELoad::Unreadable;
    QString reason;
    std::shared_ptr<const CUploadFile> image = CUploadFile::Load(path, &outcome, &reason);
    if (!image) {
        CMessageBox::Show(FileProblem(path, outcome, reason));
        return;
    }
    m_pImage = std::move(image);
    m_strFilePath = path;
    m_strExpectedVersion = CFirmwareVersionGuess::FromFileName(path);
    Control<QLabel>(IDC_FILE_PATH)->setText(m_strFilePath);
}

QString CFirmwareUpdateDlg::FileProblem(const QString &path, CUploadFile::ELoad outcome,
                                        const QString &reason)
{
    switch (outcome) {
    case CUploadFile::ELoad::Empty:
        return tr("'%1' is empty: choose a firmware file.").arg(path);
    case CUploadFile::ELoad::TooLarge:
        return tr("'%1' is too large: a firmware file is smaller than 2 GiB.").arg(path);
    default:
        return CUploadFile::OpenFailText(path, reason);
    }
}

QString CFirmwareUpdateDlg::PortProblem() const
{
    const QString holder = CPortHolder::Find(CUpdateListener::UPDATE_PORT);
    const QString consequence =
        tr("so the player cannot download the firmware from this computer; nothing "
           "was sent to it.");
    if (holder.isEmpty())
        return tr("TCP port %1 cannot be opened (%2), %3")
            .arg(CUpdateListener::UPDATE_PORT)
            .arg(m_listener.errorString(), consequence);
    return tr("TCP port %1 is held by %2, %3\nClose that program and press "
              "\"Update\" again.")
        .arg(CUpdateListener::UPDATE_PORT)
        .arg(holder, consequence);
}

void CFirmwareUpdateDlg::OnOK()
{
    // While an update runs "Update" is disabled, but Enter must not start a
    // second one either.
    if (!m_pImage || (m_state != EState::Idle && m_state != EState::Ended))
        return;
    // Told to download while another program holds the port, the player
    // would fetch whatever that program serves.
    if (!m_listener.Listen()) {
        CMessageBox::Show(PortProblem());
        return;
    }
    const CDevice *device = Manager() ? &Manager()->GetDevice() : nullptr;
    m_strPlayerIp = device ? device->ip : QString();
    m_strOldVersion = device ? device->firmversion : QString();
    m_nPlayer = QHostAddress(m_strPlayerIp).toIPv4Address();
    m_bConfirmed = false;
    m_pProgress->setValue(0);
    m_nProgress = 0;
    Control<QPushButton>(IDCANCEL)->setText(QCoreApplication::translate("Template", "Cancel"));
    // "Cancel" stays: it ends the wait for the player.
    EnableButtons(false, false, true);
    SetState(EState::Waiting, tr(WAITING));
    if (RunCommand([](CSetupManager &manager) { return manager.UpdateFirmware(); })) {
        // The player connects and downloads, or the wait ends and says so.
        m_connectWait.start(m_nConnectWaitMs);
        return;
    }
    SetState(EState::Idle, QString());
    CMessageBox::Show(tr("failed sending file:"));
    EnableButtons(true, true, true);
}

void CFirmwareUpdateDlg::OnCancel()
{
    switch (m_state) {
    case EState::Idle:
    case EState::Ended:
        done(m_bConfirmed ? IDOK : IDCANCEL);
        return;
    case EState::Waiting:
        // The listener closes with the dialog: a player that comes now is
        // turned away, not served behind the user's back.
        EndUpdate(tr("cancelled before the player started to download"));
        done(IDCANCEL);
        return;
    case EState::Checking:
        EndUpdate(CFirmwareVersionWait::CancelledText());
        done(IDCANCEL);
        return;
    case EState::Downloading:
    case EState::Stalled:
        break;
    }
    if (CMessageBox::Show(tr("Updating Firmawre is continuing.\ndo you want to stop current task?"),
                          CMessageBox::EButtons::YesNo) != QMessageBox::Yes)
        return;
    // The download may have ended while the question was open; only one
    // still running is stopped, and said to be.
    if (m_bUpdating) {
        const int percent = m_nProgress * PERCENT / m_nProgressMax;
        StopDownloads();
        CMessageBox::Show(tr("The firmware update was stopped: the player's "
                             "download was cut off before it had the whole "
                             "file."));
        EndUpdate(tr("cancelled: the download was cut off at %1%").arg(percent));
        done(IDCANCEL);
        return;
    }
    // It ended meanwhile: Cancel now does what it does in the new state.
    OnCancel();
}

// The player is reset, never sent an end of file, so it cannot take the part
// it holds for the whole image; the dialog closes only once the connections
// are cut, so what the user is told is already true.
void CFirmwareUpdateDlg::StopDownloads()
{
    m_bEnded = true;
    m_bUpdating = false;
    m_connectWait.stop();
    m_stallWatch.stop();
    m_listener.Close();
    m_listener.AbortUploads();
    if (m_listener.RunningUploads() == 0)
        return;
    QEventLoop loop;
    connect(&m_listener, &CUpdateListener::AllUploadsEnded, &loop, &QEventLoop::quit);
    QTimer::singleShot(ABORT_WAIT_MS, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool CFirmwareUpdateDlg::IsOurPlayer(qint64 nPlayer) const
{
    return !m_bEnded && m_nPlayer != 0 && nPlayer == m_nPlayer;
}

// lParam names the player whose upload a message is about. Anyone on the
// LAN can connect to the file server; a download that is not the selected
// player's neither moves the bar nor ends the update, either way.
bool CFirmwareUpdateDlg::event(QEvent *event)
{
    const int type = static_cast<int>(event->type());
    if (type != WM_UPLOAD_PROGRESS && type != WM_UPLOAD_FAILED)
        return CModalDialog::event(event);
    const auto *message = static_cast<CPostedMessage *>(event);
    if (!IsOurPlayer(message->LParam()))
        return true;
    if (type == WM_UPLOAD_PROGRESS)
        OnUploadProgress(static_cast<int>(message->WParam()));
    else
        OnUploadFailed(message->Text());
    return true;
}

void CFirmwareUpdateDlg::OnUploadProgress(int progress)
{
    // Only a download under way moves on; a late report of one that ended
    // does not bring it back.
    if (m_state != EState::Waiting && m_state != EState::Downloading && m_state != EState::Stalled)
        return;
    m_nProgress = progress;
    m_pProgress->setValue(progress);
    m_pProgress->repaint();
    if (progress != m_nProgressMax) {
        m_bUpdating = true;
        m_connectWait.stop();
        ShowDownload(EState::Downloading);
        m_stallWatch.start(m_nStallNoticeMs);
        return;
    }
    m_bUpdating = false;
    m_connectWait.stop();
    m_stallWatch.stop();
    CheckVersion();
}

void CFirmwareUpdateDlg::OnUploadStarted(qint64 nPlayer)
{
    if (!IsOurPlayer(nPlayer) || m_state != EState::Waiting)
        return;
    m_bUpdating = true;
    m_connectWait.stop();
    ShowDownload(EState::Downloading);
    m_stallWatch.start(m_nStallNoticeMs);
}

void CFirmwareUpdateDlg::OnStallNotice()
{
    if (m_state == EState::Downloading)
        ShowDownload(EState::Stalled);
}

void CFirmwareUpdateDlg::ShowDownload(EState state)
{
    const QString words = tr(state == EState::Stalled ? STALLED : DOWNLOADING);
    SetState(state,
             QStringLiteral("%1 (%2%)").arg(words).arg(m_nProgress * PERCENT / m_nProgressMax));
}

// A failed upload never completes, so it ends the update here: the user can
// choose again, update again or close.
void CFirmwareUpdateDlg::OnUploadFailed(const QString &text)
{
    m_bUpdating = false;
    m_connectWait.stop();
    m_stallWatch.stop();
    if (m_state == EState::Waiting || m_state == EState::Downloading || m_state == EState::Stalled)
        EndUpdate(tr("failed: %1").arg(text));
    ShowFailure(text);
}

void CFirmwareUpdateDlg::OnNoPlayerConnected()
{
    if (m_state != EState::Waiting)
        return;
    const QString text = tr("The player has not fetched the firmware within %1 seconds.\n"
                            "A firewall blocking TCP port %2 of this computer is the likely cause.")
                             .arg(m_nConnectWaitMs / 1000)
                             .arg(CUpdateListener::UPDATE_PORT);
    EndUpdate(
        tr("failed: the player did not connect within %1 seconds").arg(m_nConnectWaitMs / 1000));
    ShowFailure(text);
}

void CFirmwareUpdateDlg::CheckVersion()
{
    // Nothing to choose or start while the player restarts; "Cancel" ends
    // the wait.
    EnableButtons(false, false, true);
    SetState(EState::Checking, tr(CHECKING));
    m_versionWait.Start(m_strPlayerIp, m_strOldVersion, m_strExpectedVersion, m_nVersionWaitMs);
}

void CFirmwareUpdateDlg::OnVersionChecked(const CFirmwareVersionWait::CResult &result)
{
    if (m_bEnded || m_state != EState::Checking)
        return;
    m_bConfirmed = result.m_outcome == CFirmwareVersionWait::EOutcome::Updated;
    EndUpdate(result.m_strText);
}

void CFirmwareUpdateDlg::EndUpdate(const QString &text)
{
    m_bUpdating = false;
    SetState(EState::Ended, text);
    ShowPlayer();
    Control<QPushButton>(IDCANCEL)->setText(QCoreApplication::translate("Template", "Close"));
    EnableButtons(true, true, true);
    emit UpdateEnded(text);
}

void CFirmwareUpdateDlg::SetState(EState state, const QString &text)
{
    m_state = state;
    m_pState->setText(text);
}

// Every connection can fail on its own; each failure opening a box over the
// last would stack boxes the user has to close one by one.
void CFirmwareUpdateDlg::ShowFailure(const QString &text)
{
    m_pendingFailures.append(text);
    if (m_bShowingFailure)
        return;
    m_bShowingFailure = true;
    while (!m_pendingFailures.isEmpty()) {
        const QString shown = m_pendingFailures.join(QLatin1Char('\n'));
        m_pendingFailures.clear();
        CMessageBox::Show(shown);
    }
    m_bShowingFailure = false;
}

// The close box closes the dialog as Cancel does, in every state; while a
// download runs it asks first.
void CFirmwareUpdateDlg::closeEvent(QCloseEvent *event)
{
    if (!isVisible() || CBusyRunner::IsBusy()) {
        event->ignore();
        return;
    }
    OnCancel();
    if (isVisible())
        event->ignore();
}

void CFirmwareUpdateDlg::EnableButtons(bool update, bool chooseFile, bool cancel) const
{
    EnableControl(IDOK, update);
    EnableControl(IDC_CHOOSE_FILE, chooseFile);
    EnableControl(IDCANCEL, cancel);
}
