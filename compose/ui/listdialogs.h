#pragma once
// The small dialogs of the list window and of the card documents: the three
// sort dialogs, hide one side, and the row height with live preview.
#include <QDialog>

class CVokView;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSlider;

// Two radio groups (direction, side); -1 checks nothing.
class CSortAlphaDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSortAlphaDialog(QWidget* parent = nullptr);
    int m_nDirection = -1; // 0 ascending, 1 descending
    int m_nSide = -1;      // 0 fronts, 1 backs
    int exec() override;
    void accept() override;
    QButtonGroup* DirectionGroup() const { return m_direction; }
    QButtonGroup* SideGroup() const { return m_side; }

private:
    QButtonGroup* m_direction;
    QButtonGroup* m_side;
};

// Sort by number of reviews (243) or by mastery (245): the direction only.
class CSortDirectionDialog : public QDialog {
    Q_OBJECT
public:
    CSortDirectionDialog(unsigned templateId, QWidget* parent = nullptr);
    int m_nDirection = -1;
    int exec() override;
    void accept() override;
    QButtonGroup* DirectionGroup() const { return m_direction; }

private:
    QButtonGroup* m_direction;
};

// 0 both sides, 1 hide fronts, 2 hide backs.
class CHideSideDialog : public QDialog {
    Q_OBJECT
public:
    explicit CHideSideDialog(QWidget* parent = nullptr);
    int m_nChoice = -1;
    int exec() override;
    void accept() override;
    QButtonGroup* Group() const { return m_group; }

private:
    QButtonGroup* m_group;
};

class CCellHeightDialog : public QDialog {
    Q_OBJECT
public:
    CCellHeightDialog(CVokView* view, int height, int maximum, QWidget* parent = nullptr);

    QSlider* Slider() const { return m_slider; }
    QLineEdit* Edit() const { return m_edit; }
    QCheckBox* AutomaticBox() const { return m_automatic; }
    int Height() const { return m_nHeight; }

    // What the controls do, also called by the tests.
    void SliderMoved(int position);
    void EditLeft();
    void Apply();
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSlider* m_slider;
    QLineEdit* m_edit;
    QCheckBox* m_automatic;
    int m_nHeight = 0;
    int m_bAutomatic = 1;
    int m_nMaximum = 0;
    int m_nOpening = 0;
    CVokView* m_pView;
};

// The card documents' sort questions: true for OK.
bool RunSortAlphaDialog(int& side, bool& descending);
bool RunSortReviewsDialog(int& direction);
bool RunSortMasteryDialog(int& direction);
// The list commands 32803 and 32802: the dialog, then the list and the settings.
void RunHideSideDialog(CVokView* view);
void RunCellHeightDialog(CVokView* view);
