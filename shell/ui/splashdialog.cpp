/*
 * Sizes a frameless window to its background picture, puts a version label and a button over it,
 * and centres it on the main frame's document area when shown. The picture is painted by the
 * window itself, beneath the child widgets.
 */
#include "shell/ui/splashdialog.h"

#include "platform/strings.h"
#include "shell/shellids.h"
#include "shell/ui/aboutdlg.h"
#include "shell/ui/artwork.h"
#include "shell/ui/mainframe.h"

#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPushButton>

CSplashDialog::CSplashDialog(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    m_start.start();
    setObjectName(QStringLiteral("Splash"));
    m_background = ShellBitmap(QStringLiteral("328"));
    // Must come before the children are placed, since their geometry is worked out from width()
    // and height(): at the fallback size of 400 by 280 the button lands at 270, 240.
    setFixedSize(m_background.isNull() ? QSize(400, 280) : m_background.size());
    m_pVersion = new QLabel(VersionText(), this);
    m_pVersion->setGeometry(16, 60, width() - 32, 20);
    auto* about = new QPushButton(QStringLiteral("&About us..."), this);
    about->setGeometry(width() - 130, height() - 40, 114, 26);
    connect(about, &QPushButton::clicked, this,
            [this] { CMainFrame::OpenHelpPage(parentWidget(), QStringLiteral("help_about.htm")); });
}

QString CSplashDialog::VersionText() const { return CAboutDlg::VersionText(); }

void CSplashDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_background);
    p.setPen(QColor(0x8f, 0x9b, 0xb0));
    // A one-pixel outline covers one pixel more than its rectangle each way, so 400 by 280 is
    // drawn as 399 by 279 to stay inside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CSplashDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (auto* frame = qobject_cast<CMainFrame*>(parentWidget())) {
        const QWidget* area = frame->MdiArea();
        move(area->mapToGlobal(area->rect().center()) - QPoint(width() / 2, height() / 2));
    }
}
