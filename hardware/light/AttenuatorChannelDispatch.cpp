/*
 * Translates automation calls into calls on the bound channel object. Answer and Do receive the
 * work as a lambda, and the lambdas convert between the COM types and the channel's own. A
 * calibration run clears the data, adds the measured points one by one and then calls lCalibrate.
 * Switching a wavelength also updates the laser lines and fires an event.
 */
#include "hardware/light/AttenuatorChannelDispatch.h"

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/light/AttenuatorChannelOle.h"
#include "hardware/light/LaserLines.h"
#include "interfaces/hardware/IHardware.h"

namespace yrel::hardware {

using O = CAttenuatorChannelOle;

STDMETHODIMP AttenuatorChannelDispatch::lWavelengthFromChannelIndex(LONG channel, LONG index, LONG* nm) {
  return Answer(nm, [=](O& o) { return LONG(o.WavelengthFromChannelIndex(int(channel), int(index))); });
}
STDMETHODIMP AttenuatorChannelDispatch::lWavelengthsPerChannel(LONG channel, LONG* count) {
  return Answer(count, [=](O& o) { return LONG(o.WavelengthsPerChannel(int(channel))); });
}
// Gives the kind of wavelength change, not the Status column. The text is empty if the channel has
// no usable record or more than one.
STDMETHODIMP AttenuatorChannelDispatch::strChannelStatus(LONG channel, BSTR* status) {
  return Answer(status, [=](O& o) { return yrel::com::BstrFromUtf8(o.GetChannelKind(int(channel))); });
}
STDMETHODIMP AttenuatorChannelDispatch::SwitchWavelength(LONG nm, SHORT* result) {
  return Answer(result, [nm](O& o) {
    CLaserLines* lines = CLaserLines::Current();
    // Checked before the switch, so without a hardware system or laser lines the database stays as
    // it is.
    if (!CHardwareSystem::Current() || !lines) return YesNo(false);
    const bool switched = o.SwitchWavelength(int(nm));
    // The laser lines' first four tracks carry the channel's new line.
    const long index = lines->GetIndexFromChannel(o.ChannelNumber());
    if (index >= 0)
      for (int track = 0; track < 4; ++track) lines->SetEntryWavelength(track, int(index), int(nm));
    // Fired after the laser line entries are set, so a listener that reads them finds the new
    // wavelength.
    if (switched) {
      VARIANT value;
      VariantInit(&value);
      value.vt = VT_I4;
      value.lVal = nm;
      FireHardwareEvent(eEventLaserline, o.Name(), 1, value);
    }
    return YesNo(switched);
  });
}
STDMETHODIMP AttenuatorChannelDispatch::lChannelNo(LONG* channel) {
  return Answer(channel, [](O& o) { return LONG(o.ChannelNumber()); });
}
STDMETHODIMP AttenuatorChannelDispatch::lWavelength(LONG* nm) {
  return Answer(nm, [](O& o) { return LONG(o.GetWavelength()); });
}
STDMETHODIMP AttenuatorChannelDispatch::bStoreAOMData(SHORT* result) {
  // The bound object is not used: the call goes over the whole channel registry, whichever channel
  // the client holds.
  return Answer(result, [](O&) { return YesNo(CAttenuatorChannels::StoreAllAOMData()); });
}
STDMETHODIMP AttenuatorChannelDispatch::ClearCalibrationData() {
  return Do([](O& o) { o.ClearCalibrationData(); });
}
STDMETHODIMP AttenuatorChannelDispatch::bAddMeasuredData(DOUBLE x, DOUBLE y, SHORT* result) {
  return Answer(result, [=](O& o) { return YesNo(o.AddMeasuredData(x, y)); });
}
// 0 means done; 1, 2, 3 and -1 are the failure codes that Calibrate also reports as text.
STDMETHODIMP AttenuatorChannelDispatch::lCalibrate(DOUBLE accuracy, LONG* result) {
  return Answer(result, [=](O& o) { return LONG(o.Calibrate(accuracy)); });
}
STDMETHODIMP AttenuatorChannelDispatch::bIsCalibrated(SHORT* calibrated) {
  return Answer(calibrated, [](O& o) { return YesNo(o.IsLineCalibrated()); });
}

}  // namespace yrel::hardware
