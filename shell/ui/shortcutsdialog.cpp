/*
 * Shows two tables of shortcuts: fixed ones parsed from string resources, and those of the keys in
 * the given key storage. The constructor fills both once through addRow, which numbers each row. A
 * click on a column header goes to OnHeaderClicked, which has sortList order that table by the
 * column or use the row numbers to bring back the first order. The dialog only displays and
 * changes no shortcut.
 */
#include "shell/ui/shortcutsdialog.h"

#include "cards/ui/projectdialogs.h"
#include "keyboard/keystorage.h"
#include "platform/strings.h"
#include "shell/fonts.h"
#include "shell/framerules.h"
#include "shell/shellids.h"
#include "shell/ui/frameapplication.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The item data slot that holds a row's insertion number.
constexpr int kOrderRole = Qt::UserRole;

QTreeWidget* makeList(QWidget* parent, unsigned first, unsigned second)
{
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setColumnCount(2);
    list->setHeaderLabels({LoadString(first), LoadString(second)});
    list->setMinimumSize(460, 150);
    // The header reports sectionClicked only for clickable sections, and the sorting depends on
    // that signal.
    list->header()->setSectionsClickable(true);
    // The columns share the width of 460 at one to two; integer division gives 153 and 306.
    list->setColumnWidth(0, 460 / 3);
    list->setColumnWidth(1, 2 * 460 / 3);
    return list;
}

void addRow(QTreeWidget* list, const QString& a, const QString& b)
{
    auto* item = new QTreeWidgetItem({a, b});
    // The count is read before the row is added, so the first row gets 0 and the second 1.
    item->setData(0, kOrderRole, list->topLevelItemCount());
    list->addTopLevelItem(item);
}

// Sorts the rows by a column's text (plain character codes) or, with column
// -1, back into their insertion order.
void sortList(QTreeWidget* list, int column)
{
    // Taking the items out hands their ownership to this function until addTopLevelItems gives it
    // back, so nothing may return in between.
    QList<QTreeWidgetItem*> items;
    while (list->topLevelItemCount())
        items.append(list->takeTopLevelItem(0));
    // The sort is stable: rows with equal text keep the order they had before, for example that of
    // an earlier sort by the other column.
    std::stable_sort(items.begin(), items.end(), [column](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        if (column < 0)
            return a->data(0, kOrderRole).toInt() < b->data(0, kOrderRole).toInt();
        return QString::compare(a->text(column), b->text(column), Qt::CaseSensitive) < 0;
    });
    list->addTopLevelItems(items);
}

} // namespace

CShortcutsDialog::CShortcutsDialog(const CKeyStorage* keys, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Shortcuts"));
    auto* v = new QVBoxLayout(this);
    m_pFixed = makeList(this, IDS_SHORTCUT_COLUMN, IDS_COMMAND_COLUMN);
    m_pKeys = makeList(this, IDS_SHORTCUT_COLUMN2, IDS_VIRTUAL_KEY_COLUMN);
    v->addWidget(m_pFixed);
    v->addWidget(m_pKeys);
    for (unsigned id : {IDS_SHORTCUTS_1, IDS_SHORTCUTS_2, IDS_SHORTCUTS_3})
        for (const auto& [name, text] : ParseShortcutRows(LoadString(id)))
            addRow(m_pFixed, name, text);
    // Without a key storage the second table stays empty. The storage is read only here; the rows
    // hold their own text.
    if (keys) {
        bool fontSet = false;
        for (qsizetype i = 0; i < keys->GetCount(); ++i) {
            const KeyContent* key = keys->GetKey(i);
            if (!key)
                continue;
            // The first key that has a character format sets the font for the whole table; the
            // formats of later keys are not used.
            if (!fontSet && key->GetCharFormat()) {
                m_pKeys->setFont(FontFromLogFont(CharFormatToLogFont(*key->GetCharFormat())));
                fontSet = true;
            }
            addRow(m_pKeys, VirtualKeyShortcutName(key->m_nModifierCode, key->m_nVirtualKey), key->GetText());
        }
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    v->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { GetFrameApplication().ShowHelp(HID_SHORTCUTS); });
    connect(m_pFixed->header(), &QHeaderView::sectionClicked, this, [this](int c) { OnHeaderClicked(0, c); });
    connect(m_pKeys->header(), &QHeaderView::sectionClicked, this, [this](int c) { OnHeaderClicked(1, c); });
}

void CShortcutsDialog::OnHeaderClicked(int list, int column)
{
    QTreeWidget* widget = list == 0 ? m_pFixed : m_pKeys;
    // Numbers the columns across both tables: 0 and 1 for the fixed shortcuts, 2 and 3 for the
    // keys. One remembered value can thus tell which column of which table was sorted.
    const int code = list * 2 + column;
    // Column -1 asks sortList for the insertion order instead of a sort by text.
    sortList(widget, ShortcutSortRestores(code, m_nLastSorted) ? -1 : column);
}
