#pragma once
// The "Feedback messages" dialog (the seventeen texts of a review) and the
// "Timing the review session" dialog (the three session limits).
#include <QDialog>
#include <QString>
#include <array>

class CAppSettings;
class QLineEdit;
class QTreeWidget;

// The feedback texts in the dialog's row order, each with its description.
struct FeedbackRow {
    QString CAppSettings::*member;
    unsigned descriptionId;
};
const std::array<FeedbackRow, 17>& FeedbackRows();

class CQuestStringsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 303;
    explicit CQuestStringsDialog(CAppSettings& settings, QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_pList; }
    // Starts editing the text of a row in place.
    void EditRow(int row);
    // The texts of the rows, in order.
    QString RowText(int row) const;

    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitColumns();
    CAppSettings& m_settings;
    QTreeWidget* m_pList = nullptr;
};

class CQuestTimingDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 239;
    static constexpr int kMaxLimit = 32000;
    explicit CQuestTimingDialog(QWidget* parent = nullptr);

    // Fields to controls; accept() takes them back, staying open while a
    // field holds no number from 0 to 32000.
    void UpdateControls();
    void accept() override;

    int m_nMaxCards = 0;
    int m_nMaxMissed = 0;
    int m_nMaxMinutes = 0;

private:
    QLineEdit* m_pCards;
    QLineEdit* m_pMissed;
    QLineEdit* m_pMinutes;
};

// Edits the record's feedback texts; true after OK.
bool RunFeedbackMessagesDialog(QWidget* parent, CAppSettings& settings);
// Edits the session limits; OK also starts today's counting anew. True after OK.
bool RunTimingDialog(QWidget* parent, CAppSettings& settings);
