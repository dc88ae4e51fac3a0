#include "dataserver/toolbars/window/AnimateDialog.h"

#include <algorithm>

#include "dataserver/foundation/ProfileSettings.h"
#include "platform/win/WinUser.h"

namespace {
constexpr const char* kAnimateSection = "Animate";
// Holds the dialog's lock for a scope.
class Locked {
 public:
  explicit Locked(COwnerThreadLock& lock) : m_lock(lock) { m_lock.Lock(); }
  ~Locked() { m_lock.Unlock(); }

 private:
  COwnerThreadLock& m_lock;
};
}  // namespace

CAnimateDialog::CAnimateDialog() : CPlainToolWindow(3033, "Animate") { LoadProfile(); }

void CAnimateDialog::LoadProfile() {
  Locked hold(m_lock);
  m_speedIndex = static_cast<int>(GetProfileLong(kAnimateSection, "SpeedIndex", 0, 0, 1));
  m_slicesPerSecond[0] = static_cast<int>(GetProfileLong(kAnimateSection, "SlicesPerSecond1", 25, 1, 25));
  m_slicesPerSecond[1] = static_cast<int>(GetProfileLong(kAnimateSection, "SlicesPerSecond2", 10, 1, 25));
  m_increment = static_cast<int>(GetProfileLong(kAnimateSection, "Increment", 1, 1, 1000));
}

void CAnimateDialog::SaveProfile() const {
  WriteProfileLong(kAnimateSection, "SpeedIndex", m_speedIndex);
  WriteProfileLong(kAnimateSection, "SlicesPerSecond1", m_slicesPerSecond[0]);
  WriteProfileLong(kAnimateSection, "SlicesPerSecond2", m_slicesPerSecond[1]);
  WriteProfileLong(kAnimateSection, "Increment", m_increment);
}

BOOL CAnimateDialog::IsAnimating() {
  Locked hold(m_lock);
  return m_userVisible && m_viewEnabled && m_player != kStop;
}

int CAnimateDialog::GetSlicesPerSecond() {
  Locked hold(m_lock);
  return m_slicesPerSecond[m_speedIndex == 1 ? 1 : 0];
}

bool CAnimateDialog::StepForward(Dimension& d) {
  if (d.end < d.start && d.current > d.end) {
    d.current = d.current + 1 > d.count ? 1 : d.current + 1;
    return false;
  }
  if (d.current + 1 > d.end) {
    d.current = d.start;
    return true;
  }
  ++d.current;
  return false;
}

bool CAnimateDialog::StepBackward(Dimension& d) {
  if (d.end < d.start && d.current < d.start) {
    d.current = d.current == 1 ? d.count : d.current - 1;
    return false;
  }
  if (d.current - 1 < d.start) {
    d.current = d.end;
    return true;
  }
  --d.current;
  return false;
}

void CAnimateDialog::Tick(int direction) {
  auto step = [&](Dimension& d) { return direction > 0 ? StepForward(d) : StepBackward(d); };
  bool carry = true;
  if (m_dims[0].use) {
    carry = step(m_dims[0]);
    if (!carry) return;
  }
  if (m_dims[1].use) carry = step(m_dims[1]);
  if (m_dims[2].use && carry) step(m_dims[2]);
}

bool CAnimateDialog::AllAt(bool ends) const {
  for (const Dimension& d : m_dims)
    if (d.use && d.current != (ends ? d.end : d.start)) return false;
  return true;
}

BOOL CAnimateDialog::Step() {
  {
    Locked hold(m_lock);
    if (!m_userVisible && m_viewEnabled) return FALSE;
    int d = m_player == kBackAndForth ? m_direction : m_player == kBackward ? -1 : m_player == kForward ? 1 : 0;
    if (d == 0) return FALSE;
    for (int i = 0; i < m_increment; ++i) {
      if (m_player == kBackAndForth) {
        if (d > 0 && AllAt(true)) d = -1;
        else if (d < 0 && AllAt(false)) d = 1;
      }
      Tick(d);
    }
    m_direction = d;
  }
  if (m_hWnd && ::IsWindow(m_hWnd)) ::PostMessageA(m_hWnd, WM_COMMAND, kRefreshEdits, 0);
  return TRUE;
}

void CAnimateDialog::SetDimensions(int zCount, int timeCount, int channelCount) {
  Locked hold(m_lock);
  const int counts[3] = {zCount, timeCount, channelCount};
  for (int k = 0; k < 3; ++k) {
    Dimension& d = m_dims[k];
    if (d.count == counts[k]) continue;
    d.count = counts[k];
    d.start = 1;
    d.end = counts[k];
    if (d.current > d.count) d.current = d.count;
  }
  m_increment = std::min(m_increment, GetIncrementMaximum());
}

void CAnimateDialog::SetPositions(int z, int time, int channel) {
  Locked hold(m_lock);
  m_dims[0].current = z + 1;
  m_dims[1].current = time + 1;
  m_dims[2].current = channel + 1;
}

void CAnimateDialog::GetPositions(int* z, int* time, int* channel) {
  Locked hold(m_lock);
  if (z) *z = m_dims[0].current - 1;
  if (time) *time = m_dims[1].current - 1;
  if (channel) *channel = m_dims[2].current - 1;
}

int CAnimateDialog::GetIncrementMaximum() {
  Locked hold(m_lock);
  const long long product = static_cast<long long>(std::max(m_dims[0].count, 1)) * std::max(m_dims[1].count, 1) *
                            std::max(m_dims[2].count, 1);
  return static_cast<int>(std::clamp<long long>(product - 1, 1, 1000));
}

void CAnimateDialog::SetIncrement(int increment) {
  Locked hold(m_lock);
  m_increment = std::clamp(increment, 1, GetIncrementMaximum());
  NotifyOwner();
}

void CAnimateDialog::SetUse(int dimension, BOOL use) {
  Locked hold(m_lock);
  if (dimension >= 0 && dimension < 3) m_dims[dimension].use = use ? 1 : 0;
}

void CAnimateDialog::Press(int id) {
  {
    Locked hold(m_lock);
    switch (id) {
      case kForward: m_direction = 1, m_player = kForward; break;
      case kBackward: m_direction = -1, m_player = kBackward; break;
      case kBackAndForth: m_direction = 1, m_player = kBackAndForth; break;
      case kStop: m_direction = 0, m_player = kStop; break;
      case kToStart:
      case kToEnd:
        for (Dimension& d : m_dims)
          if (d.use) d.current = id == kToStart ? d.start : d.end;
        break;
      case kStepForward:
      case kStepBackward: {
        const bool forward = id == kStepForward;
        for (int i = 0; i < m_increment && !AllAt(forward); ++i) Tick(forward ? 1 : -1);
        break;
      }
      case kSpeed1: m_speedIndex = 0; break;
      case kSpeed2: m_speedIndex = 1; break;
      default: return;
    }
  }
  NotifyOwner();
}

void CAnimateDialog::CloseTool() {
  SaveProfile();
  Locked hold(m_lock);
  m_userVisible = FALSE;
  ApplyConditions();
}

void CAnimateDialog::NotifyOwner() {
  if (m_owner && m_owner->m_hWnd && ::IsWindow(m_owner->m_hWnd)) PostToOwner(kNotifyCommand);
}
