#include "dataserver/views/window/AnimationClock.h"

#include <algorithm>

#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/window/AnimationSource.h"
#include "platform/base/Clock.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

namespace {
constexpr DWORD kIdleMs = 40;
constexpr ULONGLONG kLateMs = 10;
}  // namespace

CAnimationClock::CAnimationClock(IAnimationSource* source, HWND view) : m_source(source), m_view(view) {}

CAnimationClock::~CAnimationClock() { Stop(kDefaultStopTimeoutMs); }

BOOL CAnimationClock::Sync() {
  if (!m_source) return FALSE;
  if (!m_source->IsPlaying()) {
    Stop(kDefaultStopTimeoutMs);
    return TRUE;
  }
  if (IsRunning()) return TRUE;
  if (!Create()) return FALSE;
  SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  return Resume();
}

DWORD CAnimationClock::Run() {
  ULONGLONG next = GetTickCount64();
  for (;;) {
    if (!m_source->IsPlaying()) {
      if (WaitForStopRequest(kIdleMs)) break;
      next = GetTickCount64();
      continue;
    }
    const double rate = std::max(1.0, m_source->GetFrameRate());
    if (m_source->Step()) {
      int plane = 0, time = 0;
      m_source->GetPosition(&plane, &time);
      if (HWND view = m_view.load(); view && ::IsWindow(view))
        ::PostMessage(view, CRecordingView::kAnimationPositionMessage, static_cast<WPARAM>(plane),
                      static_cast<LPARAM>(time));
    }
    const ULONGLONG period = static_cast<ULONGLONG>(1000.0 / rate);
    next += period;
    const ULONGLONG now = GetTickCount64();
    // A late frame counts as shown now: the schedule restarts from it.
    if (now > next + kLateMs) next = now + period;
    if (WaitForStopRequest(next > now ? static_cast<DWORD>(next - now) : 0)) break;
  }
  return 0;
}
