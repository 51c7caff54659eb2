/*
 * Builds the row of review controls and links it to the owning window in both directions. A click
 * goes out as the control's command id through SendCommand, and UpdateButtons asks the owner's
 * OnCmdMsg which commands are enabled. Create fills m_buttons and m_pModes; before it has run,
 * lookups find no button and the ask mode reads as 0.
 */
#include "review/ui/questbar.h"

#include "platform/commands.h"
#include "platform/strings.h"
#include "platform/ui/usrbuttons.h"
#include "review/reviewids.h"
#include "review/ui/questframe.h"
#include "shell/appsettings.h"
#include "shell/bitmaps.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The command id of a bar button, picture or text.
unsigned idOf(QAbstractButton* b)
{
    // The two button classes carry the id separately and QAbstractButton has none, hence the
    // casts. Any other button gives 0.
    if (auto* u = dynamic_cast<CUsrBitmapButton*>(b))
        return u->ControlId();
    if (auto* r = dynamic_cast<CUsrButton*>(b))
        return r->ControlId();
    return 0;
}

struct ButtonDef {
    unsigned id;
    const char* picture;
    const char* label; // shown when the picture is missing
};

// The row counts of these tables are repeated by hand in the group calls of Create; a new row
// needs its count raised there.
const ButtonDef kResponse[] = {
    {ID_QUEST_CHECK, "COMPARE", "=?"},   {ID_QUEST_KNOW, "KNOWN", "Known"},
    {ID_QUEST_GIVE_UP, "NOTKNOWN", "Give up"}, {ID_QUEST_HINT, "COMMENT", "Hint"},
    {ID_QUEST_PEEK, "SHOW", "Peek"},     {ID_QUEST_SKIP, "POSTPONE", "Skip"},
};
const ButtonDef kQuestion[] = {{ID_QUEST_PLAY_FRONT, "PLAY", "Play"}, {ID_QUEST_STOP_FRONT, "STOP", "Stop"}};
const ButtonDef kSolution[] = {{ID_QUEST_PLAY_BACK, "PLAY", "Play"}, {ID_QUEST_STOP_BACK, "STOP", "Stop"}};

} // namespace

CQuestBar::CQuestBar(CQuestMDIC* owner) : QWidget(owner), m_pOwner(owner)
{
    setObjectName(QStringLiteral("QuestBar"));
}

bool CQuestBar::Create()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);

    auto* modes = new QVBoxLayout;
    // The group uses the command ids as button ids, so ShowAskMode and AskModeShown can work with
    // ID_QUEST_ values directly.
    m_pModes = new QButtonGroup(this);
    m_pModes->setExclusive(true);
    const std::pair<unsigned, const char*> radios[] = {
        {ID_QUEST_FRONTS, "Ask fronts"}, {ID_QUEST_BACKS, "Ask backs"}, {ID_QUEST_EITHER, "Flip-flop"}};
    for (const auto& [id, text] : radios) {
        auto* b = new CUsrButton(id, QString::fromLatin1(text), this);
        m_pModes->addButton(b, int(id));
        modes->addWidget(b);
        m_buttons << b;
        // The id is captured with an initializer because C++17 does not let a lambda capture a
        // structured binding by name. The signal is clicked, which setChecked does not emit, so
        // ShowAskMode sends no command back.
        connect(b, &QAbstractButton::clicked, this, [this, id = id] { m_pOwner->SendCommand(id); });
    }
    row->addLayout(modes);

    auto group = [&](const char* title, const ButtonDef* defs, int count) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* l = new QHBoxLayout(box);
        l->setContentsMargins(4, 2, 4, 2);
        for (int i = 0; i < count; ++i) {
            const ButtonDef& d = defs[i];
            auto* b = new CUsrBitmapButton(d.id, QString::fromLatin1(d.picture), box);
            // Without its picture the button shows the label of its table row, so it stays
            // recognisable.
            if (!b->LoadBitmaps(&LoadTransparentBitmapByName))
                b->setText(QString::fromLatin1(d.label));
            // Tab focus alone means that a mouse click does not take the keyboard from the
            // response pane.
            b->setFocusPolicy(Qt::TabFocus);
            l->addWidget(b);
            m_buttons << b;
            const unsigned id = d.id;
            connect(b, &QAbstractButton::clicked, this, [this, id] { m_pOwner->SendCommand(id); });
        }
        row->addWidget(box);
    };
    group("Response", kResponse, 6);
    group("Question", kQuestion, 2);
    group("Solution", kSolution, 2);
    row->addStretch(1);
    return true;
}

QAbstractButton* CQuestBar::Button(unsigned id) const
{
    for (QAbstractButton* b : m_buttons)
        if (idOf(b) == id)
            return b;
    return nullptr;
}

// The state is recorded even when there is no hint button yet: the cast of a null pointer gives
// null and the picture step is skipped.
void CQuestBar::SetCommentButton(bool shown)
{
    m_bCommentShown = shown;
    if (auto* b = dynamic_cast<CUsrBitmapButton*>(Button(ID_QUEST_HINT))) {
        if (!b->LoadFaceBitmap(shown ? QStringLiteral("COMMENTA") : QStringLiteral("COMMENTU"), &LoadTransparentBitmapByName))
            b->setText(shown ? QStringLiteral("Hint (on)") : QStringLiteral("Hint"));
        b->update();
    }
}

void CQuestBar::ShowAskMode(int mode)
{
    if (QAbstractButton* b = m_pModes ? m_pModes->button(int(AskModeCommand(mode))) : nullptr)
        b->setChecked(true);
}

// With no radio button checked, checkedId gives -1 and the answer is 0, the same as for fronts.
int CQuestBar::AskModeShown() const
{
    if (!m_pModes)
        return 0;
    switch (m_pModes->checkedId()) {
    case int(ID_QUEST_BACKS):
        return 1;
    case int(ID_QUEST_EITHER):
        return 2;
    default:
        return 0;
    }
}

QString CQuestBar::ToolTipOf(unsigned id) const
{
    if (id == ID_QUEST_CHECK && GetAppSettings().m_bUseEnter)
        return LoadString(IDS_CHECK_WITH_ENTER);
    const QString text = LoadString(id);
    // The part after the first line break is the tip: "Long text\nShort" gives "Short". A string
    // without a break is used whole.
    const qsizetype nl = text.indexOf(u'\n');
    return nl >= 0 ? text.mid(nl + 1) : text;
}

void CQuestBar::UpdateButtons()
{
    for (QAbstractButton* b : m_buttons) {
        const unsigned id = idOf(b);
        CCmdUI ui(id);
        // A button keeps its present state unless the command was handled and its update handler
        // called Enable.
        if (m_pOwner->OnCmdMsg(id, &ui) && ui.m_bEnableSet)
            b->setEnabled(ui.m_bEnabled);
    }
}

bool CQuestBar::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (QWidget* child = childAt(help->pos())) {
            for (QAbstractButton* b : m_buttons) {
                // The bar answers for its buttons. The widget under the mouse may lie inside a
                // button, so ancestors count as well.
                if (b == child || b->isAncestorOf(child)) {
                    QToolTip::showText(help->globalPos(), ToolTipOf(idOf(b)), b);
                    return true;
                }
            }
        }
    }
    return QWidget::event(e);
}
