#pragma once
// The format bar: a font-name box, a font-size box and the Bold, Italic,
// Underline, colour and keyboard buttons. It never touches a pane: it sends
// format notifications to its owner (by default through the command router to
// the active view), and only format-bar panes answer them.
#include "platform/charformat.h"
#include "richedit/ui/formatnotify.h"

#include <QComboBox>
#include <QToolBar>
#include <functional>

class QTimer;

// One font of the name box.
struct CFontEntry {
    QString m_strName;
    QString m_strScript;
    quint8 m_nCharSet = 1;
    quint8 m_nPitchAndFamily = 0;
    quint32 m_dwFontType = 0; // 0x200 scalable, 0x100 printer, 0x400 device
};

// The common box: text of the selected item or the edit text, and setting it
// by exact or prefix match.
class CLocalComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CLocalComboBox(QWidget* parent = nullptr);
    QString GetTheText() const;
    void SetTheText(const QString& text, bool exact);
    // Set when the user edited the text since it was last shown or applied.
    bool m_bEdited = false;
};

class CFontNameCombo : public CLocalComboBox {
    Q_OBJECT
public:
    explicit CFontNameCombo(QWidget* parent = nullptr);
    ~CFontNameCombo() override;
    void FillFontList();
    // Selects the listed font of that face and character set (1: any).
    void MatchFont(const QString& face, int charSet);
    const CFontEntry* EntryAt(int index) const;
    static constexpr quint32 kScalable = 0x200;
    static constexpr quint32 kPrinter = 0x100;
    static constexpr quint32 kDevice = 0x400;

private:
    QList<CFontEntry*> m_entries;
};

class CFontSizeCombo : public CLocalComboBox {
    Q_OBJECT
public:
    explicit CFontSizeCombo(QWidget* parent = nullptr);
    // The size in twips; -1 for an empty box, -2 for text that is not a number.
    int GetTwipSize() const;
    void SetTwipSize(int twips);
    static QString TwipsToPointString(int twips);
    // Fills the list with the sizes of `face` (the standard sizes for a scalable face).
    void EnumFontSizes(const QString& face);
    void InsertSize(int twips);
    void showPopup() override;

    int m_nLogVert = 96;
    int m_nTwipsLast = 0;
    std::function<void()> m_onDropDown;
};

class CFormatBar : public QToolBar {
    Q_OBJECT
public:
    explicit CFormatBar(QWidget* parent = nullptr);
    ~CFormatBar() override;

    // Sends a notification to the owner; gives the owner's answer.
    using Owner = std::function<long(int code, CHARHDR* record)>;
    void SetOwner(Owner owner) { m_owner = std::move(owner); }
    long Notify(int code, CHARHDR* record);

    // Shows the active pane's format in the boxes, or disables them without one.
    void SyncToView();
    // What every idle moment does while the bar is shown.
    void OnUpdateCmdUI();
    void PositionCombos();

    void OnFontNameKillFocus();
    void OnFontSizeKillFocus();
    void OnFontSizeDropDown();
    void OnComboCloseUp();
    // The bar's frame was closed: the bar stays hidden at the next start.
    void OnClose();

    CFontNameCombo* NameBox() const { return m_pFontNameCombo; }
    CFontSizeCombo* SizeBox() const { return m_pFontSizeCombo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Checks a size: reports a bad one and gives false.
    bool validSize(int twips);
    void sendFormat(const CHARFORMAT& cf);

    CFontNameCombo* m_pFontNameCombo;
    CFontSizeCombo* m_pFontSizeCombo;
    Owner m_owner;
    QTimer* m_idle;
};
