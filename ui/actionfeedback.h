// CActionFeedback: what the main window's status line says after an action on the selected player
// succeeded.
#pragma once

#include <QCoreApplication>
#include <QString>

class CSetupManager;
class CStatusLine;

// A rename, a connect or a stored set-up that closes without a word leaves
// the user guessing whether it happened. Each success is said in the status
// line instead, where it stays in view without a box to click away; failures
// keep their boxes. A sentence names the player as the user chose it (its
// line's name and its address) and the network where one is involved.
class CActionFeedback
{
    Q_DECLARE_TR_FUNCTIONS(CActionFeedback)

public:
    explicit CActionFeedback(const CSetupManager &manager) : m_manager(manager) {}

    // Without a line the sentences are only kept (a page or dialog on its own).
    void SetLine(CStatusLine *line) { m_pLine = line; }

    // The selected player as the sentences name it: "'<name>' (<address>)",
    // or "the player at <address>" when it has no name.
    QString Player() const;

    // before: Player() as it was before the rename.
    void Renamed(const QString &before, const QString &name);
    void WifiSwitched(bool on);
    void Connected(const QString &essid);
    // A saved network the player was not connected to.
    void Removed(const QString &essid);
    // The network the player was connected to; it resets to leave it.
    void RemovedAndResetting(const QString &essid);
    // lan: the LAN side, otherwise the Wi-Fi side.
    void SetupStored(bool lan, bool rebooting);
    void Rebooting();
    // A firmware update has ended, however it ended; outcome says how.
    void FirmwareUpdateEnded(const QString &outcome);

    // The last sentence said.
    QString Text() const { return m_strText; }

private:
    void Say(const QString &text);

    const CSetupManager &m_manager;
    CStatusLine *m_pLine = nullptr;
    QString m_strText;
};
