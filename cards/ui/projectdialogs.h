#pragma once
// The small dialogs that maintain a project and the pool: the project
// structure, the duplicate-card question, the pool-to-box count and the
// missing-file question. The application's window services show them.
#include "platform/charformat.h"
#include "platform/windowservices.h"

#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The font a logical font record describes.
QFont FontFromLogFont(const LOGFONT& lf);

// The box files of the project, in box order (the pool first). The caller
// fills the names, runs the dialog and applies the names after OK.
class CProjectStructureDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 104;
    explicit CProjectStructureDialog(QWidget* parent = nullptr);

    // Chooses a box file to add; "" when cancelled. The default is the
    // file dialog; tests script it.

    void OnInsert();
    void OnAppend();
    void OnDetach();
    // Refills the list from the names.
    void FillList();
    // The width, in pixels, the list scrolls over: that of the widest name.
    int ScrollExtent() const { return m_nExtent; }
    QListWidget* List() const { return m_pList; }

    QStringList m_names;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* m_pList = nullptr;
    int m_nExtent = 0;
};

// Asks what to do with a duplicate link: OK deletes the earlier one, 2004
// keeps both, Cancel stops the run.
class CDuplicateCardDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 251;
    static constexpr int kDontDelete = kDuplicateDontDelete;
    explicit CDuplicateCardDialog(QWidget* parent = nullptr);

    int exec() override;
    // Fills the controls from the fields (done by exec).
    void InitDialog();
    // Reads the check box into its field and ends with `result`.
    void EndWith(int result);

    QPlainTextEdit* FrontEdit() const { return m_pFront; }
    QPlainTextEdit* BackEdit() const { return m_pBack; }
    QCheckBox* CheckBox() const { return m_pCheck; }

    bool m_bDoNotAsk = false;
    QString m_strMessage;
    QString m_strFront;
    QString m_strBack;
    const QFont* m_pFrontFont = nullptr; // the caller's; null: the dialog's font
    const QFont* m_pBackFont = nullptr;

private:
    QLabel* m_pMessage = nullptr;
    QPlainTextEdit* m_pFront = nullptr;
    QPlainTextEdit* m_pBack = nullptr;
    QCheckBox* m_pCheck = nullptr;
};

// How many cards go from the pool into box 1.
class CPoolToBoxDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 354;
    explicit CPoolToBoxDialog(QWidget* parent = nullptr);

    // Takes the count from the edit; refuses text that is not an integer
    // with a message and stays open.
    void accept() override;
    QLineEdit* Edit() const { return m_pEdit; }

    qint32 m_nCount = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_pEdit = nullptr;
};

// A file that cannot be found: OK ("Find file...") searches for it, Cancel
// ("Remove link") drops the links to it.
class CMissingFileDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 242;
    explicit CMissingFileDialog(QWidget* parent = nullptr);
    int exec() override;

    QString m_strMessage;

private:
    QLabel* m_pMessage = nullptr;
};

// The duplicate-card dialog for a question: IDOK, kDuplicateDontDelete or
// IDCANCEL; sets the question's doNotAsk from the check box.
int RunDuplicateDialog(DuplicateQuestion& question);
// The missing-file dialog over the main window: IDOK or IDCANCEL.
int RunMissingFileDialog(const QString& message);
