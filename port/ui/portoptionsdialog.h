#pragma once
// The import/export options dialog: the sound-link and trim switches and the four
// characters of the text form (end of front, end of back, start and end tag),
// each shown as a character and as its code. The two edits of a pair follow the
// user's edits of each other: a typed code shows its character, a typed
// character its code, an emptied character the code 10 (line feed).
#include <QDialog>
#include <QString>

class CAppSettings;
class QCheckBox;
class QLineEdit;

class CPortOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // The pairs, in the order of the fields.
    enum Pair { EndOfFront = 0, EndOfBack = 1, StartTag = 2, EndTag = 3 };

    explicit CPortOptionsDialog(QWidget* parent = nullptr);

    // The values from and into the settings record ("Import/Export").
    void LoadFrom(const CAppSettings& settings);
    void StoreTo(CAppSettings& settings) const;

    QLineEdit* CharEdit(int pair) const { return m_pChar[pair]; }
    QLineEdit* CodeEdit(int pair) const { return m_pCode[pair]; }
    QCheckBox* PortFilenamesCheck() const { return m_pPortFilenames; }
    QCheckBox* TrimCheck() const { return m_pTrim; }

    // The fields.
    bool m_bPortFilenames = false;
    bool m_bTrim = false;
    QString m_strChar[4];
    unsigned m_nCode[4] = {0, 0, 0, 0};

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fields into the controls; with `keepBlankCodes` a code edit the user has
    // emptied stays empty.
    void writeControls(bool keepBlankCodes);
    // The check boxes and character edits into the fields, and every code edit
    // that holds a number; false (after the message) at the first code edit
    // that holds other text, which then gets the focus.
    bool readControls(bool allCodes);
    void codeEdited(int pair);
    void charEdited(int pair);

    QCheckBox* m_pPortFilenames = nullptr;
    QCheckBox* m_pTrim = nullptr;
    QLineEdit* m_pChar[4] = {};
    QLineEdit* m_pCode[4] = {};
    bool m_bInitialized = false;
};

// Runs the dialog on the settings record's values and writes them back after
// OK. True after OK.
bool RunPortOptionsDialog(QWidget* parent = nullptr);
