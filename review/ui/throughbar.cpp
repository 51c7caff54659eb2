/*
 * Builds the row of slideshow controls and turns clicks into commands for the owning window.
 * Start, stop and the three ask modes use their command ids as object names, and the mode buttons
 * also as ids in an exclusive group. The owner reports the current mode back through
 * ShowAskMode(). Create() has to run first; until then no mode can be shown and no button is
 * found.
 */
#include "review/ui/throughbar.h"

#include "platform/strings.h"
#include "platform/ui/usrbuttons.h"
#include "review/reviewids.h"
#include "review/ui/throughframe.h"
#include "shell/bitmaps.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

CThroughBar::CThroughBar(CThroughMDI* owner) : QWidget(owner), m_pOwner(owner)
{
    setObjectName(QString::number(IDC_QUESTBAR));
}

bool CThroughBar::Create()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    const struct {
        unsigned id;
        const char* picture;
        unsigned tip;
    } buttons[] = {{ID_THROUGH_GO, "GO", IDS_START_SLIDESHOW}, {ID_THROUGH_HALT, "HALT", IDS_STOP_SLIDESHOW}};
    for (const auto& d : buttons) {
        auto* b = new CUsrBitmapButton(d.id, QString::fromLatin1(d.picture), this);
        b->LoadBitmaps(&LoadTransparentBitmapByName); // without pictures it keeps its name as text
        b->setObjectName(QString::number(d.id));
        b->setToolTip(LoadString(d.tip));
        // Reachable with Tab, but a mouse click does not take the focus from where it was.
        b->setFocusPolicy(Qt::TabFocus);
        row->addWidget(b);
        m_buttons << b;
        // Copied so that the lambda holds the value; the table it comes from is gone when Create()
        // returns.
        const unsigned id = d.id;
        connect(b, &QAbstractButton::clicked, this, [this, id] { m_pOwner->SendCommand(id); });
    }
    row->addSpacing(12);
    auto* modes = new QHBoxLayout;
    m_pModes = new QButtonGroup(this);
    m_pModes->setExclusive(true);
    const std::pair<unsigned, unsigned> radios[] = {
        {ID_THROUGH_FRONTS, IDS_ASK_FRONTS}, {ID_THROUGH_BACKS, IDS_ASK_BACKS}, {ID_THROUGH_EITHER, IDS_FLIP_FLOP}};
    for (const auto& [id, text] : radios) {
        auto* b = new CUsrButton(id, LoadString(text), this);
        b->setObjectName(QString::number(id));
        m_pModes->addButton(b, int(id));
        modes->addWidget(b);
        m_buttons << b;
        connect(b, &QAbstractButton::clicked, this, [this, id = id] { m_pOwner->SendCommand(id); });
    }
    row->addLayout(modes);
    row->addStretch(1);
    return true;
}

// Modes other than 1 and 2 select the fronts. setChecked() does not emit clicked, so showing a
// mode does not send its command again.
void CThroughBar::ShowAskMode(int mode)
{
    const unsigned id = mode == 1 ? ID_THROUGH_BACKS : mode == 2 ? ID_THROUGH_EITHER : ID_THROUGH_FRONTS;
    if (QAbstractButton* b = m_pModes ? m_pModes->button(int(id)) : nullptr)
        b->setChecked(true);
}

// With no button checked, or no group yet, the id is -1 and the answer is 0, as for fronts.
int CThroughBar::AskModeShown() const
{
    switch (m_pModes ? m_pModes->checkedId() : -1) {
    case ID_THROUGH_BACKS:
        return 1;
    case ID_THROUGH_EITHER:
        return 2;
    default:
        return 0;
    }
}

QAbstractButton* CThroughBar::Button(unsigned id) const
{
    for (QAbstractButton* b : m_buttons)
        if (b->objectName() == QString::number(id))
            return b;
    return nullptr;
}
