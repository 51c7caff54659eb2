#pragma once
// The answer-check options and the review options: two modal property sheets
// over the checker's settings and the review settings of the settings record.
#include "platform/charformat.h"
#include "review/ui/optionsheetsparts.h"

#include <QString>

class CAppSettings;
class CChecker;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

// The position of a style in the style lists and its effect bits (1 bold,
// 2 italic, 4 underline). An unknown style selects position 0.
int StyleToPosition(int effects);
int PositionToStyle(int position);

// ---- answer-check options -------------------------------------------------

class CCompareBasicPage : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 369;
    explicit CCompareBasicPage(QWidget* parent = nullptr);
    bool UpdateData(bool save) override;

    QString m_strIgnore1;
    QString m_strIgnore2;
    int m_bIgnoreCase = 0;
    int m_nWordCheck = -1;

private:
    QCheckBox* m_pIgnoreCase;
    QRadioButton* m_pExact;
    QRadioButton* m_pAnyOrder;
    QLineEdit* m_pIgnore1;
    QLineEdit* m_pIgnore2;
};

// Pops the colour menu below a button and returns the command chosen, 0 for
// none. Tests replace it to pick without a menu.
using ColorMenuPopup = unsigned (*)(QPushButton* button);
ColorMenuPopup SetColorMenuPopup(ColorMenuPopup popup);
// Where the colour menu of a button opens: below it, at its left edge.
QPoint ColorMenuPosition(const QPushButton* button);

class CCompareCommentPage : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 30756;
    explicit CCompareCommentPage(QWidget* parent = nullptr);
    bool UpdateData(bool save) override;
    void OnSetActive() override;

    // Notes the colour (0: colour 1, 1: colour 2) and pops the menu.
    void OnColorButton(int which);
    // A colour command (31200 to 31216) from the menu.
    void OnColorCommand(unsigned id);
    void RefreshPreview();
    QTextEdit* Preview() const { return m_pPreview; }

    QString m_strCommentStart;
    QString m_strCommentEnd;
    QString m_strCommentString;
    COLORREF m_crColor1 = 0;
    COLORREF m_crColor2 = 0;
    int m_nWhichColor = 0;

private:
    QLineEdit* m_pStart;
    QLineEdit* m_pEnd;
    QLineEdit* m_pString;
    QPushButton* m_pColor1;
    QPushButton* m_pColor2;
    QTextEdit* m_pPreview;
};

class CCompareHighlightingPage : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 370;
    explicit CCompareHighlightingPage(QWidget* parent = nullptr);
    bool UpdateData(bool save) override;
    void OnSetActive() override;

    // Notes the colour (0: word, 1: span) and pops the menu.
    void OnColorButton(int which);
    void OnColorCommand(unsigned id);
    void OnStyleChosen();
    void RefreshPreview();
    QTextEdit* Preview() const { return m_pPreview; }

    int m_bMarkAnswer = 1;
    int m_bMarkSolution = 1;
    int m_nWordStyle = 0;
    COLORREF m_crWordColor = 0;
    int m_nSpanStyle = 0;
    COLORREF m_crSpanColor = 0;
    int m_nWhichColor = 0;
    int m_nColorTarget = 1;

private:
    QCheckBox* m_pMarkAnswer;
    QCheckBox* m_pMarkSolution;
    QComboBox* m_pWordStyle;
    QComboBox* m_pSpanStyle;
    QPushButton* m_pWordColor;
    QPushButton* m_pSpanColor;
    QTextEdit* m_pPreview;
};

class CCompareOptions : public CPropertySheet {
    Q_OBJECT
public:
    explicit CCompareOptions(QWidget* parent = nullptr);
    ~CCompareOptions() override { ReleasePages(); }
    // Copies the values in from the checker and the settings record, and back.
    void Load(const CChecker& checker, const CAppSettings& settings);
    void Store(CChecker& checker, CAppSettings& settings) const;

    CCompareBasicPage m_basic;
    CCompareCommentPage m_comment;
    CCompareHighlightingPage m_highlighting;
};

// Runs the answer-check sheet over the checker and the record; true after OK.
bool RunAnswerCheckOptions(QWidget* parent, CChecker& checker, CAppSettings& settings);

// ---- review options -------------------------------------------------------

class CQuestBehaviourComparePage : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 30757;
    explicit CQuestBehaviourComparePage(QWidget* parent = nullptr);
    bool UpdateData(bool save) override;
    void UpdateEnabling();

    int m_bAutoUp = 0;
    int m_bOnAnswerShownFirstBox = 0;
    int m_bAutoDown = 0;
    int m_bTimeLimited = 0;
    int m_nWrongAfter = 0;

private:
    QCheckBox* m_pAutoUp;
    QCheckBox* m_pShownFirstBox;
    QCheckBox* m_pAutoDown;
    QCheckBox* m_pTimeLimited;
    QLineEdit* m_pWrongAfter;
};

class CQuestBehaviourAutoPage : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 30758;
    explicit CQuestBehaviourAutoPage(QWidget* parent = nullptr);
    bool UpdateData(bool save) override;
    void UpdateEnabling();

    int m_bAutoShuffle = 0;
    int m_bAutoSolve = 0;
    int m_nAutoSolveTime = 0;
    int m_bKeepInLastBox = 0;
    int m_bShowComments = 0; // the opposite of "No Comments"
    int m_bAutoDeleteDisp = 0;
    int m_nDeleteDispAfter = 0;

private:
    QCheckBox* m_pAutoShuffle;
    QCheckBox* m_pAutoSolve;
    QLineEdit* m_pAutoSolveTime;
    QCheckBox* m_pKeepInLastBox;
    QCheckBox* m_pShowComments;
    QCheckBox* m_pAutoDeleteDisp;
    QLineEdit* m_pDeleteDispAfter;
};

class CQuestBehaviourMultimediaPage : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 30759;
    explicit CQuestBehaviourMultimediaPage(QWidget* parent = nullptr);
    bool UpdateData(bool save) override;

    int m_bWaveAutoPlay = 0;
    int m_bOleAutoPlay = 0;
    int m_bPlaySound = 0;

private:
    QCheckBox* m_pWaveAutoPlay;
    QCheckBox* m_pOleAutoPlay;
    QCheckBox* m_pPlaySound;
};

class CQuestBehaviour : public CPropertySheet {
    Q_OBJECT
public:
    explicit CQuestBehaviour(QWidget* parent = nullptr);
    ~CQuestBehaviour() override { ReleasePages(); }
    // The fifteen values of the pages, "No Comments" inverted.
    void Load(const CAppSettings& settings);
    void Store(CAppSettings& settings) const;

    CQuestBehaviourComparePage m_compare;
    CQuestBehaviourAutoPage m_auto;
    CQuestBehaviourMultimediaPage m_multimedia;
};

// Runs the review sheet over the record; true after OK (the caller then
// repaints the child windows).
bool RunReviewOptionsSheet(QWidget* parent, CAppSettings& settings);
