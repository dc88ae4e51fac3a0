#include "dataserver/toolbars/tools/StatusPoller.h"

#include <strings.h>

#include "dataserver/toolbars/tools/StatusLayout.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/Apartment.h"
#include "platform/com/Variant.h"

namespace {

// What the thread owns: a reference to the shared state.
struct ThreadStart {
  std::shared_ptr<CStatusPoller::Shared> shared;
};

void ReadState(IStatusHardware& hardware, CStatusPoller::Shared& shared) {
  BOOL answered = FALSE;
  LONG state = 0;
  const int mode = hardware.ReadSystemState(&answered, &state) ? StatusModeOfSystemState(answered, state) : 4;
  const int previous = shared.mode.exchange(mode);
  if (previous != mode) shared.modeChanged = 1;
}

}  // namespace

CStatusPoller::CStatusPoller() : m_shared(std::make_shared<Shared>()) {}

CStatusPoller::~CStatusPoller() { Stop(5000); }

BOOL CStatusPoller::Start(HWND window, UINT message, Connect connect) {
  Stop(5000);
  // A new shared state for each thread: an abandoned one keeps its own.
  auto shared = std::make_shared<Shared>();
  shared->stageX = m_shared->stageX.load();
  shared->stageY = m_shared->stageY.load();
  shared->focusZ = m_shared->focusZ.load();
  shared->visible = m_shared->visible.load();
  shared->window = window;
  shared->message = message;
  shared->connect = std::move(connect);
  shared->stop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!shared->stop) return FALSE;
  auto* start = new ThreadStart{shared};
  DWORD id = 0;
  m_thread = CreateThread(nullptr, 0, &CStatusPoller::Run, start, 0, &id);
  if (!m_thread) {
    delete start;
    CloseHandle(shared->stop);
    return FALSE;
  }
  SetThreadPriority(m_thread, THREAD_PRIORITY_BELOW_NORMAL);
  m_shared = std::move(shared);
  return TRUE;
}

BOOL CStatusPoller::Stop(DWORD timeoutMs) {
  if (!m_thread) return TRUE;
  SetEvent(m_shared->stop);
  BOOL ended = WaitForSingleObject(m_thread, timeoutMs) == WAIT_OBJECT_0;
  if (!ended) TerminateThread(m_thread, 1);  // marks it abandoned; it ends on its own
  CloseHandle(m_thread);
  m_thread = nullptr;
  // An abandoned thread still waits on the event: it stays open for it.
  if (ended) CloseHandle(m_shared->stop);
  m_shared->stop = nullptr;
  return ended;
}

void CStatusPoller::OnHardwareEvent(const char* name, LONG kind, const VARIANT& value) {
  if (!name) return;
  VARIANT number;
  VariantInit(&number);
  if (FAILED(VariantChangeType(&number, const_cast<VARIANT*>(&value), 0, VT_R8))) return;
  const double v = V_R8(&number);
  Shared& s = *m_shared;
  if (strcasecmp(name, "Focus") == 0 && kind == 1) {
    s.focusZ = v;
  } else if (strcasecmp(name, "Stage") == 0 && (kind == 1 || kind == 2)) {
    (kind == 1 ? s.stageX : s.stageY) = v;
  } else if ((strcasecmp(name, "Tubus Slider") == 0 || strcasecmp(name, "Vis Slider") == 0 ||
              strcasecmp(name, "Side Port Slider") == 0) &&
             kind == 1) {
    s.statePoll = 1;
  }
}

DWORD CStatusPoller::Run(LPVOID parameter) {
  std::shared_ptr<Shared> shared = static_cast<ThreadStart*>(parameter)->shared;
  delete static_cast<ThreadStart*>(parameter);
  Shared& s = *shared;
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  {
    std::unique_ptr<IStatusHardware> hardware = s.connect ? s.connect() : nullptr;
    if (hardware) {
      s.connected = true;
      double z = 0, x = 0, y = 0;
      if (hardware->ReadFocus(&z)) s.focusZ = z;
      if (hardware->ReadStage(&x, &y)) s.stageX = x, s.stageY = y;
      ReadState(*hardware, s);
      while (WaitForSingleObject(s.stop, kTickMs) == WAIT_TIMEOUT) {
        if (!s.visible) continue;
        if (s.statePoll.exchange(0)) ReadState(*hardware, s);
        ++s.ticks;
        if (s.window) PostMessageA(s.window, s.message, 0, 0);
      }
    }
  }
  CoUninitialize();
  return 0;
}
