#pragma once
// What the review dialogs share: controls named by their ids, the standard
// buttons, and a property sheet of pages.
#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QPushButton;
class QTabWidget;

namespace reviewui {

// Names a control by its id (tests and the key handling find it so).
template <class W>
W* Named(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}
// The control of an id among the children of `parent`, or null.
template <class W = QWidget>
W* Control(const QWidget* parent, int id)
{
    return parent->findChild<W*>(QString::number(id));
}

// Appends a button with the text of a string id.
QPushButton* AddButton(QWidget* dialog, QBoxLayout* layout, unsigned textId, int controlId = 0);
// A Help button that asks for the help of 0x20000 + templateId.
QPushButton* AddHelpButton(QWidget* dialog, QBoxLayout* layout, unsigned templateId, int controlId = 9);
// OK (default, accepts) and Cancel (rejects); returns OK.
QPushButton* AddOkCancel(QDialog* dialog, QBoxLayout* layout, unsigned okTextId);

} // namespace reviewui

// One page of a property sheet: its fields move to its controls when the
// sheet shows it and back when it is left or the sheet is confirmed.
class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    CPropertyPage(unsigned templateId, unsigned titleId, QWidget* parent = nullptr);
    unsigned TemplateId() const { return m_nTemplate; }
    QString Title() const;

    // save false: fields to controls; true: controls to fields, false when a
    // control holds a value its field refuses (the user was told).
    virtual bool UpdateData(bool save) = 0;
    // The page becomes the one shown (after its fields went to its controls).
    virtual void OnSetActive() {}

private:
    unsigned m_nTemplate;
    unsigned m_nTitle;
};

// A modal sheet of pages without an Apply button. The pages' fields go to the
// controls when the sheet is shown; OK takes them back from every page and
// stays open when a page refuses.
class CPropertySheet : public QDialog {
    Q_OBJECT
public:
    CPropertySheet(unsigned captionId, QWidget* parent = nullptr);
    void AddPage(CPropertyPage* page);
    // Adds a Help button asking for the help of the page shown; pages whose
    // template is not in `pages` have no help.
    void AddHelp(QList<unsigned> pages);
    CPropertyPage* ActivePage() const;
    void SetActivePage(int index);
    QTabWidget* Tabs() const { return m_pTabs; }
    // Puts every page's fields into its controls (done when the sheet shows).
    void InitPages();

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Forgets the pages; a sheet whose pages are its members calls this in
    // its destructor, before the pages go.
    void ReleasePages();

private:
    void onCurrentChanged(int index);

    QTabWidget* m_pTabs = nullptr;
    QBoxLayout* m_pButtons = nullptr;
    QList<CPropertyPage*> m_pages;
    QList<unsigned> m_helpPages;
    int m_nCurrent = 0;
    bool m_bInitialised = false;
    bool m_bSwitching = false;
};
