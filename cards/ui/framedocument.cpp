/*
 * Detaches the frame's views from the document, then takes it off the pool's shown list; null is
 * ignored.
 */
#include "cards/ui/framedocument.h"

#include "cards/docpool.h"
#include "cards/kadrodoc.h"
#include "platform/frame.h"
#include "platform/view.h"

void LeaveShownDocument(CFrameWnd& frame, CKadroDoc* doc)
{
    if (!doc)
        return;
    for (CView* v : frame.Views())
        doc->RemoveView(v);
    GetDocPool().RemoveShown(doc);
}
