/*
 * Translates automation calls on laser lines into calls on the bound CLaserLines and, through it,
 * on the attenuator channels. A typical method hands a lambda to Answer together with the caller's
 * out pointer, or to Do when there is nothing to give back; the lambda receives the object and
 * turns its result into LONG, SHORT or BSTR. Many reads go straight to the channel of a
 * wavelength, while switching and power setting go through the object, which keeps the track
 * table. Several methods that take an index first turn it into a channel number and then share the
 * path of the channel methods.
 */
#include "hardware/light/LaserLinesDispatch.h"

#include "hardware/light/AttenuatorChannelOle.h"
#include "hardware/light/LaserLines.h"
#include "hardware/light/LaserOle.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {

using O = CLaserLines;
using yrel::com::BstrFromUtf8;

namespace {

// The channel of a wavelength through a reader; `none` without one.
template <class R, class F>
R OfChannel(O& o, LONG nm, R none, F read) {
  // R is deduced from `none` alone, so the literal a caller passes sets the result type: 0.0 gives
  // a double, 0L a long, std::string() a string. The reader runs only when a channel was found, so
  // it needs no null test of its own.
  CAttenuatorChannelOle* c = o.ChannelOfWavelength(nm);
  return c ? read(*c) : none;
}

}  // namespace

STDMETHODIMP LaserLinesDispatch::lCount(LONG* count) {
  return Answer(count, [](O& o) { return LONG(o.Count()); });
}
STDMETHODIMP LaserLinesDispatch::bLineInfo(LONG index, LONG* nm, DOUBLE* attenuation, SHORT* on, BSTR* laser,
                                           SHORT* result) {
  // These four are written before Answer runs, so they are tested here. On entry *laser must hold
  // null or a real BSTR, because it is freed below; an uninitialised pointer would be passed to
  // SysFreeString.
  if (!nm || !attenuation || !on || !laser) return E_POINTER;
  *nm = 0;
  *attenuation = 0;
  *on = 0;
  // The name travels in and out: the caller's text is let go before the answer replaces it.
  SysFreeString(*laser);
  *laser = nullptr;
  return Answer(result, [&](O& o) {
    long wavelength = 0;
    double percent = 0;
    bool isOn = false;
    std::string name;
    const bool found = o.LineInfo(index, wavelength, percent, isOn, name);
    *nm = wavelength;
    *attenuation = percent;
    *on = YesNo(isOn);
    // Only a found line gets a name; otherwise the caller keeps the null set above. The three
    // values are copied out either way.
    if (found) *laser = BstrFromUtf8(name);
    return YesNo(found);
  });
}
STDMETHODIMP LaserLinesDispatch::bExists(LONG nm, SHORT* exists) {
  return Answer(exists, [nm](O& o) { return YesNo(o.ChannelOfWavelength(nm) != nullptr); });
}
STDMETHODIMP LaserLinesDispatch::pFindLaser(LONG nm, IDispatch** laser) {
  return Answer(laser, [nm](O& o) {
    CLaserOle* found = o.LaserOfWavelength(nm);
    IDispatch* dispatch = found ? found->GetDispatch() : nullptr;
    // GetDispatch lends the laser's own pointer, while a COM caller releases what it receives, so
    // one reference is added for it. Without this, that release would use up the reference the
    // laser holds.
    if (dispatch) dispatch->AddRef();
    return dispatch;
  });
}
STDMETHODIMP LaserLinesDispatch::dGetChannelPowerPerc(LONG nm, DOUBLE* percent) {
  // A wavelength without a channel reads as 0.0, the same as a channel at zero percent; bExists
  // tells the two apart.
  return Answer(percent, [nm](O& o) { return OfChannel(o, nm, 0.0, [](auto& c) { return c.ReadAttenuation(); }); });
}
STDMETHODIMP LaserLinesDispatch::bSetChannelPowerPerc(LONG nm, DOUBLE percent, SHORT* result) {
  // This form without a track works on track 0; bPutChannelPowerPerc takes the track from the
  // caller.
  return Answer(result, [=](O& o) { return YesNo(o.PutChannelPowerPerc(0, nm, percent)); });
}
STDMETHODIMP LaserLinesDispatch::bIsLaserOn(LONG nm, SHORT* on) {
  return Answer(on, [nm](O& o) { return YesNo(o.IsLaserOn(nm)); });
}
STDMETHODIMP LaserLinesDispatch::lGetAttenuatorType(LONG nm, LONG* type) {
  return Answer(type, [nm](O& o) { return LONG(o.AttenuatorType(nm)); });
}
STDMETHODIMP LaserLinesDispatch::bSetConstChannelVoltage(LONG nm, DOUBLE volts, SHORT* result) {
  return Answer(result, [=](O& o) { return YesNo(o.SetConstChannelVoltage(nm, volts)); });
}
STDMETHODIMP LaserLinesDispatch::strChannelName(LONG nm, BSTR* name) {
  return Answer(name, [nm](O& o) {
    return BstrFromUtf8(OfChannel(o, nm, std::string(), [](auto& c) { return c.Name(); }));
  });
}
STDMETHODIMP LaserLinesDispatch::dGetAOTFCoefficient(LONG nm, LONG set, LONG index, DOUBLE* value) {
  return Answer(value, [=](O& o) {
    return OfChannel(o, nm, 0.0, [=](auto& c) { return c.GetCoefficient(int(set), int(index)); });
  });
}
STDMETHODIMP LaserLinesDispatch::bSetAOTFCoefficient(LONG nm, LONG set, LONG index, DOUBLE value, SHORT* result) {
  return Answer(result, [=](O& o) {
    // No is the answer both for a wavelength without a channel and for a SetCoefficient that
    // returns false.
    return YesNo(OfChannel(o, nm, false, [=](auto& c) { return c.SetCoefficient(int(set), int(index), value); }));
  });
}
STDMETHODIMP LaserLinesDispatch::get_bChannelOn(LONG nm, SHORT* on) {
  // The state comes from the channel itself, whereas put_bChannelOn goes through the object with
  // track 0.
  return Answer(on, [nm](O& o) { return YesNo(OfChannel(o, nm, false, [](auto& c) { return c.IsOn(); })); });
}
STDMETHODIMP LaserLinesDispatch::put_bChannelOn(LONG nm, SHORT on) {
  // Any nonzero SHORT counts as on, so VARIANT_TRUE (-1) and a plain 1 do the same.
  return Do([=](O& o) { o.PutbChannelOn(0, nm, on != 0); });
}
STDMETHODIMP LaserLinesDispatch::get_dChannelVoltage(LONG nm, DOUBLE* volts) {
  return Answer(volts, [nm](O& o) { return o.ChannelVoltage(nm); });
}
STDMETHODIMP LaserLinesDispatch::put_dChannelVoltage(LONG nm, DOUBLE volts) {
  return Do([=](O& o) { o.PutChannelVoltage(nm, volts); });
}
STDMETHODIMP LaserLinesDispatch::get_ChannelPosition(LONG nm, DOUBLE* position) {
  return Answer(position, [nm](O& o) {
    // Only attenuator type 2 has a position to read; any other type answers -1000.0. The channel
    // is used without a null test, which relies on AttenuatorType answering 2 only for a
    // wavelength that has a channel.
    return o.AttenuatorType(nm) == 2 ? o.ChannelOfWavelength(nm)->ReadPosition() : -1000.0;
  });
}
STDMETHODIMP LaserLinesDispatch::put_ChannelPosition(LONG nm, DOUBLE position) {
  return Do([=](O& o) {
    // For other types the lambda does nothing, so the caller gets no sign that the position was
    // not written.
    if (o.AttenuatorType(nm) == 2) o.ChannelOfWavelength(nm)->WritePosition(0, position);
  });
}
STDMETHODIMP LaserLinesDispatch::get_MaxValue(LONG nm, DOUBLE* value) {
  return Answer(value, [nm](O& o) { return OfChannel(o, nm, 0.0, [](auto& c) { return c.MaxValue(); }); });
}
STDMETHODIMP LaserLinesDispatch::put_MaxValue(LONG, DOUBLE) {
  // Accepts the call and drops both arguments: the maximum can be read through get_MaxValue but is
  // not changed here.
  return Do([](O&) {});
}
STDMETHODIMP LaserLinesDispatch::dUpdatePowerPerc(LONG nm, DOUBLE* percent) {
  // Same lookup as dGetChannelPowerPerc, but the channel is asked through UpdateAttenuation
  // instead of ReadAttenuation.
  return Answer(percent, [nm](O& o) { return OfChannel(o, nm, 0.0, [](auto& c) { return c.UpdateAttenuation(); }); });
}
STDMETHODIMP LaserLinesDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](O&) {
    bool any = false;
    // IsBusy stands left of || so that it is called on each channel even after one has reported
    // busy; with the operands swapped, the loop would stop asking after the first busy one. With
    // no channels the answer is no.
    for (CAttenuatorChannelOle* c : CAttenuatorChannelOle::Devices().All()) any = c->IsBusy() || any;
    return YesNo(any);
  });
}
STDMETHODIMP LaserLinesDispatch::lPossibleWavelengthMin(LONG* nm) {
  // 300 when the object reports UV, otherwise 400. Together with the maximum, 1100 for IR and 700
  // without, a system that has neither spans 400 to 700.
  return Answer(nm, [](O& o) { return LONG(o.PossibleWavelengthMin()); });
}
STDMETHODIMP LaserLinesDispatch::lPossibleWavelengthMax(LONG* nm) {
  return Answer(nm, [](O& o) { return LONG(o.PossibleWavelengthMax()); });
}
STDMETHODIMP LaserLinesDispatch::GetDeviceType(LONG* type) {
  return Answer(type, [](O& o) { return LONG(o.DeviceType()); });
}
STDMETHODIMP LaserLinesDispatch::strChannelStatus(LONG channel, BSTR* status) {
  // The argument is a channel number, not a position in the registry; strChannelStatusFromIndex
  // converts a position first.
  return Answer(status, [channel](O& o) { return BstrFromUtf8(o.ChannelKind(channel)); });
}
STDMETHODIMP LaserLinesDispatch::lWavelengthsPerChannel(LONG channel, LONG* count) {
  return Answer(count, [channel](O& o) { return LONG(o.WavelengthsPerChannel(channel)); });
}
STDMETHODIMP LaserLinesDispatch::lWavelengthFromChannelIndex(LONG channel, LONG index, LONG* nm) {
  return Answer(nm, [=](O& o) { return LONG(o.WavelengthFromChannelIndex(channel, index)); });
}
STDMETHODIMP LaserLinesDispatch::SwitchWavelength(LONG channel, LONG nm, SHORT* result) {
  return Answer(result, [=](O& o) { return YesNo(o.SwitchWavelength(channel, nm)); });
}
STDMETHODIMP LaserLinesDispatch::lWavelengthFromChannel(LONG channel, LONG* nm) {
  return Answer(nm, [channel](O& o) {
    CAttenuatorChannelOle* c = o.ChannelOfNumber(channel);
    // 0 stands for a channel number that no channel has.
    return LONG(c ? c->GetWavelength() : 0);
  });
}
STDMETHODIMP LaserLinesDispatch::bStoreAOMData(SHORT* result) {
  return Answer(result, [](O& o) { return YesNo(o.StoreAOMData()); });
}
STDMETHODIMP LaserLinesDispatch::PutbChannelOn(LONG track, LONG nm, SHORT on) {
  return Do([=](O& o) { o.PutbChannelOn(track, nm, on != 0); });
}
STDMETHODIMP LaserLinesDispatch::bPutChannelPowerPerc(LONG track, LONG nm, DOUBLE percent, SHORT* result) {
  return Answer(result, [=](O& o) { return YesNo(o.PutChannelPowerPerc(track, nm, percent)); });
}
STDMETHODIMP LaserLinesDispatch::bIsWavelengthTunable(LONG nm, SHORT* tunable) {
  return Answer(tunable, [nm](O& o) { return YesNo(o.TunableChannel(nm) != nullptr); });
}
STDMETHODIMP LaserLinesDispatch::lGetTunableWavelengthMinimum(LONG nm, LONG* minimum) {
  return Answer(minimum, [nm](O& o) {
    CAttenuatorChannelOle* c = o.TunableChannel(nm);
    // A line that cannot be tuned answers its own wavelength here and as the maximum, so 488 gives
    // the range 488 to 488.
    return LONG(c ? c->GetMinWavelength() : nm);
  });
}
STDMETHODIMP LaserLinesDispatch::lGetTunableWavelengthMaximum(LONG nm, LONG* maximum) {
  return Answer(maximum, [nm](O& o) {
    CAttenuatorChannelOle* c = o.TunableChannel(nm);
    return LONG(c ? c->GetMaxWavelength() : nm);
  });
}
STDMETHODIMP LaserLinesDispatch::bTuneWavelength(LONG nm, LONG newNm, SHORT* result) {
  return Answer(result, [=](O& o) { return YesNo(o.TuneWavelength(nm, newNm)); });
}
STDMETHODIMP LaserLinesDispatch::GetChannelFromIndex(LONG index, LONG* channel) {
  return Answer(channel, [index](O& o) { return LONG(o.GetChannelFromIndex(index)); });
}
STDMETHODIMP LaserLinesDispatch::GetIndexFromChannel(LONG channel, LONG* index) {
  return Answer(index, [channel](O& o) { return LONG(o.GetIndexFromChannel(channel)); });
}
STDMETHODIMP LaserLinesDispatch::strChannelStatusFromIndex(LONG index, BSTR* status) {
  // Works in two steps: the position becomes a channel number, then the channel method answers. If
  // position 2 holds channel 5, this is the same as strChannelStatus(5).
  return strChannelStatus(ChannelOfIndex(index), status);
}
STDMETHODIMP LaserLinesDispatch::lWavelengthsPerIndex(LONG index, LONG* count) {
  return lWavelengthsPerChannel(ChannelOfIndex(index), count);
}
STDMETHODIMP LaserLinesDispatch::lWavelengthFromIndexIndex(LONG index, LONG indexInChannel, LONG* nm) {
  return lWavelengthFromChannelIndex(ChannelOfIndex(index),
                                     indexInChannel, nm);
}
STDMETHODIMP LaserLinesDispatch::SwitchWavelengthFromIndex(LONG index, LONG nm, SHORT* result) {
  // Uses the object's own index method instead of converting through ChannelOfIndex as the
  // neighbouring index methods do.
  return Answer(result, [=](O& o) { return YesNo(o.SwitchWavelengthFromIndex(index, nm)); });
}
STDMETHODIMP LaserLinesDispatch::lWavelengthFromIndex(LONG index, LONG* nm) {
  return lWavelengthFromChannel(ChannelOfIndex(index), nm);
}
STDMETHODIMP LaserLinesDispatch::bIsForFCS(LONG nm, SHORT* fcs) {
  // Without a channel the answer is yes, unlike the other OfChannel reads, which fall back to no,
  // 0 or an empty text.
  return Answer(fcs, [nm](O& o) { return YesNo(OfChannel(o, nm, true, [](auto& c) { return c.ForFcs(); })); });
}
STDMETHODIMP LaserLinesDispatch::SetTracks(LONG count, LONG first, LONG, LONG, LONG) {
  // Only the count and the first track reach the object; the last three arguments are accepted and
  // ignored.
  return Do([=](O& o) { o.SetTracks(count, first); });
}
STDMETHODIMP LaserLinesDispatch::bSetPowerPercWithIncr(LONG track, LONG nm, DOUBLE percent, DOUBLE increment,
                                                       DOUBLE reference, SHORT* result) {
  return Answer(result, [=](O& o) { return YesNo(o.SetPowerPercWithIncr(track, nm, percent, increment, reference)); });
}
STDMETHODIMP LaserLinesDispatch::HoldLineReady(SHORT handle, LONG nm, SHORT on, SHORT* result) {
  // The object's short is passed on as it is, without YesNo, so the caller sees its exact value.
  return Answer(result, [=](O& o) { return o.HoldLineReady(handle, nm, on != 0); });
}
STDMETHODIMP LaserLinesDispatch::GetChannelFromWavelength(LONG nm, LONG* channel) {
  // 0 stands for a wavelength without a channel; the long literal makes the template's result a
  // long.
  return Answer(channel, [nm](O& o) { return LONG(OfChannel(o, nm, 0L, [](auto& c) { return c.ChannelNumber(); })); });
}
STDMETHODIMP LaserLinesDispatch::bIsScannershutterOffOrConstIllum(LONG nm, SHORT* result) {
  return Answer(result, [nm](O& o) { return YesNo(o.IsScannershutterOffOrConstIllum(nm)); });
}
STDMETHODIMP LaserLinesDispatch::SetCalibrationWavelength(LONG nm) {
  return Do([nm](O& o) {
    // A wavelength without a channel is passed over quietly.
    if (CAttenuatorChannelOle* c = o.ChannelOfWavelength(nm)) c->UpdateCalibrationWavelength();
  });
}
STDMETHODIMP LaserLinesDispatch::lGetAOMNo(LONG nm, LONG* number) {
  return Answer(number, [nm](O& o) { return LONG(OfChannel(o, nm, 0, [](auto& c) { return c.lGetAOMNo(); })); });
}
STDMETHODIMP LaserLinesDispatch::bEnableAOM(LONG track, LONG number, SHORT on, SHORT* result) {
  return Answer(result, [=](O& o) { return YesNo(o.EnableAOM(track, number, on != 0)); });
}
STDMETHODIMP LaserLinesDispatch::GetAOMBlankingState(LONG track, LONG number, LONG* state, SHORT* result) {
  // The state is read as well as written inside the lambda, so the pointer is tested first.
  if (!state) return E_POINTER;
  return Answer(result, [=](O& o) {
    // Starts from the caller's value, so a call that leaves it untouched hands the same number
    // back. The local also bridges the caller's LONG and the long reference the object takes.
    long value = *state;
    const bool ok = o.GetAOMBlankingState(track, number, value);
    *state = value;
    return YesNo(ok);
  });
}

}  // namespace yrel::hardware
