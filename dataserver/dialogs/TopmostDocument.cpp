/*
 * Ranks a template's documents by where their frames stand in the window order. Each document is
 * reduced to the frame of its first view, the frame to its place among its siblings, and the
 * sorted places are indexed by n. Nothing is cached, so a result holds only until the window order
 * changes.
 */
#include "dataserver/dialogs/TopmostDocument.h"

#include <algorithm>
#include <vector>

#include "platform/afx/DocTemplate.h"
#include "platform/afx/Document.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/win/WindowStyles.h"

namespace {

// The window's place among its parent's children, 0 at the top.
int PlaceInWindowOrder(HWND window) {
  int place = 0;
  for (HWND w = ::GetWindow(window, GW_HWNDFIRST); w; w = ::GetWindow(w, GW_HWNDNEXT), ++place)
    if (w == window) return place;
  return place;
}

}  // namespace

CFrameWnd* FirstFrameOf(CDocument* document) {
  POSITION position = document ? document->GetFirstViewPosition() : nullptr;
  CView* view = position ? document->GetNextView(position) : nullptr;
  return view ? view->GetParentFrame() : nullptr;
}

CDocument* NthTopmostDocument(const CDocTemplate* docTemplate, int n) {
  if (!docTemplate || n < 1) return nullptr;
  std::vector<std::pair<int, CDocument*>> placed;
  for (CDocument* document : docTemplate->Documents())
    if (CFrameWnd* frame = FirstFrameOf(document))
      if (frame->m_hWnd) placed.emplace_back(PlaceInWindowOrder(frame->m_hWnd), document);
  // Frames under different parents can have the same place, hence the stable sort. With places 4,
  // 0 and 2, n = 2 picks the document at place 2.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (static_cast<size_t>(n) > placed.size()) return nullptr;
  return placed[static_cast<size_t>(n) - 1].second;
}
