#pragma once
// The statistics dialogs: "Today", "Current card", "Mastery" and "Number of
// reviews", each with its figures and a pie chart with a colour legend.
#include "platform/windowservices.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>

class CAppSettings;
class CKadroDoc;
class QLabel;
class VWord;

// What the four dialogs share: the chart in frame 1221 and the legend boxes.
class CStatChartDialog : public QDialog {
    Q_OBJECT
public:
    CStatChartDialog(unsigned templateId, QWidget* parent);
    // The slices of the chart and the legend controls, in slice order.
    QList<double> m_slices;
    QWidget* ChartFrame() const { return m_pChart; }
    QList<QWidget*> Legends() const { return m_legends; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QWidget* NewLegend(int id);
    void AddLegend(QWidget* legend) { m_legends.append(legend); }
    QWidget* NewChartFrame();
    void AddButtons(class QBoxLayout* layout, bool withCancel);
    unsigned m_nTemplate;

private:
    QWidget* m_pChart = nullptr;
    QList<QWidget*> m_legends;
};

// "Today" (template 204) and "Current card" (205).
class CTodayDialog : public CStatChartDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 204;
    explicit CTodayDialog(QWidget* parent = nullptr) : CTodayDialog(kTemplate, parent) {}
    // Shows the six texts and the two slices (failed, right).
    void SetFigures(const std::array<QString, 6>& texts, const std::array<double, 2>& slices);
    QString Text(int i) const;
    // The reset button (1040): zeros shown, the reset flag set.
    void OnReset();

    std::array<QString, 6> m_strings;
    int m_bReset = 0;

protected:
    CTodayDialog(unsigned templateId, QWidget* parent);

private:
    std::array<QLabel*, 6> m_labels{};
};

class CCardStatDialog : public CTodayDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 205;
    explicit CCardStatDialog(QWidget* parent = nullptr) : CTodayDialog(kTemplate, parent) {}
    int m_nReviews = 0;
    int m_nRight = 0;
};

// "Mastery" (template 246, with its group box caption) and "Number of
// reviews" (244): four groups of cards.
class CGroupStatDialog : public CStatChartDialog {
    Q_OBJECT
public:
    void SetCounts(const CardClassCounts& counts);
    QString CountText(int group) const;
    QString PercentText(int group) const;
    QString TotalText() const;
    QString Heading() const;

    std::array<int, 4> m_nCounts{};
    int m_nTotal = 0;

protected:
    CGroupStatDialog(unsigned templateId, unsigned titleId, unsigned firstGroupLabel, bool withHeading,
                     QWidget* parent);

private:
    std::array<QLabel*, 4> m_countLabels{};
    std::array<QLabel*, 4> m_percentLabels{};
    QLabel* m_pTotal = nullptr;
    class QGroupBox* m_pGroup = nullptr;
};

class CMasteryDialog : public CGroupStatDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 246;
    explicit CMasteryDialog(QWidget* parent = nullptr);
};

class CReviewCountDialog : public CGroupStatDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 244;
    explicit CReviewCountDialog(QWidget* parent = nullptr);
};

// Today's figures of the record; OK after the reset button starts today's
// counting anew. True after OK.
bool RunTodayDialog(QWidget* parent, CAppSettings& settings);
// The figures of a review window's top card; OK after the reset button resets
// the card's statistics and marks its deck (for a box entry) or the reviewed
// document modified. No card: nothing is shown (false).
bool RunCardStatDialog(QWidget* parent, VWord* card, CKadroDoc* doc);
void RunMasteryDialog(QWidget* parent, const CardClassCounts& counts);
void RunReviewCountDialog(QWidget* parent, const CardClassCounts& counts);
