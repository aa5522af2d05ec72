#include "overviewpage.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "overviewfilter.h"
#include "overviewmodel.h"

COverviewPage::COverviewPage(COverviewModel *model, QWidget *parent)
    : QWidget(parent), m_pModel(model), m_pProxy(new COverviewFilter(this)),
      m_pFilter(new QLineEdit(this)), m_pCount(new QLabel(this)), m_pTable(new QTableView(this)),
      m_pForget(new QPushButton(tr("&Forget"), this)),
      m_pCancel(new QPushButton(tr("Cancel"), this)), m_pActions(new QHBoxLayout),
      m_pTools(new QHBoxLayout)
{
    setAccessibleName(tr("Player overview"));
    // Every column is searched: a name, a model, part of an address or MAC.
    m_pProxy->setSourceModel(m_pModel);

    m_pFilter->setPlaceholderText(tr("Filter (Ctrl+F)"));
    m_pFilter->setAccessibleName(tr("Filter players"));
    // The placeholder says what the box is for to the eye; a screen reader
    // needs a label, though none shows.
    auto *filterLabel = new QLabel(tr("Filter players"), this);
    filterLabel->setBuddy(m_pFilter);
    filterLabel->hide();
    // No clear button: its icon alone costs the start-up more memory than
    // the rest of the page; Ctrl+F selects the text to type over it.
    m_pCount->setAccessibleName(tr("Player count"));
    m_pCount->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    m_pTable->setModel(m_pProxy);
    m_pTable->setAccessibleName(tr("Players"));
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setWordWrap(false);
    m_pTable->verticalHeader()->hide();
    // Rows of one height: thousands of them cost the header nothing to lay out.
    m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->setSectionsMovable(false);
    m_pTable->setContextMenuPolicy(Qt::CustomContextMenu);
    // Unsorted until the user asks: the order the players answered in.
    m_pTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_pTable->setSortingEnabled(true);

    m_pForget->setAccessibleName(tr("Forget the chosen players"));
    m_pForget->setToolTip(tr("Forget the chosen players (Delete)"));
    m_pForget->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(m_pFilter, 1);
    top->addWidget(m_pCount);
    top->addLayout(m_pTools);
    m_pCancel->setAccessibleName(tr("Cancel the action under way"));
    m_pCancel->setAutoDefault(false);
    m_pCancel->hide();

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(m_pActions);
    bottom->addStretch(1);
    bottom->addWidget(m_pCancel);
    bottom->addWidget(m_pForget);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_pTable, 1);
    layout->addLayout(bottom);

    connect(m_pFilter, &QLineEdit::textChanged, m_pProxy, &COverviewFilter::SetText);
    // The source's own signals too: the view drops removed rows before the
    // source has lost them.
    for (QAbstractItemModel *counted : {static_cast<QAbstractItemModel *>(m_pProxy),
                                        static_cast<QAbstractItemModel *>(m_pModel)}) {
        connect(counted, &QAbstractItemModel::rowsInserted, this, &COverviewPage::UpdateCount);
        connect(counted, &QAbstractItemModel::rowsRemoved, this, &COverviewPage::UpdateCount);
        connect(counted, &QAbstractItemModel::modelReset, this, &COverviewPage::UpdateCount);
        connect(counted, &QAbstractItemModel::layoutChanged, this, &COverviewPage::UpdateCount);
    }
    connect(m_pTable, &QTableView::doubleClicked, this, &COverviewPage::Activate);
    connect(m_pTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &COverviewPage::UpdateButtons);
    connect(m_pTable, &QWidget::customContextMenuRequested, this, &COverviewPage::ShowContextMenu);
    connect(m_pForget, &QPushButton::clicked, this, &COverviewPage::RequestForget);
    connect(m_pCancel, &QPushButton::clicked, this, &COverviewPage::CancelRequested);
    auto *find = new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        m_pFilter->setFocus(Qt::ShortcutFocusReason);
        m_pFilter->selectAll();
    });
    auto *forget =
        new QShortcut(QKeySequence::Delete, m_pTable, nullptr, nullptr, Qt::WidgetShortcut);
    connect(forget, &QShortcut::activated, this, &COverviewPage::RequestForget);
    UpdateCount();
    UpdateButtons();
}

QPushButton *COverviewPage::AddActionButton(const QString &text, const std::function<void()> &slot,
                                            bool needsRows)
{
    auto *button = new QPushButton(text, this);
    button->setAutoDefault(false);
    // The row under the table holds the actions on the chosen rows; the
    // others sit beside the filter, where the row under the table has no
    // room left for them at the window's first size.
    (needsRows ? m_pActions : m_pTools)->addWidget(button);
    (needsRows ? m_actionButtons : m_rowlessButtons).append(button);
    if (slot)
        connect(button, &QPushButton::clicked, this, slot);
    UpdateButtons();
    return button;
}

void COverviewPage::AddContextActions(const QList<QAction *> &actions)
{
    m_contextActions.append(actions);
}

void COverviewPage::SetActionRunning(bool running)
{
    m_bActionRunning = running;
    m_pCancel->setVisible(running);
    m_pCancel->setEnabled(running);
    UpdateButtons();
}

QStringList COverviewPage::SelectedKeys() const
{
    QModelIndexList rows = m_pTable->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList keys;
    for (const QModelIndex &row : rows)
        keys.append(row.data(COverviewModel::KeyRole).toString());
    return keys;
}

void COverviewPage::ActivateCurrent()
{
    Activate(m_pTable->currentIndex());
}

void COverviewPage::Activate(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // A player remembered from before has no page to show until it answers.
    const QString ip = index.data(COverviewModel::AnsweringIpRole).toString();
    if (!ip.isEmpty())
        emit PlayerChosen(ip);
}

QByteArray COverviewPage::HeaderState() const
{
    return m_pTable->horizontalHeader()->saveState();
}

void COverviewPage::RestoreHeaderState(const QByteArray &state)
{
    QHeaderView *header = m_pTable->horizontalHeader();
    if (state.isEmpty() || !header->restoreState(state))
        return;
    header->setSectionsMovable(false);
    m_pTable->sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void COverviewPage::UpdateCount()
{
    const int all = m_pModel->rowCount();
    const int shown = m_pProxy->rowCount();
    if (shown == all)
        m_pCount->setText(all == 1 ? tr("%1 player").arg(all) : tr("%1 players").arg(all));
    else
        m_pCount->setText(all == 1 ? tr("%1 of %2 player").arg(shown).arg(all)
                                   : tr("%1 of %2 players").arg(shown).arg(all));
}

void COverviewPage::UpdateButtons()
{
    // Rows forgotten or acted on again while an action runs would pull its
    // players from under it.
    const bool usable = m_pTable->selectionModel()->hasSelection() && !m_bActionRunning;
    m_pForget->setEnabled(usable);
    for (QPushButton *button : std::as_const(m_actionButtons))
        button->setEnabled(usable);
    for (QPushButton *button : std::as_const(m_rowlessButtons))
        button->setEnabled(!m_bActionRunning);
}

void COverviewPage::ShowContextMenu(const QPoint &position)
{
    if (!m_pTable->selectionModel()->hasSelection() || m_bActionRunning)
        return;
    QMenu menu(this);
    menu.addAction(tr("&Forget"), this, &COverviewPage::RequestForget);
    if (!m_contextActions.isEmpty()) {
        menu.addSeparator();
        menu.addActions(m_contextActions);
    }
    menu.exec(m_pTable->viewport()->mapToGlobal(position));
}

void COverviewPage::RequestForget()
{
    if (m_bActionRunning)
        return;
    const QStringList keys = SelectedKeys();
    if (!keys.isEmpty())
        emit ForgetRequested(keys);
}
