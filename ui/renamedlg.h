// CRenameDlg: a new name for each chosen player from one pattern, previewed before anything is
// sent.
#pragma once

#include <QDialog>
#include <QList>

#include "devicesummary.h"
#include "renamepattern.h"

class QLabel;
class QLineEdit;
class QTableWidget;

// Shows every old and new name as the pattern is typed. Accepting sends
// nothing: the caller renames the players the dialog hands back, and only
// when every new name can be sent and, where two players would share one,
// the user said so.
class CRenameDlg : public QDialog
{
    Q_OBJECT

public:
    enum EColumn
    {
        COL_PLAYER,
        COL_OLD,
        COL_NEW,
        COL_NOTE,
        COLUMN_COUNT
    };

    // players in the order shown, which is the order {n} counts in.
    explicit CRenameDlg(QList<CDeviceSummary> players, QWidget *parent = nullptr);

    QLineEdit *PatternEdit() const { return m_pPattern; }
    QTableWidget *Preview() const { return m_pPreview; }
    // Why the pattern or a new name was refused, empty while nothing was.
    QString Problem() const;
    // The warning that names are given twice, empty while none are.
    QString Warning() const;
    // The new names, once the dialog was accepted.
    const QList<CRenamePattern::CRow> &Rows() const { return m_rows; }

    void accept() override;

private:
    void UpdatePreview();
    void ShowProblem(const QString &text);

    const QList<CDeviceSummary> m_players;
    QList<CRenamePattern::CRow> m_rows;
    QLineEdit *m_pPattern = nullptr;
    QTableWidget *m_pPreview = nullptr;
    QLabel *m_pWarning = nullptr;
    QLabel *m_pProblem = nullptr;
};
