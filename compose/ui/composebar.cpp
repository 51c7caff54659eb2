/*
 * Builds the card bar from two constant tables and ties its buttons to the compose window. A click
 * goes to the owner's SendCommand, which runs the command and then has UpdateButtons ask the owner
 * for the new enabled states. Create fills the button list that the lookups, the status prompts
 * and the tooltips search, so it has to run first.
 */
#include "compose/ui/composebar.h"

#include "compose/composeids.h"
#include "compose/ui/composeframe.h"
#include "compose/ui/composehost.h"
#include "platform/commands.h"
#include "platform/strings.h"
#include "platform/ui/usrbuttons.h"
#include "shell/appsettings.h"
#include "shell/bitmaps.h"

#include <QGroupBox>
#include <QHelpEvent>
#include <QToolTip>

namespace {

// Positions are dialog units; the size is not stored, because Create gives each button 21 by 20
// units.
struct ButtonDef {
    unsigned id;
    const char* caption;
    int x, y;
};

// first and count pick a run of kButtons, so the order of that table matters: 3 and 4 take POS1 to
// END. Inserting a button means adjusting the groups after it.
struct GroupDef {
    const char* title;
    int x, y, w, h;
    int first, count;
};

const ButtonDef kButtons[] = {
    {ID_CARD_APPEND, "APPEND", 10, 17},  {ID_CARD_INSERT, "INSERT", 35, 17}, {ID_CARD_REMOVE, "REMOVE", 60, 17},
    {ID_CARD_POS1, "POS1", 95, 17},      {ID_CARD_PREV, "PREV", 120, 17},    {ID_CARD_NEXT, "NEXT", 144, 17},
    {ID_CARD_END, "END", 168, 17},       {ID_CARD_PLAY, "PLAY", 204, 17},    {ID_CARD_STOP, "STOP", 228, 17},
    {ID_CARD_REC, "REC", 252, 17},       {ID_CARD_FILE, "FILE", 277, 17},
    {ID_CARD_FILEDISCONNECT, "FILEDISCONNECT", 302, 17},
};
const GroupDef kGroups[] = {
    {"Manage", 5, 5, 82, 37, 0, 3},
    {"Browse", 91, 5, 104, 37, 3, 4},
    {"Sound", 199, 5, 129, 37, 7, 5},
};

} // namespace

CComposeBar::CComposeBar(CKadroMDIC* owner) : QWidget(owner), m_pOwner(owner)
{
    setObjectName(QStringLiteral("ComposeBar"));
}

QRect CComposeBar::MapDialogRect(int x, int y, int w, int h) const
{
    const QFontMetrics fm(font());
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The sample has 52 letters, so dividing by 26 gives twice the average width; adding 1 and
    // halving rounds it. A width of 390 pixels gives 15, then 16 / 2 = 8.
    const int baseX = qMax(1, (fm.horizontalAdvance(sample) / 26 + 1) / 2);
    const int baseY = qMax(1, fm.height());
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height. With a base of 7 by 16, a button of 21 by 20 units becomes 36 by 40 pixels.
    return QRect(x * baseX / 4, y * baseY / 8, w * baseX / 4, h * baseY / 8);
}

QSize CComposeBar::sizeHint() const
{
    return MapDialogRect(0, 0, 408, 54).size();
}

bool CComposeBar::Create()
{
    for (const GroupDef& g : kGroups) {
        auto* box = new QGroupBox(QString::fromLatin1(g.title), this);
        box->setGeometry(MapDialogRect(g.x, g.y, g.w, g.h));
        // The group that starts at button 7 is remembered, because the window changes its title
        // with the active side.
        if (g.first == 7) {
            box->setObjectName(QStringLiteral("SoundGroup"));
            m_pSound = box;
        }
        for (int i = g.first; i < g.first + g.count; ++i) {
            const ButtonDef& d = kButtons[i];
            auto* b = new CUsrBitmapButton(d.id, QString::fromLatin1(d.caption), this);
            b->setObjectName(QString::fromLatin1(d.caption));
            b->LoadBitmaps(&LoadTransparentBitmapByName); // without pictures it keeps its caption as text
            b->setFocusPolicy(Qt::TabFocus);
            b->setGeometry(MapDialogRect(d.x, d.y, 21, 20));
            // Box and button are siblings under the bar, so the stacking order decides which one
            // lies on top and gets the mouse.
            b->raise();
            const unsigned id = d.id;
            connect(b, &QAbstractButton::clicked, this, [this, id] { m_pOwner->SendCommand(id); });
            b->installEventFilter(this);
            m_buttons << b;
        }
    }
    setMinimumHeight(sizeHint().height());
    return m_pSound != nullptr;
}

QAbstractButton* CComposeBar::Button(unsigned id) const
{
    for (CUsrBitmapButton* b : m_buttons)
        if (b->ControlId() == id)
            return b;
    return nullptr;
}

QString CComposeBar::PromptOf(unsigned id) const
{
    const QString text = LoadString(id);
    const qsizetype nl = text.indexOf(u'\n');
    // The string holds the prompt before the line break and the tooltip after it; without a break
    // both functions return the whole text.
    return nl >= 0 ? text.left(nl) : text;
}

QString CComposeBar::ToolTipOf(unsigned id) const
{
    if (id == ID_CARD_APPEND && GetAppSettings().m_bUseEnter)
        return LoadString(IDS_APPEND_WITH_ENTER);
    const QString text = LoadString(id);
    const qsizetype nl = text.indexOf(u'\n');
    return nl >= 0 ? text.mid(nl + 1) : text;
}

void CComposeBar::UpdateButtons()
{
    for (CUsrBitmapButton* b : m_buttons) {
        CCmdUI ui(b->ControlId());
        // A button whose command is not handled, or whose rule sets no state, stays as it is.
        if (m_pOwner->OnCmdMsg(b->ControlId(), &ui) && ui.m_bEnableSet)
            b->setEnabled(ui.m_bEnabled);
    }
}

bool CComposeBar::eventFilter(QObject* watched, QEvent* e)
{
    // Fly-by prompts: the status bar names what the button under the mouse does.
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        for (CUsrBitmapButton* b : m_buttons) {
            if (b != watched)
                continue;
            CComposeHost& host = GetComposeHost();
            if (host.HasStatusBar())
                host.SetStatusPaneText(0, e->type() == QEvent::Enter ? PromptOf(b->ControlId()) : QString());
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool CComposeBar::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        for (CUsrBitmapButton* b : m_buttons) {
            // Button geometry and help position are both in the bar's coordinates, so they compare
            // directly.
            if (b->geometry().contains(help->pos())) {
                QToolTip::showText(help->globalPos(), ToolTipOf(b->ControlId()), b);
                return true;
            }
        }
    }
    return QWidget::event(e);
}
