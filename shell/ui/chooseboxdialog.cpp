/*
 * Lists the current project's boxes and opens a review or list window for the chosen one. The row
 * number is the box index throughout: the constructor adds the rows in box order, and both buttons
 * route their command to the box of the current row. The dialog stays open afterwards, so several
 * windows can be opened in turn.
 */
#include "shell/ui/chooseboxdialog.h"

#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/cardids.h"
#include "cards/docpool.h"
#include "platform/strings.h"
#include "shell/shellids.h"
#include "shell/ui/frameapplication.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

void routeToSelected(QListWidget* list, unsigned id)
{
    CBox* project = GetDocPool().GetCurrentProject();
    const int row = list->currentRow();
    // The row is -1 while nothing is selected, and then the command is dropped.
    if (!project || row < 0 || row >= project->GetBoxCount())
        return;
    CCommandRouter::Guard([&] { project->GetBox(row)->OnCmdMsg(id, nullptr); });
}

} // namespace

CChooseBoxDialog::CChooseBoxDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose a box"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Choose a box:"), this), 0, 0);
    m_pList = new QListWidget(this);
    g->addWidget(m_pList, 1, 0, 4, 1);
    m_pReview = new QPushButton(QStringLiteral("&Review"), this);
    m_pListButton = new QPushButton(QStringLiteral("&List"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    m_pClose = new QPushButton(QStringLiteral("&Close"), this);
    m_pClose->setDefault(true);
    g->addWidget(m_pReview, 1, 1);
    g->addWidget(m_pListButton, 2, 1);
    g->addWidget(help, 3, 1);
    g->addWidget(m_pClose, 4, 1);
    // Row 0 is the pool; row 2 carries the number 2 and stands for box 2. Inserting another row
    // would break this match.
    if (CBox* project = GetDocPool().GetCurrentProject())
        for (int i = 0; i < project->GetBoxCount(); ++i)
            m_pList->addItem(i == 0 ? LoadString(IDS_POOL) : LoadString(IDS_BOX_WORD_LIST) + QStringLiteral(" %1").arg(i));
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { onSelection(); });
    connect(m_pReview, &QPushButton::clicked, this, &CChooseBoxDialog::OnReview);
    connect(m_pListButton, &QPushButton::clicked, this, &CChooseBoxDialog::OnList);
    connect(help, &QPushButton::clicked, this, [] { GetFrameApplication().ShowHelp(HID_CHOOSE_BOX); });
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);
}

void CChooseBoxDialog::onSelection()
{
    // Only the pool's row turns the review off.
    m_pReview->setEnabled(m_pList->currentRow() != 0);
}

void CChooseBoxDialog::OnReview()
{
    routeToSelected(m_pList, ID_REVIEW_IN_BOX);
    // Puts the focus on Close, ready for leaving the dialog by keyboard.
    m_pClose->setFocus();
}

void CChooseBoxDialog::OnList()
{
    routeToSelected(m_pList, ID_LIST_FOR_DOCUMENT);
    m_pClose->setFocus();
}
