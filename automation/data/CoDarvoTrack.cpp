/*
 * Exposes one track to automation clients by turning interface calls into calls on the wrapper
 * held in wrapper_. Plain properties pass through the inherited Value, Text, Flag and Put helpers.
 * Actions that belong in a macro go through Recorded, which writes the macro line before it acts,
 * while members that answer a channel or beam splitter go through HandOut, which writes the line
 * after the object exists. SetMode and GetMode translate between mode numbers and the wrapper's
 * separate mode calls. Members taking a channel number first turn it into a name and then search
 * by that name.
 */
#include "automation/data/CoDarvoTrack.h"

#include <initializer_list>
#include <utility>

#include "automation/core/ChannelNames.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/CoDarvoBeamSplitter.h"
#include "automation/data/CoDarvoDataChannel.h"
#include "automation/data/CoDarvoDetectionChannel.h"
#include "automation/data/CoDarvoIlluminationChannel.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/LaserLineNames.h"
#include "automation/hardware/KqvKetra.h"
#include "platform/atl/AtlBase.h"

// Writes the macro line, then runs act on the wrapper and puts its answer into done. The line
// therefore stands in the macro even when act answers false or fails. A caller builds the complete
// line itself; path is the shorter text that RecordPathLine receives beside it.
template <class Act>
HRESULT CoDarvoTrack::Recorded(const std::string& path, const std::string& line, VARIANT_BOOL* done, Act&& act) {
  // Declared outside the try block so that one scope spans both the recording and the member call
  // that follows; moving it inside would end it before the act runs.
  CKqvModuleScope scope;
  try {
    // Recording has its own try block because it runs ahead of the KqvMember frame, and a C++
    // exception must not leave a COM method. If it throws, the error is reported for
    // IID_IDarvoTrack, the act is skipped and done is not written.
    RecordPathLine(path, line);
  } catch (...) {
    return kqv::ReportCurrentException(IID_IDarvoTrack);
  }
  return KqvMember(IID_IDarvoTrack, [&] {
    *done = VARIANT_FALSE;
    // An act that answers false is no COM error in itself: the answer travels in done, which was
    // set to VARIANT_FALSE beforehand so that it holds a defined value if act does not return.
    return KqvPutBool(done, act(wrapper_));
  }, done);
}

template <class Co, class I, class Lookup, class... Extra>
HRESULT CoDarvoTrack::HandOut(const char* member, const char* variable, const std::string& argument,
                              HRESULT missing, SHORT* found, I** object, Lookup&& lookup, Extra... extra) {
  // Tested ahead of the frame, since the body writes through both pointers.
  if (!found || !object) return kNullOutPointer;
  return KqvMember(IID_IDarvoTrack, [&] {
    *found = 0;
    // A null entry means not found. The call then ends with found at 0, no macro line and object
    // left unwritten, so a client has to read found before it uses object.
    IDispatch* entry = lookup(wrapper_);
    if (!entry) return missing;
    I* made = nullptr;
    // The comparison is with S_OK and not SUCCEEDED, so another success code such as S_FALSE also
    // ends the call here, with found still 0 and nothing recorded.
    const HRESULT hr = Co::Create(owner_, entry, &made, extra...);
    if (hr != S_OK) return hr;
    const std::string path = std::string("Set ") + variable;
    // Recorded once the object exists, so a failed lookup leaves no Set line in the macro. With
    // member DataChannelObjectByIndex, variable DataChannel and argument 3, the path is "Set
    // DataChannel" and the line is "Set DataChannel = Track.DataChannelObjectByIndex(3, Success)".
    // Success is the macro variable that takes the place of found.
    RecordPathLine(path, path + " = Track." + member + "(" + argument + ", Success)");
    *object = made;
    *found = 1;
    // Both out values are set after the recording call, so if that call throws, found is still 0
    // and the client is not told of an object.
    return S_OK;
  });
}

// A data channel can carry an ordinary channel name or a ratio channel name. The ordinary form is
// tried first, and the ratio form is used when the first comes back empty, so a number that has
// both forms resolves to the ordinary one.
CString CoDarvoTrack::DataChannelName(LONG channel) {
  const CString name = kqv::MakeChannelName(channel);
  return name.IsEmpty() ? kqv::MakeRatioChannelName(channel) : name;
}
// Unlike data channels, detection channels have no ratio form to fall back on: whatever
// MakeChannelName answers, empty or not, is the text searched for.
CString CoDarvoTrack::DetectionChannelName(LONG channel) { return kqv::MakeChannelName(channel); }
CString CoDarvoTrack::IlluminationChannelName(LONG channel) {
  // Illumination names depend on the laser lines of the hardware, which is reached through the
  // site of owner_. Without a site the name is empty; the caller does not stop on that but runs
  // its lookup with the empty text.
  CDarvoSite* site = CDarvoSite::Of(owner_);
  return site ? kqv::MakeIlluminationChannelName(site->GetHardware().LaserLines(), channel) : CString();
}
CString CoDarvoTrack::BeamSplitterChannelName(LONG channel) { return kqv::MakeBeamSplitterName(channel); }

// Shared body of the two detection channel switches. The wrapper call takes color and bits in
// either case; withColor decides just whether they appear in the macro line, so the recorded call
// has the argument count of the member the client used.
HRESULT CoDarvoTrack::Switch(const char* member, LONG channel, SHORT state, LONG color, LONG bits, bool withColor,
                             VARIANT_BOOL* done) {
  std::string arguments = CRecorderOutput::FormatLong(channel) + ", " + CRecorderOutput::FormatLong(state);
  if (withColor) arguments += ", " + CRecorderOutput::FormatLong(color) + ", " + CRecorderOutput::FormatLong(bits);
  // For channel 2 and state 1 without color, the path becomes
  // "Track.SwitchDetectionChannelNoColor" and the line "Call Track.SwitchDetectionChannelNoColor(
  // 2, 1 )". The word Call is part of the line but not of the path.
  const std::string path = std::string("Track.") + member;
  return Recorded(path, "Call " + path + "( " + arguments + " )", done,
                  [&](Wrapper& w) { return w.SwitchDetectionChannel(channel, state, color, bits); });
}

// Translates a mode number into one wrapper call. The choose function answers a member pointer, or
// null for a number it does not know. No macro line is written on this path.
template <class Choose>
HRESULT CoDarvoTrack::SetMode(LONG mode, VARIANT_BOOL* done, Choose&& choose) {
  return KqvMember(IID_IDarvoTrack, [&] {
    *done = VARIANT_FALSE;
    BOOL (Wrapper::*act)() = choose(mode);
    // The && keeps a null pointer from being called: an unknown number gives done false without
    // touching the wrapper. It also reduces the wrapper's BOOL to true or false, so any non-zero
    // answer counts as success.
    return KqvPutBool(done, act && (wrapper_.*act)());
  }, done);
}

// Finds the current mode by asking the wrapper one yes-or-no question per table row. Rows are
// asked in table order and the first match wins, so the order matters if two questions could both
// be answered yes.
template <class Tests>
HRESULT CoDarvoTrack::GetMode(LONG* mode, VARIANT_BOOL* done, Tests&& tests) {
  return KqvMember(IID_IDarvoTrack, [&] {
    *done = VARIANT_FALSE;
    // A row matches when its test answers exactly 1; another non-zero value is not taken as yes.
    // This is stricter than SetMode, where any non-zero answer is success.
    for (const auto& [test, number] : tests)
      if ((wrapper_.*test)() == 1) {
        *mode = number;
        *done = VARIANT_TRUE;
        break;
      }
    // Reached with or without a match. When no row matched, the result is still S_OK, done is
    // VARIANT_FALSE and this body has not written mode, so a client has to test done before it
    // reads the number.
    return S_OK;
  }, mode, done);
}

STDMETHODIMP CoDarvoTrack::GetTrack(LONG* id) {
  // The id comes from handle_ and stands for this COM object, not for the wrapped track, which is
  // why the wrapper argument has no name.
  return Value(id, [&](Wrapper&) { return static_cast<LONG>(handle_.Id(this)); });
}

STDMETHODIMP CoDarvoTrack::SwitchDetectionChannel(LONG channel, SHORT state, LONG color, LONG bits,
                                                  VARIANT_BOOL* done) {
  // The member name is passed as text because it becomes part of the macro line; it must equal the
  // interface name or the recorded call would address another member.
  return Switch("SwitchDetectionChannel", channel, state, color, bits, true, done);
}
STDMETHODIMP CoDarvoTrack::SwitchDetectionChannelNoColor(LONG channel, SHORT state, VARIANT_BOOL* done) {
  // The zeros are real arguments to the wrapper's SwitchDetectionChannel, which has no separate
  // call without color. They are left out of the macro line by the false that follows.
  return Switch("SwitchDetectionChannelNoColor", channel, state, 0, 0, false, done);
}

// Two results come from one wrapper call: the wrapper writes the count straight into number, and
// its BOOL answer goes to done. The count has a meaning when done is true.
STDMETHODIMP CoDarvoTrack::NumberOfActiveChannels(LONG* number, VARIANT_BOOL* done) {
  return KqvMember(IID_IDarvoTrack, [&] {
    *done = VARIANT_FALSE;
    return KqvPutBool(done, wrapper_.GetNumberOfActiveChannels(number));
  }, number, done);
}

STDMETHODIMP CoDarvoTrack::CheckTrack(VARIANT_BOOL* done) {
  return Recorded("Call Track.CheckTrack", "Call Track.CheckTrack", done, [](Wrapper& w) {
    // The wrapper needs a text to fill, but the interface has no parameter for it, so the report
    // is dropped and the client learns just the yes or no.
    CString report;
    return w.CheckTrack(report);
  });
}
// The macro shows nt1 as a boolean while the wrapper gets the number unchanged. With nt1 = 5 the
// line holds the text for true, the same as for 1, yet the wrapper receives 5.
STDMETHODIMP CoDarvoTrack::CheckBeamSplitters(SHORT nt1, VARIANT_BOOL* done) {
  return Recorded("Call Track.CheckBeamSplitters",
                  "Call Track.CheckBeamSplitters( " + CRecorderOutput::FormatBool(nt1 != 0) + " )", done,
                  [&](Wrapper& w) { return w.CheckBeamSplitters(nt1); });
}
STDMETHODIMP CoDarvoTrack::CheckNDDBeamSplitters(SHORT nt1, VARIANT_BOOL* done) {
  return Recorded("Call Track.CheckNDDBeamSplitters",
                  "Call Track.CheckNDDBeamSplitters( " + CRecorderOutput::FormatBool(nt1 != 0) + " )", done,
                  [&](Wrapper& w) { return w.CheckNddBeamSplitters(nt1); });
}
// Recorded as a statement without Call, hence no parentheses around the argument; the path is the
// line up to the value. The diameter is passed on without a range check here.
STDMETHODIMP CoDarvoTrack::SetAllPinholeDiameter(DOUBLE diameter, VARIANT_BOOL* done) {
  return Recorded("Track.SetAllPinholeDiameter",
                  "Track.SetAllPinholeDiameter " + CRecorderOutput::FormatDouble(diameter), done,
                  [&](Wrapper& w) { return w.SetAllPinholeDiameter(diameter); });
}
// This question and the two wavelength getters below go through Flag and Value with no macro line
// built here, unlike the Check members above, which use Recorded.
STDMETHODIMP CoDarvoTrack::CheckZOVWavelengthRange(VARIANT_BOOL* done) {
  return Flag(done, [](Wrapper& w) { return w.CheckZovWavelengthRange(); });
}
STDMETHODIMP CoDarvoTrack::GetZovMinCenterWavelength(DOUBLE* wavelength) {
  return Value(wavelength, [](Wrapper& w) { return w.GetZovMinCenterWavelength(); });
}
STDMETHODIMP CoDarvoTrack::GetZovMaxCenterWavelength(DOUBLE* wavelength) {
  return Value(wavelength, [](Wrapper& w) { return w.GetZovMaxCenterWavelength(); });
}

// Detection modes and lambda detection modes share one series of numbers: 1, 2, 3 and 6 belong
// here, 4 and 5 to SetLambdaDetectionMode. Passing 4 here selects null, so done becomes false and
// the mode stays as it was.
STDMETHODIMP CoDarvoTrack::SetDetectionMode(LONG mode, VARIANT_BOOL* done) {
  return SetMode(mode, done, [](LONG m) -> BOOL (Wrapper::*)() {
    switch (m) {
      case 1: return &Wrapper::SetDetectionModeZov;
      case 2: return &Wrapper::SetDetectionModeAdvanced;
      case 3: return &Wrapper::SetDetectionModeNdd;
      case 6: return &Wrapper::SetDetectionModeCamera;
      // Null is the signal SetMode understands as an unknown number.
      default: return nullptr;
    }
  });
}
// Accepts the other part of the number series. A new lambda mode needs its case here and a row
// with the same number in GetLambdaDetectionMode, otherwise it could be set but not read back.
STDMETHODIMP CoDarvoTrack::SetLambdaDetectionMode(LONG mode, VARIANT_BOOL* done) {
  return SetMode(mode, done, [](LONG m) -> BOOL (Wrapper::*)() {
    switch (m) {
      case 4: return &Wrapper::SetLambdaDetectionModeStack;
      case 5: return &Wrapper::SetLambdaDetectionModeUnmixing;
      default: return nullptr;
    }
  });
}
STDMETHODIMP CoDarvoTrack::GetDetectionMode(LONG* mode, VARIANT_BOOL* done) {
  // Each row pairs a wrapper test with the number reported for it, using the numbers of
  // SetDetectionMode. A track for which the camera test is the first to answer 1 reports 6, and
  // the advanced test is then not asked.
  const std::pair<BOOL (Wrapper::*)(), LONG> tests[] = {
      {&Wrapper::IsDetectionModeNdd, 3}, {&Wrapper::IsDetectionModeCamera, 6}, {&Wrapper::IsDetectionModeAdvanced, 2}};
  return GetMode(mode, done, tests);
}
STDMETHODIMP CoDarvoTrack::GetLambdaDetectionMode(LONG* mode, VARIANT_BOOL* done) {
  // Numbers match the cases of SetLambdaDetectionMode. If neither test answers 1, done stays false
  // and mode is not written.
  const std::pair<BOOL (Wrapper::*)(), LONG> tests[] = {{&Wrapper::IsLambdaDetectionModeStack, 4},
                                                        {&Wrapper::IsLambdaDetectionModeUnmixing, 5}};
  return GetMode(mode, done, tests);
}

// The name is converted inside the lambda, so the conversion happens when Flag runs it. The
// wrapper's answer is the only feedback about whether the setting was stored.
STDMETHODIMP CoDarvoTrack::SaveConfigurationSetting(BSTR name, VARIANT_BOOL* done) {
  return Flag(done, [&](Wrapper& w) { return w.SaveConfigurationSetting(KqvText(name)); });
}
STDMETHODIMP CoDarvoTrack::LoadConfigurationSetting(BSTR name, VARIANT_BOOL* done) {
  return Flag(done, [&](Wrapper& w) { return w.LoadConfigurationSetting(KqvText(name)); });
}
STDMETHODIMP CoDarvoTrack::LoadSaveConfiguration(VARIANT_BOOL* done) {
  // The dialog may let the last client reference go: the object keeps itself meanwhile.
  CComPtr<IDarvoTrack> self(this);
  // The return value is computed before self is destroyed, so wrapper_ and the done write inside
  // Flag still have a live object; without self, the object could be gone when the wrapper call
  // returns.
  return Flag(done, [](Wrapper& w) { return w.LoadSaveConfiguration(); });
}

STDMETHODIMP CoDarvoTrack::get_Name(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetName(); });
}
// Setters hand over the property name as text and the wrapper's setter as a member pointer. The
// two are not tied together by the compiler, so a wrong name would still build and has to be
// checked by eye when a property is added.
STDMETHODIMP CoDarvoTrack::put_Name(BSTR value) { return PutText("Name", value, &Wrapper::SetName); }
STDMETHODIMP CoDarvoTrack::get_TimeBetweenStacks(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetTimeBetweenStacks(); });
}
// The wrapper names some of its setters Put and others Set; from MultiplexOrder onward this class
// uses the Set form. The prefix makes no difference to the helper, which needs a matching
// signature.
STDMETHODIMP CoDarvoTrack::put_TimeBetweenStacks(DOUBLE value) { return PutDouble("TimeBetweenStacks", value, &Wrapper::PutTimeBetweenStacks); }
STDMETHODIMP CoDarvoTrack::get_SampleObservationTime(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetSampleObservationTime(); });
}
STDMETHODIMP CoDarvoTrack::put_SampleObservationTime(DOUBLE value) { return PutDouble("SampleObservationTime", value, &Wrapper::PutSampleObservationTime); }
STDMETHODIMP CoDarvoTrack::get_SamplingMode(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetSamplingMode(); });
}
STDMETHODIMP CoDarvoTrack::put_SamplingMode(LONG value) { return PutLong("SamplingMode", value, &Wrapper::PutSamplingMode); }
STDMETHODIMP CoDarvoTrack::get_SamplingMethod(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetSamplingMethod(); });
}
STDMETHODIMP CoDarvoTrack::put_SamplingMethod(LONG value) { return PutLong("SamplingMethod", value, &Wrapper::PutSamplingMethod); }
STDMETHODIMP CoDarvoTrack::get_SamplingNumber(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetSamplingNumber(); });
}
STDMETHODIMP CoDarvoTrack::put_SamplingNumber(LONG value) { return PutLong("SamplingNumber", value, &Wrapper::PutSamplingNumber); }
STDMETHODIMP CoDarvoTrack::get_MultiplexType(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetMultiplexType(); });
}
STDMETHODIMP CoDarvoTrack::put_MultiplexType(LONG value) {
  // The result is kept in hr because the event call comes between the put and the return; the
  // client gets the answer of the put, not of the event.
  const HRESULT hr = PutLong("MultiplexType", value, &Wrapper::PutMultiplexType);
  // Sent after the put, so a listener that reads the property back during the event sees the state
  // the put left behind. This is the one setter in this class that raises an own event itself.
  ThrowOwnPropertyEvent("MultiplexType", 1, value);
  return hr;
}
STDMETHODIMP CoDarvoTrack::get_MultiplexOrder(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetMultiplexOrder(); });
}
STDMETHODIMP CoDarvoTrack::put_MultiplexOrder(LONG value) { return PutLong("MultiplexOrder", value, &Wrapper::SetMultiplexOrder); }
// The collimator has a text property and a LONG property, each with its own wrapper calls. Setting
// one does not set the other here; whether they follow each other is up to the wrapper.
STDMETHODIMP CoDarvoTrack::get_Collimator1(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetCollimator1(); });
}
STDMETHODIMP CoDarvoTrack::put_Collimator1(BSTR value) { return PutText("Collimator1", value, &Wrapper::SetCollimator1); }
STDMETHODIMP CoDarvoTrack::get_Collimator1Value(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetCollimator1Value(); });
}
STDMETHODIMP CoDarvoTrack::put_Collimator1Value(LONG value) { return PutLong("Collimator1Value", value, &Wrapper::SetCollimator1Value); }
STDMETHODIMP CoDarvoTrack::get_Collimator2(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetCollimator2(); });
}
STDMETHODIMP CoDarvoTrack::put_Collimator2(BSTR value) { return PutText("Collimator2", value, &Wrapper::SetCollimator2); }
STDMETHODIMP CoDarvoTrack::get_Collimator2Value(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetCollimator2Value(); });
}
STDMETHODIMP CoDarvoTrack::put_Collimator2Value(LONG value) { return PutLong("Collimator2Value", value, &Wrapper::SetCollimator2Value); }
// Boolean properties use Flag and PutBool and not the numeric helpers, because VARIANT_TRUE is -1
// while a Win32 TRUE is 1, and a plain copy would give clients the wrong form of true.
STDMETHODIMP CoDarvoTrack::get_Acquire(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.GetAcquire(); });
}
STDMETHODIMP CoDarvoTrack::put_Acquire(VARIANT_BOOL value) { return PutBool("Acquire", value, &Wrapper::SetAcquire); }
STDMETHODIMP CoDarvoTrack::get_IsBleachTrack(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.IsBleachTrack(); });
}
STDMETHODIMP CoDarvoTrack::put_IsBleachTrack(VARIANT_BOOL value) { return PutBool("IsBleachTrack", value, &Wrapper::SetBleachTrack); }
// The flag and the scan number in BleachScanNumber are independent properties: writing the number
// does not switch the flag on here, so a client has to set both.
STDMETHODIMP CoDarvoTrack::get_IsBleachAfterScanNumber(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.GetBleachAfterScanNumber(); });
}
STDMETHODIMP CoDarvoTrack::put_IsBleachAfterScanNumber(VARIANT_BOOL value) { return PutBool("IsBleachAfterScanNumber", value, &Wrapper::SetBleachAfterScanNumber); }
STDMETHODIMP CoDarvoTrack::get_BleachScanNumber(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetBleachScanNumber(); });
}
STDMETHODIMP CoDarvoTrack::put_BleachScanNumber(LONG value) { return PutLong("BleachScanNumber", value, &Wrapper::SetBleachScanNumber); }
STDMETHODIMP CoDarvoTrack::get_TriggerIn(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetTriggerIn(); });
}
STDMETHODIMP CoDarvoTrack::put_TriggerIn(BSTR value) { return PutText("TriggerIn", value, &Wrapper::SetTriggerIn); }
STDMETHODIMP CoDarvoTrack::get_TriggerOut(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetTriggerOut(); });
}
STDMETHODIMP CoDarvoTrack::put_TriggerOut(BSTR value) { return PutText("TriggerOut", value, &Wrapper::SetTriggerOut); }
STDMETHODIMP CoDarvoTrack::get_IsRatioTrack(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.IsRatioTrack(); });
}
STDMETHODIMP CoDarvoTrack::put_IsRatioTrack(VARIANT_BOOL value) { return PutBool("IsRatioTrack", value, &Wrapper::SetRatioTrack); }
STDMETHODIMP CoDarvoTrack::get_BleachCount(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetBleachCount(); });
}
STDMETHODIMP CoDarvoTrack::put_BleachCount(LONG value) { return PutLong("BleachCount", value, &Wrapper::SetBleachCount); }
STDMETHODIMP CoDarvoTrack::get_UseBleachParameters(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.GetUseBleachParameters(); });
}
STDMETHODIMP CoDarvoTrack::put_UseBleachParameters(VARIANT_BOOL value) { return PutBool("UseBleachParameters", value, &Wrapper::SetUseBleachParameters); }
STDMETHODIMP CoDarvoTrack::get_ZovCenterWavelength(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetZovCenterWavelength(); });
}
STDMETHODIMP CoDarvoTrack::put_ZovCenterWavelength(DOUBLE value) { return PutDouble("ZovCenterWavelength", value, &Wrapper::SetZovCenterWavelength); }
STDMETHODIMP CoDarvoTrack::get_IsLambdaTrack(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.IsLambdaTrack(); });
}
STDMETHODIMP CoDarvoTrack::put_IsLambdaTrack(VARIANT_BOOL value) { return PutBool("IsLambdaTrack", value, &Wrapper::SetLambdaTrack); }
STDMETHODIMP CoDarvoTrack::get_CondensorFrontlens(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetCondensorFrontlens(); });
}
STDMETHODIMP CoDarvoTrack::put_CondensorFrontlens(BSTR value) { return PutText("CondensorFrontlens", value, &Wrapper::SetCondensorFrontlens); }
STDMETHODIMP CoDarvoTrack::get_CondensorFrontlensUse(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.GetCondensorFrontlensUse(); });
}
STDMETHODIMP CoDarvoTrack::put_CondensorFrontlensUse(VARIANT_BOOL value) { return PutBool("CondensorFrontlensUse", value, &Wrapper::SetCondensorFrontlensUse); }
STDMETHODIMP CoDarvoTrack::get_FieldStop(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetFieldStop(); });
}
STDMETHODIMP CoDarvoTrack::put_FieldStop(BSTR value) { return PutText("FieldStop", value, &Wrapper::SetFieldStop); }
// Field stop and aperture values are DOUBLE, unlike the LONG collimator values, so they need
// PutDouble to fit the wrapper's setters.
STDMETHODIMP CoDarvoTrack::get_FieldStopValue(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetFieldStopValue(); });
}
STDMETHODIMP CoDarvoTrack::put_FieldStopValue(DOUBLE value) { return PutDouble("FieldStopValue", value, &Wrapper::SetFieldStopValue); }
STDMETHODIMP CoDarvoTrack::get_CondensorAperture(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetCondensorAperture(); });
}
STDMETHODIMP CoDarvoTrack::put_CondensorAperture(BSTR value) { return PutText("CondensorAperture", value, &Wrapper::SetCondensorAperture); }
STDMETHODIMP CoDarvoTrack::get_CondensorApertureValue(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetCondensorApertureValue(); });
}
STDMETHODIMP CoDarvoTrack::put_CondensorApertureValue(DOUBLE value) { return PutDouble("CondensorApertureValue", value, &Wrapper::SetCondensorApertureValue); }
STDMETHODIMP CoDarvoTrack::get_CondensorRevolver(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetCondensorRevolver(); });
}
STDMETHODIMP CoDarvoTrack::put_CondensorRevolver(BSTR value) { return PutText("CondensorRevolver", value, &Wrapper::SetCondensorRevolver); }
STDMETHODIMP CoDarvoTrack::get_CondensorFilter(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetCondensorFilter(); });
}
STDMETHODIMP CoDarvoTrack::put_CondensorFilter(BSTR value) { return PutText("CondensorFilter", value, &Wrapper::SetCondensorFilter); }
STDMETHODIMP CoDarvoTrack::get_TransmissionFilter1(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetTransmissionFilter1(); });
}
STDMETHODIMP CoDarvoTrack::put_TransmissionFilter1(BSTR value) { return PutText("TransmissionFilter1", value, &Wrapper::SetTransmissionFilter1); }
// The attenuation is read and written apart from the filter name; changing TransmissionFilter1
// sends no attenuation to the wrapper from here.
STDMETHODIMP CoDarvoTrack::get_TransmissionFilter1Attenuation(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetTransmissionFilter1Attenuation(); });
}
STDMETHODIMP CoDarvoTrack::put_TransmissionFilter1Attenuation(DOUBLE value) { return PutDouble("TransmissionFilter1Attenuation", value, &Wrapper::SetTransmissionFilter1Attenuation); }
STDMETHODIMP CoDarvoTrack::get_TransmissionFilter2(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetTransmissionFilter2(); });
}
STDMETHODIMP CoDarvoTrack::put_TransmissionFilter2(BSTR value) { return PutText("TransmissionFilter2", value, &Wrapper::SetTransmissionFilter2); }
STDMETHODIMP CoDarvoTrack::get_TransmissionFilter2Attenuation(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetTransmissionFilter2Attenuation(); });
}
STDMETHODIMP CoDarvoTrack::put_TransmissionFilter2Attenuation(DOUBLE value) { return PutDouble("TransmissionFilter2Attenuation", value, &Wrapper::SetTransmissionFilter2Attenuation); }
STDMETHODIMP CoDarvoTrack::get_EnableBleachRepeat(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.GetEnableBleachRepeat(); });
}
STDMETHODIMP CoDarvoTrack::put_EnableBleachRepeat(VARIANT_BOOL value) { return PutBool("EnableBleachRepeat", value, &Wrapper::SetEnableBleachRepeat); }
STDMETHODIMP CoDarvoTrack::get_BleachRepeat(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetBleachRepeat(); });
}
STDMETHODIMP CoDarvoTrack::put_BleachRepeat(LONG value) { return PutLong("BleachRepeat", value, &Wrapper::SetBleachRepeat); }
// The enable flag and the X and Y coordinates are three separate puts. Coordinates can be written
// while the flag is off, and writing them does not turn it on here.
STDMETHODIMP CoDarvoTrack::get_EnableSpotBleachPosition(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.GetEnableSpotBleachPosition(); });
}
STDMETHODIMP CoDarvoTrack::put_EnableSpotBleachPosition(VARIANT_BOOL value) { return PutBool("EnableSpotBleachPosition", value, &Wrapper::SetEnableSpotBleachPosition); }
STDMETHODIMP CoDarvoTrack::get_SpotBleachPositionX(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetSpotBleachPositionX(); });
}
STDMETHODIMP CoDarvoTrack::put_SpotBleachPositionX(DOUBLE value) { return PutDouble("SpotBleachPositionX", value, &Wrapper::SetSpotBleachPositionX); }
STDMETHODIMP CoDarvoTrack::get_SpotBleachPositionY(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetSpotBleachPositionY(); });
}
STDMETHODIMP CoDarvoTrack::put_SpotBleachPositionY(DOUBLE value) { return PutDouble("SpotBleachPositionY", value, &Wrapper::SetSpotBleachPositionY); }
STDMETHODIMP CoDarvoTrack::get_BleachPositionZ(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetBleachPositionZ(); });
}
STDMETHODIMP CoDarvoTrack::put_BleachPositionZ(DOUBLE value) { return PutDouble("BleachPositionZ", value, &Wrapper::SetBleachPositionZ); }
STDMETHODIMP CoDarvoTrack::get_TubeLensRevolver(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetTubeLensRevolver(); });
}
STDMETHODIMP CoDarvoTrack::put_TubeLensRevolver(BSTR value) { return PutText("TubeLensRevolver", value, &Wrapper::SetTubeLensRevolver); }
STDMETHODIMP CoDarvoTrack::get_TubeLensPosition(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetTubeLensPosition(); });
}
STDMETHODIMP CoDarvoTrack::put_TubeLensPosition(BSTR value) { return PutText("TubeLensPosition", value, &Wrapper::SetTubeLensPosition); }
STDMETHODIMP CoDarvoTrack::DataChannelCount(LONG* count) {
  return Value(count, [](Wrapper& w) { return w.GetDataChannelCount(); });
}
STDMETHODIMP CoDarvoTrack::IlluminationChannelCount(LONG* count) {
  return Value(count, [](Wrapper& w) { return w.GetIlluminationChannelCount(); });
}
STDMETHODIMP CoDarvoTrack::DetectionChannelCount(LONG* count) {
  return Value(count, [](Wrapper& w) { return w.GetDetectionChannelCount(); });
}
STDMETHODIMP CoDarvoTrack::BeamSplitterCount(LONG* count) {
  return Value(count, [](Wrapper& w) { return w.GetBeamSplitterCount(); });
}
// The index goes into the macro and to the wrapper exactly as given. There is no range check at
// this level, and a refused index shows up as done false with the line already recorded.
STDMETHODIMP CoDarvoTrack::DataChannelRemove(LONG index, VARIANT_BOOL* done) {
  return Recorded("Track.DataChannelRemove", "Track.DataChannelRemove " + CRecorderOutput::FormatLong(index), done,
                  [&](Wrapper& w) { return w.RemoveDataChannel(index); });
}
STDMETHODIMP CoDarvoTrack::IlluminationChannelRemove(LONG index, VARIANT_BOOL* done) {
  return Recorded("Track.IlluminationChannelRemove", "Track.IlluminationChannelRemove " + CRecorderOutput::FormatLong(index), done,
                  [&](Wrapper& w) { return w.RemoveIlluminationChannel(index); });
}
STDMETHODIMP CoDarvoTrack::DetectionChannelRemove(LONG index, VARIANT_BOOL* done) {
  return Recorded("Track.DetectionChannelRemove", "Track.DetectionChannelRemove " + CRecorderOutput::FormatLong(index), done,
                  [&](Wrapper& w) { return w.RemoveDetectionChannel(index); });
}
STDMETHODIMP CoDarvoTrack::BeamSplitterRemove(LONG index, VARIANT_BOOL* done) {
  return Recorded("Track.BeamSplitterRemove", "Track.BeamSplitterRemove " + CRecorderOutput::FormatLong(index), done,
                  [&](Wrapper& w) { return w.RemoveBeamSplitter(index); });
}
STDMETHODIMP CoDarvoTrack::BeamSplitterAddNew(BSTR name, VARIANT_BOOL* done) {
  // Converted once, ahead of Recorded, so that the macro line and the wrapper call use the same
  // text; FormatString turns it into the form written to the macro.
  const CString text = KqvText(name);
  return Recorded("Track.BeamSplitterAddNew", "Track.BeamSplitterAddNew " + CRecorderOutput::FormatString(text), done,
                  [&](Wrapper& w) { return w.AddBeamSplitter(text); });
}
STDMETHODIMP CoDarvoTrack::DataChannelAddNew(BSTR name, VARIANT_BOOL* done) {
  const CString text = KqvText(name);
  return Recorded("Track.DataChannelAddNew", "Track.DataChannelAddNew " + CRecorderOutput::FormatString(text), done,
                  [&](Wrapper& w) { return w.AddDataChannel(text); });
}
STDMETHODIMP CoDarvoTrack::DetectionChannelAddNew(BSTR name, VARIANT_BOOL* done) {
  const CString text = KqvText(name);
  return Recorded("Track.DetectionChannelAddNew", "Track.DetectionChannelAddNew " + CRecorderOutput::FormatString(text), done,
                  [&](Wrapper& w) { return w.AddDetectionChannel(text); });
}
STDMETHODIMP CoDarvoTrack::IlluminationChannelAddNew(BSTR name, VARIANT_BOOL* done) {
  const CString text = KqvText(name);
  return Recorded("Track.IlluminationChannelAddNew", "Track.IlluminationChannelAddNew " + CRecorderOutput::FormatString(text), done,
                  [&](Wrapper& w) { return w.AddIlluminationChannel(text); });
}
STDMETHODIMP CoDarvoTrack::DetectionChannelObjectOfActivatedIndex(LONG activeIndex, SHORT* found, IDarvoDetectionChannel** object) {
  return HandOut<CoDarvoDetectionChannel>("DetectionChannelObjectOfActivatedIndex", "DetectionChannel", CRecorderOutput::FormatLong(activeIndex), S_FALSE, found, object,
                              [&](Wrapper& w) {
                                // The wrapper demands a place for its located flag, but the value
                                // is not used: HandOut decides by whether the returned entry is
                                // null.
                                BOOL located = FALSE;
                                return w.GetActiveDetectionChannel(activeIndex, &located);
                              }, &wrapper_);
}
STDMETHODIMP CoDarvoTrack::BeamSplitterObjectByChannel(LONG channel, SHORT* found, IDarvoBeamSplitter** object) {
  // The search uses the name while the macro line keeps the channel number the client passed, so
  // the recorded call is the same member with the same argument.
  const CString text = BeamSplitterChannelName(channel);
  return HandOut<CoDarvoBeamSplitter>("BeamSplitterObjectByChannel", "BeamSplitter", CRecorderOutput::FormatLong(channel), S_FALSE, found, object,
                              [&](Wrapper& w) { return w.GetBeamSplitterByName(text); });
}
STDMETHODIMP CoDarvoTrack::BeamSplitterObjectByIndex(LONG index, SHORT* found, IDarvoBeamSplitter** object) {
  // A missing index answers S_OK here, where the lookups by channel and by name answer S_FALSE.
  // Both are success codes, so SUCCEEDED cannot tell a miss from a hit in either case; found can.
  return HandOut<CoDarvoBeamSplitter>("BeamSplitterObjectByIndex", "BeamSplitter", CRecorderOutput::FormatLong(index), S_OK, found, object,
                              [&](Wrapper& w) { return w.GetBeamSplitterByIndex(index); });
}
STDMETHODIMP CoDarvoTrack::BeamSplitterObjectByName(BSTR name, SHORT* found, IDarvoBeamSplitter** object) {
  const CString text = KqvText(name);
  return HandOut<CoDarvoBeamSplitter>("BeamSplitterObjectByName", "BeamSplitter", CRecorderOutput::FormatString(text), S_FALSE, found, object,
                              [&](Wrapper& w) { return w.GetBeamSplitterByName(text); });
}
STDMETHODIMP CoDarvoTrack::DataChannelObjectByChannel(LONG channel, SHORT* found, IDarvoDataChannel** object) {
  // DataChannelName may answer a ratio channel name, so this member can also find ratio channels
  // by number.
  const CString text = DataChannelName(channel);
  return HandOut<CoDarvoDataChannel>("DataChannelObjectByChannel", "DataChannel", CRecorderOutput::FormatLong(channel), S_FALSE, found, object,
                              [&](Wrapper& w) { return w.GetDataChannelByName(text); });
}
STDMETHODIMP CoDarvoTrack::DataChannelObjectByName(BSTR name, SHORT* found, IDarvoDataChannel** object) {
  const CString text = KqvText(name);
  return HandOut<CoDarvoDataChannel>("DataChannelObjectByName", "DataChannel", CRecorderOutput::FormatString(text), S_FALSE, found, object,
                              [&](Wrapper& w) { return w.GetDataChannelByName(text); });
}
STDMETHODIMP CoDarvoTrack::DataChannelObjectByIndex(LONG index, SHORT* found, IDarvoDataChannel** object) {
  // Data channels answer S_FALSE for a missing index, unlike the index lookups of beam splitters,
  // illumination and detection channels, which answer S_OK. Clients may depend on the code, so
  // keep the difference when these members are merged or reworked.
  return HandOut<CoDarvoDataChannel>("DataChannelObjectByIndex", "DataChannel", CRecorderOutput::FormatLong(index), S_FALSE, found, object,
                              [&](Wrapper& w) { return w.GetDataChannelByIndex(index); });
}
STDMETHODIMP CoDarvoTrack::IlluminationObjectByChannel(LONG channel, SHORT* found, IDarvoIlluminationChannel** object) {
  const CString text = IlluminationChannelName(channel);
  return HandOut<CoDarvoIlluminationChannel>("IlluminationObjectByChannel", "IlluminationChannel", CRecorderOutput::FormatLong(channel), S_FALSE, found, object,
                              [&](Wrapper& w) { return w.GetIlluminationChannelByName(text); });
}
STDMETHODIMP CoDarvoTrack::IlluminationObjectByIndex(LONG index, SHORT* found, IDarvoIlluminationChannel** object) {
  return HandOut<CoDarvoIlluminationChannel>("IlluminationObjectByIndex", "IlluminationChannel", CRecorderOutput::FormatLong(index), S_OK, found, object,
                              [&](Wrapper& w) { return w.GetIlluminationChannelByIndex(index); });
}
STDMETHODIMP CoDarvoTrack::IlluminationObjectByName(BSTR name, SHORT* found, IDarvoIlluminationChannel** object) {
  const CString text = KqvText(name);
  // Uses the same wrapper search as IlluminationObjectByChannel but answers S_OK for a miss, where
  // that member answers S_FALSE.
  return HandOut<CoDarvoIlluminationChannel>("IlluminationObjectByName", "IlluminationChannel", CRecorderOutput::FormatString(text), S_OK, found, object,
                              [&](Wrapper& w) { return w.GetIlluminationChannelByName(text); });
}
STDMETHODIMP CoDarvoTrack::DetectionChannelObjectByChannel(LONG channel, SHORT* found, IDarvoDetectionChannel** object) {
  const CString text = DetectionChannelName(channel);
  // Each detection channel lookup passes &wrapper_ as the extra argument for Create. It is the
  // address of a member of this track, not a copy, so it is valid for as long as the track object
  // lives.
  return HandOut<CoDarvoDetectionChannel>("DetectionChannelObjectByChannel", "DetectionChannel", CRecorderOutput::FormatLong(channel), S_FALSE, found, object,
                              [&](Wrapper& w) { return w.GetDetectionChannelByName(text); }, &wrapper_);
}
STDMETHODIMP CoDarvoTrack::DetectionChannelObjectByIndex(LONG index, SHORT* found, IDarvoDetectionChannel** object) {
  return HandOut<CoDarvoDetectionChannel>("DetectionChannelObjectByIndex", "DetectionChannel", CRecorderOutput::FormatLong(index), S_OK, found, object,
                              [&](Wrapper& w) { return w.GetDetectionChannelByIndex(index); }, &wrapper_);
}
STDMETHODIMP CoDarvoTrack::DetectionChannelObjectByName(BSTR name, SHORT* found, IDarvoDetectionChannel** object) {
  const CString text = KqvText(name);
  // The text in the macro line is the formatted name, and the search uses the unformatted one, so
  // quoting added for the macro does not reach the wrapper.
  return HandOut<CoDarvoDetectionChannel>("DetectionChannelObjectByName", "DetectionChannel", CRecorderOutput::FormatString(text), S_FALSE, found, object,
                              [&](Wrapper& w) { return w.GetDetectionChannelByName(text); }, &wrapper_);
}
