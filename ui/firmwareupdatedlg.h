// CFirmwareUpdateDlg: the firmware update dialog: one player, its file, progress and outcome.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QTimer>

#include "firmwareversionwait.h"
#include "modaldialog.h"
#include "updatelistener.h"
#include "uploadfile.h"

class QLabel;
class QProgressBar;

// Drives a firmware update of the selected player, named at the top with
// the version it runs: the user chooses a file, which is read whole there
// and then, and presses "Update"; the player is told to fetch it from this
// machine, the dialog's file server hands it over, and the bar and the line
// below it follow the download in percent and words. Once the player has the
// whole image the dialog waits for it to come back from its restart and ends
// with the version it then runs, or says that it did not come back or runs
// the old one; UpdateEnded tells the owner, whose record of the player is
// read anew by then. "Cancel" works in every state: it ends any wait and
// cuts a running download, and what was cut is never reported as done.
//
// The server listens for exactly as long as the dialog runs. Only the
// selected player's download counts: another host's completing or failing
// neither ends nor fails the update.
class CFirmwareUpdateDlg : public CModalDialog
{
    Q_OBJECT

public:
    static constexpr int IDD = 135;
    static constexpr int IDC_CHOOSE_FILE = 1038;
    static constexpr int IDC_PROGRESS = 1039;
    static constexpr int IDC_TITLE = 1040;
    static constexpr int IDC_NOTICE = 1041;
    static constexpr int IDC_FILE_PATH = 1042;
    // Which player, and the version it ran when the dialog opened.
    static constexpr int IDC_PLAYER = 1050;
    // What the update is doing, in words and percent, then how it ended.
    static constexpr int IDC_STATE = 1051;
    // The uploader reports progress on this scale; its end means complete.
    static constexpr int PROGRESS_MAX = 500;
    static constexpr int PERCENT = 100;
    // A player fetches within seconds of the command; a minute without a
    // connect means it never will (a firewall, or a player that ignored it).
    static constexpr int CONNECT_WAIT_MS = 60000;
    // Each 1/500 of the image acknowledged is reported, many times a second
    // while a player reads; ten seconds without a report means it has
    // stopped. The uploader itself
    // gives up on it much later.
    static constexpr int STALL_NOTICE_MS = 10000;
    // A cut upload's thread ends at its next event; this only bounds the
    // wait for it when the user stops the update.
    static constexpr int ABORT_WAIT_MS = 5000;

    enum class EState
    {
        Idle,        // no update started
        Waiting,     // the player was told to download and has not connected
        Downloading, // the player's download is running
        Stalled,     // the player's download is running, but it stopped reading
        Checking,    // the player has the whole image; waiting for its new version
        Ended        // the update ended; the line says how, and another may start
    };

    explicit CFirmwareUpdateDlg(CSetupManager &manager, QWidget *parent = nullptr);
    ~CFirmwareUpdateDlg() override;

    void done(int result) override;

    // The selected player is downloading and has not completed.
    bool IsUpdating() const { return m_bUpdating; }
    EState State() const { return m_state; }
    CUpdateListener &Listener() { return m_listener; }
    // Tests shorten the waits.
    void SetConnectWaitMs(int milliseconds) { m_nConnectWaitMs = milliseconds; }
    void SetStallNoticeMs(int milliseconds) { m_nStallNoticeMs = milliseconds; }
    void SetVersionWaitMs(int milliseconds) { m_nVersionWaitMs = milliseconds; }

signals:
    // An update begun with "Update" has ended, however it ended; outcome
    // says how, as the dialog's own line does.
    void UpdateEnded(const QString &outcome);

protected:
    void OnInitDialog() override;
    // "Update"
    void OnOK() override;
    void OnCancel() override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void OnChooseFile();
    void OnUploadProgress(int progress);
    void OnUploadStarted(qint64 nPlayer);
    void OnUploadFailed(const QString &text);
    void OnNoPlayerConnected();
    void OnStallNotice();
    void OnVersionChecked(const CFirmwareVersionWait::CResult &result);
    // The download is complete: on to the player's new version.
    void CheckVersion();
    void ShowFailure(const QString &text);
    // Whether a message about nPlayer's upload belongs to this update.
    bool IsOurPlayer(qint64 nPlayer) const;
    // Cuts every download and waits, boundedly, until they have ended.
    void StopDownloads();
    // What is wrong with a file that could not be taken, for the user.
    static QString FileProblem(const QString &path, CUploadFile::ELoad outcome,
                               const QString &reason);
    // Why the file server cannot serve, naming who holds its port.
    QString PortProblem() const;
    void EnableButtons(bool update, bool chooseFile, bool cancel) const;
    void SetState(EState state, const QString &text);
    // The state line while the download runs: words and percent.
    void ShowDownload(EState state);
    // Ends the update begun with "Update": the line shows how, the owner
    // is told, and the buttons are given back.
    void EndUpdate(const QString &text);
    void ShowPlayer();

    QString m_strTitle;
    QString m_strNotice;
    QProgressBar *m_pProgress = nullptr;
    QLabel *m_pState = nullptr;
    QString m_strFilePath;
    // The version the image's name gives; empty when it names none.
    QString m_strExpectedVersion;
    // What every download serves: m_strFilePath as it was when chosen.
    std::shared_ptr<const CUploadFile> m_pImage;
    CUpdateListener m_listener;
    CFirmwareVersionWait m_versionWait;
    EState m_state = EState::Idle;
    bool m_bUpdating = false;
    // The player told to download, as the uploaders name it; 0 before.
    qint64 m_nPlayer = 0;
    // Its address and the version it ran when "Update" was pressed.
    QString m_strPlayerIp;
    QString m_strOldVersion;
    int m_nProgress = 0;
    // Stopped or closed: later reports of uploads are no news to the user.
    bool m_bEnded = false;
    // The last update ended with the player running the new version.
    bool m_bConfirmed = false;
    const int m_nProgressMax = PROGRESS_MAX;
    int m_nConnectWaitMs = CONNECT_WAIT_MS;
    int m_nStallNoticeMs = STALL_NOTICE_MS;
    int m_nVersionWaitMs = CFirmwareVersionWait::DEFAULT_WAIT_MS;
    QTimer m_connectWait;
    QTimer m_stallWatch;
    // One failure box at a time; failures that come while it is open wait
    // here and are shown together after it.
    bool m_bShowingFailure = false;
    QStringList m_pendingFailures;
};
