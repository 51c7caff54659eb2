/*
 * Runs the small modal dialogs for sorting, hiding a side and setting the row height. In the radio
 * dialogs exec() loads the public members into the buttons and accept() reads them back, so
 * callers set the members before exec() and Cancel leaves them alone. The Run functions wrap this:
 * the sort ones hand the choice to the caller, the other two change the list view and then save
 * the view's value in the settings. The row height dialog differs in that it changes the view
 * while it is still open.
 */
#include "compose/ui/listdialogs.h"

#include "compose/listids.h"
#include "compose/ui/listview.h"
#include "platform/windowservices.h"
#include "shell/appsettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// A radio group with its buttons under ids in order; the buttons are not
// exclusive until one is checked, so -1 can show none.
QButtonGroup* radioGroup(QDialog* dialog, QVBoxLayout* into, const QString& title,
                         const QList<QPair<int, QString>>& buttons)
{
    auto* box = new QGroupBox(title, dialog);
    auto* lay = new QVBoxLayout(box);
    auto* group = new QButtonGroup(dialog);
    for (const auto& [id, text] : buttons) {
        auto* b = new QRadioButton(text, box);
        b->setProperty("controlId", id);
        lay->addWidget(b);
        // The group id is the button's position, 0 for the first, and not its controlId. The
        // dialogs' members hold these positions, so the order of the list passed in decides what a
        // value means.
        group->addButton(b, int(group->buttons().size()));
    }
    into->addWidget(box);
    return group;
}

void checkIndex(QButtonGroup* group, int index)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while all
    // are cleared. An index without a button, such as -1, then leaves the group empty, and
    // checkedId() reports -1 until the user picks one.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    if (QAbstractButton* b = group->button(index))
        b->setChecked(true);
    group->setExclusive(true);
}

// A helpTemplate of 0 means no Help button.
QDialogButtonBox* okCancel(QDialog* dialog, QVBoxLayout* into, unsigned helpTemplate = 0)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    if (helpTemplate) {
        QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
        QObject::connect(help, &QPushButton::clicked, dialog,
                         [helpTemplate] { GetWindowServices().ShowDialogHelp(helpTemplate); });
    }
    into->addWidget(buttons);
    return buttons;
}

// The order gives the direction values: position 0 is ascending, position 1 descending.
const QList<QPair<int, QString>> kDirections = {{1053, QStringLiteral("&Ascending")},
                                                 {1203, QStringLiteral("&Descending")}};

} // namespace

// ---- sort dialogs -----------------------------------------------------------------

CSortAlphaDialog::CSortAlphaDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Sort alphabetically"));
    auto* lay = new QVBoxLayout(this);
    m_direction = radioGroup(this, lay, QString(), kDirections);
    m_side = radioGroup(this, lay, QString(), {{1051, QStringLiteral("&Fronts")}, {1052, QStringLiteral("&Backs")}});
    okCancel(this, lay);
}

int CSortAlphaDialog::exec()
{
    checkIndex(m_direction, m_nDirection);
    checkIndex(m_side, m_nSide);
    return QDialog::exec();
}

void CSortAlphaDialog::accept()
{
    m_nDirection = m_direction->checkedId();
    m_nSide = m_side->checkedId();
    QDialog::accept();
}

CSortDirectionDialog::CSortDirectionDialog(unsigned templateId, QWidget* parent) : QDialog(parent)
{
    // Any template other than IDD_SORT_MASTERY gets the title for reviews.
    setWindowTitle(templateId == IDD_SORT_MASTERY ? QStringLiteral("Sort by mastery")
                                                  : QStringLiteral("Sort by number of reviews"));
    auto* lay = new QVBoxLayout(this);
    m_direction = radioGroup(this, lay, QString(), kDirections);
    okCancel(this, lay);
}

int CSortDirectionDialog::exec()
{
    checkIndex(m_direction, m_nDirection);
    return QDialog::exec();
}

void CSortDirectionDialog::accept()
{
    m_nDirection = m_direction->checkedId();
    QDialog::accept();
}

bool RunSortAlphaDialog(int& side, bool& descending)
{
    CSortAlphaDialog dialog(QApplication::activeWindow());
    dialog.m_nSide = side;
    dialog.m_nDirection = descending ? 1 : 0;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A group left without a choice keeps the previous value.
    if (dialog.m_nSide >= 0)
        side = dialog.m_nSide;
    if (dialog.m_nDirection >= 0)
        descending = dialog.m_nDirection == 1;
    return true;
}

// Opens on ascending whatever `direction` holds, and writes to it only after OK.
static bool runDirection(unsigned templateId, int& direction)
{
    CSortDirectionDialog dialog(templateId, QApplication::activeWindow());
    dialog.m_nDirection = 0;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    direction = dialog.m_nDirection == 1 ? 1 : 0;
    return true;
}

bool RunSortReviewsDialog(int& direction) { return runDirection(IDD_SORT_REVIEWS, direction); }
bool RunSortMasteryDialog(int& direction) { return runDirection(IDD_SORT_MASTERY, direction); }

// ---- hide one side ----------------------------------------------------------------

CHideSideDialog::CHideSideDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hide one side"));
    auto* lay = new QVBoxLayout(this);
    m_group = radioGroup(this, lay, QString(),
                         {{1054, QStringLiteral("&Display both sides")},
                          {1055, QStringLiteral("Hide &fronts")},
                          {1056, QStringLiteral("Hide &backs")}});
    okCancel(this, lay, IDD_HIDE_SIDE);
}

int CHideSideDialog::exec()
{
    checkIndex(m_group, m_nChoice);
    return QDialog::exec();
}

void CHideSideDialog::accept()
{
    m_nChoice = m_group->checkedId();
    QDialog::accept();
}

void RunHideSideDialog(CVokView* view)
{
    CHideSideDialog dialog(view);
    // The view counts from -1 (nothing hidden) and the buttons from 0, hence the shift by one:
    // hidden side 0, the fronts, checks button 1, and choosing button 2 hides side 1.
    dialog.m_nChoice = view->GetHiddenSide() + 1;
    if (dialog.exec() != QDialog::Accepted || dialog.m_nChoice < 0)
        return;
    view->SetHiddenSide(dialog.m_nChoice - 1);
    // Read back from the view, so the settings get the value the view really holds.
    GetAppSettings().m_nFadeout = view->GetHiddenSide();
}

// ---- cell height ------------------------------------------------------------------

CCellHeightDialog::CCellHeightDialog(CVokView* view, int height, int maximum, QWidget* parent)
    : QDialog(parent), m_nHeight(height), m_nMaximum(qMax(maximum, 0)), m_nOpening(height), m_pView(view)
{
    setWindowTitle(QStringLiteral("Cell height"));
    auto* lay = new QHBoxLayout(this);
    m_slider = new QSlider(Qt::Vertical, this);
    m_slider->setRange(0, m_nMaximum);
    m_slider->setSingleStep(2);
    m_slider->setPageStep(20);
    m_slider->setInvertedAppearance(true); // the top is 0, as on a trackbar
    m_slider->setValue(height);
    lay->addWidget(m_slider);
    auto* right = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    m_edit = new QLineEdit(QString::number(height), this);
    m_edit->setValidator(new QIntValidator(m_edit));
    // Lets eventFilter() see the edit lose the focus.
    m_edit->installEventFilter(this);
    row->addWidget(m_edit);
    row->addWidget(new QLabel(QStringLiteral("pixels"), this));
    right->addLayout(row);
    m_automatic = new QCheckBox(QStringLiteral("&Automatic"), this);
    m_automatic->setChecked(m_bAutomatic != 0);
    right->addWidget(m_automatic);
    right->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    QPushButton* apply = buttons->addButton(QStringLiteral("Appl&y"), QDialogButtonBox::ApplyRole);
    right->addWidget(buttons);
    lay->addLayout(right);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCellHeightDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCellHeightDialog::reject);
    connect(apply, &QPushButton::clicked, this, &CCellHeightDialog::Apply);
    connect(m_slider, &QSlider::valueChanged, this, &CCellHeightDialog::SliderMoved);
    connect(m_automatic, &QCheckBox::toggled, this, [this](bool on) { m_bAutomatic = on ? 1 : 0; });
}

// Follows the slider: the edit always shows the new position, but the list changes at once only
// while Automatic is checked. Otherwise it waits for Apply or OK.
void CCellHeightDialog::SliderMoved(int position)
{
    m_nHeight = position;
    m_edit->setText(QString::number(m_nHeight));
    if (m_bAutomatic && m_pView)
        m_pView->SetCellHeight(m_nHeight);
}

void CCellHeightDialog::EditLeft()
{
    bool ok = false;
    const int typed = m_edit->text().trimmed().toInt(&ok);
    // Text that is no number, such as an empty edit, keeps the last height, which is then written
    // back below. A number above the maximum is lowered to it: 900 with a maximum of 400 gives
    // 400.
    if (ok)
        m_nHeight = qMin(typed, m_nMaximum);
    // Without the blocker setValue() would call SliderMoved(), which in automatic mode would
    // resize the list as soon as the edit is left.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(m_nHeight);
    m_edit->setText(QString::number(m_nHeight));
}

void CCellHeightDialog::Apply()
{
    // Takes over text still being edited, since pressing Enter can accept the dialog without the
    // edit losing the focus.
    EditLeft();
    if (m_pView)
        m_pView->SetCellHeight(m_nHeight);
}

void CCellHeightDialog::accept()
{
    Apply();
    QDialog::accept();
}

void CCellHeightDialog::reject()
{
    // Goes back to the height from before the dialog, which also undoes heights set with Apply.
    if (m_pView)
        m_pView->SetCellHeight(m_nOpening);
    QDialog::reject();
}

bool CCellHeightDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        EditLeft();
    // The event is passed on, so the edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

void RunCellHeightDialog(CVokView* view)
{
    // The viewport's height is the maximum, so a row cannot be made taller than the visible list.
    CCellHeightDialog dialog(view, view->GetCellHeight(), view->viewport()->height(), view);
    dialog.exec();
    // Runs after Cancel too; by then reject() has restored the opening height, so that is what
    // gets saved.
    GetAppSettings().m_nCellHeight = view->GetCellHeight();
}
