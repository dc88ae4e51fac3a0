#include "dataserver/views/window/AnimationClock.h"

#include <algorithm>

#include "dataserver/foundation/MultimediaTimerLibrary.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/window/AnimationSource.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

namespace {
constexpr DWORD kIdleMs = 40;
constexpr double kLateSeconds = 0.01;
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
  // The schedule is kept in seconds: a period in whole milliseconds would
  // play most rates a little fast (30 frames a second as 30.3).
  double next = GetTimeInSeconds();
  // A stop asked for before the first round ends the clock without a frame.
  if (WaitForStopRequest(0)) return 0;
  for (;;) {
    if (!m_source->IsPlaying()) {
      if (WaitForStopRequest(kIdleMs)) break;
      next = GetTimeInSeconds();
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
    next += 1.0 / rate;
    const double now = GetTimeInSeconds();
    const double wait = std::max(0.0, next - now);
    // A late frame is shown at once and the schedule restarts from now: no
    // burst of frames to catch up.
    if (now - next > kLateSeconds) next = now;
    if (WaitForStopRequest(static_cast<DWORD>(wait * 1000.0 + 0.5))) break;
  }
  return 0;
}
