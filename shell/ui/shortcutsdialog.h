#pragma once
// "Shortcuts": the program's fixed shortcuts and those of the virtual keys of
// a key set, in two lists that sort by a clicked column (a second click on
// the same column restores the order).
#include <QDialog>
#include <QStringList>

class CKeyStorage;
class QTreeWidget;

class CShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    // `keys`: the main keyboard's current key set, or null.
    explicit CShortcutsDialog(const CKeyStorage* keys, QWidget* parent = nullptr);

    QTreeWidget* FixedList() const { return m_pFixed; }
    QTreeWidget* KeyList() const { return m_pKeys; }
    // A click on a header: list 0 (fixed) or 1 (keys), column 0 or 1.
    void OnHeaderClicked(int list, int column);
    int LastSorted() const { return m_nLastSorted; }

private:
    QTreeWidget* m_pFixed;
    QTreeWidget* m_pKeys;
    int m_nLastSorted = -1;
};
