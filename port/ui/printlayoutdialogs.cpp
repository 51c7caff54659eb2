/*
 * Runs three dialogs that edit the card layout, the margins and the display unit. The print-format
 * dialog works directly on the view's CPrintFormat: controls are read into fields, lengths are
 * converted to twips and limited, and the results go to the view and back into the controls. It
 * keeps no copy of the earlier values, so Cancel does not take back what was already applied. The
 * margin and unit dialogs touch nothing but their own public fields, which the caller sets before
 * the show and reads after Ok.
 */
#include "port/ui/printlayoutdialogs.h"

#include "platform/message.h"
#include "port/portids.h"
#include "shell/fonts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Gives -1 when no button is checked; callers test for a negative value before they store a mode
// or frame.
int CheckedIndex(QRadioButton* const* buttons, int count)
{
    for (int i = 0; i < count; ++i)
        if (buttons[i]->isChecked())
            return i;
    return -1;
}

// Checks button `index`, or none when it is outside the group.
void CheckIndex(QRadioButton* const* buttons, int count, int index)
{
    // An exclusive group does not let its checked button be unchecked, so index -1 could not clear
    // it. Exclusivity is therefore lifted while the buttons are set. The group is taken from the
    // first button, so all of them must belong to the same one.
    QButtonGroup* group = buttons[0]->group();
    if (group)
        group->setExclusive(false);
    for (int i = 0; i < count; ++i)
        buttons[i]->setChecked(i == index);
    if (group)
        group->setExclusive(true);
}

} // namespace

// ---- print format -----------------------------------------------------------

CPrintFormatDialog::CPrintFormatDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Print format"));
    auto* what = new QGroupBox(tr("Print what"), this);
    auto* whatLayout = new QVBoxLayout(what);
    auto* modeGroup = new QButtonGroup(this);
    // The position in the array is the mode number stored in the view, so the order must stay that
    // of PrintMode.
    const char* modes[4] = {"&Table", "&Fronts only", "&Backs only", "Duple&x"};
    for (int i = 0; i < 4; ++i) {
        m_pMode[i] = new QRadioButton(tr(modes[i]), what);
        modeGroup->addButton(m_pMode[i], i);
        whatLayout->addWidget(m_pMode[i]);
        // clicked is not emitted by setChecked, so writeControls can set the buttons without
        // running modeClicked.
        connect(m_pMode[i], &QRadioButton::clicked, this, [this] { modeClicked(); });
    }
    auto* frame = new QGroupBox(tr("Frame"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* frameGroup = new QButtonGroup(this);
    // These positions are the frame numbers of FrameStyle, in the same way as the modes above.
    const char* frames[3] = {"&Solid", "&Dashed", "&None"};
    for (int i = 0; i < 3; ++i) {
        m_pFrame[i] = new QRadioButton(tr(frames[i]), frame);
        frameGroup->addButton(m_pFrame[i], i);
        frameLayout->addWidget(m_pFrame[i]);
        // A new frame reaches the view at once only with Automatic on; otherwise it waits for
        // Apply or Ok.
        connect(m_pFrame[i], &QRadioButton::clicked, this, [this] {
            if (m_pAutomatic->isChecked())
                Apply();
        });
    }

    m_pHeight = new QLineEdit(this);
    m_pWidth = new QLineEdit(this);
    // The filter lets the dialog see the focus leave either edit, which is when a typed size is
    // applied in automatic mode.
    m_pHeight->installEventFilter(this);
    m_pWidth->installEventFilter(this);
    m_pHeightBar = new QSlider(Qt::Vertical, this);
    m_pWidthBar = new QSlider(Qt::Horizontal, this);
    // A vertical slider has its minimum at the bottom; inverted, it starts at the top and a taller
    // card moves the handle down.
    m_pHeightBar->setInvertedAppearance(true);
    for (QSlider* bar : {m_pHeightBar, m_pWidthBar}) {
        // Positions are hundredths of the unit, so a single step changes the size by 0.10 and a
        // page step by 1.00.
        bar->setSingleStep(10);
        bar->setPageStep(100);
        // Only the user's moves: a position set in code triggers no action.
        connect(bar, &QSlider::actionTriggered, this, [this, bar](int) { trackbarMoved(bar); });
    }
    for (QLabel*& label : m_pUnitLabel)
        label = new QLabel(this);
    auto* heightLabel = new QLabel(tr("Card &height:"), this);
    heightLabel->setBuddy(m_pHeight);
    auto* widthLabel = new QLabel(tr("Card &width:"), this);
    widthLabel->setBuddy(m_pWidth);

    m_pOptimize = new QPushButton(tr("&Optimize height"), this);
    m_pAutomatic = new QCheckBox(tr("&Automatic"), this);
    m_pApply = new QPushButton(tr("Appl&y"), this);
    m_pOk = new QPushButton(tr("Ok"), this);
    m_pCancel = new QPushButton(tr("Cancel"), this);
    m_pOk->setDefault(true);
    connect(m_pOptimize, &QPushButton::clicked, this, [this] { optimizeHeight(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(m_pOk, &QPushButton::clicked, this, &CPrintFormatDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CPrintFormatDialog::reject);

    auto* sizes = new QGridLayout;
    sizes->addWidget(heightLabel, 0, 0);
    sizes->addWidget(m_pHeight, 0, 1);
    sizes->addWidget(m_pUnitLabel[0], 0, 2);
    sizes->addWidget(m_pHeightBar, 0, 3, 3, 1);
    sizes->addWidget(widthLabel, 1, 0);
    sizes->addWidget(m_pWidth, 1, 1);
    sizes->addWidget(m_pUnitLabel[1], 1, 2);
    sizes->addWidget(m_pWidthBar, 2, 0, 1, 3);
    sizes->addWidget(m_pOptimize, 3, 0, 1, 2);
    sizes->addWidget(m_pAutomatic, 3, 2, 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(what);
    left->addWidget(frame);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(sizes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pApply);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

// Fills the fields only, so it must come before the first show, which copies them into the
// controls. Both pointers are kept and not owned, and must stay valid while the dialog is in use.
// Without a view the fields keep their defaults and the later steps leave the layout alone.
void CPrintFormatDialog::SetLayout(CPrintLayoutView* view, QWidget* window)
{
    m_pView = view;
    m_pWindow = window;
    if (!view)
        return;
    const CPrintFormat& f = view->PrintFormat();
    m_nFrame = f.nFrame;
    m_nMode = f.nMode;
    m_strWidth = FormatLength(f.nCardCX, f.nUnit);
    m_strHeight = FormatLength(f.nCardCY, f.nUnit);
    m_strUnit = GetUnitName(f.nUnit);
}

void CPrintFormatDialog::showEvent(QShowEvent* event)
{
    if (!m_bInitialized) {
        m_bInitialized = true;
        writeControls();
        // The ranges must be set before the positions, because a slider forces its value into the
        // current range. With the default range of 0 to 99, a width of 5.00 at position 500 would
        // end up at 99.
        setRanges();
        if (m_pView) {
            const CPrintFormat& f = m_pView->PrintFormat();
            m_pWidthBar->setValue(TrackbarUnits(f.nCardCX, f.nUnit));
            m_pHeightBar->setValue(TrackbarUnits(f.nCardCY, f.nUnit));
        }
    }
    QDialog::showEvent(event);
}

// Applies before the edit itself handles the loss of focus, then passes the event on so that the
// edit still gets it.
bool CPrintFormatDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_pWidth || watched == m_pHeight) && m_pAutomatic->isChecked())
        Apply();
    return QDialog::eventFilter(watched, event);
}

void CPrintFormatDialog::readControls()
{
    m_bAutomatic = m_pAutomatic->isChecked();
    m_nMode = CheckedIndex(m_pMode, 4);
    m_nFrame = CheckedIndex(m_pFrame, 3);
    m_strWidth = m_pWidth->text();
    m_strHeight = m_pHeight->text();
}

// The sliders are not written here; they are placed on the first show and after that move by the
// user or when a new range limits them.
void CPrintFormatDialog::writeControls()
{
    m_pAutomatic->setChecked(m_bAutomatic);
    CheckIndex(m_pMode, 4, m_nMode);
    CheckIndex(m_pFrame, 3, m_nFrame);
    m_pWidth->setText(m_strWidth);
    m_pHeight->setText(m_strHeight);
    for (QLabel* label : m_pUnitLabel)
        label->setText(m_strUnit);
}

// Takes the mode from the view, not from the buttons, so the view must already have the new mode.
// For an area 10000 twips wide, table mode allows 5000 twips, which in inches is 5000 / 1440 =
// 3.47 and a top position of 347.
void CPrintFormatDialog::setRanges()
{
    if (!m_pView)
        return;
    const CPrintFormat& f = m_pView->PrintFormat();
    m_pWidthBar->setRange(0, TrackbarUnits(MaxCardWidth(f.nMode, f.rcArea), f.nUnit));
    m_pHeightBar->setRange(0, TrackbarUnits(MaxCardHeight(f.rcArea), f.nUnit));
    m_pWidthBar->update();
    m_pHeightBar->update();
}

void CPrintFormatDialog::trackbarMoved(QSlider* bar)
{
    // Reads all controls first, since writeControls below rewrites every one of them and would
    // otherwise undo what was typed elsewhere.
    readControls();
    // actionTriggered comes before value() is updated, so the new place has to be read from
    // sliderPosition(). Position 250 becomes "2.50".
    const QString text = FormatDecimal(bar->sliderPosition() * 0.01);
    if (bar == m_pWidthBar)
        m_strWidth = text;
    else
        m_strHeight = text;
    writeControls();
    if (m_bAutomatic)
        Apply();
}

// With Automatic on, Apply limits the size and may rewrite the texts, which is why the controls
// are read only afterwards. With it off, the mode and the parsed size still go to the view,
// without the limits that Apply sets.
void CPrintFormatDialog::modeClicked()
{
    if (m_pAutomatic->isChecked())
        Apply();
    readControls();
    if (!m_pView)
        return;
    CPrintFormat& f = m_pView->PrintFormat();
    if (m_nMode >= 0)
        f.nMode = m_nMode;
    f.nCardCX = ParseLength(m_strWidth, f.nUnit);
    f.nCardCY = ParseLength(m_strHeight, f.nUnit);
    // Comes last because the width limit depends on the mode just stored: table mode halves it.
    setRanges();
}

void CPrintFormatDialog::optimizeHeight()
{
    if (!m_pView)
        return;
    // What the user has typed elsewhere stays.
    readControls();
    // The view puts the measured height into its own format, so the text can be made only after
    // this call.
    m_pView->MeasureMaxCardHeight();
    const CPrintFormat& f = m_pView->PrintFormat();
    m_strHeight = FormatLength(f.nCardCY, f.nUnit);
    writeControls();
    if (m_bAutomatic)
        Apply();
}

void CPrintFormatDialog::Apply()
{
    readControls();
    if (!m_pView)
        return;
    CPrintFormat& f = m_pView->PrintFormat();
    // The mode is stored before the size is worked out, because ApplyCardSize halves the permitted
    // width in table mode. When no button is checked the view keeps its mode.
    if (m_nMode >= 0)
        f.nMode = m_nMode;
    const CCardSize size = ApplyCardSize(m_strWidth, m_strHeight, f.nUnit, f.nMode, f.rcArea);
    f.nCardCX = size.cx;
    f.nCardCY = size.cy;
    // The texts keep their own value, with two decimals, unless cut.
    const auto own = [](const QString& text) { return FormatDecimal(ParseDecimal(text)); };
    // Tidies the texts: "3.5 x" becomes "3.50". The view's size was computed above from the texts
    // as typed, so rounding to two decimals does not change it.
    m_strWidth = own(m_strWidth);
    m_strHeight = own(m_strHeight);
    const QString unit = GetUnitName(f.nUnit);
    // A size above the maximum replaces the text, and the message names the limit in the display
    // unit.
    if (size.widthCut) {
        m_strWidth = FormatLength(size.cx, f.nUnit);
        AfxMessageBox(IDS_MAX_CARD_WIDTH, MB_OK | MB_ICONEXCLAMATION, {m_strWidth, unit});
    }
    if (size.heightCut) {
        m_strHeight = FormatLength(size.cy, f.nUnit);
        AfxMessageBox(IDS_MAX_CARD_HEIGHT, MB_OK | MB_ICONEXCLAMATION, {m_strHeight, unit});
    }
    if (m_nFrame >= 0)
        f.nFrame = m_nFrame;
    if (m_pWindow)
        m_pWindow->update();
    writeControls();
}

void CPrintFormatDialog::accept()
{
    // Ok applies even when Automatic is off, so the last typed values reach the view before the
    // dialog closes.
    Apply();
    readControls();
    QDialog::accept();
}

// ---- margins ----------------------------------------------------------------

namespace {

// Ok (the default) and Cancel at the right of a row, ending the dialog.
QHBoxLayout* OkCancelRow(QDialog* dialog)
{
    auto* ok = new QPushButton(QDialog::tr("Ok"), dialog);
    auto* cancel = new QPushButton(QDialog::tr("Cancel"), dialog);
    ok->setDefault(true);
    // accept is virtual, so this connection runs the override of the dialog passed in, which takes
    // the controls into its fields.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

} // namespace

CMarginsDialog::CMarginsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Set margins"));
    // Both groups have a Left edit, so the two labels use different access keys, L and E.
    const char* names[8] = {"&Left", "Right", "Upper", "Lower", "L&eft", "Right", "Upper", "Lower"};
    QGroupBox* groups[2] = {new QGroupBox(tr("Page margin"), this), new QGroupBox(tr("Card margin"), this)};
    auto* top = new QHBoxLayout;
    for (int g = 0; g < 2; ++g) {
        auto* grid = new QGridLayout(groups[g]);
        for (int i = 0; i < 4; ++i) {
            // Numbers the edits as MarginTexts orders them: the upper card margin, with g = 1 and
            // i = 2, is 1 * 4 + 2 = 6.
            const int n = g * 4 + i;
            auto* label = new QLabel(tr(names[n]), groups[g]);
            m_pEdit[n] = new QLineEdit(groups[g]);
            label->setBuddy(m_pEdit[n]);
            m_pUnitLabel[n] = new QLabel(groups[g]);
            grid->addWidget(label, i, 0);
            grid->addWidget(m_pEdit[n], i, 1);
            grid->addWidget(m_pUnitLabel[n], i, 2);
        }
        top->addWidget(groups[g]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(OkCancelRow(this));
}

void CMarginsDialog::showEvent(QShowEvent* event)
{
    // Runs on each show, not just the first, so edits that were not confirmed give way to the
    // fields when the dialog is shown again.
    for (int n = 0; n < 8; ++n) {
        m_pEdit[n]->setText(m_strMargin[n]);
        m_pUnitLabel[n]->setText(m_strUnit);
    }
    QDialog::showEvent(event);
}

void CMarginsDialog::accept()
{
    // The texts are taken as typed, without a check. Turning them into lengths is left to the
    // reader of the fields, as ReadMarginTexts does.
    for (int n = 0; n < 8; ++n)
        m_strMargin[n] = m_pEdit[n]->text();
    QDialog::accept();
}

// ---- unit -------------------------------------------------------------------

CUnitDialog::CUnitDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Set unit"));
    auto* box = new QGroupBox(tr("Unit"), this);
    auto* boxLayout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(this);
    // The index is the unit number that FormatLength and ParseLength expect: 0 for cm, 1 for inch.
    m_pUnit[0] = new QRadioButton(tr("&cm"), box);
    m_pUnit[1] = new QRadioButton(tr("&in"), box);
    for (int i = 0; i < 2; ++i) {
        group->addButton(m_pUnit[i], i);
        boxLayout->addWidget(m_pUnit[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(OkCancelRow(this));
}

void CUnitDialog::showEvent(QShowEvent* event)
{
    // With m_nUnit at -1 neither button is checked.
    CheckIndex(m_pUnit, 2, m_nUnit);
    QDialog::showEvent(event);
}

void CUnitDialog::accept()
{
    // Stays -1 when Ok is pressed with no unit chosen, so the caller has to allow for that value.
    m_nUnit = CheckedIndex(m_pUnit, 2);
    QDialog::accept();
}
