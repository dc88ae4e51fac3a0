/*
 * Maps frame windows to the FCS documents they show. Rebuild takes a snapshot of the template's
 * documents; the lookups then read only that snapshot. Its plain pointers and handles go stale
 * when documents or frames close, so it must be rebuilt before use after such a change.
 */
#include "fcs/display/app/FcsDocumentWindowTable.h"

#include <algorithm>
#include <new>

#include "fcs/display/app/FcsRangeTarget.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/Document.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"

BOOL CFcsDocumentWindowTable::Rebuild(CDocTemplate* documents) {
  m_entries.clear();
  if (!documents) return TRUE;
  try {
    for (CDocument* document : documents->Documents()) {
      // Only the FCS documents: another kind has no ranges to pick.
      if (!dynamic_cast<IFcsRangeTarget*>(document)) continue;
      Entry entry;
      entry.document = document;
      POSITION at = document->GetFirstViewPosition();
      while (at) {
        CView* view = document->GetNextView(at);
        CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
        // Several views share the document's frame.
        if (frame && IsWindow(frame->GetSafeHwnd()) &&
            std::find(entry.frames.begin(), entry.frames.end(), frame->GetSafeHwnd()) == entry.frames.end())
          entry.frames.push_back(frame->GetSafeHwnd());
      }
      // A document without a live frame still gets an entry, but no window leads to it.
      m_entries.push_back(std::move(entry));
    }
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

int CFcsDocumentWindowTable::FindEntryByWindow(HWND window) const {
  // Walks outward from the clicked window, so the innermost listed frame wins. A null window skips
  // the loop and gives -1, which GetEntryDocument turns into null.
  for (HWND at = window; at; at = GetParent(at)) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
      const std::vector<HWND>& frames = m_entries[i].frames;
      if (std::find(frames.begin(), frames.end(), at) != frames.end()) return static_cast<int>(i);
    }
  }
  return -1;
}

CDocument* CFcsDocumentWindowTable::GetEntryDocument(int index) const {
  return index >= 0 && index < GetCount() ? m_entries[index].document : nullptr;
}
