/*
 * Forwards the automation calls on one recording to the CDarvoRecording in wrapper_ and, for many
 * of them, leaves a matching script line in the recorder. Simple reads and writes hand a lambda or
 * setter pointer to base class helpers. Adding and removing share Change, object lookups share
 * HandOut, and the reference members share Reference; these fix when the line is written relative
 * to the work. Child objects are created with owner_, which also leads to the site behind the
 * configuration and the marker and timer settings. One recording finds another through a numeric
 * id, which Copy resolves to a live object before using its wrapper.
 */
#include "automation/data/CoDarvoRecording.h"

#include "automation/data/CoDarvoDetectionChannel.h"
#include "automation/data/CoDarvoLaser.h"
#include "automation/data/CoDarvoMarkers.h"
#include "automation/data/CoDarvoTimers.h"
#include "automation/data/CoDarvoTrack.h"
#include "automation/data/DarvoSite.h"
#include "platform/atl/AtlBase.h"

// A null name gives an empty string, which Change records as a call without an argument and
// RecordObject as an empty list. The result serves only the recorded line; the by-name members
// convert the BSTR a second time for the wrapper.
std::string CoDarvoRecording::NameArgument(BSTR name) {
  return name ? CRecorderOutput::FormatString(KqvText(name)) : std::string();
}

// Runs one add or remove operation and stores its answer in done. With recordFirst the line is
// written before done is tested, so a call with a null done still leaves its line; otherwise it is
// written inside KqvMember, after that test. Either way it precedes the operation: TrackRemove
// with index 3 records "Recording.TrackRemove 3" even if RemoveTrack then answers FALSE.
template <class Act>
HRESULT CoDarvoRecording::Change(const char* member, const std::string& argument, bool recordFirst,
                                 VARIANT_BOOL* done, Act&& act) {
  // Lives until the method returns, so it covers the early recording below as well as the body run
  // by KqvMember.
  CKqvModuleScope scope;
  // Without an argument RecordMethod gets a null pointer, not an empty text. The pointer from
  // c_str stays valid because argument belongs to the caller and outlives both places where record
  // can run.
  auto record = [&] { RecordMethod(member, argument.empty() ? nullptr : argument.c_str()); };
  if (recordFirst) {
    try {
      record();
    } catch (...) {
      // The early recording runs outside KqvMember, and a C++ exception must not leave a COM
      // method, so it is turned into an HRESULT here. The operation is then not run and done is
      // not written.
      return kqv::ReportCurrentException(IID_IDarvoRecording);
    }
  }
  return KqvMember(IID_IDarvoRecording, [&] {
    if (!recordFirst) record();
    *done = VARIANT_FALSE;
    // By now done holds VARIANT_FALSE, so an operation that throws does not leave the client's old
    // value standing as an answer.
    return KqvPutBool(done, act(wrapper_));
  }, done);
}

// Builds the line for a lookup that has handed out an object. Member TrackObjectByIndex, variable
// Track and argument "2" give "Set Track = Recording.TrackObjectByIndex(2, Success)", where
// Success takes the place of the found parameter. The part before the equals sign, "Set Track", is
// also passed on its own as the first argument of RecordPathLine.
void CoDarvoRecording::RecordObject(const char* member, const char* variable, const std::string& argument) {
  // An empty argument, as NameArgument gives for a null name, produces "()" with no Success in it.
  const std::string list = argument.empty() ? "()" : "(" + argument + ", Success)";
  RecordPathLine(std::string("Set ") + variable, std::string("Set ") + variable + " = " + GetVariableName() + "." +
                                                     member + list);
}

template <class Co, class I, class Lookup>
HRESULT CoDarvoRecording::HandOut(const char* member, const char* variable, const std::string& argument,
                                  SHORT* found, I** object, Lookup&& lookup) {
  // Both pointers are tested here because KqvMember is not given either of them in this method.
  if (!found || !object) return E_INVALIDARG;
  return KqvMember(IID_IDarvoRecording, [&] {
    *found = 0;
    // The lookup result is not tested or released here; it goes to Create as it is, and Create's
    // result decides whether an object was found.
    IDispatch* entry = lookup(wrapper_);
    I* made = nullptr;
    const HRESULT hr = Co::Create(owner_, entry, &made);
    // Compares with S_OK and does not use FAILED, because S_FALSE is a success code that means no
    // object here. It has to end the call before the line is recorded and found is set to 1.
    if (hr != S_OK) return hr;
    // A null variable turns the script line off; the ratio, bleach and lambda lookups use this.
    if (variable) RecordObject(member, variable, argument);
    *object = made;
    *found = 1;
    return S_OK;
  });
}

// Runs a wrapper operation that takes no arguments. The line, if a member name is given, is
// written before done is tested, as in Change with recordFirst. The answer is stored as 1 or 0,
// whereas Change stores VARIANT_TRUE, which is -1, so clients should test for nonzero and not
// compare with one fixed value.
HRESULT CoDarvoRecording::Reference(VARIANT_BOOL* done, const char* member, BOOL (Wrapper::*act)()) {
  CKqvModuleScope scope;
  try {
    if (member) RecordMethod(member, nullptr);
  } catch (...) {
    // A failure to record ends the call here, before the wrapper operation has run.
    return kqv::ReportCurrentException(IID_IDarvoRecording);
  }
  return KqvMember(IID_IDarvoRecording, [&] {
    *done = 0;
    *done = (wrapper_.*act)() ? 1 : 0;
    return S_OK;
  }, done);
}

// Copies the settings of another recording into this one. The source arrives as a plain IDispatch,
// which may belong to another class or be a proxy, so it is never cast to CoDarvoRecording; it is
// asked for its id, and the id is looked up. A source that fails one of these steps gives S_FALSE
// with done at VARIANT_FALSE, not an error code.
STDMETHODIMP CoDarvoRecording::Copy(IDispatch* source, VARIANT_BOOL* done) {
  return KqvMember(IID_IDarvoRecording, [&] {
    *done = VARIANT_FALSE;
    // Only a live recording object of this process, named by its own id, is a source.
    CComQIPtr<IDarvoRecording> recording(source);
    LONG id = 0;
    // A null source, or one without IDarvoRecording, leaves the smart pointer null and stops here.
    // The test must come first, since GetRecording is called through that pointer.
    if (!recording || FAILED(recording->GetRecording(&id))) return S_FALSE;
    CoDarvoRecording* from = FromHandle(id);
    if (!from) return S_FALSE;
    // Holds a reference on the object found by id, so that it cannot be destroyed while its
    // wrapper is being read. The id lookup returns a bare pointer.
    CComPtr<IDarvoRecording> keep(static_cast<IDarvoRecording*>(from));
    return KqvPutBool(done, wrapper_.Copy(&from->wrapper_));
  }, done);
}

// The id comes from handle_ and stands for this object, not for the wrapped recording, so the
// wrapper parameter is ignored. FromHandle is the way back, and Copy relies on the two matching.
STDMETHODIMP CoDarvoRecording::GetRecording(LONG* id) {
  return Value(id, [&](Wrapper&) { return static_cast<LONG>(handle_.Id(this)); });
}

// Follows the same steps as HandOut but cannot use it: this lookup yields the channel and also the
// track it belongs to, and CreateWithTrack needs both.
STDMETHODIMP CoDarvoRecording::DetectionChannelOfActiveOrder(LONG order, SHORT* found,
                                                             IDarvoDetectionChannel** channel) {
  if (!found || !channel) return E_INVALIDARG;
  return KqvMember(IID_IDarvoRecording, [&] {
    *found = 0;
    BOOL located = FALSE;
    IDispatch* track = nullptr;
    // One call answers three things: the channel entry as its result, and the located flag and the
    // track through pointers. The last two are preset to FALSE and null in case the wrapper does
    // not write them.
    IDispatch* entry = wrapper_.GetDetectionChannelOfActiveOrder(order, &located, &track);
    *found = located ? 1 : 0;
    IDarvoDetectionChannel* made = nullptr;
    const HRESULT hr = CoDarvoDetectionChannel::CreateWithTrack(owner_, entry, track, &made);
    if (hr != S_OK) {
      *found = 0;
      return hr;
    }
    // Recorded only once the object exists. Order 1 gives "Set DetectionChannel =
    // Recording.DetectionChannelOfActiveOrder(1, Success)".
    RecordObject("DetectionChannelOfActiveOrder", "DetectionChannel", CRecorderOutput::FormatLong(order));
    *channel = made;
    *found = 1;
    return S_OK;
  });
}

// Passes the timer number straight on through Do. No member name is given, so this method supplies
// nothing for a script line.
STDMETHODIMP CoDarvoRecording::TimeIntervalActivated(LONG timer) {
  return Do([&](Wrapper& w) { w.TimeIntervalActivated(timer); });
}

// Takes no position from the client; the wrapper works out the reference itself. To store a known
// value, clients use the FocusPosABC1 property.
STDMETHODIMP CoDarvoRecording::SetABC1Reference(VARIANT_BOOL* done) {
  return Reference(done, "SetABC1Reference", &Wrapper::SetABC1Reference);
}
STDMETHODIMP CoDarvoRecording::SetABC2Reference(VARIANT_BOOL* done) {
  return Reference(done, "SetABC2Reference", &Wrapper::SetABC2Reference);
}
STDMETHODIMP CoDarvoRecording::DoZCorrection(VARIANT_BOOL* done) {
  // The null member name makes Reference skip the recording, so this call leaves no script line,
  // unlike the two reference members above.
  return Reference(done, nullptr, &Wrapper::DoZCorrection);
}

// The index is used twice, as text for the script line and as a number for the wrapper. Its range
// is not checked here; an index without a track is expected to come back from HandOut as not
// found.
STDMETHODIMP CoDarvoRecording::TrackObjectByIndex(LONG index, SHORT* found, IDarvoTrack** track) {
  return HandOut<CoDarvoTrack>("TrackObjectByIndex", "Track", CRecorderOutput::FormatLong(index), found, track,
                               [&](Wrapper& w) { return w.GetTrackByIndex(index); });
}
STDMETHODIMP CoDarvoRecording::TrackObjectByName(BSTR name, SHORT* found, IDarvoTrack** track) {
  // Kept in a local of the method because the lambda passes a pointer into its buffer, which must
  // stay valid until HandOut has returned. The null test in the lambda looks at the BSTR, since
  // the converted text can no longer tell a null name from an empty one.
  const CString text = KqvText(name);
  return HandOut<CoDarvoTrack>("TrackObjectByName", "Track", NameArgument(name), found, track,
                               [&](Wrapper& w) { return w.GetTrackByName(name ? static_cast<LPCSTR>(text) : nullptr); });
}
// Looks the track up by its multiplex order, a different numbering from the index of
// TrackObjectByIndex, so the two numbers must not be exchanged.
STDMETHODIMP CoDarvoRecording::TrackObjectByMultiplexOrder(LONG order, SHORT* found, IDarvoTrack** track) {
  return HandOut<CoDarvoTrack>("TrackObjectByMultiplexOrder", "Track", CRecorderOutput::FormatLong(order), found,
                               track, [&](Wrapper& w) { return w.GetTrackByMultiplexOrder(order); });
}
// This lookup and the bleach and lambda ones take no key, since the wrapper finds the track by its
// kind. Their null variable keeps them out of the script, so the member name given here is not
// used.
STDMETHODIMP CoDarvoRecording::TrackObjectRatio(SHORT* found, IDarvoTrack** track) {
  return HandOut<CoDarvoTrack>("TrackObjectRatio", nullptr, std::string(), found, track,
                               [](Wrapper& w) { return w.FindRatioTrack(); });
}
STDMETHODIMP CoDarvoRecording::TrackObjectBleach(SHORT* found, IDarvoTrack** track) {
  return HandOut<CoDarvoTrack>("TrackObjectBleach", nullptr, std::string(), found, track,
                               [](Wrapper& w) { return w.FindBleachTrack(); });
}
STDMETHODIMP CoDarvoRecording::TrackObjectLambda(SHORT* found, IDarvoTrack** track) {
  return HandOut<CoDarvoTrack>("TrackObjectLambda", nullptr, std::string(), found, track,
                               [](Wrapper& w) { return w.FindLambdaTrack(); });
}
// The configuration dialog (without a track) and the marker and timer
// settings of the tool functions; FALSE without the root's site.
STDMETHODIMP CoDarvoRecording::LoadSaveConfiguration(VARIANT_BOOL* done) {
  return Flag(done, [&](Wrapper&) {
    // The site is fetched through owner_ on each call and not kept, so a call made without a site
    // simply answers false.
    CDarvoSite* site = CDarvoSite::Of(owner_);
    return site && site->ShowLoadConfiguration(0, nullptr);
  });
}
// The four setting members differ only in the CDarvoSite function they name; Setting does the
// rest. A new one needs a site function with the same signature, taking the recording and the
// name.
STDMETHODIMP CoDarvoRecording::SaveMarkerSetting(BSTR name, VARIANT_BOOL* done) {
  return Setting(name, done, &CDarvoSite::SaveMarkerSetting);
}
STDMETHODIMP CoDarvoRecording::LoadMarkerSetting(BSTR name, VARIANT_BOOL* done) {
  return Setting(name, done, &CDarvoSite::LoadMarkerSetting);
}
STDMETHODIMP CoDarvoRecording::LoadTimerSetting(BSTR name, VARIANT_BOOL* done) {
  return Setting(name, done, &CDarvoSite::LoadTimerSetting);
}
STDMETHODIMP CoDarvoRecording::SaveTimerSetting(BSTR name, VARIANT_BOOL* done) {
  return Setting(name, done, &CDarvoSite::SaveTimerSetting);
}

// Calls the chosen site function with this object's wrapper, so a load changes this recording and
// a save reads from it. No script line is requested.
HRESULT CoDarvoRecording::Setting(BSTR name, VARIANT_BOOL* done, BOOL (CDarvoSite::*act)(CDarvoRecording&, LPCSTR)) {
  return Flag(done, [&](Wrapper& w) {
    CDarvoSite* site = CDarvoSite::Of(owner_);
    // The site test must stay on the left, as it keeps the member pointer from being called on
    // null. The converted name is a temporary that lasts until the call returns, so the site
    // function can use the pointer only during the call.
    return site && (site->*act)(w, KqvText(name));
  });
}

// The properties from here on share one pattern. Reads choose a helper by result type: Text for
// strings, Value for numbers and dates, Flag for booleans. Their lambdas capture nothing and ask
// the wrapper anew on each call, so no value is cached in this class.
STDMETHODIMP CoDarvoRecording::get_Name(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetName(); });
}
// The quoted name is what appears in the recorded line, so it must equal the property name clients
// use, or the recorded script would address another property.
STDMETHODIMP CoDarvoRecording::put_Name(BSTR value) { return PutText("Name", value, &Wrapper::SetName); }
STDMETHODIMP CoDarvoRecording::get_Description(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetDescription(); });
}
STDMETHODIMP CoDarvoRecording::put_Description(BSTR value) { return PutText("Description", value, &Wrapper::SetDescription); }
STDMETHODIMP CoDarvoRecording::get_Notes(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetNotes(); });
}
STDMETHODIMP CoDarvoRecording::put_Notes(BSTR value) { return PutText("Notes", value, &Wrapper::SetNotes); }
STDMETHODIMP CoDarvoRecording::get_SamplesPerLine(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetSamplesPerLine(); });
}
// A value of 512 is recorded as "Recording.SamplesPerLine = 512" and then given to the setter.
// This method adds no range check of its own, and neither do the other numeric puts.
STDMETHODIMP CoDarvoRecording::put_SamplesPerLine(LONG value) { return PutLong("SamplesPerLine", value, &Wrapper::SetSamplesPerLine); }
STDMETHODIMP CoDarvoRecording::get_LinesPerFrame(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetLinesPerFrame(); });
}
STDMETHODIMP CoDarvoRecording::put_LinesPerFrame(LONG value) { return PutLong("LinesPerFrame", value, &Wrapper::SetLinesPerFrame); }
STDMETHODIMP CoDarvoRecording::get_FramesPerStack(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetFramesPerStack(); });
}
STDMETHODIMP CoDarvoRecording::put_FramesPerStack(LONG value) { return PutLong("FramesPerStack", value, &Wrapper::SetFramesPerStack); }
STDMETHODIMP CoDarvoRecording::get_StacksPerRecord(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetStacksPerRecord(); });
}
STDMETHODIMP CoDarvoRecording::put_StacksPerRecord(LONG value) { return PutLong("StacksPerRecord", value, &Wrapper::SetStacksPerRecord); }
STDMETHODIMP CoDarvoRecording::get_FrameSpacing(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetFrameSpacing(); });
}
// The stack has a settable frame spacing, while LineSpacing and SampleSpacing further down can
// only be read.
STDMETHODIMP CoDarvoRecording::put_FrameSpacing(DOUBLE value) { return PutDouble("FrameSpacing", value, &Wrapper::SetFrameSpacing); }
STDMETHODIMP CoDarvoRecording::get_Rotation(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetRotation(); });
}
STDMETHODIMP CoDarvoRecording::put_Rotation(DOUBLE value) { return PutDouble("Rotation", value, &Wrapper::SetRotation); }
STDMETHODIMP CoDarvoRecording::get_Nutation(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetNutation(); });
}
STDMETHODIMP CoDarvoRecording::put_Nutation(DOUBLE value) { return PutDouble("Nutation", value, &Wrapper::SetNutation); }
STDMETHODIMP CoDarvoRecording::get_Precession(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetPrecession(); });
}
STDMETHODIMP CoDarvoRecording::put_Precession(DOUBLE value) { return PutDouble("Precession", value, &Wrapper::SetPrecession); }
STDMETHODIMP CoDarvoRecording::get_Sample0X(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetSample0X(); });
}
STDMETHODIMP CoDarvoRecording::put_Sample0X(DOUBLE value) { return PutDouble("Sample0X", value, &Wrapper::SetSample0X); }
STDMETHODIMP CoDarvoRecording::get_Sample0Y(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetSample0Y(); });
}
STDMETHODIMP CoDarvoRecording::put_Sample0Y(DOUBLE value) { return PutDouble("Sample0Y", value, &Wrapper::SetSample0Y); }
STDMETHODIMP CoDarvoRecording::get_Sample0Z(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetSample0Z(); });
}
STDMETHODIMP CoDarvoRecording::put_Sample0Z(DOUBLE value) { return PutDouble("Sample0Z", value, &Wrapper::SetSample0Z); }
STDMETHODIMP CoDarvoRecording::get_Objective(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetObjective(); });
}
STDMETHODIMP CoDarvoRecording::put_Objective(BSTR value) { return PutText("Objective", value, &Wrapper::SetObjective); }
STDMETHODIMP CoDarvoRecording::get_ZoomX(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetZoomX(); });
}
STDMETHODIMP CoDarvoRecording::put_ZoomX(DOUBLE value) { return PutDouble("ZoomX", value, &Wrapper::SetZoomX); }
STDMETHODIMP CoDarvoRecording::get_ZoomY(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetZoomY(); });
}
STDMETHODIMP CoDarvoRecording::put_ZoomY(DOUBLE value) { return PutDouble("ZoomY", value, &Wrapper::SetZoomY); }
STDMETHODIMP CoDarvoRecording::get_ZoomZ(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetZoomZ(); });
}
STDMETHODIMP CoDarvoRecording::put_ZoomZ(DOUBLE value) { return PutDouble("ZoomZ", value, &Wrapper::SetZoomZ); }
STDMETHODIMP CoDarvoRecording::get_ScanType(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetScanType(); });
}
STDMETHODIMP CoDarvoRecording::put_ScanType(BSTR value) { return PutText("ScanType", value, &Wrapper::SetScanType); }
STDMETHODIMP CoDarvoRecording::get_ScanMode(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetScanMode(); });
}
STDMETHODIMP CoDarvoRecording::put_ScanMode(BSTR value) { return PutText("ScanMode", value, &Wrapper::SetScanMode); }
STDMETHODIMP CoDarvoRecording::get_TimeSeries(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.GetTimeSeries(); });
}
// PutBool gets the property name and so can record the change, which sets this put apart from
// those that use Do.
STDMETHODIMP CoDarvoRecording::put_TimeSeries(VARIANT_BOOL value) { return PutBool("TimeSeries", value, &Wrapper::SetTimeSeries); }
STDMETHODIMP CoDarvoRecording::get_SpecialScanMode(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetSpecialScanMode(); });
}
STDMETHODIMP CoDarvoRecording::put_SpecialScanMode(BSTR value) { return PutText("SpecialScanMode", value, &Wrapper::SetSpecialScanMode); }
STDMETHODIMP CoDarvoRecording::get_ScanDirection(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetScanDirection(); });
}
STDMETHODIMP CoDarvoRecording::put_ScanDirection(LONG value) { return PutLong("ScanDirection", value, &Wrapper::SetScanDirection); }
STDMETHODIMP CoDarvoRecording::get_StartScanTriggerIn(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetStartScanTriggerIn(); });
}
STDMETHODIMP CoDarvoRecording::put_StartScanTriggerIn(BSTR value) { return PutText("StartScanTriggerIn", value, &Wrapper::SetStartScanTriggerIn); }
STDMETHODIMP CoDarvoRecording::get_StopScanTriggerIn(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetStopScanTriggerIn(); });
}
STDMETHODIMP CoDarvoRecording::put_StopScanTriggerIn(BSTR value) { return PutText("StopScanTriggerIn", value, &Wrapper::SetStopScanTriggerIn); }
STDMETHODIMP CoDarvoRecording::get_StartScanTriggerOut(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetStartScanTriggerOut(); });
}
STDMETHODIMP CoDarvoRecording::put_StartScanTriggerOut(BSTR value) { return PutText("StartScanTriggerOut", value, &Wrapper::SetStartScanTriggerOut); }
STDMETHODIMP CoDarvoRecording::get_StopScanTriggerOut(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetStopScanTriggerOut(); });
}
STDMETHODIMP CoDarvoRecording::put_StopScanTriggerOut(BSTR value) { return PutText("StopScanTriggerOut", value, &Wrapper::SetStopScanTriggerOut); }
STDMETHODIMP CoDarvoRecording::get_StartScanEvent(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetStartScanEvent(); });
}
STDMETHODIMP CoDarvoRecording::put_StartScanEvent(LONG value) { return PutLong("StartScanEvent", value, &Wrapper::SetStartScanEvent); }
STDMETHODIMP CoDarvoRecording::get_StopScanEvent(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetStopScanEvent(); });
}
STDMETHODIMP CoDarvoRecording::put_StopScanEvent(LONG value) { return PutLong("StopScanEvent", value, &Wrapper::SetStopScanEvent); }
STDMETHODIMP CoDarvoRecording::get_StartScanTime(DATE* value) {
  return Value(value, [](Wrapper& w) { return w.GetStartScanTime(); });
}
STDMETHODIMP CoDarvoRecording::put_StartScanTime(DATE value) { return PutDouble("StartScanTime", value, &Wrapper::SetStartScanTime); }
STDMETHODIMP CoDarvoRecording::get_StopScanTime(DATE* value) {
  return Value(value, [](Wrapper& w) { return w.GetStopScanTime(); });
}
STDMETHODIMP CoDarvoRecording::put_StopScanTime(DATE value) { return PutDouble("StopScanTime", value, &Wrapper::SetStopScanTime); }
STDMETHODIMP CoDarvoRecording::get_UseROIs(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.GetUseROIs(); });
}
STDMETHODIMP CoDarvoRecording::put_UseROIs(VARIANT_BOOL value) { return PutBool("UseROIs", value, &Wrapper::SetUseROIs); }
STDMETHODIMP CoDarvoRecording::get_FitFramesizeToROIs(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.GetFitFramesizeToROIs(); });
}
// Goes through Do with no property name, so nothing here supplies a script line. The value is
// passed on as a SHORT without being normalised: VARIANT_TRUE reaches the wrapper as -1, not 1.
STDMETHODIMP CoDarvoRecording::put_FitFramesizeToROIs(VARIANT_BOOL value) {
  return Do([&](Wrapper& w) { w.SetFitFramesizeToROIs(static_cast<SHORT>(value)); });
}
STDMETHODIMP CoDarvoRecording::get_NoodleMode(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.GetNoodleMode(); });
}
// Handled like FitFramesizeToROIs: no name for a script line, and the raw -1 or 0 goes to the
// wrapper.
STDMETHODIMP CoDarvoRecording::put_NoodleMode(VARIANT_BOOL value) {
  return Do([&](Wrapper& w) { w.SetNoodleMode(static_cast<SHORT>(value)); });
}
STDMETHODIMP CoDarvoRecording::get_UseBCCorrection(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.GetUseBCCorrection(); });
}
STDMETHODIMP CoDarvoRecording::put_UseBCCorrection(VARIANT_BOOL value) { return PutBool("UseBCCorrection", value, &Wrapper::SetUseBCCorrection); }
STDMETHODIMP CoDarvoRecording::get_FocusPosABC1(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetFocusPosABC1(); });
}
// Stores the position the client gives, whereas SetABC1Reference passes no value and lets the
// wrapper determine it.
STDMETHODIMP CoDarvoRecording::put_FocusPosABC1(DOUBLE value) { return PutDouble("FocusPosABC1", value, &Wrapper::SetFocusPosABC1); }
STDMETHODIMP CoDarvoRecording::get_FocusPosABC2(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetFocusPosABC2(); });
}
STDMETHODIMP CoDarvoRecording::put_FocusPosABC2(DOUBLE value) { return PutDouble("FocusPosABC2", value, &Wrapper::SetFocusPosABC2); }
STDMETHODIMP CoDarvoRecording::get_LineStepNumber(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetLineStepNumber(); });
}
STDMETHODIMP CoDarvoRecording::put_LineStepNumber(LONG value) { return PutLong("LineStepNumber", value, &Wrapper::SetLineStepNumber); }
STDMETHODIMP CoDarvoRecording::get_CameraBinning(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetCameraBinning(); });
}
STDMETHODIMP CoDarvoRecording::put_CameraBinning(LONG value) { return PutLong("CameraBinning", value, &Wrapper::SetCameraBinning); }
STDMETHODIMP CoDarvoRecording::get_CameraSuperSampling(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetCameraSuperSampling(); });
}
STDMETHODIMP CoDarvoRecording::put_CameraSuperSampling(LONG value) { return PutLong("CameraSuperSampling", value, &Wrapper::SetCameraSuperSampling); }
STDMETHODIMP CoDarvoRecording::get_CameraFrameWidth(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetCameraFrameWidth(); });
}
STDMETHODIMP CoDarvoRecording::put_CameraFrameWidth(LONG value) { return PutLong("CameraFrameWidth", value, &Wrapper::SetCameraFrameWidth); }
STDMETHODIMP CoDarvoRecording::get_CameraFrameHeight(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetCameraFrameHeight(); });
}
STDMETHODIMP CoDarvoRecording::put_CameraFrameHeight(LONG value) { return PutLong("CameraFrameHeight", value, &Wrapper::SetCameraFrameHeight); }
STDMETHODIMP CoDarvoRecording::get_CameraOffsetX(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetCameraOffsetX(); });
}
STDMETHODIMP CoDarvoRecording::put_CameraOffsetX(DOUBLE value) { return PutDouble("CameraOffsetX", value, &Wrapper::SetCameraOffsetX); }
STDMETHODIMP CoDarvoRecording::get_CameraOffsetY(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetCameraOffsetY(); });
}
STDMETHODIMP CoDarvoRecording::put_CameraOffsetY(DOUBLE value) { return PutDouble("CameraOffsetY", value, &Wrapper::SetCameraOffsetY); }
// From here to GetNormalTrackCount the members only ask the wrapper and return its answer. They
// have no put counterpart and give no name for a script line.
STDMETHODIMP CoDarvoRecording::SampleData(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetSampleData(); });
}
STDMETHODIMP CoDarvoRecording::LineSpacing(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetLineSpacing(); });
}
STDMETHODIMP CoDarvoRecording::Sample0Time(DATE* value) {
  return Value(value, [](Wrapper& w) { return w.GetSample0Time(); });
}
// The spelling is part of the automation interface. Late-bound clients find members by name, so
// changing it would break existing scripts.
STDMETHODIMP CoDarvoRecording::IsOrginalScanData(VARIANT_BOOL* value) {
  return Flag(value, [](Wrapper& w) { return w.IsOrginalScanData(); });
}
STDMETHODIMP CoDarvoRecording::ProcessingSummary(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.GetProcessingSummary(); });
}
STDMETHODIMP CoDarvoRecording::FrameWidth(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetFrameWidth(); });
}
STDMETHODIMP CoDarvoRecording::FrameHeight(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetFrameHeight(); });
}
STDMETHODIMP CoDarvoRecording::StackDepth(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetStackDepth(); });
}
STDMETHODIMP CoDarvoRecording::SampleSpacing(DOUBLE* value) {
  return Value(value, [](Wrapper& w) { return w.GetSampleSpacing(); });
}
STDMETHODIMP CoDarvoRecording::NumberOfChannels(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetNumberOfChannels(); });
}
STDMETHODIMP CoDarvoRecording::TrackCount(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetTrackCount(); });
}
STDMETHODIMP CoDarvoRecording::LaserCount(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetLaserCount(); });
}
STDMETHODIMP CoDarvoRecording::MarkersCount(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetMarkersCount(); });
}
// The wrapper function has the singular name GetTimerCount, though the objects it counts are the
// ones TimersObjectByIndex hands out.
STDMETHODIMP CoDarvoRecording::TimersCount(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetTimerCount(); });
}
STDMETHODIMP CoDarvoRecording::TrackRatioCount(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetRatioTrackCount(); });
}
STDMETHODIMP CoDarvoRecording::GetActiveTrackCount(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetActiveTrackCount(); });
}
// Only returns a name. Adding a track under it takes a separate call to TrackAddNew.
STDMETHODIMP CoDarvoRecording::MakeNewTrackName(BSTR* value) {
  return Text(value, [](Wrapper& w) { return w.MakeNewTrackName(); });
}
STDMETHODIMP CoDarvoRecording::GetNormalTrackCount(LONG* value) {
  return Value(value, [](Wrapper& w) { return w.GetNormalTrackCount(); });
}
// The line is written first, so it appears in the script whether or not a track exists at Index;
// done tells whether the removal worked.
STDMETHODIMP CoDarvoRecording::TrackRemove(LONG Index, VARIANT_BOOL* done) {
  return Change("TrackRemove", CRecorderOutput::FormatLong(Index), true, done, [&](Wrapper& w) { return w.RemoveTrack(Index); });
}
STDMETHODIMP CoDarvoRecording::LaserRemove(LONG Index, VARIANT_BOOL* done) {
  return Change("LaserRemove", CRecorderOutput::FormatLong(Index), true, done, [&](Wrapper& w) { return w.RemoveLaser(Index); });
}
// The name reaches AddTrack as null when the client passes none, so the wrapper can tell that from
// an empty name. AddTrack's second argument is left null by this member.
STDMETHODIMP CoDarvoRecording::TrackAddNew(BSTR Name, VARIANT_BOOL* done) {
  const CString name = KqvText(Name);
  return Change("TrackAddNew", NameArgument(Name), true, done,
                [&](Wrapper& w) { return w.AddTrack(Name ? static_cast<LPCSTR>(name) : nullptr, nullptr); });
}
STDMETHODIMP CoDarvoRecording::LaserAddNew(BSTR Name, VARIANT_BOOL* done) {
  // Declared outside the lambda so that the text pointer handed to AddLaser stays valid for the
  // whole of Change.
  const CString name = KqvText(Name);
  return Change("LaserAddNew", NameArgument(Name), true, done,
                [&](Wrapper& w) { return w.AddLaser(Name ? static_cast<LPCSTR>(name) : nullptr); });
}
STDMETHODIMP CoDarvoRecording::MarkersRemove(LONG Index, VARIANT_BOOL* done) {
  // With recordFirst false, a call with a null done is turned away before anything is recorded.
  // MarkersAddNew does the same; the track, laser and timer members record first.
  return Change("MarkersRemove", CRecorderOutput::FormatLong(Index), false, done, [&](Wrapper& w) { return w.RemoveMarkers(Index); });
}
STDMETHODIMP CoDarvoRecording::MarkersAddNew(BSTR Name, VARIANT_BOOL* done) {
  const CString name = KqvText(Name);
  return Change("MarkersAddNew", NameArgument(Name), false, done,
                [&](Wrapper& w) { return w.AddMarkers(Name ? static_cast<LPCSTR>(name) : nullptr); });
}
STDMETHODIMP CoDarvoRecording::TimersRemove(LONG Index, VARIANT_BOOL* done) {
  return Change("TimersRemove", CRecorderOutput::FormatLong(Index), true, done, [&](Wrapper& w) { return w.RemoveTimers(Index); });
}
STDMETHODIMP CoDarvoRecording::TimersAddNew(BSTR Name, VARIANT_BOOL* done) {
  const CString name = KqvText(Name);
  return Change("TimersAddNew", NameArgument(Name), true, done,
                [&](Wrapper& w) { return w.AddTimers(Name ? static_cast<LPCSTR>(name) : nullptr); });
}
// Bleach tracks have their own add call, but they are found again with TrackObjectBleach, which
// takes no name.
STDMETHODIMP CoDarvoRecording::TrackAddNewBleach(BSTR Name, VARIANT_BOOL* done) {
  const CString name = KqvText(Name);
  return Change("TrackAddNewBleach", NameArgument(Name), true, done,
                [&](Wrapper& w) { return w.AddBleachTrack(Name ? static_cast<LPCSTR>(name) : nullptr); });
}
// The number is a multiplex order, so the same value may remove a different track than TrackRemove
// would.
STDMETHODIMP CoDarvoRecording::TrackRemoveByMultiplexOrder(LONG Index, VARIANT_BOOL* done) {
  return Change("TrackRemoveByMultiplexOrder", CRecorderOutput::FormatLong(Index), true, done, [&](Wrapper& w) { return w.RemoveTrackByMultiplexOrder(Index); });
}
// Works like the track lookups, with CoDarvoLaser as the created class. Index 0 gives "Set Laser =
// Recording.LaserObjectByIndex(0, Success)" if a laser is handed out.
STDMETHODIMP CoDarvoRecording::LaserObjectByIndex(LONG Index, SHORT* found, IDarvoLaser** object) {
  return HandOut<CoDarvoLaser>("LaserObjectByIndex", "Laser", CRecorderOutput::FormatLong(Index), found, object,
                          [&](Wrapper& w) { return w.GetLaserByIndex(Index); });
}
STDMETHODIMP CoDarvoRecording::LaserObjectByName(BSTR Name, SHORT* found, IDarvoLaser** object) {
  const CString name = KqvText(Name);
  return HandOut<CoDarvoLaser>("LaserObjectByName", "Laser", NameArgument(Name), found, object,
                          [&](Wrapper& w) { return w.GetLaserByName(Name ? static_cast<LPCSTR>(name) : nullptr); });
}
STDMETHODIMP CoDarvoRecording::MarkersObjectByIndex(LONG Index, SHORT* found, IDarvoMarkers** object) {
  return HandOut<CoDarvoMarkers>("MarkersObjectByIndex", "Markers", CRecorderOutput::FormatLong(Index), found, object,
                          [&](Wrapper& w) { return w.GetMarkersByIndex(Index); });
}
STDMETHODIMP CoDarvoRecording::TimersObjectByIndex(LONG Index, SHORT* found, IDarvoTimers** object) {
  return HandOut<CoDarvoTimers>("TimersObjectByIndex", "Timers", CRecorderOutput::FormatLong(Index), found, object,
                          [&](Wrapper& w) { return w.GetTimersByIndex(Index); });
}
// The client's name is converted twice: NameArgument makes the quoted form for the script, and the
// local CString holds the plain form for the search.
STDMETHODIMP CoDarvoRecording::MarkersObjectByName(BSTR Name, SHORT* found, IDarvoMarkers** object) {
  const CString name = KqvText(Name);
  return HandOut<CoDarvoMarkers>("MarkersObjectByName", "Markers", NameArgument(Name), found, object,
                          [&](Wrapper& w) { return w.GetMarkersByName(Name ? static_cast<LPCSTR>(name) : nullptr); });
}
STDMETHODIMP CoDarvoRecording::TimersObjectByName(BSTR Name, SHORT* found, IDarvoTimers** object) {
  const CString name = KqvText(Name);
  return HandOut<CoDarvoTimers>("TimersObjectByName", "Timers", NameArgument(Name), found, object,
                          [&](Wrapper& w) { return w.GetTimersByName(Name ? static_cast<LPCSTR>(name) : nullptr); });
}
