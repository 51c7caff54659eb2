#pragma once
// The slideshow window: the cards of one deck or box shown one after another,
// the question side first, then both sides, then a pause, each for its time
// from the settings. The question pane is on the left, the answer pane on the
// right, the slideshow bar at the bottom. Five timers drive it: question,
// answer, pause, initial wait and a one-second clock.
#include "platform/ui/mdichild.h"
#include "platform/ui/usrbuttons.h"
#include "review/reviewids.h"
#include "review/slideshowrules.h"

class CKadroDoc;
class CMessageView;
class CMultiDocTemplate;
class CObject;
class CThroughBar;
class CView;
class QMdiArea;
class QSplitter;
class VWord;

class CThroughMDI : public CMDIChildWnd, public CChildFocusSink {
    Q_OBJECT
public:
    // The states of the show.
    enum class State { Idle, Delay, Question, Answer, Pause };

    CThroughMDI();
    ~CThroughMDI() override;

    // The splitter with the two panes; the document enters the shown list.
    bool OnCreateClient(CCreateContext& context) override;
    // The bar, the ask mode on it and the title. False when the bar cannot be made.
    bool OnCreate();
    // Takes stored placement n of the slideshow kind (n = the other slideshow
    // windows) or makes one, then shows and activates the window.
    void RestorePlacement();
    void StorePlacement();

    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
    // Carries out a command of the window (the bar's buttons), reporting a failure.
    void SendCommand(unsigned id);
    // What a timer's expiry does (the timer events come here too).
    void OnTimer(int id);

    CKadroDoc* GetDocument() const { return m_pDoc; }
    CMessageView* QuestionPane() const { return m_pQuestion; }
    CMessageView* AnswerPane() const { return m_pAnswer; }
    CThroughBar* Bar() const { return m_pBar; }
    State GetState() const { return m_state; }
    int AskMode() const { return m_nAskMode; }
    int QuestionSide() const { return m_nQuestionSide; }
    // -1 while the answer is hidden.
    int AnswerSide() const { return m_nAnswerSide; }
    int Counter() const { return m_nCounter; }
    bool IsTimerRunning(int id) const { return id >= 1 && id <= 5 && m_timers[id] != 0; }
    // The period a running timer was started with, in milliseconds; -1 when it does not run.
    int TimerPeriod(int id) const { return IsTimerRunning(id) ? m_periods[id] : -1; }
    int ColumnWidth() const;
    void SetColumnWidth(int width);
    // The first card of the document, or null.
    VWord* FirstCard() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The window stops its timers (and with `stopSound` a sound that plays)
    // and pane callbacks and leaves its document.
    void letGoOfDocument(bool stopSound);
    static void fillCallback(quintptr self, CMessageView* pane);
    static void paneUpdated(CFrameWnd* frame, CMessageView* pane, CView* sender, quintptr hint,
                            CObject* hintObject);
    void fill(CMessageView* pane);
    void onGo();
    void onHalt();
    void onAskMode(unsigned id);
    void onUpdateCommand(CCmdUI* ui);
    void startQuestion();
    void startAnswer();
    void startPause();
    void nextCard();
    // Empties both panes and shows a text in the question pane; the show is idle.
    void stopWithText(const QString& text);
    void showSide(CMessageView* pane, bool show, bool autoActions);
    void emptyPane(CMessageView* pane, bool autoActions);
    void killPhaseTimers();
    void startPhase(int id);
    bool startTimer(int id, int periodMs);
    void stopTimer(int id);
    void updateStatus();
    void updateClock();
    quint32 markOf(VWord* card) const;
    SlideDurations durations() const;
    void setTitle();

    CKadroDoc* m_pDoc = nullptr;
    CMessageView* m_pQuestion = nullptr;
    CMessageView* m_pAnswer = nullptr;
    QSplitter* m_pSplitter = nullptr;
    CThroughBar* m_pBar = nullptr;
    int m_timers[6] = {0, 0, 0, 0, 0, 0}; // the system timer of each id, 0 = not running
    int m_periods[6] = {0, 0, 0, 0, 0, 0};
    qint64 m_tPhaseStart = 0;
    int m_nPhase = 0; // the phase timer running, 0 none
    State m_state = State::Idle;
    int m_nAskMode = 0;
    int m_nQuestionSide = 0;
    int m_nAnswerSide = 1;
    // The first card when GO was pressed, as a handle: a card deleted since
    // never matches again.
    quint32 m_hFirstCard = 0;
    int m_nCounter = 0;
    bool m_bClosing = false;
};

// The slideshow document template: frames of CThroughMDI, views made by the frame.
CMultiDocTemplate* NewSlideshowTemplate();
// Opens a slideshow window for the document in the MDI area; null when it
// could not be made.
CThroughMDI* OpenSlideshowWindow(CMultiDocTemplate& slideshowTemplate, CKadroDoc* doc, QMdiArea* area);
