/*
 * Lets the user edit the review intervals of a project's boxes and shows the notices about
 * scheduling. The schedule dialog builds its rows from the stored intervals, keeps edits in the
 * controls alone, and writes them to the project and the settings once OK has found every value
 * acceptable. The Run functions show a dialog modally and, where it has check boxes, carry the
 * answer into the settings after OK. The check box says "do not schedule" while m_bUseRepeat says
 * the opposite, so a value copied between them is inverted.
 */
#include "review/ui/scheduledialogs.h"

#include "cards/box.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "platform/ui/usrbuttons.h"
#include "review/reviewids.h"
#include "review/schedule.h"
#include "review/ui/optionsheetsparts.h"
#include "shell/appsettings.h"
#include "shell/bitmaps.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

using reviewui::Control;
using reviewui::Named;

namespace {

constexpr int kScrollStep = 20;

// A notice: its texts, its check boxes and OK with Help.
QVBoxLayout* noticeLayout(QDialog* dialog, unsigned titleId, const QList<unsigned>& texts)
{
    dialog->setWindowTitle(LoadString(titleId));
    auto* layout = new QVBoxLayout(dialog);
    for (unsigned id : texts) {
        auto* label = new QLabel(LoadString(id), dialog);
        label->setWordWrap(true);
        label->setMinimumWidth(380);
        layout->addWidget(label);
    }
    return layout;
}

// Called last by the notices, so that the button row lands below check boxes added after
// noticeLayout().
void noticeButtons(QDialog* dialog, QVBoxLayout* layout, unsigned templateId)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = reviewui::AddButton(dialog, buttons, IDS_BUTTON_OK, 1);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    reviewui::AddHelpButton(dialog, buttons, templateId, 9);
    layout->addLayout(buttons);
}

} // namespace

// ---------------------------------------------------------------------------

CRepeatDiaScroll::CRepeatDiaScroll(QWidget* parent) : QScrollArea(parent)
{
    Named(this, kTemplate);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

void CRepeatDiaScroll::BuildRows(CBox* project)
{
    // Without a project the count is 0: no row is built, and accept() then has no box to check or
    // write, so the null project is not dereferenced there.
    m_nBoxes = project ? project->GetBoxCount() : 0;
    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 10, 10);
    const QPixmap icon = QPixmap::fromImage(LoadTransparentBitmap(kBoxIcon, CUsrBitmapButton::FaceColour()));
    for (int k = 1; k < m_nBoxes; ++k) {
        const int r = k - 1;
        grid->addWidget(new QLabel(FormatString(IDS_ROW_LABEL, {QString::number(k)}), rows), r, 0);
        auto* picture = new QLabel(rows);
        picture->setPixmap(icon);
        grid->addWidget(picture, r, 1);
        // Box 1 gets a label and an icon but no interval, which is why the loops over intervals
        // start at 2.
        if (k < 2)
            continue;
        // The ids follow the box number: box 2 has its field at 1001 and its units at 2001, 3001
        // and 4001. ValueEdit() and UnitButton() compute the same sums, so both sides must change
        // together.
        auto* edit = Named(new QLineEdit(rows), k + 999);
        edit->setMaximumWidth(60);
        grid->addWidget(edit, r, 2);
        // All radio buttons share the parent widget, and Qt makes such siblings exclude one
        // another. A group for each row keeps the choice of one box from clearing that of another.
        auto* group = new QButtonGroup(rows);
        const unsigned texts[3] = {IDS_UNIT_DAYS, IDS_UNIT_WEEKS, IDS_UNIT_MINUTES};
        for (int u = 0; u < 3; ++u) {
            auto* radio = Named(new QRadioButton(LoadString(texts[u]), rows), k + 1999 + 1000 * u);
            group->addButton(radio, u);
            grid->addWidget(radio, r, 3 + u);
        }
        const IntervalShown shown = ShowInterval(project->GetBoxInterval(k));
        edit->setText(QString::number(shown.value));
        // The index follows the texts table above, because the group's button ids were given in
        // that order.
        const int unit = shown.unit == IntervalUnit::Days ? 0 : shown.unit == IntervalUnit::Weeks ? 1 : 2;
        group->button(unit)->setChecked(true);
    }
    grid->setColumnStretch(6, 1);
    // With 4 boxes, rows 0 to 2 are filled and the empty row 4 takes the spare height, which keeps
    // the rows together at the top.
    grid->setRowStretch(m_nBoxes, 1);
    setWidget(rows);
}

QLineEdit* CRepeatDiaScroll::ValueEdit(int box) const { return Control<QLineEdit>(this, box + 999); }

QRadioButton* CRepeatDiaScroll::UnitButton(int box, int unit) const
{
    return Control<QRadioButton>(this, box + 1999 + 1000 * unit);
}

void CRepeatDiaScroll::ScrollBy(int pixels)
{
    verticalScrollBar()->setValue(verticalScrollBar()->value() + pixels);
}

// ---------------------------------------------------------------------------

CRepeatDialog::CRepeatDialog(CBox* project, CAppSettings& settings, QWidget* parent)
    : QDialog(parent), m_pProject(project), m_settings(settings)
{
    setWindowTitle(LoadString(IDS_REVIEW_SCHEDULE));
    auto* layout = new QVBoxLayout(this);
    auto* frame = Named(new QGroupBox(this), 1144);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 8, 4, 8);
    m_pRows = new CRepeatDiaScroll(frame);
    m_pRows->BuildRows(project);
    m_pRows->setMinimumSize(300, 220);
    frameLayout->addWidget(m_pRows);
    layout->addWidget(frame, 1);
    m_pDoNotSchedule = Named(new QCheckBox(LoadString(IDS_DO_NOT_SCHEDULE), this), 1151);
    m_pDoNotSchedule->setChecked(!settings.m_bUseRepeat);
    layout->addWidget(m_pDoNotSchedule);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    reviewui::AddOkCancel(this, buttons, IDS_BUTTON_OK);
    m_pHelp = reviewui::AddHelpButton(this, buttons, kTemplate, 9);
    layout->addLayout(buttons);
    // The dialog handles the keys of all its children first.
    qApp->installEventFilter(this);
}

CRepeatDialog::~CRepeatDialog() { qApp->removeEventFilter(this); }

// Box 2 has the first field that can be edited; with fewer than three boxes there is none, hence
// the test.
void CRepeatDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QLineEdit* first = m_pRows->ValueEdit(2))
        first->setFocus();
}

// Installed on the application, so it sees the events of every object before they are delivered.
// The widget test makes the cast valid, and the ancestor test, which holds only within one window,
// leaves the keys of other windows such as message boxes alone. Returning true stops the key from
// reaching its target.
bool CRepeatDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if ((widget == this || isAncestorOf(widget)) && isVisible()
            && PreTranslateKey(widget, static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Bends the Tab order in two places: from the Help button back to the field of box 2, and from a
// unit button of the last box to the check box. Elsewhere false leaves Tab to Qt. Shift+Tab
// arrives as Key_Backtab and so is not touched here.
bool CRepeatDialog::PreTranslateKey(QWidget* target, int key)
{
    switch (key) {
    case Qt::Key_Tab:
        if (target == m_pHelp) {
            if (QLineEdit* first = m_pRows->ValueEdit(2)) {
                first->setFocus(Qt::TabFocusReason);
                return true;
            }
            return false;
        }
        if (const int last = m_pRows->BoxCount() - 1; last >= 2) {
            for (int u = 0; u < 3; ++u)
                if (target == m_pRows->UnitButton(last, u)) {
                    m_pDoNotSchedule->setFocus(Qt::TabFocusReason);
                    return true;
                }
        }
        return false;
    case Qt::Key_Escape:
        // The result 0 is QDialog::Rejected; accept() is bypassed and the edits are dropped.
        done(0);
        return true;
    case Qt::Key_PageUp:
        m_pRows->ScrollBy(-kScrollStep);
        return true;
    case Qt::Key_PageDown:
        m_pRows->ScrollBy(kScrollStep);
        return true;
    default:
        return false;
    }
}

// Works in two passes so that a bad value changes nothing: the first reads and checks all fields,
// the second writes. On a bad value the dialog stays open with the focus in the field concerned.
void CRepeatDialog::accept()
{
    const int n = m_pRows->BoxCount();
    QList<int> values;
    for (int k = 2; k < n; ++k) {
        const int value = ScanLeadingInt(m_pRows->ValueEdit(k)->text());
        if (!IsIntervalValueAcceptable(value)) {
            AfxMessageBox(IDS_BAD_INTERVAL, MB_OK | MB_ICONEXCLAMATION, {QString::number(k)});
            m_pRows->ValueEdit(k)->setFocus();
            return;
        }
        values.append(value);
    }
    for (int k = 2; k < n; ++k) {
        const IntervalUnit unit = m_pRows->UnitButton(k, 0)->isChecked()   ? IntervalUnit::Days
                                  : m_pRows->UnitButton(k, 1)->isChecked() ? IntervalUnit::Weeks
                                                                           : IntervalUnit::Minutes;
        // The list starts at box 2, so box 3 finds its value at index 1. With the limit of 3000
        // given in the header, the longest interval, 3000 weeks, is 1,814,400,000 seconds and
        // still fits a qint32.
        m_pProject->SetBoxInterval(k, qint32(IntervalSeconds(values[k - 2], unit)));
    }
    m_settings.m_bUseRepeat = m_pDoNotSchedule->isChecked() ? 0 : 1;
    QDialog::accept();
}

bool RunRepeatDialog(QWidget* parent, CBox* project, CAppSettings& settings)
{
    CRepeatDialog dialog(project, settings, parent);
    return dialog.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------------------

CNoCardsDueDialog::CNoCardsDueDialog(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* layout = noticeLayout(this, IDS_NO_CARDS_DUE, {IDS_NO_CARDS_DUE_TEXT});
    m_pCheck = Named(new QCheckBox(LoadString(IDS_DO_NOT_SCHEDULE), this), 1153);
    layout->addWidget(m_pCheck);
    noticeButtons(this, layout, kTemplate);
}

CWorkloadDialog::CWorkloadDialog(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* layout = noticeLayout(this, IDS_WORKLOAD_COMPLETED, {IDS_WORKLOAD_COMPLETED_TEXT});
    noticeButtons(this, layout, kTemplate);
}

CScheduleActiveDialog::CScheduleActiveDialog(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* layout =
        noticeLayout(this, IDS_SCHEDULE_ACTIVE, {IDS_SCHEDULE_ACTIVE_TEXT, IDS_SCHEDULE_ACTIVE_TEXT2});
    m_pDoNotShow = Named(new QCheckBox(LoadString(IDS_DO_NOT_SHOW_AGAIN), this), 1152);
    m_pDoNotSchedule = Named(new QCheckBox(LoadString(IDS_DO_NOT_SCHEDULE), this), 1153);
    layout->addWidget(m_pDoNotShow);
    layout->addWidget(m_pDoNotSchedule);
    noticeButtons(this, layout, kTemplate);
}

// Cancel leaves the setting as it was, whatever the check box shows.
bool RunNoCardsDueDialog(QWidget* parent, CAppSettings& settings)
{
    CNoCardsDueDialog dialog(parent);
    dialog.DoNotSchedule()->setChecked(!settings.m_bUseRepeat);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.m_bUseRepeat = dialog.DoNotSchedule()->isChecked() ? 0 : 1;
    return true;
}

void RunWorkloadDialog(QWidget* parent)
{
    CWorkloadDialog dialog(parent);
    dialog.exec();
}

// Both check boxes count only after OK. The result reports the schedule being switched off, not
// the OK itself: ticking only "do not show again" clears the reminder flag and still returns
// false.
bool RunScheduleReminder(QWidget* parent, CAppSettings& settings)
{
    if (!settings.m_bScheduleReminder || !settings.m_bUseRepeat)
        return false;
    CScheduleActiveDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    bool switchedOff = false;
    if (dialog.DoNotSchedule()->isChecked()) {
        settings.m_bUseRepeat = 0;
        AfxMessageBox(IDS_SCHEDULE_AGAIN, MB_OK | MB_ICONINFORMATION);
        switchedOff = true;
    }
    if (dialog.DoNotShowAgain()->isChecked())
        settings.m_bScheduleReminder = 0;
    return switchedOff;
}
