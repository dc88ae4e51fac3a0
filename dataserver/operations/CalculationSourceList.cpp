/*
 * Turns the session's documents into the entries a dialog offers as sources, and finds an entry
 * again by index or by window. Rebuild refills m_entries from scratch and the lookups only read
 * it, so an index or Entry pointer holds no longer than until the next Rebuild. A derived list
 * changes the choice through AcceptRecording, which Rebuild asks about each recording that is not
 * a preview.
 */
#include "dataserver/operations/CalculationSourceList.h"

#include <algorithm>
#include <new>

#include "dataserver/document/RecordingDocument.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/win/WinUser.h"

BOOL CCalculationSourceList::AcceptRecording(CRecordingDocument* recording) {
  return recording && !recording->IsSpectral();
}

BOOL CCalculationSourceList::Rebuild(const std::vector<CDocument*>& documents) {
  m_entries.clear();
  try {
    for (CDocument* document : documents) {
      auto* recording = DYNAMIC_DOWNCAST(CRecordingDocument, document);
      if (!recording || recording->IsPreviewRecording() || !AcceptRecording(recording)) continue;
      Entry entry;
      entry.recording = recording;
      POSITION position = recording->GetFirstViewPosition();
      while (position)
        if (CView* view = recording->GetNextView(position))
          if (CFrameWnd* frame = view->GetParentFrame(); frame && frame->m_hWnd) entry.frames.push_back(frame->m_hWnd);
      m_entries.push_back(std::move(entry));
    }
    // Added last so that they do not shift the recordings: after three recordings they are entries
    // 3 and 4, and GetRecording gives null for both.
    m_entries.push_back(Entry{kNew8Bit, nullptr, {}});
    m_entries.push_back(Entry{kNew12Bit, nullptr, {}});
  } catch (const std::bad_alloc&) {
    m_entries.clear();
    return FALSE;
  }
  return TRUE;
}

const CCalculationSourceList::Entry* CCalculationSourceList::GetEntry(int index) const {
  return index >= 0 && index < GetCount() ? &m_entries[static_cast<size_t>(index)] : nullptr;
}

CRecordingDocument* CCalculationSourceList::GetRecording(int index) const {
  const Entry* entry = GetEntry(index);
  return entry ? entry->recording : nullptr;
}

int CCalculationSourceList::FindEntryByWindow(HWND window) const {
  // The window may be a child deep inside a frame, so the search climbs the parents; the nearest
  // listed frame wins.
  for (HWND w = window; w; w = ::GetParent(w))
    for (int i = 0; i < GetCount(); ++i) {
      const auto& frames = m_entries[static_cast<size_t>(i)].frames;
      if (std::find(frames.begin(), frames.end(), w) != frames.end()) return i;
    }
  return -1;
}
