#pragma once
// "Create a new project": the project's name and folder, its number of boxes
// and a first deck. OK checks the folder (creating it on request) and the
// name, builds the project file's full path and asks before an existing
// project is overwritten.
#include <QDialog>

class QLabel;
class QLineEdit;

class CNewProjectDialog : public QDialog {
    Q_OBJECT
public:
    explicit CNewProjectDialog(QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* FolderEdit() const { return m_pFolder; }
    QLineEdit* BoxesEdit() const { return m_pBoxes; }
    void OnFolderButton();
    void OnDeckButton();
    void accept() override;

    QString m_strName;
    QString m_strFolder;
    int m_nBoxes = 3;
    QString m_strDeckPath;
    bool m_bOverwrite = false;
    QString m_strProjectPath;

private:
    bool readValues();
    QLineEdit* m_pName;
    QLineEdit* m_pFolder;
    QLineEdit* m_pBoxes;
    QLabel* m_pDeck;
};

// The folder chooser of the new-project dialog and the working-directory
// command: "" when cancelled.
QString ChooseFolder(QWidget* parent, const QString& initialFolder);
