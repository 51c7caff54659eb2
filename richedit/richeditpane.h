#pragma once
// What a rich-text document needs of each pane that shows it: streaming its
// text through an archive, its text document (which holds the modified flag),
// emptying it, and the pictures in its text. The rich-text view (richedit/ui)
// implements it.
#include <QList>
#include <QString>

class CArchive;
class QObject;
class QTextDocument;

class CRichEditPane {
public:
    virtual ~CRichEditPane() = default;

    // Reads or writes the pane's whole text, as RTF or plain text as the
    // document's RTF flag says.
    virtual void Serialize(CArchive& ar) = 0;
    virtual QTextDocument* PaneText() const = 0;
    // Empties the pane and forgets its undo steps.
    virtual void DeleteContents() = 0;
    // The pane as an object, so that others can tell when it is gone.
    virtual QObject* PaneObject() = 0;

    // Positions of the pictures in the text, in order.
    virtual QList<int> PicturePositions() const = 0;
    // The name that identifies the picture at `position` (empty when there is none).
    virtual QString PictureName(int position) const = 0;
    // The scale of the picture at `position` in percent (100 when unscaled).
    virtual int PictureScale(int position) const = 0;
    // Sets the scale of the picture at `position` (10 to 500 percent).
    virtual bool SetPictureScale(int position, int percent) = 0;
};
