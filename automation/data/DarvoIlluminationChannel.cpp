/*
 * Passes one channel's settings to the server with three ways of writing. The name and the ABC
 * powers are written only on a difference, the wavelength and the detection channel name on each
 * call, and the power and the acquisition flag on a difference, followed by an event.
 * ResetToDefaults goes through the same setters and so follows the same rules.
 */
#include "automation/data/DarvoIlluminationChannel.h"

#include "automation/core/OwnEvents.h"

namespace {

double ClampPercent(double value) {
  if (value > 100.0) return 100.0;
  // A NaN fails the test above as well as value >= 0.0, so the negated form catches it; value <
  // 0.0 would let it through.
  if (!(value >= 0.0)) return 0.0;  // negative, or not a number
  return value;
}

}  // namespace

CString CDarvoIlluminationChannel::GetName() { return ReadText([](auto& o) { return o.get_Name(); }); }
void CDarvoIlluminationChannel::SetName(LPCSTR name) {
  ChangeText(name, [](auto& o) { return o.get_Name(); }, [](auto& o, LPCSTR v) { o.put_Name(v); });
}
LONG CDarvoIlluminationChannel::GetWavelength() {
  return Read(LONG(0), [](auto& o) { return static_cast<LONG>(o.get_Wavelength()); });
}
// A comparison with GetWavelength would not do here: that read truncates, so 488 would look
// unchanged while the server holds 488.6.
void CDarvoIlluminationChannel::SetWavelength(LONG nanometres) {
  Always([&](auto& o) { o.put_Wavelength(static_cast<double>(nanometres)); });
}
double CDarvoIlluminationChannel::GetPower() {
  return Read(0.0, [](auto& o) { return ClampPercent(o.get_Power()); });
}
void CDarvoIlluminationChannel::SetPower(double percent) {
  if (!m_bConnected) return;
  const double clamped = ClampPercent(percent);
  // Both sides are clamped, so asking for 130 while 100 is held is no change: no write and no
  // event.
  if (GetPower() == clamped) return;
  object_.put_Power(clamped);
  ThrowOwnPropertyEvent("AotfPower", 1, clamped);
}
SHORT CDarvoIlluminationChannel::GetAcquire() { return Read(SHORT(0), [](auto& o) { return o.get_Acquire(); }); }
// The flag is compared as a number, not as a truth value: going from 1 to -1 writes and raises the
// event.
void CDarvoIlluminationChannel::SetAcquire(SHORT acquire) {
  if (!m_bConnected || GetAcquire() == acquire) return;
  object_.put_Acquire(acquire);
  ThrowOwnPropertyEvent("AotfAcquire", 1, acquire);
}
CString CDarvoIlluminationChannel::GetDetectionChannelName() {
  return ReadText([](auto& o) { return o.get_DetectionChannelName(); });
}
void CDarvoIlluminationChannel::SetDetectionChannelName(LPCSTR name) {
  Always([&](auto& o) { o.put_DetectionChannelName(name ? name : ""); });
}
double CDarvoIlluminationChannel::GetPowerABC1() { return Read(0.0, [](auto& o) { return o.get_PowerABC1(); }); }
void CDarvoIlluminationChannel::SetPowerABC1(double value) {
  ChangeValue(value, [](auto& o) { return o.get_PowerABC1(); }, [](auto& o, double v) { o.put_PowerABC1(v); });
}
double CDarvoIlluminationChannel::GetPowerABC2() { return Read(0.0, [](auto& o) { return o.get_PowerABC2(); }); }
void CDarvoIlluminationChannel::SetPowerABC2(double value) {
  ChangeValue(value, [](auto& o) { return o.get_PowerABC2(); }, [](auto& o, double v) { o.put_PowerABC2(v); });
}

// Events come only from a power or flag that was not yet 0, so a channel already at zero raises
// none.
BOOL CDarvoIlluminationChannel::ResetToDefaults() {
  if (!m_bConnected) return FALSE;
  SetName("");
  SetWavelength(0);
  SetPower(0.0);
  SetPowerABC1(0.0);
  SetPowerABC2(0.0);
  SetDetectionChannelName("");
  SetAcquire(0);
  return TRUE;
}
