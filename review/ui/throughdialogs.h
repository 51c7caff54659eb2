#pragma once
// The slideshow's dialogs: its options (the phase lengths, the automatic
// actions and looping) and the choice of what a new slideshow shows.
#include <QDialog>

class CAppSettings;
class QCheckBox;
class QLineEdit;
class QListWidget;

// "Slideshow options" (301). The fields go to the controls when the dialog is
// shown; OK takes them back and stays open while a length is not a whole number
// from 0 to 600.
class CThroughOptionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 301;
    explicit CThroughOptionsDialog(QWidget* parent = nullptr);

    int m_nQuestion = 0; // "DispLeft"
    int m_nBoth = 0;     // "DispBoth"
    int m_nPause = 0;    // "DispNothing"
    int m_nDelay = 0;    // "InitialWait"
    bool m_bWaveAutoPlay = false;
    bool m_bOleAutoPlay = false;
    bool m_bLoop = false;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_pEdits[4];
    QCheckBox* m_pWave;
    QCheckBox* m_pOle;
    QCheckBox* m_pLoop;
};

// "Start slideshow" (302): the boxes of the open project and, when there is
// one, the active child window.
class CThroughStartDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 302;
    // `boxCount` the boxes of the open project with the pool (0 for none).
    CThroughStartDlg(int boxCount, bool activeWindow, QWidget* parent = nullptr);

    // The box of the chosen entry (entry i is box i + 1), or -1.
    int GetChosenBox() const;
    // Whether the active window's entry was chosen, or nothing at all.
    bool IsActiveWindowChosen() const;
    QListWidget* List() const { return m_pList; }

    void accept() override;

private:
    int m_nBoxCount;
    bool m_bActiveWindow;
    int m_nChosen = -1;
    QListWidget* m_pList;
};

// The options dialog on the settings' seven values; true for OK (the values
// were taken).
bool RunThroughOptionsDialog(QWidget* parent, CAppSettings& settings);
// The start dialog; true for OK with `box` and `activeWindow` as chosen.
bool RunThroughStartDialog(QWidget* parent, int boxCount, bool offerActiveWindow, int& box, bool& activeWindow);
