/*
 * Maps events of a time line to time points and those to pixels, and uses one mapping both for
 * drawing marks and for finding those under the mouse, so the tip describes what is drawn. A mouse
 * move or a view tick runs through UpdateImageTip, which collects the text and then shows, keeps
 * or closes the single tip window. The window's pointer and thread are kept under m_lock, since
 * another thread may close it. TakeNewEvents and TakeNewEventsAt share one counter of seen events,
 * so what one takes the other no longer reports.
 */
#include "dataserver/views/modes/EventMarkerTip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/document/RecordingViewOptions.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/modes/AnnotationWindow.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

namespace {

bool TimeDown(int code) { return code == 2 || code == 5 || code == 8; }
bool TimeAcross(int code) { return code == 9 || code == 10 || code == 11; }

int Orientation(CRecordingView& view) { return static_cast<int>(view.DisplayMode().GetModeWord() & 0xF); }

// The drawn kind of event e (kEventMarker .. kEventBleachStop), 0 for others.
int KindOf(const CRecordingTimeLine& line, int e) {
  for (int k = kEventMarker; k <= kEventBleachStop; ++k)
    if (line.IsEventKind(e, k)) return k;
  return 0;
}

int TimeCount(CImageDataStore& store) { return std::max(1, static_cast<int>(store.GetGeometry().m_nTimePoints)); }

}  // namespace

CEventMarkerTip::CEventMarkerTip() { InitializeCriticalSection(&m_lock); }

CEventMarkerTip::~CEventMarkerTip() {
  CloseTip();
  DeleteCriticalSection(&m_lock);
}

BOOL CEventMarkerTip::GetKindColor(int kind, COLORREF* colour) {
  COLORREF c = 0;
  // COLORREF keeps red in the low byte, so 0x0000FF is red and 0xFF0000 blue. Diagrams use other
  // colours for the same kinds, see GetDiagramKindColor.
  switch (kind) {
    case kEventMarker: c = 0x0000FF; break;
    case kEventTimerChange: c = 0xFF0000; break;
    case kEventBleachStart:
    case kEventBleachStop: c = 0x008000; break;
    default:
      if (colour) *colour = 0;
      return FALSE;
  }
  if (colour) *colour = c;
  return TRUE;
}

LONG CEventMarkerTip::TimePointCentre(LONG start, LONG span, int t, int count) {
  // Half steps avoid fractions: with start 100, span 50 and 5 points, point 2 lies at 100 + 5 * 50
  // / 10 = 125. The product is formed in 64 bits so that it does not overflow a LONG.
  return start + static_cast<LONG>((2LL * t + 1) * span / (2LL * std::max(1, count)));
}

int CEventMarkerTip::TimePointOf(CImageDataStore& store, double time) {
  const int count = TimeCount(store);
  int point = 0;
  // The last point that began by then wins: with points at 0, 2.5 and 5 seconds, 4.9 gives 1 and
  // 60 gives 2. A time before point 1, even a negative one, gives 0.
  for (int i = 1; i < count; ++i)
    if (store.GetTimeOfPoint(i) <= time) point = i;
  return point;
}

std::string CEventMarkerTip::EventText(CImageDataStore& store, int event) {
  CRecordingTimeLine* line = store.GetTimeLine();
  if (!line) return {};
  CSafeString description;
  line->GetEventDescription(description, event);
  char text[512];
  // A time of 12.3456 is printed as 12.346, padded to ten characters; a description that does not
  // fit the buffer is cut.
  std::snprintf(text, sizeof text, "%*.*lf s : %s", 10, 3, line->GetEventTimeRaw(event),
                static_cast<const char*>(description));
  return text;
}

BOOL CEventMarkerTip::DrawImageMarkers(HDC hdc, const RECT& strip, const RECT& cell, const RECT& visible,
                                       CImageDataStore* store, CRecordingView* view) {
  if (!hdc || !store || !view) return FALSE;
  if (strip.right <= strip.left || strip.bottom <= strip.top)
    return DrawLineColor(hdc, strip.left, strip.top, strip.right, strip.bottom, 1, RGB(255, 255, 255));
  BOOL drawn = FillRectFast(hdc, strip, view->Options().GetBackgroundColor());
  CRecordingTimeLine* line = store->GetTimeLine();
  if (!line) return drawn;
  const int code = Orientation(*view), count = TimeCount(*store);
  // Squares take the strip's shorter side and stack along the longer one: a strip 8 wide and 200
  // high gets them at offsets 0, 9 and 18, one pixel apart.
  const LONG side = std::min(strip.right - strip.left, strip.bottom - strip.top);
  const bool downwards = strip.right - strip.left == side;
  int squares = 0;
  for (int e = 0; drawn && e < line->GetEventCount(); ++e) {
    COLORREF colour = 0;
    const int kind = KindOf(*line, e);
    if (!GetKindColor(kind, &colour)) continue;
    const int t = TimePointOf(*store, line->GetEventTimeRaw(e));
    if (TimeDown(code) || TimeAcross(code)) {
      const bool down = TimeDown(code);
      const LONG at = down ? TimePointCentre(cell.top, cell.bottom - cell.top, t, count)
                           : TimePointCentre(cell.left, cell.right - cell.left, t, count);
      // A mark is three pixels wide, from at - 1 to at + 1, so one centred just outside the
      // visible part can still reach into it; hence the extra pixel.
      const LONG first = (down ? visible.top : visible.left) - 1, last = (down ? visible.bottom : visible.right) + 1;
      if (at < first || at > last) continue;
      const RECT mark = down ? RECT{strip.left, at - 1, strip.right, at + 2} : RECT{at - 1, strip.top, at + 2, strip.bottom};
      drawn = FillRectFast(hdc, mark, colour);
    } else if (t == view->GetShownTimePoint()) {
      const LONG offset = squares++ * (side + 1);
      const RECT mark = downwards ? RECT{strip.left, strip.top + offset, strip.left + side, strip.top + offset + side}
                                  : RECT{strip.left + offset, strip.top, strip.left + offset + side, strip.top + side};
      drawn = FillRectFast(hdc, mark, colour);
    }
  }
  return drawn;
}

std::string CEventMarkerTip::CollectImageText(CImageDataStore& store, CRecordingView& view, const RECT* cells,
                                              const int* indices, int cellCount, int x, int y, BOOL* beside) {
  if (beside) *beside = FALSE;
  CRecordingTimeLine* line = store.GetTimeLine();
  if (!line || !cells) return {};
  int hit = -1;
  for (int i = 0; i < cellCount && hit < 0; ++i)
    if (::PtInRect(&cells[i], POINT{x, y})) hit = i;
  if (hit < 0) return {};
  const RECT& cell = cells[hit];
  const int code = Orientation(view), count = TimeCount(store);
  std::vector<int> events;
  for (int e = 0; e < line->GetEventCount(); ++e) {
    const int kind = KindOf(*line, e);
    if (GetKindColor(kind, nullptr)) events.push_back(e);
  }
  std::string text;
  auto add = [&](int e) { text += (text.empty() ? "" : "\n") + EventText(store, e); };
  if (TimeDown(code) || TimeAcross(code)) {
    const bool down = TimeDown(code);
    const LONG cursor = down ? y : x;
    auto position = [&](int e) {
      const int t = TimePointOf(store, line->GetEventTimeRaw(e));
      return down ? TimePointCentre(cell.top, cell.bottom - cell.top, t, count)
                  : TimePointCentre(cell.left, cell.right - cell.left, t, count);
    };
    // The cursor must be less than kNearPixels from the nearest mark, but the list is then
    // measured from that mark. With the cursor at 100 and marks at 103, 107 and 109, 103 is
    // nearest, 107 is listed for lying 4 from it, and 109 is not, lying 6 away. At equal distance
    // the earlier event counts as nearest.
    int nearest = -1;
    for (int e : events)
      if (nearest < 0 || std::abs(position(e) - cursor) < std::abs(position(nearest) - cursor)) nearest = e;
    if (nearest < 0 || std::abs(position(nearest) - cursor) >= kNearPixels) return {};
    for (int e : events)
      if (std::abs(position(e) - position(nearest)) < kNearPixels) add(e);
    if (beside) *beside = down;
    return text;
  }
  const DWORD type = view.DisplayMode().GetViewType();
  // In these view types a cell stands for its own time point, which without indices is the cell's
  // number; in the others the view's shown time point applies.
  const bool perCell = type == 0x20 || type == 0x40 || type == 0x60 || type == 0x70 || type == 0x90;
  const int t = perCell ? (indices ? indices[hit] : hit) : view.GetShownTimePoint();
  for (int e : events)
    if (TimePointOf(store, line->GetEventTimeRaw(e)) == t) add(e);
  if (beside) *beside = !(type == 0x40 || type == 0x60 || type == 0x90);
  return text;
}

BOOL CEventMarkerTip::UpdateImageTip(CWnd* wnd, CImageDataStore* store, CRecordingView* view, const RECT* cells,
                                     const int* indices, int cellCount, UINT mouseFlags, int x, int y) {
  if (!wnd || !store || !view || !cells) return FALSE;
  if ((mouseFlags & MK_LBUTTON) || !store->GetTimeLine()) return TRUE;
  BOOL beside = FALSE;
  const std::string text = CollectImageText(*store, *view, cells, indices, cellCount, x, y, &beside);
  if (text.empty()) {
    CloseTip();
    return TRUE;
  }
  return ShowTip(wnd, text, x, y, beside);
}

BOOL CEventMarkerTip::UpdateDiagramTip(CWnd* wnd, const CDiagram* diagram, UINT mouseFlags, int x, int y) {
  if (!diagram || !wnd) return FALSE;
  if (mouseFlags & MK_LBUTTON) return TRUE;
  char* tip = diagram->GetMarkerToolTip(x, y, 10, 3);
  // The text is copied before StrFree gives the diagram's string back.
  const std::string text = tip ? tip : "";
  StrFree(&tip);
  if (text.empty()) {
    CloseTip();
    return TRUE;
  }
  return ShowTip(wnd, text, x, y, FALSE);
}

BOOL CEventMarkerTip::GetDiagramKindColor(int kind, COLORREF* colour) {
  COLORREF c = 0;
  switch (kind) {
    case kEventNone: c = 0x0000FF; break;
    case kEventTimerChange:
    case kEventBleachStart: c = 0x008000; break;
    case kEventMarker: c = 0xFF0000; break;
    default:
      if (colour) *colour = 0;
      return FALSE;
  }
  if (colour) *colour = c;
  return TRUE;
}

BOOL CEventMarkerTip::FillDiagramMarkers(CDiagram* diagram, CImageDataStore* store) {
  if (!diagram || !store) return FALSE;
  // Old markers go before the time line is looked up, so a store without one leaves the diagram
  // empty. A failed AddMarker leaves the markers added so far.
  diagram->RemoveMarkers();
  CRecordingTimeLine* line = store->GetTimeLine();
  if (!line) return TRUE;
  for (int e = 0; e < line->GetEventCount(); ++e) {
    COLORREF colour = 0;
    if (!GetDiagramKindColor(line->GetEventKind(e), &colour)) continue;
    CSafeString description;
    line->GetEventDescription(description, e);
    // The diagrams' time axis starts at the first time stamp.
    if (!diagram->AddMarker(line->GetEventTime(e), colour, description)) return FALSE;
  }
  return TRUE;
}

BOOL CEventMarkerTip::ShowTip(CWnd* wnd, const std::string& text, int x, int y, BOOL beside) {
  EnterCriticalSection(&m_lock);
  // An equal text keeps the present window where it is, which spares closing and reopening it at
  // each mouse move along a mark. Case is ignored.
  const bool same = m_tip && strcasecmp(m_tip->GetText().c_str(), text.c_str()) == 0;
  LeaveCriticalSection(&m_lock);
  if (same) return TRUE;
  CloseTip();
  POINT screen{x, y};
  ::ClientToScreen(wnd->m_hWnd, &screen);
  auto* tip = new CAnnotationWindow;
  if (!tip->Show(wnd, text.c_str(), screen.x, screen.y, beside, 0)) {
    // With a window the tip deletes itself when that goes; only one that never got a window must
    // be deleted here.
    if (!tip->m_hWnd) delete tip;
    return FALSE;
  }
  EnterCriticalSection(&m_lock);
  m_tip = tip;
  m_tipThread = GetCurrentThreadId();
  LeaveCriticalSection(&m_lock);
  return TRUE;
}

void CEventMarkerTip::OnViewMessage(CRecordingView* view, const RECT* rects, const int* indices, int count,
                                    UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    CloseTip();
  } else if (message == WM_MOUSEMOVE && view && count > 0) {
    // The coordinates go through SHORT because they can be negative while the mouse is captured:
    // 0xFFFD must become -3, not 65533.
    if (CImageDataStore* store = view->QueryRecording())
      UpdateImageTip(view, store, view, rects, indices, count, static_cast<UINT>(wParam),
                     static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
  }
}

void CEventMarkerTip::OnViewTick(CRecordingView* view, const RECT* rects, const int* indices, int count) {
  EnterCriticalSection(&m_lock);
  const bool shown = m_tip != nullptr;
  LeaveCriticalSection(&m_lock);
  POINT cursor{};
  if (!shown || !view || !view->m_hWnd || !::GetCursorPos(&cursor)) return;
  ::ScreenToClient(view->m_hWnd, &cursor);
  // Mouse flags of 0 let a tick update the tip even while the left button is down, when a mouse
  // move would leave it alone.
  if (CImageDataStore* store = view->QueryRecording(); store && count > 0)
    UpdateImageTip(view, store, view, rects, indices, count, 0, cursor.x, cursor.y);
  else
    CloseTip();
}

BOOL CEventMarkerTip::TakeNewEvents(CImageDataStore* store, int* first, int* end) {
  CRecordingTimeLine* line = store ? store->GetTimeLine() : nullptr;
  if (!line) return FALSE;
  const int count = line->GetEventCount();
  if (count < m_seenEvents) m_seenEvents = 0;  // the events were cleared
  int low = -1, high = -1;
  // Three seen events and two new ones at points 7 and 4 give first 4 and end 8; points between
  // without an event are included.
  for (int e = m_seenEvents; e < count; ++e) {
    const int t = TimePointOf(*store, line->GetEventTimeRaw(e));
    low = low < 0 ? t : std::min(low, t);
    high = std::max(high, t);
  }
  m_seenEvents = count;
  if (low < 0) return FALSE;
  if (first) *first = low;
  if (end) *end = high + 1;
  return TRUE;
}

BOOL CEventMarkerTip::TakeNewEventsAt(CImageDataStore* store, int time) {
  CRecordingTimeLine* line = store ? store->GetTimeLine() : nullptr;
  if (!line) return FALSE;
  const int count = line->GetEventCount();
  if (count < m_seenEvents) m_seenEvents = 0;  // the events were cleared
  BOOL found = FALSE;
  for (int e = m_seenEvents; e < count && !found; ++e) found = TimePointOf(*store, line->GetEventTimeRaw(e)) == time;
  m_seenEvents = count;
  return found;
}

void CEventMarkerTip::CloseTip() {
  // The pointer is taken out under the lock, so of two closing threads only one gets the window.
  // It is destroyed after the lock is left, so its handlers do not hold up others.
  EnterCriticalSection(&m_lock);
  CAnnotationWindow* tip = m_tip;
  m_tip = nullptr;
  const DWORD owner = m_tipThread;
  LeaveCriticalSection(&m_lock);
  if (!tip || !tip->m_hWnd || !::IsWindow(tip->m_hWnd)) return;
  // Windows lets only the thread that created a window destroy it, so others post a command
  // instead.
  if (owner == GetCurrentThreadId()) tip->DestroyWindow();
  else ::PostMessage(tip->m_hWnd, WM_COMMAND, CAnnotationWindow::kDestroyCommand, 0);
}
