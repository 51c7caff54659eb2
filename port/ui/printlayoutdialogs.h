#pragma once
// The print-layout dialogs of a list window: the print format (what is printed,
// the frame and the card size, written into the view while the dialog runs so the
// preview follows), the page and card margins, and the display unit.
#include "port/printnumbers.h"

#include <QDialog>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

class CPrintFormatDialog : public QDialog {
    Q_OBJECT
public:
    explicit CPrintFormatDialog(QWidget* parent = nullptr);

    // The view whose layout is edited and the window repainted after each change.
    // Takes mode, frame style and card size from the view.
    void SetLayout(CPrintLayoutView* view, QWidget* window);
    // Puts the texts into the view, raised to 5 twips and cut to the printable
    // maximum (with a message), and repaints the window.
    void Apply();

    QRadioButton* ModeButton(int mode) const { return m_pMode[mode]; }
    QRadioButton* FrameButton(int frame) const { return m_pFrame[frame]; }
    QLineEdit* WidthEdit() const { return m_pWidth; }
    QLineEdit* HeightEdit() const { return m_pHeight; }
    QSlider* WidthTrackbar() const { return m_pWidthBar; }
    QSlider* HeightTrackbar() const { return m_pHeightBar; }
    QCheckBox* AutomaticCheck() const { return m_pAutomatic; }
    QPushButton* OptimizeButton() const { return m_pOptimize; }
    QPushButton* ApplyButton() const { return m_pApply; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QLabel* UnitLabel(int n) const { return m_pUnitLabel[n]; }

    // The fields.
    bool m_bAutomatic = true;
    int m_nMode = -1;
    QString m_strUnit;
    QString m_strWidth;
    QString m_strHeight;
    int m_nFrame = 0;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readControls();
    void writeControls();
    void setRanges();
    void trackbarMoved(QSlider* bar);
    void modeClicked();
    void optimizeHeight();

    CPrintLayoutView* m_pView = nullptr;
    QWidget* m_pWindow = nullptr;
    QRadioButton* m_pMode[4] = {};
    QRadioButton* m_pFrame[3] = {};
    QLineEdit* m_pWidth = nullptr;
    QLineEdit* m_pHeight = nullptr;
    QSlider* m_pWidthBar = nullptr;
    QSlider* m_pHeightBar = nullptr;
    QLabel* m_pUnitLabel[2] = {};
    QCheckBox* m_pAutomatic = nullptr;
    QPushButton* m_pOptimize = nullptr;
    QPushButton* m_pApply = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    bool m_bInitialized = false;
};

class CMarginsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CMarginsDialog(QWidget* parent = nullptr);

    // Page left, right, upper, lower, then card left, right, upper, lower.
    QLineEdit* Edit(int n) const { return m_pEdit[n]; }

    // The fields, in the order of the edits; the unit's name.
    QString m_strMargin[8];
    QString m_strUnit;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_pEdit[8] = {};
    QLabel* m_pUnitLabel[8] = {};
};

class CUnitDialog : public QDialog {
    Q_OBJECT
public:
    explicit CUnitDialog(QWidget* parent = nullptr);

    QRadioButton* UnitButton(int unit) const { return m_pUnit[unit]; }

    // 0 cm, 1 inch; -1 none chosen.
    int m_nUnit = -1;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* m_pUnit[2] = {};
};
