#pragma once
// The read-only pane in which review and slideshow windows show questions,
// solutions and feedback: texts and card sides are appended at its end, and
// registered callbacks fill it anew whenever it is cleared.
#include "platform/file.h"
#include "richedit/ui/multiricheditview.h"

#include <QList>
#include <memory>

class CMessageView;
class CMultiRichEditCntrItem;

// A function the pane calls, with its user data, whenever it is cleared.
class CMessageCallback : public CObject {
public:
    using Function = void (*)(quintptr userData, CMessageView* pane);
    CMessageCallback(Function function, quintptr userData) : m_pFunction(function), m_dwUserData(userData) {}
    ~CMessageCallback() override = default;

    Function m_pFunction;
    quintptr m_dwUserData;
};

class CMessageView : public CMultiRichEditView {
    Q_OBJECT
    DECLARE_DYNAMIC(CMessageView)
public:
    // Called from OnUpdate while enabled: (parent frame, pane, sender, hint, hint object).
    using UpdateCallback = void (*)(CFrameWnd* frame, CMessageView* pane, CView* sender, quintptr hint,
                                    CObject* hintObject);

    explicit CMessageView(QWidget* parent = nullptr);
    ~CMessageView() override;

    // The pane owns the records it is given.
    void AddCallback(CMessageCallback* callback);
    void RemoveCallbacks(bool clear);
    void ClearWithCallbacks();
    void ClearText();

    // Appends `text` and a line break (in `textFormat`, or the pane's default
    // format), then the card's `side`: its rich text, or, when that is empty, its
    // plain text and a line break in `sideFormat`. Either part may be missing.
    // The pane is read-only afterwards and the end position follows the text,
    // even when a side cannot be read (the failure is thrown on).
    template <class Card>
    void AppendMessage(const QString& text, Card* card, const CHARFORMAT* sideFormat, int side,
                       const CHARFORMAT* textFormat)
    {
        if (card)
            AppendSide(text, true, &card->GetRtf(side), card->GetText(side), sideFormat, textFormat);
        else
            AppendSide(text, false, nullptr, QString(), sideFormat, textFormat);
    }
    // The same with a card side given as its rich-text file and plain text.
    void AppendSide(const QString& text, bool hasCard, CMemFile* sideRtf, const QString& sidePlain,
                    const CHARFORMAT* sideFormat, const CHARFORMAT* textFormat);

    void ScrollToTop();
    void SetWordWrap(bool on);
    // The item of the first picture (pictures have nothing to activate).
    CMultiRichEditCntrItem* ActivateFirstObject();

    void OnUpdate(CView* sender, quintptr hint, CObject* hintObject) override;

    int GetEndPosition() const { return m_nEndPos; }
    int GetCardStart() const { return m_nCardStart; }
    const CHARFORMAT& GetDefaultFormat() const { return *m_pDefaultFormat; }

    bool m_bUpdateCallbackEnabled = false;
    UpdateCallback m_pUpdateCallback = nullptr;
    qint32 m_nShownMark = 0;

protected:
    void CreateDefaultFormat();

    QList<CMessageCallback*> m_callbacks;
    int m_nEndPos = 0;
    int m_nCardStart = 0;
    std::unique_ptr<CHARFORMAT> m_pDefaultFormat;
};
