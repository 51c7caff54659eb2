#pragma once
// A child window that shows a pooled card document lets go of it: the window's
// views leave the document and the document leaves the pool's list of shown
// documents. The pool may release the document afterwards.
class CFrameWnd;
class CKadroDoc;

void LeaveShownDocument(CFrameWnd& frame, CKadroDoc* doc);
