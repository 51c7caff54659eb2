/*
 * Builds the project bar and its box buttons, and keeps their counts and pictures current.
 * SetProject throws away the old buttons and makes one per box; InvalidateButton then reads the
 * counts from the current project and hands them to the button, which picks its faces and
 * repaints. Clicks and menu entries leave as commands to the router, the frame or the box
 * document, so no card is changed here.
 */
#include "shell/ui/boxbar.h"

#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/cardids.h"
#include "cards/docpool.h"
#include "cards/vwordlist.h"
#include "platform/strings.h"
#include "shell/appsettings.h"
#include "shell/framerules.h"
#include "shell/shellids.h"
#include "shell/ui/artwork.h"
#include "shell/ui/mainframe.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kBarWidth = 100;

// Null without a project or with an index outside it, so callers may pass an index that has gone
// stale.
CBoxDoc* boxDocument(int index)
{
    CBox* project = GetDocPool().GetCurrentProject();
    if (!project || index < 0 || index >= project->GetBoxCount())
        return nullptr;
    return project->GetBox(index);
}

// Looks the box up when the command runs, not when the menu was built. A box that is gone by then
// is silently ignored.
void routeToBox(int index, unsigned id)
{
    CCommandRouter::Guard([&] {
        if (CBoxDoc* box = boxDocument(index))
            box->OnCmdMsg(id, nullptr);
    });
}

} // namespace

// ---- button --------------------------------------------------------------------

CBoxButton::CBoxButton(int boxIndex, QWidget* parent) : QAbstractButton(parent), m_nBoxIndex(boxIndex)
{
    setObjectName(QStringLiteral("BOX%1").arg(boxIndex));
    setText(QStringLiteral("BOX"));
    setFocusPolicy(Qt::TabFocus);
    setToolTip(BoxButtonTooltip(boxIndex));
    // m_nFillState is still -1 here, which forces the first load of the faces; sizeHint needs
    // them.
    setFillState(0);
    connect(this, &QAbstractButton::clicked, this, [this] {
        CCommandRouter::Instance().Execute(ID_BOX_BUTTON_FIRST + unsigned(m_nBoxIndex));
    });
}

// Loads the faces only when the fill class changes: going from 3 to 4 cards reloads, from 5 to 9
// does not. The pool, index 0, reloads on every call, which lets SetPressedLook swap its faces
// while the count stays the same.
void CBoxButton::setFillState(int count)
{
    // Must be worked out before m_nFillState is overwritten, as it compares the old count with the
    // new one.
    const bool reload = m_nBoxIndex == 0 || m_nFillState < 0 || BoxFillClass(count) != BoxFillClass(m_nFillState);
    m_nFillState = count;
    if (!reload)
        return;
    const BoxFaceNames faces = BoxFacesFor(m_nBoxIndex, count, m_bPressedLook);
    m_faces.normal = faces.normal;
    m_faces.selected = faces.selected;
    m_normal = ShellBitmap(faces.normal);
    m_selected = faces.selected.isEmpty() ? QImage() : ShellBitmap(faces.selected);
}

void CBoxButton::SetCounts(int count, int due, bool showDue)
{
    m_nCount = count;
    m_nDue = due;
    m_bShowDue = showDue;
    setFillState(count);
    update();
}

void CBoxButton::SetPressedLook(bool on)
{
    m_bPressedLook = on;
    setFillState(m_nCount);
    update();
}

unsigned CBoxButton::DueDot() const
{
    return DueDotFor(m_nDue, m_nCount);
}

QSize CBoxButton::sizeHint() const
{
    // The fixed size serves a button whose picture could not be had, so that it still takes up
    // room in the column.
    return m_normal.isNull() ? QSize(51, 47) : m_normal.size();
}

void CBoxButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A box without a selected face keeps its normal one while held down.
    const bool down = isDown() && !m_selected.isNull();
    p.drawImage(0, 0, down ? m_selected : m_normal);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    // The numbers are left out while the button is held down.
    if (isDown())
        return;
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    const QFontMetrics fm(f);
    const QString count = QString::number(m_nCount);
    const int w = fm.horizontalAdvance(count);
    const int h = fm.height();
    const QRect r = rect();
    // QRect::right() is one less than the width for a rectangle at 0, hence the + 1. With a button
    // 100 wide and a count 12 wide, left is 99 + 1 - 12 - 19 = 69, so the number always ends 19
    // pixels before the edge, however many digits it has.
    int left = r.right() + 1 - w - 19;
    int top = r.bottom() + 1 - h - 2;
    if (m_nBoxIndex == 0) {
        top = r.bottom() + 1 - h - 4;
        // The pressed look shifts the pool's number 3 pixels left and 3 down.
        if (m_bPressedLook) {
            left = r.right() + 1 - w - 22;
            top = r.bottom() + 1 - h - 1;
        }
    }
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(QRect(left, top, w, h), Qt::AlignLeft | Qt::AlignTop, count);
    if (!m_bShowDue)
        return;
    // The number from DueDot doubles as the name of the dot's picture.
    p.drawImage(2, 3, ShellBitmap(QString::number(DueDot())));
    p.setPen(QColor(128, 0, 0));
    p.drawText(QRect(r.left() + 15, r.top() + 2, r.width(), h), Qt::AlignLeft | Qt::AlignTop,
               QString::number(m_nDue));
}

// The pool gets its own menu without review or shuffle, and its move command goes to the main
// frame instead of the box. The entries capture the index by value and look the box up when
// chosen.
void CBoxButton::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const int index = m_nBoxIndex;
    if (index == 0) {
        menu.addAction(QStringLiteral("Move &cards from pool into box 1..."), this, [] {
            if (CMainFrame* frame = CMainFrame::Instance())
                CCommandRouter::Guard([frame] { frame->OnCmdMsg(ID_POOL_TO_BOX1, nullptr); });
        });
        menu.addAction(QStringLiteral("&List window"), this, [index] { routeToBox(index, ID_LIST_FOR_DOCUMENT); });
    } else {
        menu.addAction(QStringLiteral("&Review window"), this, [index] { routeToBox(index, ID_REVIEW_IN_BOX); });
        menu.addAction(QStringLiteral("&List window"), this, [index] { routeToBox(index, ID_LIST_FOR_DOCUMENT); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("Sh&uffle cards"), this, [index] { routeToBox(index, ID_SHUFFLE); });
    }
    menu.exec(event->globalPos());
}

void CBoxButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->ShowPrompt(ID_BOX_BUTTON_FIRST + unsigned(m_nBoxIndex));
}

// ---- bar -----------------------------------------------------------------------

CBoxBar::CBoxBar(QWidget* parent) : QDockWidget(parent)
{
    setObjectName(QStringLiteral("ProjectBar"));
    setWindowTitle(QStringLiteral("Project bar"));
    // The closable feature is left out, so the dock shows no close button of its own.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* inner = new QWidget(this);
    auto* v = new QVBoxLayout(inner);
    v->setContentsMargins(2, 6, 2, 2);
    v->setSpacing(4);
    m_pTitle = new QLabel(LoadString(IDS_NO_PROJECT), inner);
    m_pTitle->setObjectName(QStringLiteral("ProjectTitle"));
    m_pTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pTitle->setFixedWidth(kBarWidth - 6);
    // Reserves two text lines, so the column below does not jump between short and long titles.
    m_pTitle->setMinimumHeight(2 * m_pTitle->fontMetrics().height());
    v->addWidget(m_pTitle);
    m_pScroll = new QScrollArea(inner);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScroll->setWidgetResizable(true);
    m_pColumn = new QWidget(m_pScroll);
    m_pLayout = new QVBoxLayout(m_pColumn);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    // The stretch takes up the spare height and keeps the buttons at the top.
    m_pLayout->addStretch(1);
    m_pScroll->setWidget(m_pColumn);
    m_pColumn->setStatusTip(LoadString(IDS_IDLE_PROMPT));
    v->addWidget(m_pScroll, 1);
    inner->setFixedWidth(kBarWidth);
    setWidget(inner);
}

int CBoxBar::TitleWidth() const
{
    // With the fixed label width of 100 - 6 = 94 this gives 92 pixels.
    return m_pTitle->width() - 2;
}

QString CBoxBar::Title() const
{
    return m_pTitle->text();
}

// The project must already be the document pool's current one when this is called: the buttons are
// made from the argument, but InvalidateButton reads their counts from the pool. Null leaves an
// empty column and the bare program name as window title.
void CBoxBar::SetProject(CBox* project)
{
    CMainFrame* frame = CMainFrame::Instance();
    const QString program = LoadString(IDS_PROGRAM_NAME);
    if (!project) {
        m_pTitle->setText(LoadString(IDS_NO_PROJECT));
        m_pTitle->setToolTip(QString());
        setToolTip(QString());
        if (frame)
            frame->setWindowTitle(program);
    } else {
        const QString title = ProjectTitleFromPath(project->GetPath());
        if (frame)
            frame->setWindowTitle(program + QStringLiteral(" - ") + title);
        const QFontMetrics fm(m_pTitle->font());
        const int width = TitleWidth();
        m_pTitle->setText(FitProjectTitle(title, [&](const QString& t) { return fm.horizontalAdvance(t) <= width; }));
        m_pTitle->setToolTip(project->GetPath());
        setToolTip(project->GetPath());
    }

    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Deleting a button also drops its layout item, so this loop clears what remains, the spacing
    // and the stretch.
    while (QLayoutItem* item = m_pLayout->takeAt(0))
        delete item;
    const int count = project ? project->GetBoxCount() : 0;
    for (int i = 0; i < count; ++i) {
        auto* button = new CBoxButton(i, m_pColumn);
        // Fixed once from the face loaded for an empty box; later faces are drawn at this size.
        button->setFixedSize(button->sizeHint());
        m_pLayout->addWidget(button, 0, Qt::AlignHCenter);
        if (i == 0)
            m_pLayout->addSpacing(4);
        m_buttons.append(button);
        // Has to follow the append, because the button is found through m_buttons.
        InvalidateButton(i);
    }
    m_pLayout->addStretch(1);
    if (frame)
        frame->SetReviewTimers();
}

CBoxButton* CBoxBar::GetButton(int boxIndex) const
{
    return boxIndex >= 0 && boxIndex < m_buttons.size() ? m_buttons[boxIndex] : nullptr;
}

// Does nothing for an index without a button. A button whose box is gone shows 0, and the due
// count is asked for only when it will be shown.
void CBoxBar::InvalidateButton(int boxIndex)
{
    CBoxButton* button = GetButton(boxIndex);
    if (!button)
        return;
    CBox* project = GetDocPool().GetCurrentProject();
    CBoxDoc* box = boxDocument(boxIndex);
    const int count = box ? int(box->GetCardList()->GetCount()) : 0;
    const bool showDue = ShowsDueOverlay(project != nullptr, GetAppSettings().m_bUseRepeat != 0, boxIndex);
    const int due = showDue && project ? project->GetDueCount(boxIndex) : 0;
    button->SetCounts(count, due, showDue);
}
