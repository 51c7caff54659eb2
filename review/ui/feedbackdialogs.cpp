/*
 * Builds and runs two modal dialogs that edit the application settings. The feedback dialog lists
 * the texts from FeedbackRows(), lets one be edited in place and writes the whole list back in
 * accept(), so Cancel leaves the settings as they were. The timing dialog works on its own members
 * instead: RunTimingDialog fills them, calls UpdateControls() and copies them back after OK. The
 * table in FeedbackRows() ties each row to a settings member, and both filling and saving go
 * through it.
 */
#include "review/ui/feedbackdialogs.h"

#include "platform/strings.h"
#include "platform/ui/intfield.h"
#include "review/reviewids.h"
#include "review/ui/optionsheetsparts.h"
#include "shell/appsettings.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

using reviewui::Named;

namespace {

// Edits a text in place: only Return or Enter takes the edit; Escape and a
// loss of the focus leave the row as it was.
class CLabelEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base delegate also commits when the editor loses the focus; without the mark set in
    // eventFilter such a commit is dropped here and the model keeps its old text.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (editor->property("kxTaken").toBool())
            QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The mark has to be set before the base filter runs, because that filter starts the
            // commit for these keys. It sits on the editor, so it ends with that edit.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                object->setProperty("kxTaken", true);
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

// Pointers to members let one loop read or write all seventeen texts. The position in the table is
// the row number that EditRow and RowText take, so reordering it reorders the list.
const std::array<FeedbackRow, 17>& FeedbackRows()
{
    static const std::array<FeedbackRow, 17> rows = {{
        {&CAppSettings::m_strQuestion, 35379},
        {&CAppSettings::m_strQuestKnown, 35380},
        {&CAppSettings::m_strQuestNotKnown, 35381},
        {&CAppSettings::m_strCompareOK, 35382},
        {&CAppSettings::m_strCompareFalse, 35383},
        {&CAppSettings::m_strShowBadWordNo, 35384},
        {&CAppSettings::m_strShowAnswer, 35385},
        {&CAppSettings::m_strNoMoreQuestions, 35386},
        {&CAppSettings::m_strBoxUp, 35387},
        {&CAppSettings::m_strFirstBox, 35388},
        {&CAppSettings::m_strStayInBox, 35389},
        {&CAppSettings::m_strKilledVok, 35390},
        {&CAppSettings::m_strTimeout, 35391},
        {&CAppSettings::m_strFoundInBox, 35392},
        {&CAppSettings::m_strNewPutInBox, 35393},
        {&CAppSettings::m_strStayInVok, 35394},
        {&CAppSettings::m_strKnownButShown, 35395},
    }};
    return rows;
}

// ---------------------------------------------------------------------------

CQuestStringsDialog::CQuestStringsDialog(CAppSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(LoadString(IDS_FEEDBACK_MESSAGES));
    // 432 by 171 dialog units.
    resize(648, 278);
    auto* layout = new QVBoxLayout(this);
    m_pList = Named(new QTreeWidget(this), 2033);
    m_pList->setRootIsDecorated(false);
    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({LoadString(IDS_COLUMN_PROMPT), LoadString(IDS_COLUMN_DESCRIPTION)});
    // No built-in trigger opens an editor; editing starts through editItem, which ignores this
    // setting but needs the editable flag set below.
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The last section must not stretch, or it would override the width fitColumns gives it.
    m_pList->header()->setStretchLastSection(false);
    m_pList->setItemDelegateForColumn(0, new CLabelEditDelegate(m_pList));
    for (int i = 0; i < int(FeedbackRows().size()); ++i) {
        const FeedbackRow& row = FeedbackRows()[i];
        auto* item = new QTreeWidgetItem(m_pList, {settings.*row.member, LoadString(row.descriptionId)});
        // The table index travels with the item, so accept() finds the settings member without
        // relying on the item's place in the list.
        item->setData(0, Qt::UserRole, i);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // A click in either column edits the prompt in column 0; the description is not opened.
    connect(m_pList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { m_pList->editItem(item, 0); });
    layout->addWidget(m_pList);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    reviewui::AddHelpButton(this, buttons, kTemplate, 57670);
    QPushButton* cancel = reviewui::AddButton(this, buttons, IDS_BUTTON_CANCEL, 2);
    QPushButton* ok = reviewui::AddButton(this, buttons, IDS_BUTTON_OK_LOWER, 1);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);
}

void CQuestStringsDialog::EditRow(int row)
{
    if (QTreeWidgetItem* item = m_pList->topLevelItem(row))
        m_pList->editItem(item, 0);
}

QString CQuestStringsDialog::RowText(int row) const
{
    QTreeWidgetItem* item = m_pList->topLevelItem(row);
    return item ? item->text(0) : QString();
}

void CQuestStringsDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitColumns();
}

void CQuestStringsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitColumns();
}

void CQuestStringsDialog::fitColumns()
{
    // The prompts two thirds of the list, the descriptions one third.
    const int width = m_pList->viewport()->width();
    m_pList->setColumnWidth(0, width * 2 / 3);
    // The remainder rather than a second division, so both columns fill the width exactly: 400
    // gives 266 and 134.
    m_pList->setColumnWidth(1, width - width * 2 / 3);
}

void CQuestStringsDialog::accept()
{
    // An edit still open at this point was not taken with Return or Enter, so its text is not part
    // of what is saved.
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        const int row = item->data(0, Qt::UserRole).toInt();
        if (row >= 0 && row < int(FeedbackRows().size()))
            m_settings.*FeedbackRows()[row].member = item->text(0);
    }
    QDialog::accept();
}

bool RunFeedbackMessagesDialog(QWidget* parent, CAppSettings& settings)
{
    CQuestStringsDialog dialog(settings, parent);
    return dialog.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------------------

CQuestTimingDialog::CQuestTimingDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(LoadString(IDS_TIMING));
    auto* layout = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    // One row per limit: prefix label, edit, suffix label. The buddy lets the prefix's mnemonic
    // move the focus to the edit.
    auto field = [this, grid](int row, unsigned prefix, unsigned suffix, int id) {
        auto* edit = Named(new QLineEdit(this), id);
        edit->setMaximumWidth(70);
        auto* label = new QLabel(LoadString(prefix), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(new QLabel(LoadString(suffix), this), row, 2);
        return edit;
    };
    m_pCards = field(0, IDS_MAX_CARDS_PREFIX, IDS_MAX_CARDS, 1019);
    m_pMissed = field(1, IDS_MAX_MISSED_PREFIX, IDS_MAX_MISSED, 1027);
    m_pMinutes = field(2, IDS_MAX_MINUTES_PREFIX, IDS_MAX_MINUTES, 1026);
    grid->setRowStretch(3, 1);
    layout->addLayout(grid, 1);
    auto* buttons = new QVBoxLayout;
    reviewui::AddOkCancel(this, buttons, IDS_BUTTON_OK_LOWER);
    reviewui::AddHelpButton(this, buttons, kTemplate, 9);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Shows the zeros of the fresh members; a caller that sets the members must call
    // UpdateControls() again.
    UpdateControls();
}

void CQuestTimingDialog::UpdateControls()
{
    SetIntField(m_pCards, m_nMaxCards);
    SetIntField(m_pMissed, m_nMaxMissed);
    SetIntField(m_pMinutes, m_nMaxMinutes);
}

void CQuestTimingDialog::accept()
{
    // Locals take the numbers first, so one bad field leaves all three members untouched. The
    // fields are checked in order, and the first that fails ends the check with the dialog still
    // open.
    int cards = 0, missed = 0, minutes = 0;
    if (!GetIntField(m_pCards, cards, 0, kMaxLimit) || !GetIntField(m_pMissed, missed, 0, kMaxLimit)
        || !GetIntField(m_pMinutes, minutes, 0, kMaxLimit))
        return;
    m_nMaxCards = cards;
    m_nMaxMissed = missed;
    m_nMaxMinutes = minutes;
    QDialog::accept();
}

bool RunTimingDialog(QWidget* parent, CAppSettings& settings)
{
    CQuestTimingDialog dialog(parent);
    dialog.m_nMaxCards = settings.m_nLimitQuestions;
    dialog.m_nMaxMissed = settings.m_nLimitFailures;
    dialog.m_nMaxMinutes = settings.m_nLimitMinutes;
    dialog.UpdateControls();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.m_nLimitQuestions = dialog.m_nMaxCards;
    settings.m_nLimitFailures = dialog.m_nMaxMissed;
    settings.m_nLimitMinutes = dialog.m_nMaxMinutes;
    // Runs after every OK, even with unchanged limits, and after the new limits are in place.
    settings.RestartToday();
    return true;
}
