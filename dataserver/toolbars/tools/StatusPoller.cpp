/*
 * Runs a job on a polling thread that reads the hardware and publishes the results in a shared
 * block. Start builds a new block and job, and from then on OnHardwareEvent stores positions in
 * the block or raises statePoll, which a later tick serves. The window, message and connect fields
 * are not atomic, so they are filled in before the thread starts.
 */
#include "dataserver/toolbars/tools/StatusPoller.h"

#include <strings.h>

#include "dataserver/toolbars/tools/StatusLayout.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Variant.h"

namespace {

void ReadState(IStatusHardware& hardware, CStatusPoller::Shared& shared) {
  BOOL answered = FALSE;
  LONG state = 0;
  const int mode = hardware.ReadSystemState(&answered, &state) ? StatusModeOfSystemState(answered, state) : 4;
  // A failed read counts as mode 4. The flag is raised only on a real change and is not cleared
  // here.
  const int previous = shared.mode.exchange(mode);
  if (previous != mode) shared.modeChanged = 1;
}

// The thread's work: connect, read the starting values, then per tick the
// system state when asked and the tick message.
struct StatusJob final : CPollingThread::Job {
  explicit StatusJob(std::shared_ptr<CStatusPoller::Shared> shared) : s(std::move(shared)) {}
  bool Begin() override {
    hardware = s->connect ? s->connect() : nullptr;
    if (!hardware) return false;
    s->connected = true;
    double z = 0, x = 0, y = 0;
    if (hardware->ReadFocus(&z)) s->focusZ = z;
    if (hardware->ReadStage(&x, &y)) s->stageX = x, s->stageY = y;
    ReadState(*hardware, *s);
    return true;
  }
  void Tick() override {
    if (!s->visible) return;
    // The request is cleared before the read, so an event arriving meanwhile counts for the next
    // tick. While the window is hidden it stays pending.
    if (s->statePoll.exchange(0)) ReadState(*hardware, *s);
    ++s->ticks;
    if (s->window) PostMessageA(s->window, s->message, 0, 0);
  }
  void End() override { hardware.reset(); }
  std::shared_ptr<CStatusPoller::Shared> s;
  std::unique_ptr<IStatusHardware> hardware;
};

}  // namespace

CStatusPoller::CStatusPoller() : m_shared(std::make_shared<Shared>()) {}

CStatusPoller::~CStatusPoller() { Stop(5000); }

BOOL CStatusPoller::Start(HWND window, UINT message, Connect connect) {
  Stop(5000);
  // A new shared state for each thread: an abandoned one keeps its own.
  auto shared = std::make_shared<Shared>();
  // The last known positions carry over in case the first reads fail; the mode starts again at 4.
  shared->stageX = m_shared->stageX.load();
  shared->stageY = m_shared->stageY.load();
  shared->focusZ = m_shared->focusZ.load();
  shared->visible = m_shared->visible.load();
  shared->window = window;
  shared->message = message;
  shared->connect = std::move(connect);
  m_shared = shared;
  return m_thread.Start(std::make_shared<StatusJob>(shared), THREAD_PRIORITY_BELOW_NORMAL, kTickMs);
}

BOOL CStatusPoller::Stop(DWORD timeoutMs) { return m_thread.Stop(timeoutMs); }

void CStatusPoller::OnHardwareEvent(const char* name, LONG kind, const VARIANT& value) {
  if (!name) return;
  VARIANT number;
  VariantInit(&number);
  // A value that is no number drops the event, even for the sliders, whose value is not used.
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
