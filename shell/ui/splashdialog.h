#pragma once
// The splash shown at start-up: the program's picture, its version and a
// button to the page about its makers. The application removes it.
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>

class QLabel;

class CSplashDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSplashDialog(QWidget* parent = nullptr);

    // Milliseconds since the splash was made.
    qint64 Elapsed() const { return m_start.elapsed(); }
    QString VersionText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QElapsedTimer m_start;
    QImage m_background;
    QLabel* m_pVersion;
};
