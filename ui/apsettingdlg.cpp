#include "apsettingdlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "actionfeedback.h"
#include "commanderror.h"
#include "messagebox.h"
#include "nametext.h"
#include "setupmanager.h"
#include "templatefitter.h"

namespace {

// A player's yes/no fields mean yes only when they are exactly this.
const QString &YesText()
{
    static const QString yes = QStringLiteral("1");
    return yes;
}

} // namespace

const std::array<QString, CAPSettingDlg::ENCRYPTION_COUNT> &CAPSettingDlg::EncryptionNames()
{
    static const std::array<QString, ENCRYPTION_COUNT> names = [] {
        std::array<QString, ENCRYPTION_COUNT> spelt;
        std::copy(PlayerKinds::ENCRYPTIONS.cbegin(), PlayerKinds::ENCRYPTIONS.cend(),
                  spelt.begin());
        return spelt;
    }();
    return names;
}

CAPSettingDlg::CAPSettingDlg(CSetupManager &manager, QWidget *parent)
    : CModalDialog(IDD, manager, parent), m_bOtherAp(true)
{
    BindControls();
}

CAPSettingDlg::CAPSettingDlg(CSetupManager &manager, const QString &essid,
                             const QString &encryptionkey, const QString &connected,
                             const QString &saved, QWidget *parent)
    : CModalDialog(IDD, manager, parent), m_bOtherAp(false), m_strConnected(connected),
      m_strSaved(saved), m_strEssid(essid), m_strEncryptionKey(encryptionkey)
{
    BindControls();
}

void CAPSettingDlg::BindControls()
{
    m_pPassword = Control<QLineEdit>(IDC_PASSWORD);
    m_pPasswordLabel = Control<QLabel>(IDC_PASSWORD_LABEL);
    m_pInputPassword = Control<QCheckBox>(IDC_INPUT_PASSWORD);
    ConnectButton(IDC_CLOSE, &CAPSettingDlg::OnClose);
    ConnectButton(IDC_CONNECT, &CAPSettingDlg::OnConnect);
    ConnectButton(IDC_REMOVE, &CAPSettingDlg::OnRemove);
    // clicked: only the user's clicks, after the box has toggled itself.
    connect(m_pInputPassword, &QCheckBox::clicked, this, &CAPSettingDlg::OnInputPassword);
}

void CAPSettingDlg::OnInitDialog()
{
    if (m_bOtherAp)
        InitOtherAccessPoint();
    else
        InitListed();
    Control<QLineEdit>(IDC_ESSID)->setText(m_strEssid);
    Control<QLineEdit>(IDC_ENCRYPTION_KEY)->setText(m_strEncryptionKey);
}

void CAPSettingDlg::InitOtherAccessPoint()
{
    m_pInputPassword->hide();
    ShowControl(IDC_REMOVE, false);
    auto *key = Control<QLineEdit>(IDC_ENCRYPTION_KEY);
    key->hide();
    // The list takes the key box's place; its closed box is as tall as the
    // font needs, as the builder placed it.
    auto *list = Control<QComboBox>(IDC_ENCRYPTION_LIST);
    for (const QString &name : EncryptionNames())
        CTemplateBuilder::AddString(list, name);
    list->setCurrentIndex(0);
    if (CTemplateFitter *fitter = CTemplateFitter::Of(this))
        fitter->TakePlace(list, key);
    else
        list->setGeometry(key->geometry());
    list->show();
    // The key's label and place in the tab order go with its place.
    for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == key)
            label->setBuddy(list);
    }
    setTabOrder(key, list);
}

void CAPSettingDlg::InitListed()
{
    ShowControl(IDC_ENCRYPTION_LIST, false);
    if (IsConnected()) {
        m_pPasswordLabel->hide();
        m_pPassword->hide();
        m_pInputPassword->hide();
        ShowControl(IDC_CONNECT, false);
    } else if (IsSaved()) {
        // The player knows the password; the user may give another one.
        m_pPasswordLabel->hide();
        m_pPassword->hide();
    } else {
        m_pInputPassword->hide();
        ShowControl(IDC_REMOVE, false);
    }
    EnableControl(IDC_ESSID, false);
    EnableControl(IDC_ENCRYPTION_KEY, false);
}

bool CAPSettingDlg::IsConnected() const
{
    return m_strConnected == YesText();
}

bool CAPSettingDlg::IsSaved() const
{
    return m_strSaved == YesText();
}

void CAPSettingDlg::OnInputPassword()
{
    m_bPasswordShown = !m_bPasswordShown;
    // Hiding keeps the typed text.
    m_pPasswordLabel->setVisible(m_bPasswordShown);
    m_pPassword->setVisible(m_bPasswordShown);
}

void CAPSettingDlg::OnClose()
{
    done(RESULT_CLOSED);
}

void CAPSettingDlg::OnConnect()
{
    m_strEssid = Control<QLineEdit>(IDC_ESSID)->text();
    m_strEncryptionKey = Control<QLineEdit>(IDC_ENCRYPTION_KEY)->text();
    // Hidden or not, the box's text is the password.
    const QString password = m_pPassword->text();
    const QString essid = m_strEssid;
    const QString encryptionkey =
        m_bOtherAp ? Control<QComboBox>(IDC_ENCRYPTION_LIST)->currentText() : m_strEncryptionKey;
    // The connected one has no "Connect"; Enter alone cannot reach here.
    if (!m_bOtherAp && IsConnected())
        return;
    if (!CheckInput(essid, password, encryptionkey))
        return;
    if (const QString problem = CNameText::EssidProblem(essid); !problem.isEmpty()) {
        CMessageBox::Show(tr("The ESSID %1.").arg(problem));
        return;
    }
    if (!RunCommand([&](CSetupManager &manager) {
            return manager.ConnectAp(essid, password, encryptionkey);
        })) {
        ShowCommandError(tr("Connecting to '%1' failed.").arg(essid),
                         RefusedConnectText(essid, password));
        // Open with what was typed: a mistyped password is mended, not typed
        // again from the start.
        return;
    }
    if (Feedback())
        Feedback()->Connected(essid);
    done(RESULT_CONNECTED);
}

// Missing input is said, with the box to fill named and given the focus;
// a person pressing "Connect" must never be met by silence.
bool CAPSettingDlg::CheckInput(const QString &essid, const QString &password,
                               const QString &encryptionkey)
{
    const auto refuse = [this](const QString &text, int box) {
        CMessageBox::Show(text);
        if (auto *control = Control<QWidget>(box); control && control->isVisible())
            control->setFocus();
        return false;
    };
    if (essid.isEmpty())
        return refuse(tr("The ESSID is empty."), IDC_ESSID);
    if (m_bOtherAp && encryptionkey.isEmpty())
        return refuse(tr("The encryption is not chosen."), IDC_ENCRYPTION_LIST);
    // An open network takes no password at all.
    if (!password.isEmpty() || PlayerKinds::IsOpenEncryption(encryptionkey))
        return true;
    // A saved one connects with the player's own password unless the user
    // asked to give one.
    if (!m_bOtherAp && IsSaved()) {
        if (!m_bPasswordShown)
            return true;
        return refuse(tr("The password is empty: type one, or untick \"input "
                         "password\" to connect with the one the player keeps."),
                      IDC_PASSWORD);
    }
    return refuse(
        tr("The password is empty: '%1' uses %2, which needs one.").arg(essid, encryptionkey),
        IDC_PASSWORD);
}

// Said when the player answered the connect with a no.
QString CAPSettingDlg::RefusedConnectText(const QString &essid, const QString &password) const
{
    if (!password.isEmpty())
        return tr("The player refused the password for '%1'.").arg(essid);
    if (!m_bOtherAp && IsSaved())
        return tr("The player could not join '%1' with the password it keeps.").arg(essid);
    return tr("The player refused to join '%1'.").arg(essid);
}

void CAPSettingDlg::OnRemove()
{
    const bool connected = IsConnected();
    if (!connected && !IsSaved())
        return;
    const QString essid = m_strEssid;
    // Named, so that no one removes one network believing it another; No is
    // the default, as a removal cannot be called back.
    const QString question = connected
                                 ? tr("If you remove '%1', you must be reset the device.\nReally, "
                                      "do you want to reset?")
                                       .arg(essid)
                                 : tr("Do you want to remove '%1'?").arg(essid);
    if (CMessageBox::Show(question, CMessageBox::EButtons::YesNoDefaultNo) != QMessageBox::Yes)
        return;
    if (!RunCommand([&essid](CSetupManager &manager) { return manager.DeleteProfile(essid); })) {
        ShowCommandError(tr("Removing '%1' failed.").arg(essid),
                         tr("The player refused to remove '%1'.").arg(essid));
        done(RESULT_FAILED);
        return;
    }
    if (!connected) {
        if (Feedback())
            Feedback()->Removed(essid);
        done(RESULT_REMOVED);
        return;
    }
    // A player that resets may leave before it answers, so only a reset that
    // never reached it is known to have failed; the window must then not wait
    // for a restart that is not coming.
    if (!RunCommand([](CSetupManager &manager) { return manager.ResetRender(); }) &&
        !Manager()->GetUnreachedText().isEmpty()) {
        CMessageBox::Show(tr("The access point was removed, but the player could not be told to "
                             "reset.\n%1")
                              .arg(CCommandError::Text(Manager(), QString())));
        if (Feedback())
            Feedback()->Removed(essid);
        done(RESULT_REMOVED);
        return;
    }
    if (Feedback())
        Feedback()->RemovedAndResetting(essid);
    done(RESULT_RESET);
}
