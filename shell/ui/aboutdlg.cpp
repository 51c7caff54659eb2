/*
 * Shows a modal box with the program name, the version and two buttons over a stretched background
 * picture. The constructor builds the widgets and connects the buttons; painting and the help page
 * are handled on demand.
 */
#include "shell/ui/aboutdlg.h"

#include "platform/strings.h"
#include "shell/bitmaps.h"
#include "shell/shellids.h"
#include "shell/ui/kadroapp.h"
#include "shell/ui/mainframelink.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr unsigned kAboutBitmap = 328;
} // namespace

QString CAboutDlg::VersionText()
{
    return LoadString(IDS_VERSION) + QStringLiteral(" (Build 119)");
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Kadrix"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Kadrix"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    m_pVersion = new QLabel(VersionText(), this);
    m_pVersion->setObjectName(QStringLiteral("version"));
    layout->addWidget(m_pVersion);
    layout->addWidget(new QLabel(tr("A flash-card program for learning vocabulary."), this));
    layout->addStretch();
    // This layout has no owner until addLayout() below hands it to the dialog's layout.
    auto* buttons = new QHBoxLayout;
    auto* aboutUs = new QPushButton(tr("&About us..."), this);
    auto* close = new QPushButton(tr("Close"), this);
    close->setDefault(true);
    buttons->addWidget(aboutUs);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(aboutUs, &QPushButton::clicked, this, &CAboutDlg::OnAboutUs);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(400, 260);
}

void CAboutDlg::OnAboutUs()
{
    // Without an application object or a main frame the click does nothing; the box stays open
    // either way.
    if (CKadroApp* app = CKadroApp::Instance())
        if (CMainFrameLink* frame = app->Frame())
            frame->OpenHelpPage(QStringLiteral("help_about.htm"));
}

void CAboutDlg::paintEvent(QPaintEvent* event)
{
    // Loaded at the first paint and kept for later boxes. An image that failed to load is kept
    // too, so it is not tried again and the box appears without a picture.
    static const QImage background = LoadTransparentBitmap(kAboutBitmap, 0);
    if (!background.isNull()) {
        QPainter p(this);
        p.drawImage(rect(), background);
    }
    QDialog::paintEvent(event);
}
