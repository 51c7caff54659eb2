#pragma once
// The deck-properties sheet's two keyboard pages: the keyboard layout of each
// side ("Keyboard layouts") and the key-set file of each side ("Virtual
// keyboards").
//
// How the sheet uses them:
//   CKadroKeyboardLayoutPage layouts;
//   layouts.m_strFrontLayout = <front layout id>;    // "" = "standard"
//   layouts.m_strBackLayout = <back layout id>;
//   layouts.EnumKeyboardLayouts();                   // before the sheet runs
//   CKadroKeysPage keys;
//   keys.m_strFrontKeys = <front key-set path>;
//   keys.m_strBackKeys = <back key-set path>;
//   ... add both as tabs; on the sheet's OK call OnOK() of each page, then read
//   the same four fields. Each page fills its controls from the fields when it
//   is first shown (or when the sheet calls OnInitDialog itself, once).
// Nothing is loaded or activated here: the sheet's owner loads the key sets
// and stores the layout ids after OK.
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QPushButton;
class QTextEdit;

class CKadroKeyboardLayoutPage : public QWidget {
    Q_OBJECT
public:
    explicit CKadroKeyboardLayoutPage(QWidget* parent = nullptr);

    // Set before the sheet runs, read after OK: layout ids, "" for "standard".
    QString m_strFrontLayout;
    QString m_strBackLayout;
    // The usable layouts (ids and names in the same order), from EnumKeyboardLayouts.
    QStringList m_layoutIds;
    QStringList m_layoutNames;

    // Fills the two lists from the layout service, starting after the active
    // layout and ending with it; switches nothing.
    void EnumKeyboardLayouts();
    // Fills both combos ("standard", then every name) and selects each side's
    // layout. An id the service does not list is kept: the combo shows
    // "standard", with the warning 35227 only when there is a layout service.
    void OnInitDialog();
    // Selects the entry of a layout id in a combo; false for an id not listed.
    bool SelectLayout(QComboBox* combo, const QString& id);
    // Stores the ids the combos show; a combo the learner left alone keeps its id.
    void OnOK();
    void OnHelp();

    QString Caption() const { return QStringLiteral("Keyboard layouts"); }
    QComboBox* m_pFront = nullptr; // 1107
    QComboBox* m_pBack = nullptr;  // 1108
    QPushButton* m_pHelp = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_bInitialised = false;
    bool m_bFrontPicked = false;
    bool m_bBackPicked = false;
};

class CKadroKeysPage : public QWidget {
    Q_OBJECT
public:
    explicit CKadroKeysPage(QWidget* parent = nullptr);

    // Set before the sheet runs, read after OK: the key-set files.
    QString m_strBackKeys;
    QString m_strFrontKeys;

    // Shows the two paths (read-only).
    void OnInitDialog();
    // Chooses a key-set file for a side (0 front, 1 back) with the keyboard's
    // Load dialog; on OK the side's path becomes it.
    void ChooseKeySet(int side);
    void OnOK() {}

    QString Caption() const { return QStringLiteral("Virtual keyboards"); }
    QTextEdit* m_pFrontPath = nullptr;       // 1167
    QTextEdit* m_pBackPath = nullptr;        // 1163
    QPushButton* m_pFrontBrowse = nullptr;   // 1166
    QPushButton* m_pBackBrowse = nullptr;    // 2023

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showPaths();
    bool m_bInitialised = false;
};
