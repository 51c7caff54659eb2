#pragma once
// A rich-text pane: a text editor that is a view of a CMultiRichEditDoc. It
// streams its text in and out as RTF or plain text (as the document's RTF flag
// says), keeps the character format of its selection in a cache, carries the
// edit commands, holds pictures in its text and limits how much text it takes.
#include "platform/charformat.h"
#include "platform/view.h"
#include "richedit/richeditpane.h"

#include <QTextEdit>

class CArchive;
class CMultiRichEditDoc;
class CMultiRichEditCntrItem;
class QMimeData;

class CMultiRichEditView : public QTextEdit, public CView, public CRichEditPane {
    Q_OBJECT
    DECLARE_DYNAMIC(CMultiRichEditView)
public:
    explicit CMultiRichEditView(QWidget* parent = nullptr);
    ~CMultiRichEditView() override;

    QWidget* GetWidget() override { return this; }
    QTextDocument* PaneText() const override { return document(); }
    QObject* PaneObject() override { return this; }
    CMultiRichEditDoc* GetDocument() const;

    // Characters a pane takes: every pane, and the compose and response panes.
    static constexpr int kDefaultTextLimit = 16777215;
    static constexpr int kEditPaneTextLimit = 30000;

    // Word wrap: 0 none, 1 to the window. WrapChanged applies the mode.
    int m_nWordWrap = 1;
    virtual void WrapChanged();

    // How many characters the pane takes at most (typing, pasting, dropping).
    void SetLimitText(int limit) { m_nTextLimit = limit; }
    int GetLimitText() const { return m_nTextLimit; }
    // Characters that may still be added when the selection is replaced.
    int RoomForInsertion() const;
    // Characters in the pane (a paragraph break counts one).
    int GetTextLength() const;

    // Reads or writes the whole text (Serialize) or the selection only. A failed
    // transfer throws CFileException with its cause; what was read so far stays.
    void Serialize(CArchive& ar) override;
    void Stream(CArchive& ar, bool selectionOnly);

    // The selection's character format, read from the text when the cache is
    // stale; SetCharFormat applies the masked parts of `cf` to the selection.
    CHARFORMAT& GetCharFormatSelection();
    void SetCharFormat(CHARFORMAT cf);
    void MarkFormatStale() { m_bSyncCharFormat = true; }
    bool IsFormatStale() const { return m_bSyncCharFormat; }
    void OnCharEffect(quint32 mask, quint32 effect);
    void OnUpdateCharEffect(CCmdUI* ui, quint32 mask, quint32 effect);
    void SetTextColor(COLORREF color);
    void OnFormatFont();

    // Empties the pane, forgets its undo steps.
    void DeleteContents() override;

    void OnInitialUpdate() override;
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

    // Whether the clipboard holds something the pane can paste.
    bool CanPaste() const;
    // Whether `data` holds something the pane takes.
    bool CanAccept(const QMimeData* data) const;

    // Pictures. A picture is one character of the text.
    // The item of the picture that is the whole selection, or null.
    CMultiRichEditCntrItem* GetSelectedItem();
    // No picture is ever active in place here.
    CMultiRichEditCntrItem* GetInPlaceActiveItem() { return nullptr; }
    bool IsSelected(const CObject* item) const;
    // Inserts a picture at the selection and selects it; false when the pane
    // has no room.
    bool InsertPicture(const QImage& image, int scalePercent = 100);
    // Positions of the pictures in the text, in order.
    QList<int> PicturePositions() const override;
    // The name that identifies the picture at `position` (empty when there is none).
    QString PictureName(int position) const override;
    // The picture at `position` (null image when there is none).
    QImage PictureAt(int position) const;
    // The scale of the picture at `position` in percent (100 when unscaled).
    int PictureScale(int position) const override;
    // Sets the scale of the picture at `position` (10 to 500 percent).
    bool SetPictureScale(int position, int percent) override;

    // Paste type while a paste runs: normal, or the paste-special choice.
    enum PasteType : unsigned { kPasteNormal = 0, kPasteRtf, kPasteText, kPastePicture, kPasteHtml };
    unsigned m_nPasteType = kPasteNormal;


    // Commands.
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditPasteSpecial();
    void OnEditClear();
    void OnEditUndo();
    void OnEditRedo();
    void OnEditSelectAll();
    void OnInsertObject();
    void OnObjectProperties();
    void OnUpdateNeedSel(CCmdUI* ui);
    void OnUpdateNeedClip(CCmdUI* ui);
    void OnUpdateEditUndo(CCmdUI* ui);
    void OnUpdateEditRedo(CCmdUI* ui);
    void OnUpdateEditSelectAll(CCmdUI* ui);
    void OnUpdateObjectProperties(CCmdUI* ui);
    void OnUpdateAlwaysOn(CCmdUI* ui);
    void OnUpdateNeverOn(CCmdUI* ui);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

    // Inserts data as `kind` says (kPasteNormal: the best format it offers);
    // false when nothing was inserted.
    bool insertData(const QMimeData* source, unsigned kind);
    // Rich text into and out of the pane.
    void insertRtf(QTextCursor& at, const QByteArray& rtf);
    QByteArray rtfBytes(bool selectionOnly) const;
    // Cuts what lies beyond the limit after an insertion that ended at `end`.
    void enforceLimit(QTextCursor& cursor, int insertStart);

    CHARFORMAT m_charformat;
    bool m_bSyncCharFormat = true;
    int m_nTextLimit = kDefaultTextLimit;

private:
    void onSelectionChanged();
    void onContentsChange(int position, int removed, int added);
};
