#pragma once
// The review schedule: the dialog that edits the review interval of every box
// of the project from box 2 on, and the three notices of scheduling.
#include <QDialog>
#include <QList>
#include <QScrollArea>

class CAppSettings;
class CBox;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The rows of the schedule, one per box 1 to n - 1 of the project: the label
// "k.", the box icon and, from box 2 on, the value (control k + 999) with its
// unit: days (k + 1999), weeks (k + 2999) or minutes (k + 3999).
class CRepeatDiaScroll : public QScrollArea {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 340;
    static constexpr unsigned kBoxIcon = 348;
    explicit CRepeatDiaScroll(QWidget* parent = nullptr);

    // Builds the rows of the project's boxes with their intervals.
    void BuildRows(CBox* project);
    int RowCount() const { return m_nBoxes > 1 ? m_nBoxes - 1 : 0; }
    int BoxCount() const { return m_nBoxes; }
    QLineEdit* ValueEdit(int box) const;
    QRadioButton* UnitButton(int box, int unit) const; // 0 d, 1 wk, 2 min
    // Scrolls the rows by pixels (negative: up).
    void ScrollBy(int pixels);

private:
    int m_nBoxes = 0;
};

class CRepeatDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 337;
    CRepeatDialog(CBox* project, CAppSettings& settings, QWidget* parent = nullptr);
    ~CRepeatDialog() override;

    CRepeatDiaScroll* Rows() const { return m_pRows; }
    QCheckBox* DoNotSchedule() const { return m_pDoNotSchedule; }
    QPushButton* HelpButton() const { return m_pHelp; }
    // The keys of the dialog and its children: true when handled.
    bool PreTranslateKey(QWidget* target, int key);

    // Checks every value; the first outside 1 to 3000 is told, naming its box,
    // and nothing changes. Then sets the intervals and "UseRepeat".
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CBox* m_pProject;
    CAppSettings& m_settings;
    CRepeatDiaScroll* m_pRows = nullptr;
    QCheckBox* m_pDoNotSchedule = nullptr;
    QPushButton* m_pHelp = nullptr;
};

// "No cards due for review" (30754), "Workload completed" (30755) and "Review
// schedule is active" (342).
class CNoCardsDueDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 30754;
    explicit CNoCardsDueDialog(QWidget* parent = nullptr);
    QCheckBox* DoNotSchedule() const { return m_pCheck; }

private:
    QCheckBox* m_pCheck;
};

class CWorkloadDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 30755;
    explicit CWorkloadDialog(QWidget* parent = nullptr);
};

class CScheduleActiveDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 342;
    explicit CScheduleActiveDialog(QWidget* parent = nullptr);
    QCheckBox* DoNotShowAgain() const { return m_pDoNotShow; }
    QCheckBox* DoNotSchedule() const { return m_pDoNotSchedule; }

private:
    QCheckBox* m_pDoNotShow;
    QCheckBox* m_pDoNotSchedule;
};

// The schedule dialog over the project; true after OK (the caller then sets
// the review timers again and repaints the project bar).
bool RunRepeatDialog(QWidget* parent, CBox* project, CAppSettings& settings);
// The no-cards-due notice, its check box showing NOT "UseRepeat"; OK sets
// "UseRepeat" to NOT the check box. True after OK.
bool RunNoCardsDueDialog(QWidget* parent, CAppSettings& settings);
void RunWorkloadDialog(QWidget* parent);
// The reminder after the cards of a box were reordered, shown only while the
// reminder flag and "UseRepeat" are on. True when it switched scheduling off
// (the caller repaints the project bar).
bool RunScheduleReminder(QWidget* parent, CAppSettings& settings);
