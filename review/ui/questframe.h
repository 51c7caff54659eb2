#pragma once
// The review window: asks the cards of one deck or box, always the card at the
// top of the document. Question and solution panes above, the response pane
// below, the review bar at the bottom. It checks answers, gives feedback, moves
// reviewed cards on (questmoves.cpp) and runs the review timers.
#include "platform/file.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/usrbuttons.h"
#include "review/reviewids.h"
#include "review/reviewrules.h"
#include "shell/winlayoutfile.h"

#include <QString>

class CArchive;
class CBoxDoc;
class CKadroDoc;
class CMessageView;
class CMultiDocTemplate;
class CQuestBar;
class CQuestView;
class CVokDoc;
class QMdiArea;
class QSplitter;
class VWord;
struct CChildPlacement;

class CQuestMDIC : public CMDIChildWnd, public CChildFocusSink, public CLayoutChild {
    Q_OBJECT
public:
    CQuestMDIC();
    ~CQuestMDIC() override;

    // The splitters and the three panes.
    bool OnCreateClient(CCreateContext& context) override;
    // The rest of the window's creation, after the panes' initial update: the
    // bar, the ask mode, the first question, the start hint. False when the
    // bar cannot be made.
    bool OnCreate();
    // Takes stored placement n (n = the other review windows) or makes one,
    // then shows and activates the window.
    void RestorePlacement();
    void StorePlacement();

    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
    // Carries out a command of the window, reporting a failure.
    void SendCommand(unsigned id);

    CKadroDoc* GetDocument() const { return m_pDoc; }
    CMessageView* QuestionPane() const { return m_pQuestion; }
    CMessageView* SolutionPane() const { return m_pSolution; }
    CQuestView* ResponsePane() const { return m_pResponse; }
    CQuestBar* Bar() const { return m_pBar; }
    int AskMode() const { return m_nAskMode; }
    int AskedSide() const { return m_nAskedSide; }
    int AnswerSide() const { return 1 - m_nAskedSide; }
    bool Peeked() const { return m_bPeeked; }
    bool CommentsShown() const { return m_bCommentsShown; }
    bool HintShown() const { return m_bHintShown; }
    // The card at the top of the document, or null.
    VWord* TopCard() const;
    // The deck a card belongs to in this document.
    CVokDoc* DeckOf(VWord* card) const;
    // The document's index in the current project; -1 for a deck, a box
    // outside the project or without a project.
    int BoxIndex() const;

    // Questions and answers.
    void ShowQuestion();
    void NextQuestion();
    void PrepareResponse();
    void BackupResponse();
    void RestoreResponse();
    void LoadAskMode();
    void SaveAskMode();
    void Check();
    void Know(bool clear);
    // `allowAutoSolve` false moves the card at once even with "Auto solve" on.
    void GiveUp(bool clear, bool allowAutoSolve = true);
    void ShowSolution(bool clear);
    void CloseActiveObjects() {}
    void PlayFeedbackSound(const QString& name);

    // Card moves (questmoves.cpp).
    void MoveCard(bool known);
    bool CompletePendingMove();
    void FinishTimedSolution();
    void UpdateStatusPane();
    void UpdateClockPane();

    // Timers: (re)start when their setting allows; false when a timer that
    // should run could not be made.
    void StartClearTimer();
    void StartResponseTimer();
    bool StartSolveTimer();
    void StartClock();
    void StopClearTimer() { stopTimer(kClearTimer); }
    void StopResponseTimer() { stopTimer(kResponseTimer); }
    bool IsTimerRunning(int id) const { return id >= 1 && id <= 4 && m_timers[id] != 0; }
    // What a timer's expiry does (the timer events come here too).
    void OnTimer(int id);
    // Whether this window is the MDI area's active child.
    bool IsActiveChild() const;

    // The window-layout file's entry: placement, then the current and minimum
    // height of the top row and width of the left column.
    void StoreLayout(LayoutEntry& entry) override;
    void ApplyLayout(const LayoutEntry& entry) override;
    int TopRowHeight() const;
    int LeftColumnWidth() const;
    void SetTopRowHeight(int height);
    void SetLeftColumnWidth(int width);

    // Appends one of the feedback texts to the solution pane.
    void AppendFeedback(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The window stops its timers and pane callbacks and leaves its document.
    void letGoOfDocument();
    static void writeQuestionCallback(quintptr self, CMessageView* pane);
    static void questionUpdated(CFrameWnd* frame, CMessageView* pane, CView* sender, quintptr hint,
                                CObject* hintObject);
    void writeQuestion(CMessageView* pane);
    void refillQuestion();
    void showStartHint();
    void showPendingNotice();
    void onAskMode(unsigned id);
    void onKnow();
    void onGiveUp();
    void onPeek();
    void onHint();
    void onSkip();
    void onPlay(unsigned id);
    void onStop();
    void onCardStats();
    void onUpdateCommand(CCmdUI* ui);
    quint32 markOf(VWord* card) const;
    void appendMoveFeedback(const QList<MoveFeedback>& feedback, int foundBox);
    void moveProjectLink(VWord* card, const DeckMove& move);
    ReviewProject projectView() const;
    bool startTimer(int id, int periodMs);
    void stopTimer(int id);
    void disableSetting(int id);

    CKadroDoc* m_pDoc = nullptr;
    CQuestBar* m_pBar = nullptr;
    QSplitter* m_pOuter = nullptr;
    QSplitter* m_pInner = nullptr;
    CMessageView* m_pSolution = nullptr;
    CMessageView* m_pQuestion = nullptr;
    CQuestView* m_pResponse = nullptr;
    int m_timers[5] = {0, 0, 0, 0, 0}; // the system timer of each id, 0 = not running
    qint64 m_tResponseStart = 0;
    qint64 m_tSolutionStart = 0;
    bool m_bCreating = false;
    int m_nScheduleState = 0;
    bool m_bPeeked = false;
    CMemFile m_responseBackup{4096};
    bool m_bBackupValid = false;
    bool m_bHintShown = false;
    bool m_bCommentsShown = false;
    bool m_bCommentsShownOnBar = false;
    int m_nAskedSide = 0;
    int m_nAskMode = 0;
    // A schedule notice found while the question pane filled, shown once the
    // command that filled it has ended: 0 none, 1 no cards due, 2 workload completed.
    int m_nPendingNotice = 0;
    bool m_bMoving = false;
    bool m_bClosing = false;
};

// The review document template: frames of CQuestMDIC, views made by the frame.
CMultiDocTemplate* NewReviewTemplate();
// Opens a review window for the document in the MDI area; null when it could
// not be made.
CQuestMDIC* OpenReviewWindow(CMultiDocTemplate& reviewTemplate, CKadroDoc* doc, QMdiArea* area);
// The rest of opening a review window that the template has made: the panes'
// first update, the bar and first question, the placement. False (the frame is
// gone) when it could not be made.
bool StartReviewWindow(CMultiDocTemplate& reviewTemplate, CQuestMDIC* frame, CKadroDoc* doc);
