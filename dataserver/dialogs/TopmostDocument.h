#pragma once
// The window order of a template's documents: a document stands where the
// parent frame of its first view stands among its parent window's children
// (the desktop's for a top-level frame), 0 at the top. The servers make the
// document whose frame stands highest their current one.
//
// Threads: the main thread.
class CDocTemplate;
class CDocument;
class CFrameWnd;

// The parent frame of the document's first view; null without views.
CFrameWnd* FirstFrameOf(CDocument* document);
// The n-th document (1 the top-most) of the template in window order,
// documents without a frame window left out; on equal places the one listed
// first. Null when there are fewer.
CDocument* NthTopmostDocument(const CDocTemplate* docTemplate, int n);
