/*
 * Carries a text search through card lists, from the question to the selected hit. RunFindCommand
 * loads the shared find state into the dialog, stores it back on either find button and calls
 * FindInLists. That searches the starting document from its selection and then, if asked, the
 * documents FindWalkOrder names. SearchDocument walks one card list while the progress dialog
 * counts cards, lets events run and carries the cancel flag. The state lives as long as the
 * program, so the next dialog opens with the last choices.
 */
#include "compose/ui/listfind.h"

#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/kadrodoc.h"
#include "cards/ui/projectdialogs.h"
#include "cards/vword.h"
#include "cards/vwordlist.h"
#include "compose/ui/listhost.h"
#include "compose/ui/listview.h"
#include "keyboard/ui/keyedit.h"
#include "platform/message.h"
#include "platform/windowservices.h"
#include "shell/appsettings.h"
#include "shell/fonts.h"
#include "shell/keyboards.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CListFindState& GetListFindState()
{
    static CListFindState state;
    return state;
}

static const QString kNotFound = QStringLiteral("Word or string not found.");

// ---- the find dialog --------------------------------------------------------------

CListFindDialog::CListFindDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find in list window"));
    auto* grid = new QGridLayout(this);
    m_text = new CKeyComboBox(this);
    m_text->setInsertPolicy(QComboBox::NoInsert);
    m_text->CreateKeyboard(); // without its keyboard the box stays a plain edit
    grid->addWidget(new QLabel(QStringLiteral("Fi&nd what:"), this), 0, 0);
    grid->addWidget(m_text, 0, 1, 1, 2);
    auto radios = [this](const QString& title, const QStringList& texts) {
        auto* box = new QGroupBox(title, this);
        auto* lay = new QVBoxLayout(box);
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < texts.size(); ++i) {
            auto* b = new QRadioButton(texts[i], box);
            lay->addWidget(b);
            // The button's id is its place in the list, so ids 0 and 1 are the very values that
            // side and direction hold in the state; Load and Store depend on this order.
            group->addButton(b, i);
        }
        return std::make_pair(box, group);
    };
    auto [sideBox, side] = radios(QStringLiteral("Side"), {QStringLiteral("&1. Fronts"), QStringLiteral("&2. Backs")});
    auto [dirBox, dir] = radios(QStringLiteral("Direction"), {QStringLiteral("&Down"), QStringLiteral("&Up")});
    m_side = side;
    m_direction = dir;
    grid->addWidget(sideBox, 1, 0);
    grid->addWidget(dirBox, 1, 1);
    m_case = new QCheckBox(QStringLiteral("Match &case"), this);
    m_whole = new QCheckBox(QStringLiteral("Find &whole words only"), this);
    m_all = new QCheckBox(QStringLiteral("Search &all open documents"), this);
    grid->addWidget(m_case, 2, 0, 1, 2);
    grid->addWidget(m_whole, 3, 0, 1, 2);
    grid->addWidget(m_all, 4, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* find = buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::AcceptRole);
    QPushButton* findNext = buttons->addButton(QStringLiteral("Find ne&xt"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    find->setDefault(true);
    grid->addWidget(buttons, 0, 3, 5, 1);
    // Each button ends the dialog with its own code, which RunFindCommand reads from exec(). The
    // box's accepted signal is left unconnected because both buttons have the accept role and it
    // would not tell them apart.
    connect(find, &QPushButton::clicked, this, [this] { done(IdFind); });
    connect(findNext, &QPushButton::clicked, this, [this] { done(IdFindNext); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { GetWindowServices().ShowDialogHelp(221); });
    // idClicked comes from clicks, not from setChecked, which is why Load calls applySide itself.
    connect(m_side, &QButtonGroup::idClicked, this, [this] { applySide(); });
    // Until SetFonts is called both sides use the box's own font, so applySide has a valid font
    // for either.
    m_fonts[0] = m_fonts[1] = m_text->font();
}

CListFindDialog::~CListFindDialog()
{
    ActivateKeyboardLayout(-1);
}

void CListFindDialog::SetFonts(const QFont& front, const QFont& back)
{
    m_fonts[0] = front;
    m_fonts[1] = back;
}

void CListFindDialog::SetDocument(CDocument* doc)
{
    m_text->m_pDocument = doc;
}

void CListFindDialog::applySide()
{
    // checkedId is -1 while no button is checked; that counts as the front side.
    const int side = m_side->checkedId() == 1 ? 1 : 0;
    m_text->AttachKeyboard(side);
    // The height is taken before and after the font change. If the hint goes from 24 to 31 the
    // dialog grows by 7, and switching back takes the same 7 off again, so repeated switching does
    // not let the height drift.
    const int before = m_text->sizeHint().height();
    m_text->setFont(m_fonts[side]);
    const int d = m_text->sizeHint().height() - before;
    ActivateKeyboardLayout(side);
    if (d != 0 && layout()) {
        layout()->activate();
        resize(width(), height() + d);
    }
    update();
}

void CListFindDialog::Load(const CListFindState& state)
{
    m_text->clear();
    for (const QString& s : state.history.texts) {
        // The first empty text ends the history; entries behind it are not offered.
        if (s.isEmpty())
            break;
        m_text->addItem(s);
    }
    // Set after the items: the first item added to an empty combo box becomes current and would
    // replace this text.
    m_text->setEditText(state.text);
    m_case->setChecked(state.matchCase != 0);
    m_whole->setChecked(state.wholeWords != 0);
    m_all->setChecked(state.allDocuments != 0);
    if (QAbstractButton* b = m_direction->button(state.direction))
        b->setChecked(true);
    if (QAbstractButton* b = m_side->button(state.side))
        b->setChecked(true);
    applySide();
}

void CListFindDialog::Store(CListFindState& state) const
{
    state.text = m_text->currentText();
    state.matchCase = m_case->isChecked() ? 1 : 0;
    state.wholeWords = m_whole->isChecked() ? 1 : 0;
    state.allDocuments = m_all->isChecked() ? 1 : 0;
    state.direction = m_direction->checkedId() == 1 ? 1 : 0;
    state.side = m_side->checkedId() == 1 ? 1 : 0;
}

// ---- the progress dialog ----------------------------------------------------------

CSearchProgressDialog::CSearchProgressDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Search progress"));
    auto* lay = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_count = new QLabel(QStringLiteral("0"), this);
    lay->addWidget(m_title);
    lay->addWidget(m_count);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    lay->addWidget(cancel);
    // Only the flag is set here; the running search sees it when Examined next returns.
    connect(cancel, &QPushButton::clicked, this, [this] { m_bCancelled = true; });
    // Installed on the application, the filter sees the events of every widget, not just this
    // dialog's. The dialog is shown without exec(), so the constructor returns and the search runs
    // in the caller.
    qApp->installEventFilter(this);
    show();
}

CSearchProgressDialog::~CSearchProgressDialog() { qApp->removeEventFilter(this); }

void CSearchProgressDialog::SetDocument(const QString& title) { m_title->setText(title); }

bool CSearchProgressDialog::Examined()
{
    ++m_nCount;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Events run at most about every 30 ms, so a long list is not slowed by repainting the count
    // for each card. m_lastPump starts at 0, which makes the first call pump. A click on Cancel
    // handled in here is already in the value returned below.
    if (now - m_lastPump >= 30) {
        m_lastPump = now;
        m_count->setText(QString::number(m_nCount));
        QCoreApplication::processEvents();
    }
    return m_bCancelled;
}

bool CSearchProgressDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Input goes only to this dialog while the search runs.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Shortcut: {
        auto* w = qobject_cast<QWidget*>(watched);
        // Returning true swallows the event. Objects that are not widgets pass, as do this dialog
        // and its children, so its Cancel button keeps working.
        if (w && w != this && !isAncestorOf(w))
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the search -------------------------------------------------------------------

int SearchDocument(CKadroDoc* doc, int start, CSearchProgressDialog& progress, const CListFindState& state)
{
    if (!doc)
        return -1;
    progress.SetDocument(doc->GetTitle());
    CVWordList* list = doc->GetCardList();
    const int count = int(list->GetCount());
    const bool up = state.direction == 1;
    // A negative start means the end the direction begins at: with 10 cards, 0 going down and 9
    // going up. An empty list gives 0 or -1, and both are turned away by the range check before
    // GetNodeAt.
    int i = start >= 0 ? start : (up ? count - 1 : 0);
    if (i < 0 || i >= count)
        return -1;
    POSITION pos = list->GetNodeAt(i);
    int examined = -1;
    while (pos) {
        // Asked before the card is compared, so a cancel returns the last card that was really
        // compared: starting at 0 and cancelled on the fourth call, that is 2. It is -1 if no card
        // was compared yet.
        if (progress.Examined())
            return examined;
        // GetPrev and GetNext return the card at pos and move pos on, so i still names this card
        // until the end of the loop. Past the last card pos is null and the walk stops without
        // wrapping round.
        auto* card = static_cast<VWord*>(up ? CObList::GetPrev(pos) : CObList::GetNext(pos));
        if (card && FindInCardText(card->GetText(state.side), state.text, state.matchCase != 0,
                                   state.wholeWords != 0) >= 0)
            return i;
        examined = i;
        i += up ? -1 : 1;
    }
    return -1;
}

static bool showHit(CVokView* view, int index)
{
    if (!view || index < 0)
        return false;
    // The hit becomes a selection of one card, which is also where the next search in this window
    // starts.
    view->SetSelection({index, index});
    view->ScrollTo(index);
    return true;
}

bool FindInLists(CKadroDoc* doc, bool next)
{
    if (!doc)
        return false;
    CListFindState& state = GetListFindState();
    CDocPool& pool = GetDocPool();
    // The walk further down uses positions in this list, so the entries must be built in the same
    // order.
    const QList<CKadroDoc*> loaded = pool.Loaded();
    const int startIndex = int(loaded.indexOf(doc));
    CVokView* view = GetListHost().ShowListWindow(doc);
    if (!view)
        return false;
    const bool up = state.direction == 1;
    const int count = int(doc->GetCardList()->GetCount());
    const ListSelection sel = view->GetSelection();
    int start = -1;
    if (sel.first >= 0) {
        // With card 4 selected, Find starts at 4 itself, while Find next starts at 5 going down or
        // 3 going up.
        start = next ? sel.first + (up ? -1 : 1) : sel.first;
        // Has to be caught here: going up from card 0 gives -1, which SearchDocument would take as
        // "from the last card".
        if (next && (start < 0 || start >= count)) {
            AfxMessageBoxText(kNotFound, MB_OK);
            return false;
        }
        if (start >= count)
            start = -1;
    }
    // One progress dialog serves all documents of this search, so the count runs on and a cancel
    // ends the whole walk.
    CSearchProgressDialog progress(view->window());
    int hit = SearchDocument(doc, start, progress, state);
    if (showHit(view, hit))
        return true;
    // A cancel before the first comparison also gives -1, so the flag is asked before other
    // documents are opened.
    if (state.allDocuments && !progress.Cancelled()) {
        CBox* project = pool.GetCurrentProject();
        QList<FindWalkEntry> entries;
        for (CKadroDoc* d : loaded) {
            // The cast gives null for anything but a box, and the entry's last field is then
            // false.
            auto* box = dynamic_cast<CBoxDoc*>(d);
            entries << FindWalkEntry{d->IsDeck(), pool.Shown().contains(d), box && project && project->IndexOfBox(box) >= 0};
        }
        for (int i : FindWalkOrder(entries, startIndex, !doc->IsDeck())) {
            if (progress.Cancelled())
                break;
            CKadroDoc* other = loaded[i];
            state.inBoxes = other->IsDeck() ? 0 : 1;
            // The window is brought up before its document is searched, so each document walked
            // through gets a list window even without a hit.
            CVokView* v = GetListHost().ShowListWindow(other);
            hit = SearchDocument(other, -1, progress, state);
            if (showHit(v, hit))
                return true;
        }
    }
    AfxMessageBoxText(kNotFound, MB_OK);
    return false;
}

void RunFindCommand(CKadroDoc* start)
{
    // Without a document the search starts at the first box of the current project; with no
    // project or no boxes the command does nothing.
    if (!start) {
        CBox* project = GetDocPool().GetCurrentProject();
        start = project && project->GetBoxCount() > 0 ? project->GetBox(0) : nullptr;
    }
    if (!start)
        return;
    CListFindState& state = GetListFindState();
    CVokView* view = GetListHost().ShowListWindow(start);
    state.inBoxes = start->IsDeck() ? 0 : 1;
    CListFindDialog dialog(view ? view->window() : QApplication::activeWindow());
    const CAppSettings& settings = GetAppSettings();
    // Fonts and document go in first because Load ends in applySide, which uses both.
    dialog.SetFonts(FontFromLogFont(CharFormatToLogFont(settings.m_cfStdLeft)),
                    FontFromLogFont(CharFormatToLogFont(settings.m_cfStdRight)));
    dialog.SetDocument(start);
    dialog.Load(state);
    const int result = dialog.exec();
    // Any other result leaves the state as it was, history included.
    if (result != CListFindDialog::IdFind && result != CListFindDialog::IdFindNext)
        return;
    dialog.Store(state);
    AddToFindHistory(state.history, state.text);
    // The dialog object lives until this function returns, so its destructor resets the keyboard
    // layout only after the search.
    FindInLists(start, result == CListFindDialog::IdFindNext);
}
