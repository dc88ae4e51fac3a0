/*
 * Reads and writes one laser entry, and can fill it from the hardware laser whose name it carries.
 * ApplyHardwareDefaults finds that laser through the owner's site and stores the result through
 * the ordinary setters, so equal values are not written again.
 */
#include "automation/data/DarvoLaser.h"

#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoSite.h"
#include "automation/hardware/KqvKetra.h"

CString CDarvoLaser::GetName() { return ReadText([](auto& o) { return o.get_IdAvailableLaser(); }); }
void CDarvoLaser::SetName(LPCSTR name) {
  ChangeText(name, [](auto& o) { return o.get_IdAvailableLaser(); },
             [](auto& o, LPCSTR v) { o.put_IdAvailableLaser(v); });
}
double CDarvoLaser::GetPower() { return Read(0.0, [](auto& o) { return o.get_Power(); }); }
void CDarvoLaser::SetPower(double power) {
  ChangeValue(power, [](auto& o) { return o.get_Power(); }, [](auto& o, double v) { o.put_Power(v); });
}
SHORT CDarvoLaser::GetAcquire() { return Read(SHORT(0), [](auto& o) { return o.get_Acquire(); }); }
void CDarvoLaser::SetAcquire(SHORT acquire) {
  if (!m_bConnected || GetAcquire() == acquire) return;
  // Raised before the write, so a handler running inside this call still reads the old flag.
  ThrowOwnPropertyEvent("LaserAcquire", 3, acquire);
  object_.put_Acquire(acquire);
}

BOOL CDarvoLaser::ApplyHardwareDefaults() {
  if (!m_bConnected) return FALSE;
  const CString name = GetName();
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site) return TRUE;
  CKetraLasers& lasers = site->GetHardware().Lasers();
  // Comes before the reads below, which concern the selected laser.
  if (!lasers.Select(name)) return TRUE;
  constexpr LONG kLaserOn = 1;
  SetAcquire(lasers.GetState() == kLaserOn ? 1 : 0);
  SetPower(DefaultPower(lasers.GetMaximumPower(), lasers.GetPowerChangeableFlags()));
  return TRUE;
}

double CDarvoLaser::DefaultPower(double maximum, LONG changeableFlags) {
  constexpr LONG kPercentOrMilliwatt = 1 | 2;
  // A maximum of 20 gives 15 with flags 1, 2 or 3, and 20 with flags 4, where neither bit is set.
  return changeableFlags & kPercentOrMilliwatt ? maximum * 0.75 : maximum;
}
