#pragma once
// "Choose a box": opens a review or a list window for a box of the project.
#include <QDialog>

class QListWidget;
class QPushButton;

class CChooseBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit CChooseBoxDialog(QWidget* parent = nullptr);
    QListWidget* List() const { return m_pList; }
    QPushButton* ReviewButton() const { return m_pReview; }
    void OnReview();
    void OnList();

private:
    void onSelection();
    QListWidget* m_pList;
    QPushButton* m_pReview;
    QPushButton* m_pListButton;
    QPushButton* m_pClose;
};
