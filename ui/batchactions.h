// CBatchActions: firmware, Wi-Fi and restart for every player chosen on the overview.
#pragma once

#include <optional>

#include <QObject>
#include <QString>

#include "batchtargets.h"
#include "commandbatch.h"
#include "firmwarebatch.h"

class CBatchJob;
class COverviewModel;
class COverviewPage;
class CSetupManager;
class CStatusLine;
class QPushButton;
class QWidget;

// The overview's buttons for the chosen rows and the flow behind each: the
// rows become players (those a command cannot safely reach are left out
// with the reason), the user is asked first with the count and what
// changes, and the work runs through the engine as the command line's does.
// Each row shows its own progress and outcome; the status line the total.
// While a batch runs, the window asks IsRunning() and Involves() before
// anything that would disturb it.
class CBatchActions : public QObject
{
    Q_OBJECT

public:
    CBatchActions(CSetupManager &manager, COverviewPage &page, COverviewModel &model,
                  CStatusLine &statusLine, QWidget *window);

    bool IsRunning() const { return m_pRunning != nullptr; }
    // Whether the player answering at ip is one the running batch acts on.
    bool Involves(const QString &ip) const;
    // Why something that would disturb the running batch waits, as the
    // status line says it: what begins the sentence ("Refresh waits").
    QString RefusalText(const QString &what) const;

    QPushButton *FirmwareButton() const { return m_pFirmware; }
    QPushButton *WifiOnButton() const { return m_pWifiOn; }
    QPushButton *WifiOffButton() const { return m_pWifiOff; }
    QPushButton *RebootButton() const { return m_pReboot; }
    CFirmwareBatch &Firmware() { return m_firmware; }

signals:
    void Finished();

private:
    void OnFirmware();
    void OnWifi(bool on);
    void OnReboot();
    // Nothing when the user cancelled or the text was refused.
    std::optional<QString> AskExpectedVersion(const QString &path);
    // Chosen rows, or none when no row can be acted on (the rows say why).
    std::optional<CBatchTargets> ChosenTargets(bool needUdn);
    bool Confirm(const QString &question) const;
    // The rows, the buttons and the status line as the batch starts.
    void Begin(CBatchJob &job, const CBatchTargets &targets, const QString &action,
               const QString &running);
    void Cancel();
    void OnProgress(const QString &ip, const QString &text);
    void OnPlayerDone(const CPlayerResult &result);
    void OnFinished(const QList<CPlayerResult> &results, const QStringList &problems);
    void ShowOutcome(const CPlayerResult &result);
    QString SuccessText(const CPlayerResult &result) const;
    void ShowLeftOut(const CBatchTargets &targets);

    COverviewPage &m_page;
    COverviewModel &m_model;
    CStatusLine &m_statusLine;
    QWidget *m_pWindow;
    QPushButton *m_pFirmware = nullptr;
    QPushButton *m_pWifiOn = nullptr;
    QPushButton *m_pWifiOff = nullptr;
    QPushButton *m_pReboot = nullptr;

    // The batch under way: its players, what it is called in the status
    // line, and what a success means for a row.
    CBatchJob *m_pRunning = nullptr;
    CBatchTargets m_targets;
    QString m_strAction;
    QString m_strRunning;
    EPlayerCommand m_command = EPlayerCommand::None;
    bool m_bWifiOn = false;
    QString m_strExpectedVersion;

    CCommandBatch m_commands;
    CFirmwareBatch m_firmware;
};
