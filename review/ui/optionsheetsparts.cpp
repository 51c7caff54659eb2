/*
 * Builds the buttons and the tabbed property sheet that the option dialogs share. Pages are added
 * first, then InitPages fills their controls from their fields, once. From then on a tab change or
 * OK makes a page write its controls back to its fields, and a refusal keeps the user on that
 * page. Page list and tab bar share one index, which ActivePage and the switching code rely on.
 */
#include "review/ui/optionsheetsparts.h"

#include "platform/strings.h"
#include "platform/windowservices.h"
#include "review/reviewids.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reviewui {

QPushButton* AddButton(QWidget* dialog, QBoxLayout* layout, unsigned textId, int controlId)
{
    auto* button = new QPushButton(LoadString(textId), dialog);
    // In a dialog Qt makes push buttons auto-default, so Enter would press the focused one; this
    // leaves Enter to the button set as default.
    button->setAutoDefault(false);
    if (controlId)
        Named(button, controlId);
    layout->addWidget(button);
    return button;
}

QPushButton* AddHelpButton(QWidget* dialog, QBoxLayout* layout, unsigned templateId, int controlId)
{
    QPushButton* button = AddButton(dialog, layout, IDS_BUTTON_HELP, controlId);
    QObject::connect(button, &QPushButton::clicked, dialog,
                     [templateId] { GetWindowServices().ShowDialogHelp(templateId); });
    return button;
}

QPushButton* AddOkCancel(QDialog* dialog, QBoxLayout* layout, unsigned okTextId)
{
    QPushButton* ok = AddButton(dialog, layout, okTextId, 1);
    ok->setDefault(true);
    QPushButton* cancel = AddButton(dialog, layout, IDS_BUTTON_CANCEL, 2);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

} // namespace reviewui

CPropertyPage::CPropertyPage(unsigned templateId, unsigned titleId, QWidget* parent)
    : QWidget(parent), m_nTemplate(templateId), m_nTitle(titleId)
{
}

QString CPropertyPage::Title() const { return LoadString(m_nTitle); }

CPropertySheet::CPropertySheet(unsigned captionId, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(LoadString(captionId));
    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    layout->addWidget(m_pTabs);
    m_pButtons = new QHBoxLayout;
    m_pButtons->addStretch(1);
    reviewui::AddOkCancel(this, m_pButtons, IDS_BUTTON_OK);
    layout->addLayout(m_pButtons);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CPropertySheet::onCurrentChanged);
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    // The first tab added makes Qt emit currentChanged, which onCurrentChanged ignores because the
    // pages are not initialised yet.
    m_pages.append(page);
    m_pTabs->addTab(page, page->Title());
}

void CPropertySheet::AddHelp(QList<unsigned> pages)
{
    m_helpPages = std::move(pages);
    QPushButton* help = reviewui::AddButton(this, m_pButtons, IDS_BUTTON_HELP, 9);
    connect(help, &QPushButton::clicked, this, [this] {
        CPropertyPage* page = ActivePage();
        if (page && m_helpPages.contains(page->TemplateId()))
            GetWindowServices().ShowDialogHelp(page->TemplateId());
    });
}

void CPropertySheet::ReleasePages()
{
    // Member pages die before the base sheet, and each then drops out of the tab widget; still
    // connected, that would call onCurrentChanged with dead pages.
    disconnect(m_pTabs, nullptr, this, nullptr);
    m_pages.clear();
}

CPropertyPage* CPropertySheet::ActivePage() const
{
    // With no tabs the index is -1, and value() then gives null.
    return m_pages.value(m_pTabs->currentIndex(), nullptr);
}

void CPropertySheet::SetActivePage(int index) { m_pTabs->setCurrentIndex(index); }

void CPropertySheet::InitPages()
{
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    for (CPropertyPage* page : m_pages)
        page->UpdateData(false);
    m_nCurrent = m_pTabs->currentIndex();
    if (CPropertyPage* page = ActivePage())
        page->OnSetActive();
}

void CPropertySheet::showEvent(QShowEvent* event)
{
    InitPages();
    QDialog::showEvent(event);
}

void CPropertySheet::onCurrentChanged(int index)
{
    if (m_bSwitching || !m_bInitialised)
        return;
    // The page left keeps the user there while it refuses a value.
    if (CPropertyPage* left = m_pages.value(m_nCurrent, nullptr); left && left != m_pages.value(index)) {
        if (!left->UpdateData(true)) {
            // Going back emits currentChanged again at once; the flag stops that nested call from
            // validating the page anew. Leaving page 0 for 2 on a refusal ends at tab 0 with
            // m_nCurrent still 0.
            m_bSwitching = true;
            m_pTabs->setCurrentIndex(m_nCurrent);
            m_bSwitching = false;
            return;
        }
    }
    m_nCurrent = index;
    if (CPropertyPage* page = m_pages.value(index, nullptr))
        page->OnSetActive();
}

void CPropertySheet::accept()
{
    // Without a prior show the controls are still unfilled, and saving them would overwrite the
    // fields.
    InitPages();
    for (int i = 0; i < m_pages.size(); ++i) {
        // If page 1 refuses, page 0 has already stored its values and page 2 is not asked.
        if (!m_pages[i]->UpdateData(true)) {
            m_bSwitching = true;
            m_pTabs->setCurrentIndex(i);
            m_bSwitching = false;
            m_nCurrent = i;
            return;
        }
    }
    QDialog::accept();
}
