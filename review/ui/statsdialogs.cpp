/*
 * Shows review statistics as figures beside a pie chart, for today's session, for one card and for
 * four groups of cards. A shared base class owns the slices, the legend boxes and the painting;
 * the derived dialogs lay out labels, and their setters fill in the texts, replace the slices and
 * request a repaint. Slices and legends are matched by position, so both must be added in the same
 * order. The Run functions gather the figures, and a reset is carried out only after OK.
 */
#include "review/ui/statsdialogs.h"

#include "cards/kadrodoc.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/strings.h"
#include "review/reviewids.h"
#include "review/statistics.h"
#include "review/ui/optionsheetsparts.h"
#include "review/ui/piechart.h"
#include "shell/appsettings.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using reviewui::Named;

namespace {

QLabel* value(QWidget* parent, int id)
{
    auto* label = Named(new QLabel(parent), id);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(48);
    return label;
}

} // namespace

// ---------------------------------------------------------------------------

CStatChartDialog::CStatChartDialog(unsigned templateId, QWidget* parent) : QDialog(parent), m_nTemplate(templateId)
{
}

QWidget* CStatChartDialog::NewLegend(int id)
{
    auto* legend = Named(new QWidget(this), id);
    legend->setFixedSize(14, 14);
    return legend;
}

QWidget* CStatChartDialog::NewChartFrame()
{
    m_pChart = Named(new QWidget(this), 1221);
    m_pChart->setFixedSize(200, 150);
    return m_pChart;
}

// AddOkCancel() makes both buttons, so a dialog without Cancel hides the control with id 2
// afterwards. That lookup works only once the button exists, which fixes the order here.
void CStatChartDialog::AddButtons(QBoxLayout* layout, bool withCancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    reviewui::AddOkCancel(this, buttons, IDS_BUTTON_OK);
    if (!withCancel)
        reviewui::Control<QPushButton>(this, 2)->hide();
    reviewui::AddHelpButton(this, buttons, m_nTemplate, 9);
    layout->addLayout(buttons);
}

// The chart frame and legend boxes are empty widgets that only reserve space; the drawing is done
// on the dialog itself. Hence mapTo(), which turns the frame's corner into dialog coordinates. The
// frame is null until NewChartFrame() has run.
void CStatChartDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    const CPieChart chart(m_slices);
    if (m_pChart)
        chart.Draw(painter, QRect(m_pChart->mapTo(this, QPoint(0, 0)), m_pChart->size()));
    chart.DrawLegend(painter, m_legends, this);
}

// ---------------------------------------------------------------------------

CTodayDialog::CTodayDialog(unsigned templateId, QWidget* parent) : CStatChartDialog(templateId, parent)
{
    // CCardStatDialog passes its own template, 205, so the comparison with 204 selects the wording
    // and control ids of the two variants.
    const bool today = templateId == kTemplate;
    setWindowTitle(LoadString(today ? IDS_TODAY : IDS_CURRENT_CARD));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* grid = new QGridLayout;
    // Rows: (label, control id, legend id or 0), in the order shown.
    struct Row {
        unsigned label;
        int id;
        int text;   // index into the six texts
        int legend; // 0: none
    };
    const Row rows[] = {
        {today ? IDS_TIME_ELAPSED : IDS_REVIEWS_OF_CARD, today ? 1047 : 1048, 0, 0},
        {IDS_RIGHT_ANSWERS, 1043, 1, 1100},
        {today ? IDS_FAILED_ANSWERS : IDS_MISSED_ANSWERS, 1045, 3, 1090},
        {today ? IDS_CARDS_REVIEWED : IDS_HIGHEST_BOX, today ? 1041 : 1050, 5, 0},
    };
    QWidget* legends[2] = {nullptr, nullptr};
    int r = 0;
    for (const Row& row : rows) {
        grid->addWidget(new QLabel(LoadString(row.label), this), r, 1);
        m_labels[row.text] = value(this, row.id);
        grid->addWidget(m_labels[row.text], r, 2);
        if (row.legend) {
            QWidget* legend = NewLegend(row.legend);
            // The rows show right answers before failed ones, but the slices run the other way.
            // The boxes are therefore parked here, failed at 0 and right at 1, and registered
            // after the loop.
            legends[row.legend == 1090 ? 0 : 1] = legend;
            grid->addWidget(legend, r, 0);
            // A percentage follows its count in the six texts: the right answers use texts 1 and
            // 2, the failed ones 3 and 4. Texts 0 and 5 belong to the rows without a legend and
            // have no percentage.
            const int percent = row.text + 1;
            m_labels[percent] = value(this, row.text == 1 ? 1044 : 1046);
            grid->addWidget(m_labels[percent], r, 3);
        }
        ++r;
    }
    // The legend in slice order: failed (1090), right (1100).
    for (QWidget* legend : legends)
        AddLegend(legend);
    grid->setRowStretch(r, 1);
    top->addLayout(grid);
    top->addWidget(NewChartFrame());
    layout->addLayout(top);
    auto* reset = reviewui::AddButton(this, layout, IDS_RESET_TIME, 1040);
    reset->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(reset, &QPushButton::clicked, this, &CTodayDialog::OnReset);
    AddButtons(layout, true);
}

// The labels change at once, but the chart is drawn from m_slices in paintEvent(), so a repaint
// has to be requested.
void CTodayDialog::SetFigures(const std::array<QString, 6>& texts, const std::array<double, 2>& slices)
{
    m_strings = texts;
    for (int i = 0; i < 6; ++i)
        if (m_labels[i])
            m_labels[i]->setText(texts[i]);
    m_slices = {slices[0], slices[1]};
    update();
}

QString CTodayDialog::Text(int i) const { return i >= 0 && i < 6 && m_labels[i] ? m_labels[i]->text() : QString(); }

// Changes only what is displayed and notes the request. The stored statistics are reset by the Run
// functions after OK, so Cancel still undoes the click.
void CTodayDialog::OnReset()
{
    m_bReset = 1;
    const SessionFigures f = ResetFigures(m_nTemplate == kTemplate);
    SetFigures(f.texts, f.slices);
}

// ---------------------------------------------------------------------------

CGroupStatDialog::CGroupStatDialog(unsigned templateId, unsigned titleId, unsigned firstGroupLabel,
                                   bool withHeading, QWidget* parent)
    : CStatChartDialog(templateId, parent)
{
    setWindowTitle(LoadString(titleId));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_pGroup = new QGroupBox(this);
    Named(m_pGroup, 1104);
    // Without a heading the group box is drawn flat, so that it does not frame the figures under
    // an empty title.
    if (!withHeading)
        m_pGroup->setFlat(true);
    auto* grid = new QGridLayout(m_pGroup);
    // Legend controls in group order and the ids of count and percent.
    const int legends[4] = {1100, 1090, 2021, 1102};
    const int countIds[4] = {1092, 1094, 1096, 1223};
    const int percentIds[4] = {1093, 1095, 1097, 1101};
    for (int i = 0; i < 4; ++i) {
        QWidget* legend = NewLegend(legends[i]);
        // Groups are shown in slice order, so each legend can be registered as soon as it is made.
        AddLegend(legend);
        grid->addWidget(legend, i, 0);
        // The labels of the four groups must have consecutive string ids, counted from
        // firstGroupLabel.
        grid->addWidget(new QLabel(LoadString(firstGroupLabel + unsigned(i)), m_pGroup), i, 1);
        m_countLabels[i] = value(m_pGroup, countIds[i]);
        m_percentLabels[i] = value(m_pGroup, percentIds[i]);
        grid->addWidget(m_countLabels[i], i, 2);
        grid->addWidget(m_percentLabels[i], i, 3);
    }
    grid->addWidget(new QLabel(LoadString(IDS_TOTAL), m_pGroup), 4, 1);
    m_pTotal = value(m_pGroup, 1091);
    grid->addWidget(m_pTotal, 4, 2);
    grid->setRowStretch(5, 1);
    top->addWidget(m_pGroup);
    top->addWidget(NewChartFrame());
    layout->addLayout(top);
    AddButtons(layout, false);
    // Starts from empty counts, so the labels and the four slices are filled before a caller
    // supplies figures. This must come last, since SetCounts() uses all the labels without a null
    // test.
    SetCounts(CardClassCounts{});
}

// Keeps the raw counts in the public members and shows the texts prepared by MakeGroupFigures().
// An empty caption leaves the window title alone, whereas the group box title is replaced even by
// an empty heading.
void CGroupStatDialog::SetCounts(const CardClassCounts& counts)
{
    const GroupFigures f = MakeGroupFigures(counts);
    for (int i = 0; i < 4; ++i) {
        m_nCounts[i] = counts.counts[i];
        m_countLabels[i]->setText(f.counts[i]);
        m_percentLabels[i]->setText(f.percents[i]);
    }
    m_nTotal = counts.total;
    m_pTotal->setText(f.total);
    m_pGroup->setTitle(counts.heading);
    if (!counts.caption.isEmpty())
        setWindowTitle(counts.caption);
    m_slices = {f.slices[0], f.slices[1], f.slices[2], f.slices[3]};
    update();
}

// The group must be 0 to 3; unlike CTodayDialog::Text(), these accessors do not check the index.
QString CGroupStatDialog::CountText(int group) const { return m_countLabels[group]->text(); }
QString CGroupStatDialog::PercentText(int group) const { return m_percentLabels[group]->text(); }
QString CGroupStatDialog::TotalText() const { return m_pTotal->text(); }
QString CGroupStatDialog::Heading() const { return m_pGroup->title(); }

CMasteryDialog::CMasteryDialog(QWidget* parent)
    : CGroupStatDialog(kTemplate, IDS_MASTERY, IDS_MASTERY_GROUP_FIRST, true, parent)
{
}

CReviewCountDialog::CReviewCountDialog(QWidget* parent)
    : CGroupStatDialog(kTemplate, IDS_NUMBER_OF_REVIEWS, IDS_REVIEW_GROUP_FIRST, false, parent)
{
}

// ---------------------------------------------------------------------------

bool RunTodayDialog(QWidget* parent, CAppSettings& settings)
{
    CTodayDialog dialog(parent);
    // The third argument is the elapsed time in seconds: a session started 90 seconds ago passes
    // 90. It is taken once, so the time shown does not advance while the dialog is open.
    const SessionFigures f = TodayFigures(settings.m_nTodayQuestions, settings.m_nTodayRight,
                                          QDateTime::currentSecsSinceEpoch() - settings.m_tSessionStart);
    dialog.SetFigures(f.texts, f.slices);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (dialog.m_bReset)
        settings.RestartToday();
    return true;
}

bool RunCardStatDialog(QWidget* parent, VWord* card, CKadroDoc* doc)
{
    if (!card)
        return false;
    CCardStatDialog dialog(parent);
    dialog.m_nReviews = card->GetReviewCount();
    dialog.m_nRight = card->GetRightCount();
    const SessionFigures f = CardFigures(dialog.m_nReviews, dialog.m_nRight, card->GetHighestBox());
    dialog.SetFigures(f.texts, f.slices);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (dialog.m_bReset) {
        card->ResetStats();
        // A box entry that knows its deck marks that deck as modified, because the card is stored
        // there and not necessarily in the reviewed document. An entry without a deck, or another
        // kind of card, falls back to the document, which may be null.
        auto* entry = dynamic_cast<BoxVWord*>(card);
        if (entry && entry->m_pDeck)
            entry->m_pDeck->SetModifiedFlag();
        else if (doc)
            doc->SetModifiedFlag();
    }
    return true;
}

// The result of exec() is ignored here and in RunReviewCountDialog(), since these dialogs only
// display and have nothing to store.
void RunMasteryDialog(QWidget* parent, const CardClassCounts& counts)
{
    CMasteryDialog dialog(parent);
    dialog.SetCounts(counts);
    dialog.exec();
}

void RunReviewCountDialog(QWidget* parent, const CardClassCounts& counts)
{
    CReviewCountDialog dialog(parent);
    dialog.SetCounts(counts);
    dialog.exec();
}
