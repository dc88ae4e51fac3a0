/*
 * Exposes a detection channel to macros. Reads go through Value, Text or Flag and writes through
 * the Put helpers, which take the name to record, the value and the wrapper's member function;
 * limits and side effects are therefore a matter for the wrapper. The one piece of real work is
 * CreateWithTrack, which builds the object together with the track it belongs to and keeps that
 * track alive for it. The calculations at the end hand back a number and put no property here.
 */
#include "automation/data/CoDarvoDetectionChannel.h"

// Takes over the caller's references to channel and track, whatever the outcome; the caller must
// not release them afterwards. On failure out stays null. S_FALSE counts as success for SUCCEEDED,
// so callers should compare with S_OK or test out.
HRESULT CoDarvoDetectionChannel::CreateWithTrack(CKqvInterface* owner, IDispatch* channel, IDispatch* track,
                                                 IDarvoDetectionChannel** out) {
  *out = nullptr;
  if (!owner || !channel || !track) {
    // Either pointer may be the missing one, so each is tested before its reference is given back.
    if (channel) channel->Release();
    if (track) track->Release();
    return S_FALSE;
  }
  // On the heap and not on the stack, because the track has to outlive this function and its
  // address must stay the same.
  auto held = std::make_unique<CDarvoTrack>();
  if (!held->Attach(owner, track)) {
    // Only the channel is released: the track's reference went to Attach, which is responsible for
    // it even when it fails.
    channel->Release();
    return S_FALSE;
  }
  // The plain pointer is taken now, as held gives up its ownership below. Moving the unique_ptr
  // does not move the track, so this address stays valid.
  CDarvoTrack* bound = held.get();
  IDarvoDetectionChannel* made = nullptr;
  const HRESULT hr = Create(owner, channel, &made, bound);
  // Compared with S_OK because S_FALSE would slip past FAILED. The channel's reference was passed
  // to Create and is not released here; the track goes with held.
  if (hr != S_OK) return hr;
  // From here the object owns the track that its wrapper was bound to. Without this the track
  // would be destroyed on return and the wrapper left with a dangling pointer. The cast holds
  // because this class's own Create made the object.
  static_cast<CoDarvoDetectionChannel*>(made)->heldTrack_ = std::move(held);
  *out = made;
  return S_OK;
}

STDMETHODIMP CoDarvoDetectionChannel::get_Name(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetName(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_Name(BSTR value) { return PutText("Name", value, &CDarvoDetectionChannel::SetName); }
STDMETHODIMP CoDarvoDetectionChannel::get_PointDetector(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetPointDetector(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_PointDetector(BSTR value) { return PutText("PointDetector", value, &CDarvoDetectionChannel::SetPointDetector); }
STDMETHODIMP CoDarvoDetectionChannel::get_DetectorGainFirstImage(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetDetectorGainFirstImage(); });
}
// Uses ApplyDetectorGain, the same function as DetectorGainLastImage and DetectorGain; the three
// puts differ only in the name they record, while the reads have a getter each.
STDMETHODIMP CoDarvoDetectionChannel::put_DetectorGainFirstImage(DOUBLE value) {
  return PutDouble("DetectorGainFirstImage", value, &CDarvoDetectionChannel::ApplyDetectorGain);
}
STDMETHODIMP CoDarvoDetectionChannel::get_DetectorGainlastImage(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetDetectorGainLastImage(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_DetectorGainlastImage(DOUBLE value) {
  // The recorded name has a capital L where the interface member has a small one; VBA ignores case
  // in names, so the line still replays.
  return PutDouble("DetectorGainLastImage", value, &CDarvoDetectionChannel::ApplyDetectorGain);
}
STDMETHODIMP CoDarvoDetectionChannel::get_amplifier(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetAmplifier(); });
}
// Recorded with a capital A, although the member is spelt in small letters; the same holds for
// Pinhole below.
STDMETHODIMP CoDarvoDetectionChannel::put_amplifier(BSTR value) { return PutText("Amplifier", value, &CDarvoDetectionChannel::SetAmplifier); }
STDMETHODIMP CoDarvoDetectionChannel::get_AmplifierGainFirstImage(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetAmplifierGainFirstImage(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_AmplifierGainFirstImage(DOUBLE value) {
  // The amplifier gains and offsets go to separate setters for first and last image, unlike the
  // detector gain above, so setting one does not call the other.
  return PutDouble("AmplifierGainFirstImage", value, &CDarvoDetectionChannel::SetAmplifierGainFirstImage);
}
STDMETHODIMP CoDarvoDetectionChannel::get_AmplifierGainLastImage(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetAmplifierGainLastImage(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_AmplifierGainLastImage(DOUBLE value) {
  return PutDouble("AmplifierGainLastImage", value, &CDarvoDetectionChannel::SetAmplifierGainLastImage);
}
STDMETHODIMP CoDarvoDetectionChannel::get_AmplifierOffsetFirstImage(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetAmplifierOffsetFirstImage(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_AmplifierOffsetFirstImage(DOUBLE value) {
  return PutDouble("AmplifierOffsetFirstImage", value, &CDarvoDetectionChannel::SetAmplifierOffsetFirstImage);
}
STDMETHODIMP CoDarvoDetectionChannel::get_AmplifierOffsetLastImage(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetAmplifierOffsetLastImage(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_AmplifierOffsetLastImage(DOUBLE value) {
  return PutDouble("AmplifierOffsetLastImage", value, &CDarvoDetectionChannel::SetAmplifierOffsetLastImage);
}
STDMETHODIMP CoDarvoDetectionChannel::get_pinhole(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetPinhole(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_pinhole(BSTR value) { return PutText("Pinhole", value, &CDarvoDetectionChannel::SetPinhole); }
STDMETHODIMP CoDarvoDetectionChannel::get_PinholeDiameter(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetPinholeDiameter(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_PinholeDiameter(DOUBLE value) {
  // Takes the path through ApplyPinholeDiameter instead of a plain setter.
  // CalcPinholeDiameterFromAiry below gives a diameter in micrometres that a macro can put here.
  return PutDouble("PinholeDiameter", value, &CDarvoDetectionChannel::ApplyPinholeDiameter);
}
STDMETHODIMP CoDarvoDetectionChannel::get_FilterSet1(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetFilterSet1(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_FilterSet1(BSTR value) { return PutText("FilterSet1", value, &CDarvoDetectionChannel::SetFilterSet1); }
STDMETHODIMP CoDarvoDetectionChannel::get_Filter1(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetFilter1(); });
}
// Filter1 goes through ApplyFilter1, whereas Filter2 and both filter sets use plain setters; the
// two filters are not interchangeable when this code is changed.
STDMETHODIMP CoDarvoDetectionChannel::put_Filter1(BSTR value) { return PutText("Filter1", value, &CDarvoDetectionChannel::ApplyFilter1); }
STDMETHODIMP CoDarvoDetectionChannel::get_FilterSet2(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetFilterSet2(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_FilterSet2(BSTR value) { return PutText("FilterSet2", value, &CDarvoDetectionChannel::SetFilterSet2); }
STDMETHODIMP CoDarvoDetectionChannel::get_Filter2(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetFilter2(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_Filter2(BSTR value) { return PutText("Filter2", value, &CDarvoDetectionChannel::SetFilter2); }
STDMETHODIMP CoDarvoDetectionChannel::get_Integrator(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetIntegrator(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_Integrator(BSTR value) { return PutText("Integrator", value, &CDarvoDetectionChannel::SetIntegrator); }
STDMETHODIMP CoDarvoDetectionChannel::get_CountingTrigger(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetCountingTrigger(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_CountingTrigger(DOUBLE value) {
  return PutDouble("CountingTrigger", value, &CDarvoDetectionChannel::SetCountingTrigger);
}
STDMETHODIMP CoDarvoDetectionChannel::get_IntegratorMode(LONG* value) {
  return Value(value, [](auto& w) { return w.GetIntegratorMode(); });
}
// The number is passed on as it comes; no range is checked at this level, nor for SpecialMode
// below.
STDMETHODIMP CoDarvoDetectionChannel::put_IntegratorMode(LONG value) { return PutLong("IntegratorMode", value, &CDarvoDetectionChannel::SetIntegratorMode); }
STDMETHODIMP CoDarvoDetectionChannel::get_SpecialMode(LONG* value) {
  return Value(value, [](auto& w) { return w.GetSpecialMode(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_SpecialMode(LONG value) { return PutLong("SpecialMode", value, &CDarvoDetectionChannel::SetSpecialMode); }
STDMETHODIMP CoDarvoDetectionChannel::get_Acquire(VARIANT_BOOL* value) {
  return Flag(value, [](auto& w) { return w.GetAcquire(); });
}
// Sets this flag alone, without the update pass that the data channel's Acquire runs. On a track
// that is neither bleach nor spectral, the next UpdateChannelAcquire overwrites it from the data
// channel of the same name, so a lasting change is made on the data channel.
STDMETHODIMP CoDarvoDetectionChannel::put_Acquire(VARIANT_BOOL value) { return PutBool("Acquire", value, &CDarvoDetectionChannel::SetAcquire); }
STDMETHODIMP CoDarvoDetectionChannel::get_AmplifierGain(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetAmplifierGain(); });
}
// A property of its own beside the first and last image gains, with its own getter and setter; the
// same goes for AmplifierOffset.
STDMETHODIMP CoDarvoDetectionChannel::put_AmplifierGain(DOUBLE value) {
  return PutDouble("AmplifierGain", value, &CDarvoDetectionChannel::SetAmplifierGain);
}
STDMETHODIMP CoDarvoDetectionChannel::get_AmplifierOffset(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetAmplifierOffset(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_AmplifierOffset(DOUBLE value) {
  return PutDouble("AmplifierOffset", value, &CDarvoDetectionChannel::SetAmplifierOffset);
}
STDMETHODIMP CoDarvoDetectionChannel::get_DetectorGain(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetDetectorGain(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_DetectorGain(DOUBLE value) {
  // Shares ApplyDetectorGain with the first and last image puts, so a change to that function
  // affects three properties.
  return PutDouble("DetectorGain", value, &CDarvoDetectionChannel::ApplyDetectorGain);
}
STDMETHODIMP CoDarvoDetectionChannel::get_DetectorGainABC1(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetDetectorGainABC1(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_DetectorGainABC1(DOUBLE value) {
  // Unlike DetectorGain, the two ABC gains use plain setters and do not pass through
  // ApplyDetectorGain.
  return PutDouble("DetectorGainABC1", value, &CDarvoDetectionChannel::SetDetectorGainABC1);
}
STDMETHODIMP CoDarvoDetectionChannel::get_DetectorGainABC2(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetDetectorGainABC2(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_DetectorGainABC2(DOUBLE value) {
  return PutDouble("DetectorGainABC2", value, &CDarvoDetectionChannel::SetDetectorGainABC2);
}
STDMETHODIMP CoDarvoDetectionChannel::get_AmplifierGainABC1(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetAmplifierGainABC1(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_AmplifierGainABC1(DOUBLE value) {
  return PutDouble("AmplifierGainABC1", value, &CDarvoDetectionChannel::SetAmplifierGainABC1);
}
STDMETHODIMP CoDarvoDetectionChannel::get_AmplifierGainABC2(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetAmplifierGainABC2(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_AmplifierGainABC2(DOUBLE value) {
  return PutDouble("AmplifierGainABC2", value, &CDarvoDetectionChannel::SetAmplifierGainABC2);
}
STDMETHODIMP CoDarvoDetectionChannel::get_AmplifierOffsetABC1(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetAmplifierOffsetABC1(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_AmplifierOffsetABC1(DOUBLE value) {
  return PutDouble("AmplifierOffsetABC1", value, &CDarvoDetectionChannel::SetAmplifierOffsetABC1);
}
STDMETHODIMP CoDarvoDetectionChannel::get_AmplifierOffsetABC2(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetAmplifierOffsetABC2(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_AmplifierOffsetABC2(DOUBLE value) {
  return PutDouble("AmplifierOffsetABC2", value, &CDarvoDetectionChannel::SetAmplifierOffsetABC2);
}
STDMETHODIMP CoDarvoDetectionChannel::get_ZovWavelengthStart1(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetZovWavelengthStart1(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_ZovWavelengthStart1(DOUBLE value) {
  // Start and end are put one at a time and not compared here, so a macro can move a range in
  // either order and may pass through a state where start lies above end.
  return PutDouble("ZovWavelengthStart1", value, &CDarvoDetectionChannel::SetZovWavelengthStart1);
}
STDMETHODIMP CoDarvoDetectionChannel::get_ZovWavelengthEnd1(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetZovWavelengthEnd1(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_ZovWavelengthEnd1(DOUBLE value) {
  return PutDouble("ZovWavelengthEnd1", value, &CDarvoDetectionChannel::SetZovWavelengthEnd1);
}
STDMETHODIMP CoDarvoDetectionChannel::get_ZovWavelengthStart2(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetZovWavelengthStart2(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_ZovWavelengthStart2(DOUBLE value) {
  return PutDouble("ZovWavelengthStart2", value, &CDarvoDetectionChannel::SetZovWavelengthStart2);
}
STDMETHODIMP CoDarvoDetectionChannel::get_ZovWavelengthEnd2(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetZovWavelengthEnd2(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_ZovWavelengthEnd2(DOUBLE value) {
  return PutDouble("ZovWavelengthEnd2", value, &CDarvoDetectionChannel::SetZovWavelengthEnd2);
}
STDMETHODIMP CoDarvoDetectionChannel::get_ZovSpectralScanChannels(LONG* value) {
  return Value(value, [](auto& w) { return w.GetZovSpectralScanChannels(); });
}
// An integer count, so it goes through PutLong, unlike the wavelengths before it, which are
// doubles.
STDMETHODIMP CoDarvoDetectionChannel::put_ZovSpectralScanChannels(LONG value) { return PutLong("ZovSpectralScanChannels", value, &CDarvoDetectionChannel::SetZovSpectralScanChannels); }
STDMETHODIMP CoDarvoDetectionChannel::get_DyeName(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetDyeName(); });
}
STDMETHODIMP CoDarvoDetectionChannel::put_DyeName(BSTR value) { return PutText("DyeName", value, &CDarvoDetectionChannel::SetDyeName); }
STDMETHODIMP CoDarvoDetectionChannel::get_DyeFolderName(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetDyeFolder(); });
}
// As with the data channel, the wrapper says DyeFolder while the interface name DyeFolderName is
// the one recorded.
STDMETHODIMP CoDarvoDetectionChannel::put_DyeFolderName(BSTR value) { return PutText("DyeFolderName", value, &CDarvoDetectionChannel::SetDyeFolder); }
STDMETHODIMP CoDarvoDetectionChannel::CalculateAiryUnits(DOUBLE* airyUnits) {
  // The interface member takes no input, so the wrapper's argument is fixed at 0.0;
  // CalculateZResolution and CalculateOptimalXYResolution do the same.
  return Value(airyUnits, [](auto& w) { return w.CalculateAiryUnits(0.0); });
}
STDMETHODIMP CoDarvoDetectionChannel::CalculateZResolution(DOUBLE* micrometres) {
  return Value(micrometres, [](auto& w) { return w.CalculateZResolution(0.0); });
}
// The one calculation here that takes a number from the macro. The diameter comes back through
// micrometres and is not applied by this member; that takes a separate put of PinholeDiameter.
STDMETHODIMP CoDarvoDetectionChannel::CalcPinholeDiameterFromAiry(DOUBLE Airy, DOUBLE* micrometres) {
  return Value(micrometres, [&](auto& w) { return w.CalcPinholeDiameterFromAiry(Airy); });
}
STDMETHODIMP CoDarvoDetectionChannel::CalculateOptimalXYResolution(LONG* pixels) {
  // The result is a whole number of pixels, hence the LONG, where the other three calculations
  // return doubles.
  return Value(pixels, [](auto& w) { return w.CalculateOptimalXYResolution(0.0); });
}
