/*
 * Shows one loaded string over a background picture, and lets the string's id decide between a
 * quick-help note and a tip. The check box is filled from the settings when the window is made and
 * read back in done(), where Close, Enter and Esc all end. After that the main frame is told to
 * let go of the window.
 */
#include "shell/ui/tipdialog.h"

#include "platform/message.h"
#include "platform/strings.h"
#include "shell/appsettings.h"
#include "shell/framerules.h"
#include "shell/shellids.h"
#include "shell/ui/artwork.h"
#include "shell/ui/frameapplication.h"
#include "shell/ui/mainframe.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

CTipDialog::CTipDialog(unsigned stringId, QWidget* parent)
    : QDialog(parent), m_nKind(IsQuickHelpNote(stringId) ? QuickHelp : Tip), m_nStringId(stringId)
{
    setObjectName(QStringLiteral("TipWindow"));
    setWindowTitle(QString());
    m_background = ShellBitmap(m_nKind == QuickHelp ? QStringLiteral("392") : QStringLiteral("394"));
    setFixedSize(m_background.isNull() ? QSize(400, 280) : m_background.size());

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 60, 16, 12);
    m_pText = new QLabel(LoadString(stringId), this);
    m_pText->setWordWrap(true);
    m_pText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    v->addWidget(m_pText, 1);
    auto* h = new QHBoxLayout;
    m_pCheck = new QCheckBox(QStringLiteral("Display tips on startup"), this);
    m_pCheck->setChecked(GetAppSettings().m_bShowTipOfDay != 0);
    // A quick-help note hides the check box but still creates it, so m_pCheck is valid for both
    // kinds.
    m_pCheck->setVisible(m_nKind == Tip);
    h->addWidget(m_pCheck);
    h->addStretch(1);
    m_pMore = new QPushButton(QStringLiteral("&More..."), this);
    h->addWidget(m_pMore);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setDefault(true);
    h->addWidget(close);
    v->addLayout(h);

    connect(m_pMore, &QPushButton::clicked, this, [this] { CCommandRouter::Guard([this] { OnMore(); }); });
    // Unlike toggled, clicked is not sent by setChecked, so a state set from code brings up no
    // message.
    connect(m_pCheck, &QCheckBox::clicked, this, [this] { OnCheckClicked(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

QString CTipDialog::MoreTarget() const
{
    // The window's string id leads to a second string that names the page; a web address is used
    // as it stands, anything else becomes a local help path.
    const QString page = LoadString(MorePageStringId(m_nStringId));
    return IsWebAddress(page) ? page : LocalHelpPagePath(page);
}

void CTipDialog::OnMore()
{
    GetFrameApplication().OpenWithShell(parentWidget(), MoreTarget());
}

void CTipDialog::OnCheckClicked()
{
    // The message appears only when the box is cleared; the setting itself does not change until
    // done() runs.
    if (!m_pCheck->isChecked())
        AfxMessageBox(IDS_TIPS_AGAIN);
}

void CTipDialog::done(int result)
{
    // Only a tip's check box speaks for the tips of the day.
    if (m_nKind == Tip) {
        CAppSettings& s = GetAppSettings();
        s.m_bShowTipOfDay = m_pCheck->isChecked() ? 1 : 0;
        // A cleared box leaves the start counter as it was.
        if (s.m_bShowTipOfDay)
            s.m_nStartCounter = 8;
    }
    QDialog::done(result);
    // Stays last: the base class has hidden the window and sent its result by now, and no member
    // is used afterwards. A tip window the frame does not hold is left alone.
    if (CMainFrame* frame = CMainFrame::Instance(); frame && frame->TipWindow() == this)
        frame->CloseTipWindow();
}

void CTipDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_background);
}

void CTipDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget()) {
        const QWidget* area = owner;
        // Any other owner is centred on as a whole; with no owner the position is left to Qt.
        if (auto* frame = qobject_cast<CMainFrame*>(owner))
            area = frame->MdiArea();
        const QPoint centre = area->mapToGlobal(area->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
}
