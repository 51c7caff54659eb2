#pragma once
// The key-properties dialog ("Properties of the virtual key"): a key's text,
// the format pasted with it, whether format and size are pasted, whether its
// diacritics show, and its shortcut, set by pressing it. While the dialog is
// open and the character map is in front, a character copied there becomes
// the key text with its font.
//
// Every change lands in the key given to SetKey at once; the caller keeps it
// only when the dialog ends with OK (the keyboard window edits a copy).
#include <QDialog>
#include <QString>
#include <QTextEdit>

class CKeyStorage;
class KeyContent;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
struct LOGFONT;

// The character field: the key text in the key's format, at the field's size.
class CKeyCharEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit CKeyCharEdit(QWidget* parent = nullptr);
    // Pastes clipboard contents as a paste would (formats included).
    void PasteMimeData(const QMimeData* data) { insertFromMimeData(data); }
};

class CKeyPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit CKeyPropertiesDialog(QWidget* parent = nullptr);
    ~CKeyPropertiesDialog() override;

    // The set the key belongs to (for the shortcut tests), the key to edit, and
    // the key of the set it is a copy of (null for a new key): that key's own
    // shortcut counts as free.
    void SetKey(CKeyStorage* keys, KeyContent* key, const KeyContent* original = nullptr);

    // The key's shortcut as text ("Shift+Ctrl+J"); "" without one.
    QString FormatShortcut() const;
    // The field shows the key text (behind a blank with diacritics) in the key's
    // format without its size; the whole text is selected.
    void FillCharField();
    // The font description ("No font format" without one) and the two paste boxes.
    void UpdateFontLabel();
    // A key pressed while capturing: true when the key took it as its shortcut.
    bool TryShortcut(qint32 virtualKey, qint32 modifierCode);

    bool IsCapturing() const { return m_bCapturing; }
    void StartCapture();
    void Reset();
    // The font dialog on the key's format.
    void ChooseKeyFont();
    // The clipboard changed: takes the character copied in the character map.
    void OnClipboardChanged();

    // The controls, named by their ids.
    CKeyCharEdit* m_pChars = nullptr;
    QPushButton* m_pCharMap = nullptr;
    QLabel* m_pFontLabel = nullptr;
    QPushButton* m_pFont = nullptr;
    QCheckBox* m_pNoPasteFont = nullptr;
    QCheckBox* m_pNoPasteSize = nullptr;
    QCheckBox* m_pDiacritics = nullptr;
    QLineEdit* m_pShortcut = nullptr;
    QPushButton* m_pCapture = nullptr;
    QPushButton* m_pReset = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pHelp = nullptr;

    QString m_strShortcut;
    QString m_strFont;
    QString m_strLastCaptured;

public slots:
    void accept() override;

protected:
    // The font dialog: true for OK with the chosen font. Tests replace it.
    virtual bool RunFontDialog(LOGFONT& font);

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void done(int result) override;

private:
    void onInit();
    void endCapture();
    void applyKeyFormatToField();
    void onDiacriticsToggled(bool on);
    void onNoPasteFont(bool on);
    void onNoPasteSize(bool on);

    KeyContent* m_pKey = nullptr;
    CKeyStorage* m_pKeys = nullptr;
    const KeyContent* m_pOriginal = nullptr;
    bool m_bCapturing = false;
    bool m_bInitialised = false;
    bool m_bWatching = false;
};
