#pragma once
// The about box: the version and a button that opens the page about the makers.
#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 100;
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Version 5.5 (Build 119)".
    static QString VersionText();
    QLabel* VersionLabel() const { return m_pVersion; }
    void OnAboutUs();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_pVersion = nullptr;
};
