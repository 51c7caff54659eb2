/*
 * Asks for the slideshow's timing options and for what a slideshow should start from. Each dialog
 * holds its answer in members: the options travel from the settings to members to controls and
 * back the same way after OK, while the start dialog records a list row that the slideshow rules
 * translate into a box or the active window. The Run functions change the settings or output
 * arguments only when the dialog was accepted.
 */
#include "review/ui/throughdialogs.h"

#include "platform/strings.h"
#include "platform/ui/intfield.h"
#include "review/reviewids.h"
#include "review/slideshowrules.h"
#include "review/ui/optionsheetsparts.h"
#include "shell/appsettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using reviewui::Named;

CThroughOptionsDialog::CThroughOptionsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(LoadString(IDS_SLIDESHOW_OPTIONS));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The order question, both, pause, delay is repeated by the value arrays in showEvent() and
    // accept(), which pair with these fields by index.
    const std::pair<int, unsigned> edits[] = {
        {1019, IDS_DISPLAY_QUESTION}, {2014, IDS_DISPLAY_BOTH}, {2015, IDS_DISPLAY_PAUSE}, {1021, IDS_DELAY_START}};
    for (int i = 0; i < 4; ++i) {
        m_pEdits[i] = Named(new QLineEdit(this), edits[i].first);
        auto* label = new QLabel(LoadString(edits[i].second), this);
        label->setBuddy(m_pEdits[i]);
        form->addRow(label, m_pEdits[i]);
    }
    layout->addLayout(form);
    m_pWave = Named(new QCheckBox(LoadString(IDS_SLIDE_WAVE_AUTO_PLAY), this), 2034);
    m_pOle = Named(new QCheckBox(LoadString(IDS_SLIDE_OLE_AUTO_PLAY), this), 2035);
    m_pLoop = Named(new QCheckBox(LoadString(IDS_SLIDE_LOOP), this), 1034);
    for (QCheckBox* c : {m_pWave, m_pOle, m_pLoop})
        layout->addWidget(c);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    reviewui::AddOkCancel(this, buttons, IDS_BUTTON_OK);
    layout->addLayout(buttons);
}

// The controls are filled here and not in the constructor, because the caller sets the members
// between construction and exec().
void CThroughOptionsDialog::showEvent(QShowEvent* event)
{
    const int values[] = {m_nQuestion, m_nBoth, m_nPause, m_nDelay};
    for (int i = 0; i < 4; ++i)
        SetIntField(m_pEdits[i], values[i]);
    m_pWave->setChecked(m_bWaveAutoPlay);
    m_pOle->setChecked(m_bOleAutoPlay);
    m_pLoop->setChecked(m_bLoop);
    QDialog::showEvent(event);
}

void CThroughOptionsDialog::accept()
{
    // The fields are read into a local array, so a refused one leaves every member unchanged and
    // the dialog open, even if earlier fields were fine.
    int values[4] = {m_nQuestion, m_nBoth, m_nPause, m_nDelay};
    for (int i = 0; i < 4; ++i)
        if (!GetIntField(m_pEdits[i], values[i], 0, kMaxSlideSeconds))
            return;
    m_nQuestion = values[0];
    m_nBoth = values[1];
    m_nPause = values[2];
    m_nDelay = values[3];
    m_bWaveAutoPlay = m_pWave->isChecked();
    m_bOleAutoPlay = m_pOle->isChecked();
    m_bLoop = m_pLoop->isChecked();
    QDialog::accept();
}

CThroughStartDlg::CThroughStartDlg(int boxCount, bool activeWindow, QWidget* parent)
    : QDialog(parent), m_nBoxCount(boxCount), m_bActiveWindow(activeWindow)
{
    setWindowTitle(LoadString(IDS_START_SLIDESHOW));
    auto* layout = new QVBoxLayout(this);
    m_pList = Named(new QListWidget(this), IDC_THROUGH_LIST);
    auto* label = new QLabel(LoadString(IDS_START_CHOOSE), this);
    label->setBuddy(m_pList);
    layout->addWidget(label);
    m_pList->addItems(SlideshowStartEntries(boxCount, activeWindow));
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
    layout->addWidget(m_pList);
    // A double click goes through accept() like the OK button, so the row is recorded before the
    // dialog closes.
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    reviewui::AddOkCancel(this, buttons, IDS_BUTTON_OK);
    layout->addLayout(buttons);
}

void CThroughStartDlg::accept()
{
    // Without a current item, as in an empty list, -1 stands for no choice.
    m_nChosen = m_pList->currentItem() ? m_pList->currentRow() : -1;
    QDialog::accept();
}

// Meaningful after accept(). The row is interpreted with the same box count that built the list;
// with another count the row could mean a different entry.
int CThroughStartDlg::GetChosenBox() const
{
    return SlideshowChosenBox(m_nChosen, m_nBoxCount);
}

bool CThroughStartDlg::IsActiveWindowChosen() const
{
    return SlideshowActiveWindowChosen(m_nChosen, m_nBoxCount, m_bActiveWindow);
}

bool RunThroughOptionsDialog(QWidget* parent, CAppSettings& s)
{
    CThroughOptionsDialog dialog(parent);
    // Lengths from the settings file may lie outside what the dialog takes.
    dialog.m_nQuestion = ClampSlideSeconds(s.m_nDispLeft);
    // The clamped lengths live in the dialog only; on Cancel the settings keep their old values,
    // even those out of range.
    dialog.m_nBoth = ClampSlideSeconds(s.m_nDispBoth);
    dialog.m_nPause = ClampSlideSeconds(s.m_nDispNothing);
    dialog.m_nDelay = ClampSlideSeconds(s.m_nInitialWait);
    dialog.m_bWaveAutoPlay = s.m_bWaveAutoPlay != 0;
    dialog.m_bOleAutoPlay = s.m_bOleAutoPlay != 0;
    dialog.m_bLoop = s.m_bLoop != 0;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    s.m_nDispLeft = dialog.m_nQuestion;
    s.m_nDispBoth = dialog.m_nBoth;
    s.m_nDispNothing = dialog.m_nPause;
    s.m_nInitialWait = dialog.m_nDelay;
    // Flags are normalised on the way through: a stored 5 is read as true and written back as 1.
    s.m_bWaveAutoPlay = dialog.m_bWaveAutoPlay ? 1 : 0;
    s.m_bOleAutoPlay = dialog.m_bOleAutoPlay ? 1 : 0;
    s.m_bLoop = dialog.m_bLoop ? 1 : 0;
    return true;
}

// After Cancel, box and activeWindow keep the caller's values, so they may be read only when the
// result is true.
bool RunThroughStartDialog(QWidget* parent, int boxCount, bool offerActiveWindow, int& box, bool& activeWindow)
{
    CThroughStartDlg dialog(boxCount, offerActiveWindow, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    box = dialog.GetChosenBox();
    activeWindow = dialog.IsActiveWindowChosen();
    return true;
}
