// The recording wrapper on the data server's current recording after a
// log-in on the simulated instrument: its parameters as a table (DISPID,
// writer rule, own event) read off an interposer's log, the line-length,
// spacing and scan-mode rules, track management under the instrument's
// limits, and the timers with their recorded lines.
#include <functional>

#include "automation/data/CoDarvoTimers.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTimers.h"
#include "automation/data/DarvoTrack.h"
#include "automation/core/OwnEvents.h"
#include "automation/host/tests/DataFixture.h"
#include "automation/core/OwnEvents.h"
#include "platform/com/testing/DispatchInterposer.h"

namespace kqv::testing {
namespace {

using yrel::com::testing::DispatchInterposer;

// Puts a logging interposer between the wrapper under test and the data server's recording, so the
// tests can see which member was called, how and with what. Current() is the host's own wrapper on
// the same recording and does not pass through the interposer.
class RecordingWrapper : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    if (HasFatalFailure()) return;
    IDispatch* real = kqv->GetCurrentRecording().Recording().m_lpDispatch;
    spy = DispatchInterposer::Create(real);
    // Attach takes over one reference. The extra one belongs to the fixture, so the log can still
    // be read after the wrapper has let the recording go.
    spy->AddRef();
    ASSERT_TRUE(wrapper.Attach(kqv, spy));
    // Binding makes calls of its own, and these are dropped so that each test starts with an empty
    // log.
    spy->ClearLog();
  }
  void TearDown() override {
    wrapper.Detach();
    // The pointer is still null when SetUp gave up early, since TearDown runs in that case too.
    if (spy) spy->Release();
    DataObjects::TearDown();
  }
  // Counts property puts alone. A setter may read the member first to compare values, and such
  // reads must not count as something sent.
  int Puts(DISPID id) const {
    int n = 0;
    for (const auto& call : spy->Log()) n += call.dispid == id && call.kind == DISPATCH_PROPERTYPUT;
    return n;
  }
  CDarvoRecording& Current() { return kqv->GetCurrentRecording(); }
  // A normal track of the current recording added the way the data server's
  // client makes one (no rules), with acquired channels.
  void PlainTrack(const char* name, LONG order, std::vector<const char*> acquired, const char* kind = "") {
    CComPtr<IDispatch> track;
    // Attach takes over the returned reference. The wrapper's orders start at 0, so a track given
    // order 2 here is created with 3.
    track.Attach(AddTrack(name, order + 1, kind));  // the data server counts from 1
    // The channel comes back with a reference the test has no use for, so it is released at once
    // and stays alive through its track.
    for (const char* channel : acquired) AddDetection(track, channel, true)->Release();
  }
  // Lists name and multiplex order by index, which shows the two apart: a track added last but
  // sorted before the ratio track appears at the end of the list with the smaller order.
  std::vector<std::pair<std::string, LONG>> Orders() {
    std::vector<std::pair<std::string, LONG>> orders;
    for (LONG i = 0; i < Current().GetTrackCount(); ++i) {
      CDarvoTrack track;
      EXPECT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(i)));
      orders.emplace_back(track.GetName().str(), track.GetMultiplexOrder());
    }
    return orders;
  }

  DispatchInterposer* spy = nullptr;
  CDarvoRecording wrapper;
};

// One row of the table below. The DISPID is the data server's, not the one macros use: camera
// binning, for example, is member 64 here and 90 on the recording object.
struct Parameter {
  const char* name;
  DISPID dispid;
  std::function<void(CDarvoRecording&)> set;  // a value the recording holds as given
  bool always;                                 // sent also when unchanged
  const char* event;                           // "label,1,value" or null
};

TEST_F(RecordingWrapper, EachParameterGoesToItsMemberUnderItsRuleAndRaisesItsEvent) {
  wrapper.SetScanMode("Stack");
  // OwnEvents returns the events gathered so far and empties the list, so this call discards those
  // of the mode change.
  OwnEvents();
  const Parameter table[] = {
      {"TimeSeries", 21, [](auto& r) { r.SetTimeSeries(-1); }, false, "TimeSeries,1,-1"},
      {"Name", 1, [](auto& r) { r.SetName("Rec A"); }, false, nullptr},
      {"Description", 2, [](auto& r) { r.SetDescription("a cell"); }, false, nullptr},
      {"Notes", 3, [](auto& r) { r.SetNotes("note"); }, false, nullptr},
      {"LinesPerFrame", 5, [](auto& r) { r.SetLinesPerFrame(256); }, false, "LinesPerPlane,1,256"},
      {"FramesPerStack", 6, [](auto& r) { r.SetFramesPerStack(3); }, false, "FramesPerStack,1,3"},
      {"StacksPerRecord", 7, [](auto& r) { r.SetStacksPerRecord(2); }, false, "StacksPerRecord,1,2"},
      {"Rotation", 9, [](auto& r) { r.SetRotation(12.5); }, false, nullptr},
      {"Nutation", 10, [](auto& r) { r.SetNutation(1.5); }, false, nullptr},
      {"Precession", 11, [](auto& r) { r.SetPrecession(2.5); }, false, nullptr},
      {"Sample0Z", 14, [](auto& r) { r.SetSample0Z(12.0); }, false, nullptr},
      {"Objective", 15, [](auto& r) { r.SetObjective("Plan 20x/0.5"); }, false, nullptr},
      {"ZoomX", 16, [](auto& r) { r.SetZoomX(2.0); }, false, nullptr},
      {"ZoomY", 17, [](auto& r) { r.SetZoomY(2.0); }, false, nullptr},
      {"ZoomZ", 18, [](auto& r) { r.SetZoomZ(2.0); }, false, nullptr},
      {"ScanType", 19, [](auto& r) { r.SetScanType("Spectral"); }, false, nullptr},
      {"SpecialScanMode", 22, [](auto& r) { r.SetSpecialScanMode("FocusStep"); }, false, "SpecialScanMode,1,FocusStep"},
      {"ScanDirection", 23, [](auto& r) { r.SetScanDirection(1); }, false, "ScanDirection,1,1"},
      {"UseROIs", 25, [](auto& r) { r.SetUseROIs(-1); }, false, "ScanUseROIs,1,-1"},
      {"StartScanEvent", 26, [](auto& r) { r.SetStartScanEvent(2); }, false, nullptr},
      {"StopScanEvent", 27, [](auto& r) { r.SetStopScanEvent(3); }, false, nullptr},
      {"StartScanTriggerIn", 28, [](auto& r) { r.SetStartScanTriggerIn("Trigger1"); }, false, nullptr},
      {"StopScanTriggerIn", 29, [](auto& r) { r.SetStopScanTriggerIn("Trigger2"); }, false, nullptr},
      {"StartScanTriggerOut", 30, [](auto& r) { r.SetStartScanTriggerOut("Trigger3"); }, false, nullptr},
      {"StopScanTriggerOut", 31, [](auto& r) { r.SetStopScanTriggerOut("Trigger4"); }, false, nullptr},
      {"StartScanTime", 32, [](auto& r) { r.SetStartScanTime(40000.5); }, false, nullptr},
      {"StopScanTime", 33, [](auto& r) { r.SetStopScanTime(40001.5); }, false, nullptr},
      {"FitFramesizeToROIs", 56, [](auto& r) { r.SetFitFramesizeToROIs(-1); }, true, nullptr},
      {"NoodleMode", 57, [](auto& r) { r.SetNoodleMode(0); }, true, nullptr},
      {"FocusPosABC1", 58, [](auto& r) { r.SetFocusPosABC1(3.0); }, false, nullptr},
      {"FocusPosABC2", 59, [](auto& r) { r.SetFocusPosABC2(4.0); }, false, nullptr},
      {"UseBCCorrection", 60, [](auto& r) { r.SetUseBCCorrection(-1); }, false, nullptr},
      {"LineStepNumber", 62, [](auto& r) { r.SetLineStepNumber(2); }, false, nullptr},
      {"CameraBinning", 64, [](auto& r) { r.SetCameraBinning(2); }, false, nullptr},
      {"CameraSuperSampling", 65, [](auto& r) { r.SetCameraSuperSampling(2); }, false, nullptr},
      {"CameraFrameWidth", 66, [](auto& r) { r.SetCameraFrameWidth(640); }, false, nullptr},
      {"CameraFrameHeight", 67, [](auto& r) { r.SetCameraFrameHeight(480); }, false, nullptr},
      {"CameraOffsetX", 68, [](auto& r) { r.SetCameraOffsetX(1.5); }, false, nullptr},
      {"CameraOffsetY", 69, [](auto& r) { r.SetCameraOffsetY(2.5); }, false, nullptr},
  };
  // Every row runs twice with the same value. The first pass must send it once, so a row's value
  // has to differ from what the recording holds beforehand, unless the row is marked as always
  // sent. The second pass must raise no event even for the rows that are sent again.
  for (const Parameter& p : table) {
    spy->ClearLog();
    p.set(wrapper);
    EXPECT_EQ(Puts(p.dispid), 1) << p.name << ": a new value is sent to its member";
    EXPECT_EQ(OwnEvents(), p.event ? std::vector<std::string>{p.event} : std::vector<std::string>{}) << p.name;
    spy->ClearLog();
    p.set(wrapper);
    EXPECT_EQ(Puts(p.dispid), p.always ? 1 : 0) << p.name << ": the same value again";
    EXPECT_TRUE(OwnEvents().empty()) << p.name << ": no event for an unchanged value";
  }
  // The origin's rule: the value the data server holds is not sent again,
  // another one is and moves the field's origin (the simulated scan head
  // has the scan controller's offset converters).
  const struct {
    DISPID dispid;
    double (CDarvoRecording::*get)();
    void (CDarvoRecording::*set)(double);
  } origins[] = {{12, &CDarvoRecording::GetSample0X, &CDarvoRecording::SetSample0X},
                 {13, &CDarvoRecording::GetSample0Y, &CDarvoRecording::SetSample0Y}};
  for (const auto& o : origins) {
    // The value is read from the data server instead of being assumed, because the first check
    // depends on putting back exactly what it holds.
    const double held = (wrapper.*o.get)();
    spy->ClearLog();
    (wrapper.*o.set)(held);
    EXPECT_EQ(Puts(o.dispid), 0) << o.dispid << ": the value the data server holds";
    EXPECT_EQ(held, 0.0) << o.dispid;
    (wrapper.*o.set)(held - 3.5);
    // The log has not been cleared since the put of the held value, so a count of 1 covers both
    // calls: the first sent nothing, the second was sent.
    EXPECT_EQ(Puts(o.dispid), 1) << o.dispid << ": another value";
    EXPECT_EQ((wrapper.*o.get)(), held - 3.5) << o.dispid << ": the offset taken";
    EXPECT_TRUE(OwnEvents().empty()) << o.dispid;
    (wrapper.*o.set)(held);
  }
}

TEST_F(RecordingWrapper, TheLineStepNumberTravelsAsTheSixteenBitIntegerOfTheDataServersTypeLibrary) {
  spy->ClearLog();
  wrapper.SetLineStepNumber(3);
  // The whole call is kept and not just a count, because the point here is the variant type of the
  // argument: an int passed to the setter has to arrive as VT_I2.
  std::vector<DispatchInterposer::Call> puts;
  for (const auto& call : spy->Log())
    if (call.dispid == 62 && call.kind == DISPATCH_PROPERTYPUT) puts.push_back(call);
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].arguments, std::vector<std::string>{"3"});
  EXPECT_EQ(puts[0].types, std::vector<VARTYPE>{VT_I2}) << "InterpolationY is declared 16-bit";
  EXPECT_EQ(wrapper.GetLineStepNumber(), 3) << "the data server took the value";
  // The object answers a long; the host reads it as 16 bits and widens it.
  VARIANT held;
  VariantInit(&held);
  // The interposer answers in place of the data server with a 32-bit -2. Its low 16 bits are
  // 0xFFFE, which widen back to -2 only if the sign is kept; read as unsigned they would give
  // 65534.
  held.vt = VT_I4;
  held.lVal = -2;
  spy->AnswerAt(62, held);
  EXPECT_EQ(wrapper.GetLineStepNumber(), -2);
  spy->Clear();
}

TEST_F(RecordingWrapper, TheReadOnlyValuesAreTheDataServersMethods) {
  // This proxy talks to the recording behind the interposer, so the comparison values are fetched
  // without adding entries to the log.
  CKqvProxy<IOleRecording> real(spy->Inner(), FALSE);
  // Both sides are turned into text the same way, which lets numbers and strings share one table.
  // Floating values are thereby compared to six decimals.
  auto number = [](double v) { return std::to_string(v); };
  const struct {
    const char* name;
    DISPID dispid;
    std::function<std::string(CDarvoRecording&)> read;
    std::function<std::string()> server;
  } table[] = {
      {"SampleData", 35, [](auto& r) { return r.GetSampleData().str(); }, [&] { return real.GetSampleData().str(); }},
      {"SampleSpacing", 36, [&](auto& r) { return number(r.GetSampleSpacing()); },
       [&] { return number(real.GetSampleSpacing()); }},
      {"LineSpacing", 37, [&](auto& r) { return number(r.GetLineSpacing()); }, [&] { return number(real.GetLineSpacing()); }},
      {"Sample0Time", 38, [&](auto& r) { return number(r.GetSample0Time()); }, [&] { return number(real.GetSample0Time()); }},
      {"IsOrginalScanData", 39, [](auto& r) { return std::to_string(r.IsOrginalScanData()); },
       [&] { return std::to_string(real.IsOriginalScanData()); }},
      {"ProcessingSummary", 40, [](auto& r) { return r.GetProcessingSummary().str(); },
       [&] { return real.GetProcessingSummary().str(); }},
      {"FrameWidth", 46, [&](auto& r) { return number(r.GetFrameWidth()); }, [&] { return number(real.GetPlaneWidth()); }},
      {"FrameHeight", 47, [&](auto& r) { return number(r.GetFrameHeight()); }, [&] { return number(real.GetPlaneHeight()); }},
      {"StackDepth", 48, [&](auto& r) { return number(r.GetStackDepth()); }, [&] { return number(real.GetVolumeDepth()); }},
      {"NumberOfChannels", 49, [](auto& r) { return std::to_string(r.GetNumberOfChannels()); },
       [&] { return std::to_string(real.GetNumberOfChannels()); }},
  };
  // Four frames at a spacing of 2.0 give the stack a depth that is not zero: three gaps between
  // four frames, so 3 * 2.0 = 6.0 in the check at the end.
  wrapper.SetFramesPerStack(4);
  wrapper.SetFrameSpacing(2.0);
  for (const auto& row : table) {
    spy->ClearLog();
    const std::string got = row.read(wrapper);
    // Exactly one call, of the method kind, is allowed for each value. A value worked out in the
    // wrapper or fetched in several steps would fail here even if the number were right.
    ASSERT_EQ(spy->Log().size(), 1u) << row.name;
    EXPECT_EQ(spy->Log()[0].dispid, row.dispid) << row.name;
    EXPECT_EQ(spy->Log()[0].kind, DISPATCH_METHOD) << row.name;
    EXPECT_EQ(got, row.server()) << row.name;
  }
  EXPECT_DOUBLE_EQ(wrapper.GetStackDepth(), wrapper.GetFrameSpacing() * 3) << "the stack's depth is the server's";
  // Unbound: the neutral values, nothing asked.
  CDarvoRecording unbound;
  for (const auto& row : table) {
    const std::string got = row.read(unbound);
    // Without a recording a text is empty, a whole number reads "0" and a floating one "0.000000".
    // These rows share one check because the table does not say which kind each is.
    EXPECT_TRUE(got.empty() || got == "0" || got == number(0.0)) << row.name << " " << got;
  }
}

TEST_F(RecordingWrapper, ABoundWrapperBindsAnotherRecordingAndKeepsItsOwnerUntilReset) {
  CComPtr<IDispatch> other;
  other.Attach(kqv->GetDarvo().Document().Recording());
  ASSERT_TRUE(other);
  wrapper.SetName("first");
  // Attach takes over a reference while `other` keeps its own, so one more is needed. Without it
  // the recording would be released once too often.
  other.p->AddRef();
  ASSERT_TRUE(wrapper.Attach(kqv, other));
  EXPECT_TRUE(wrapper.IsConnected());
  // The read goes to whichever recording is bound now. An entry in the interposer's log would mean
  // the wrapper still talks to the first one.
  spy->ClearLog();
  wrapper.GetName();
  EXPECT_TRUE(spy->Log().empty()) << "the earlier recording is let go";
  EXPECT_EQ(wrapper.GetOwner(), kqv);
  // Detach ends the connection but leaves the owner in place; only Reset clears both. Code that
  // asks for the owner therefore cannot take a non-null answer as a sign of a bound recording.
  wrapper.Detach();
  EXPECT_FALSE(wrapper.IsConnected());
  EXPECT_EQ(wrapper.GetOwner(), kqv) << "the owner outlives the binding";
  wrapper.Reset();
  EXPECT_EQ(wrapper.GetOwner(), nullptr);
  EXPECT_FALSE(wrapper.Attach(nullptr, nullptr));
}

TEST_F(RecordingWrapper, AnUnboundWrapperAnswersNeutralValuesAndSendsNothing) {
  CDarvoRecording unbound;
  EXPECT_EQ(unbound.GetName(), CString(""));
  // The trigger texts fall back to "None" and not to an empty text, unlike the name above.
  EXPECT_EQ(unbound.GetStartScanTriggerIn(), CString("None"));
  EXPECT_EQ(unbound.GetStopScanTriggerOut(), CString("None"));
  EXPECT_EQ(unbound.GetSamplesPerLine(), 0);
  EXPECT_EQ(unbound.GetUseROIs(), 0);
  EXPECT_EQ(unbound.GetTrackCount(), 0);
  EXPECT_EQ(unbound.MakeNewTrackName(), CString("Track1"));
  // The total starts at -1 so that the 0 shows it was written, although the call itself reports
  // failure.
  LONG total = -1;
  EXPECT_FALSE(unbound.GetActiveChannelTotal(&total));
  EXPECT_EQ(total, 0);
  // Setters return nothing, so the only evidence that they did nothing is the empty event list at
  // the end of the test.
  unbound.SetSamplesPerLine(8);
  unbound.SetScanMode("Plane");
  LONG order = -1;
  EXPECT_FALSE(unbound.AddTrack("T", &order));
  // Copy is refused whichever side lacks a recording, the target in the first call and the source
  // in the second.
  EXPECT_FALSE(unbound.Copy(&wrapper));
  EXPECT_FALSE(wrapper.Copy(&unbound));
  EXPECT_TRUE(OwnEvents().empty());
}

TEST_F(RecordingWrapper, ARecordingWhoseMarkersCannotBeHadIsNotBound) {
  // Makes one member fail during binding. Attach must then answer false and leave the wrapper
  // unconnected, not bound to a recording that works only in part.
  spy->FailAt(53, E_FAIL);
  CDarvoRecording partly;
  spy->AddRef();
  EXPECT_FALSE(partly.Attach(kqv, spy));
  EXPECT_FALSE(partly.IsConnected());
  EXPECT_EQ(partly.GetTrackCount(), 0) << "not connected: nothing is asked";
}

TEST_F(RecordingWrapper, TheLineLengthIsAMultipleOfFourOutsideThePointScan) {
  // Lengths are cut down to a multiple of four and never fall below 4: 513 becomes 512, 10 becomes
  // 8, while 3, 0 and -7 all become 4. The last row shows the point scan passing 5 through
  // unchanged.
  const struct {
    const char* mode;
    LONG given, sent;
  } cases[] = {{"Plane", 5, 4}, {"Plane", 513, 512}, {"Plane", 3, 4}, {"Plane", 0, 4},
               {"Plane", -7, 4}, {"Plane", 10, 8},  {"Point", 5, 5}};
  for (const auto& c : cases) {
    wrapper.SetScanMode("Plane");
    // The starting length must differ from the expected one, or the put would be left out as
    // unchanged. Rows that end at 4 start from 8, the others from 4.
    wrapper.SetSamplesPerLine(c.sent == 4 ? 8 : 4);
    wrapper.SetScanMode(c.mode);
    OwnEvents();
    spy->ClearLog();
    wrapper.SetSamplesPerLine(c.given);
    std::vector<std::string> sent;
    for (const auto& call : spy->Log())
      if (call.dispid == 4 && call.kind == DISPATCH_PROPERTYPUT) sent.push_back(call.arguments.at(0));
    EXPECT_EQ(sent, std::vector<std::string>{std::to_string(c.sent)}) << c.mode << " " << c.given;
    // The event carries the length after rounding, so listeners see what was sent and not what was
    // asked for.
    EXPECT_EQ(OwnEvents(), std::vector<std::string>{"SamplesPerLine,1," + std::to_string(c.sent)});
    if (std::string(c.mode) == "Point") continue;  // the data server reports one sample per line there
    spy->ClearLog();
    // The comparison is made after rounding: giving 5 again yields 4, which is already held, so
    // there is neither a put nor an event.
    wrapper.SetSamplesPerLine(c.given);
    EXPECT_EQ(Puts(4), 0) << "the same length after rounding is not sent again";
    EXPECT_TRUE(OwnEvents().empty());
  }
}

TEST_F(RecordingWrapper, TheFrameSpacingIsAlwaysSentAndAnnouncedWithTheOldValueOnlyForARealChange) {
  wrapper.SetFrameSpacing(1.0);
  OwnEvents();
  spy->ClearLog();
  // A change of 0.0005 is still sent but is too small to be announced, while the step of 0.5 below
  // is announced.
  wrapper.SetFrameSpacing(1.0005);
  EXPECT_EQ(Puts(8), 1);
  EXPECT_TRUE(OwnEvents().empty());
  // Going back to exactly 1.0 gives the next event a clean old value. The last field of
  // "FrameSpacing,1,1" is that old spacing, not the new 1.5.
  wrapper.SetFrameSpacing(1.0);
  OwnEvents();
  spy->ClearLog();
  wrapper.SetFrameSpacing(1.5);
  EXPECT_EQ(Puts(8), 1);
  EXPECT_EQ(OwnEvents(), std::vector<std::string>{"FrameSpacing,1,1"});
  EXPECT_DOUBLE_EQ(wrapper.GetFrameSpacing(), 1.5);
}

TEST_F(RecordingWrapper, LeavingThePointScanRoundsTheLineLengthAfterTheModeEvent) {
  wrapper.SetScanMode("Line");
  wrapper.SetSamplesPerLine(8);
  wrapper.SetScanMode("Point");
  // The 3 is allowed only while the point scan lasts. On the change to Plane it is below the
  // smallest length, so it rises to 4.
  wrapper.SetSamplesPerLine(3);  // kept as given in the point scan
  OwnEvents();
  wrapper.SetScanMode("Plane");
  EXPECT_EQ(wrapper.GetSamplesPerLine(), 4);
  // The order matters to listeners: the mode is announced first, and the corrected length follows
  // as an event of its own.
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"ScanMode,1,Plane", "SamplesPerLine,1,4"}));
  // Setting the mode already held must not be sent, so the rounding that comes with a mode change
  // is not set off again.
  spy->ClearLog();
  wrapper.SetScanMode("Plane");
  EXPECT_EQ(Puts(20), 0);
}

TEST_F(RecordingWrapper, ANewScanModeBringsTheTracksInLineUnderTheProgramOption) {
  PlainTrack("A", 0, {"Ch1"});
  PlainTrack("B", 1, {"Ch1"});
  // Reads the sampling number of the track at a multiplex order through a short-lived wrapper,
  // which releases the track when the lambda returns.
  auto number = [&](LONG order) {
    CDarvoTrack track;
    EXPECT_TRUE(track.Attach(kqv, Current().GetTrackByMultiplexOrder(order)));
    return track.GetSamplingNumber();
  };
  // Writes straight to the data server's track, so the two tracks can be given different values
  // without the wrapper's own rules stepping in.
  auto put = [&](LONG order, LONG value) {
    CKqvProxy<IOleTrack>(Current().GetTrackByMultiplexOrder(order)).put_SamplingNumber(value);
  };
  wrapper.SetScanMode("Plane");
  // With the option off, a real mode change leaves the second track at 2. With it on, the change
  // carries the first track's 4 over to it. Setting the same mode again leaves the 2 alone in both
  // rounds.
  for (BOOL all : {FALSE, TRUE}) {
    app->GetProgramOptions()->SetTrackDataForAll(all);
    put(0, 4);
    put(1, 2);
    wrapper.SetScanMode("Plane");
    EXPECT_EQ(number(1), 2) << all << ": the same mode changes nothing";
    wrapper.SetScanMode(all ? "Line" : "Stack");
    EXPECT_EQ(number(1), all ? 4 : 2) << all << ": the first track's sampling for all";
    // Returns to the starting mode, so that the next round's first SetScanMode("Plane") is again
    // no change.
    wrapper.SetScanMode("Plane");
  }
}

TEST_F(RecordingWrapper, CopyAsksTheTargetWithTheSourcesRecording) {
  CDarvoRecording source;
  IDispatch* real = spy->Inner();
  // Inner() is used here as a borrowed pointer, so a reference is added for Attach to take over.
  // The source wraps the same recording as the target, which is enough because only the call on
  // the target is checked.
  real->AddRef();
  ASSERT_TRUE(source.Attach(kqv, real));
  EXPECT_TRUE(wrapper.Copy(&source));
  EXPECT_EQ(spy->CountCalls(54), 1);
}

// ---- track management -----------------------------------------------------------

TEST_F(RecordingWrapper, TrackAdditionsKeepTheSpecialTracksBehindTheNormalOnes) {
  // A new normal track goes directly behind the normal ones and the special ones move up. In the
  // first row New takes order 2 and the ratio track goes from 2 to 3. In the second the bleach
  // track also passes the ratio track, ending at 4 behind its 3. Indexes do not change, so New is
  // last in each list.
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> before;  // name, kind, in multiplex order
    const char* added;                                        // "normal" or "bleach"
    std::vector<std::pair<std::string, LONG>> orders;         // by index
  } cases[] = {
      {"ratio last", {{"A", ""}, {"B", ""}, {"R", "ratio"}}, "normal",
       {{"A", 0}, {"B", 1}, {"R", 3}, {"New", 2}}},
      {"bleach then ratio", {{"A", ""}, {"B", ""}, {"Bl", "bleach"}, {"R", "ratio"}}, "normal",
       {{"A", 0}, {"B", 1}, {"Bl", 4}, {"R", 3}, {"New", 2}}},
      {"ratio then bleach", {{"A", ""}, {"B", ""}, {"R", "ratio"}, {"Bl", "bleach"}}, "normal",
       {{"A", 0}, {"B", 1}, {"R", 3}, {"Bl", 4}, {"New", 2}}},
      {"a bleach track passes the ratio track", {{"A", ""}, {"B", ""}, {"R", "ratio"}}, "bleach",
       {{"A", 0}, {"B", 1}, {"R", 3}, {"New", 2}}},
  };
  for (const auto& c : cases) {
    while (Current().GetTrackCount() > 0) Current().Tracks().Remove(0L);
    LONG order = 0;
    for (const auto& [name, kind] : c.before) PlainTrack(name, order++, {}, kind);
    for (LONG i = 0; i < Current().GetTrackCount(); ++i) {
      CKqvProxy<IOleTrack> t(Current().GetTrackByIndex(i));
      t.put_Acquire(SHORT(0));
    }
    OwnEvents();
    LONG added = -1;
    // Only AddTrack reports the order it gave; a bleach track's place is checked through Orders()
    // alone.
    const BOOL done = std::string(c.added) == "bleach" ? Current().AddBleachTrack("New") : Current().AddTrack("New", &added);
    ASSERT_TRUE(done) << c.name << (Shown().empty() ? "" : Shown().front());
    EXPECT_EQ(Orders(), c.orders) << c.name;
    if (std::string(c.added) == "normal") EXPECT_EQ(added, 2) << c.name;
    const std::vector<std::string> events = OwnEvents();
    // Tracks that move can bring events of their own, so the addition is counted among them
    // instead of comparing the whole list.
    EXPECT_EQ(std::count(events.begin(), events.end(), "TrackAddNew,1,New"), 1) << c.name;
    EXPECT_EQ(Current().LockHardware(FALSE), FALSE) << c.name << ": the hardware lock is given back";
  }
}

TEST_F(RecordingWrapper, TheTrackLimitsAreToldAndNothingChanges) {
  // Each row fills the recording exactly to one limit and then tries one more. The last row
  // reaches eight channels with two tracks of four, well under the limit of four tracks, so the
  // channel rule alone can refuse it.
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> tracks;
    std::vector<std::vector<const char*>> acquired;
    const char* add;
    const char* message;
  } cases[] = {
      {"four normal tracks", {{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"Bl", "bleach"}}, {}, "normal",
       "Can't add more tracks.\n\nOnly 4 track(s) allowed."},
      {"a second bleach track", {{"A", ""}, {"Bl", "bleach"}}, {}, "bleach",
       "Can't add more bleach tracks.\n\nOnly 1 bleachtrack(s) allowed."},
      {"a second ratio track", {{"A", ""}, {"R", "ratio"}}, {}, "ratio",
       "Can't add more ratio tracks.\n\nOnly 1 ratio track(s) allowed."},
      {"eight active channels", {{"A", ""}, {"B", ""}}, {{"Ch1", "Ch2", "Ch3", "Ch4"}, {"Ch1", "Ch2", "Ch3", "Ch4"}},
       "normal", "Can't add more tracks.\n\nOnly 8 active channels allowed.\nDisable a channel or remove a track."},
  };
  for (const auto& c : cases) {
    while (Current().GetTrackCount() > 0) Current().Tracks().Remove(0L);
    LONG order = 0;
    for (const auto& [name, kind] : c.tracks) {
      // The channel lists may be shorter than the track list or empty. Tracks without an entry are
      // made with no acquired channels.
      const size_t i = static_cast<size_t>(order);
      PlainTrack(name, order++, i < c.acquired.size() ? c.acquired[i] : std::vector<const char*>{}, kind);
    }
    // Empties the messages gathered so far, so that the check below sees exactly the one this
    // addition shows.
    Shown();
    const LONG count = Current().GetTrackCount();
    LONG added = -1;
    const std::string add = c.add;
    const BOOL done = add == "bleach" ? Current().AddBleachTrack("X")
                      : add == "ratio" ? Current().AddRatioTrack("X")
                                       : Current().AddTrack("X", &added);
    EXPECT_FALSE(done) << c.name;
    EXPECT_EQ(Shown(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(Current().GetTrackCount(), count) << c.name;
    // A refused addition must not announce a track. The list is not emptied beforehand, so this
    // also relies on the tracks made for the setup raising no own events.
    EXPECT_TRUE(OwnEvents().empty()) << c.name;
  }
  // Channels of tracks that are not acquired do not count.
  while (Current().GetTrackCount() > 0) Current().Tracks().Remove(0L);
  PlainTrack("A", 0, {"Ch1", "Ch2", "Ch3", "Ch4"});
  PlainTrack("B", 1, {"Ch1", "Ch2", "Ch3", "Ch4"});
  // Switching the second track off brings the active channels from 8 down to 4, so the same kind
  // of addition that was refused above is now accepted.
  CKqvProxy<IOleTrack>(Current().GetTrackByIndex(1)).put_Acquire(SHORT(0));
  LONG added = -1;
  EXPECT_TRUE(Current().AddTrack("C", &added)) << (Shown().empty() ? "" : Shown().front());
}

TEST_F(RecordingWrapper, ALambdaTrackNeedsTheSpectralDetectorAndSaysNothingWithoutIt) {
  LONG order = -1;
  EXPECT_FALSE(Current().AddLambdaTrack("L", &order));
  // Unlike the limits above, a missing detector is refused without a message, so a caller has only
  // the return value to go by.
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Current().GetTrackCount(), 0);
}

// The tracks collection has no track to give: each addition fails, still
// tells its listeners, and gives the hardware lock back.
TEST_F(RecordingWrapper, ARefusedNewTrackIsStillAnnouncedAndGivesTheLockBack) {
  IDispatch* tracks = Current().Tracks().m_lpDispatch;
  DispatchInterposer* refusing = DispatchInterposer::Create(tracks);
  CComVariant none;
  // The answer is a well-formed object variant that holds null. The call itself succeeds, which is
  // a different path from the thrown failure in the next test.
  none.vt = VT_DISPATCH;
  none.pdispVal = nullptr;
  refusing->AnswerAt(3, none);
  CDarvoRecording recording;
  IDispatch* real = Current().Recording().m_lpDispatch;
  // The second wrapper gets a reference of its own to the recording. Its tracks collection can
  // then be replaced without touching the host's own wrapper, which TearDown still needs.
  real->AddRef();
  ASSERT_TRUE(recording.Attach(kqv, real));
  recording.Tracks().AttachDispatch(refusing, TRUE);
  // The state is noted before the additions and compared afterwards, since an addition that
  // switches own events off must restore them even when it fails.
  const BOOL enabled = AreOwnEventsEnabled();
  LONG order = -1;
  const LONG before = recording.GetTrackCount();
  OwnEvents();
  EXPECT_FALSE(recording.AddTrack("T", &order));
  EXPECT_FALSE(recording.AddBleachTrack("B"));
  EXPECT_FALSE(recording.AddRatioTrack("R"));
  // All three kinds of addition announce their track although none was made. A listener therefore
  // cannot take TrackAddNew as proof that the track exists.
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"TrackAddNew,1,T", "TrackAddNew,1,B", "TrackAddNew,1,R"}));
  EXPECT_EQ(refusing->CountCalls(3), 3);
  EXPECT_EQ(recording.GetTrackCount(), before);
  EXPECT_EQ(AreOwnEventsEnabled(), enabled);
  EXPECT_EQ(recording.LockHardware(FALSE), FALSE);
  recording.Detach();
}

TEST_F(RecordingWrapper, AnAdditionTheDataServerFailsMidwayGivesTheLockAndTheOwnEventsBack) {
  IDispatch* tracks = Current().Tracks().m_lpDispatch;
  DispatchInterposer* failing = DispatchInterposer::Create(tracks);
  // Here the call itself fails with an exception in the middle of AddTrack, so the lock and the
  // own events can be restored only by code that runs while the exception passes through.
  failing->ThrowAt(3, "no room for a track");
  CDarvoRecording recording;
  IDispatch* real = Current().Recording().m_lpDispatch;
  real->AddRef();
  ASSERT_TRUE(recording.Attach(kqv, real));
  recording.Tracks().AttachDispatch(failing, TRUE);
  ASSERT_TRUE(AreOwnEventsEnabled());
  bool raised = false;
  try {
    LONG order = -1;
    recording.AddTrack("T", &order);
  } catch (CException* e) {
    raised = true;
    // MFC exceptions are thrown as pointers, and the handler that ends one must free it with
    // Delete() instead of the delete operator.
    e->Delete();
  }
  EXPECT_TRUE(raised) << "the data server's failure reaches the caller";
  EXPECT_TRUE(AreOwnEventsEnabled());
  EXPECT_EQ(recording.LockHardware(FALSE), FALSE) << "the lock given back on the way out";
  recording.Detach();
}

TEST_F(RecordingWrapper, RemovingATrackClosesTheGapInTheMultiplexOrder) {
  for (LONG order : {0, 1, 2, 3}) PlainTrack(("T" + std::to_string(order)).c_str(), order, {});
  OwnEvents();
  EXPECT_TRUE(Current().RemoveTrackByMultiplexOrder(1));
  // With T1 gone from order 1, T2 moves from 2 to 1 and T3 from 3 to 2, while T0 keeps its place.
  // The events list the removal first and then one new order for each moved track, in ascending
  // order.
  EXPECT_EQ(Orders(), (std::vector<std::pair<std::string, LONG>>{{"T0", 0}, {"T2", 1}, {"T3", 2}}));
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"TrackRemove,1,1", "MultiplexOrder,1,1", "MultiplexOrder,1,2"}));
  EXPECT_FALSE(Current().RemoveTrackByMultiplexOrder(7)) << "no track of that order";
  // Three tracks are left with indexes 0 to 2, so 3 is the first index outside the range and -1 in
  // the line below tests the lower end.
  EXPECT_FALSE(Current().RemoveTrack(3)) << "index outside";
  EXPECT_FALSE(Current().RemoveTrackAt(-1));
}

TEST_F(RecordingWrapper, ARemovalTheDataServerRefusesIsAnsweredAsARefusal) {
  for (LONG order : {0, 1}) PlainTrack(("T" + std::to_string(order)).c_str(), order, {});
  IDispatch* tracks = Current().Tracks().m_lpDispatch;
  DispatchInterposer* refusing = DispatchInterposer::Create(tracks);
  // The removal call goes through but answers 0, the data server's way of refusing. The wrapper
  // has to pass that answer on instead of taking a completed call for a success.
  refusing->AnswerAt(4, CComVariant(SHORT(0), VT_I2));
  CDarvoRecording recording;
  IDispatch* real = Current().Recording().m_lpDispatch;
  real->AddRef();
  ASSERT_TRUE(recording.Attach(kqv, real));
  recording.Tracks().AttachDispatch(refusing, TRUE);
  EXPECT_FALSE(recording.RemoveTrackByMultiplexOrder(0)) << "the removal's own answer";
  EXPECT_FALSE(recording.RemoveAllTracks());
  // Counted through the host's own wrapper, which does not use the replaced collection, so this is
  // the real number of tracks.
  EXPECT_EQ(Current().GetTrackCount(), 2);
  recording.Detach();
  // The same request succeeds on the untouched collection. A second one answers false because
  // there is nothing left to remove.
  EXPECT_TRUE(Current().RemoveAllTracks());
  EXPECT_EQ(Current().GetTrackCount(), 0);
  EXPECT_FALSE(Current().RemoveAllTracks()) << "a recording without tracks";
}

TEST_F(RecordingWrapper, NewTrackNamesTakeTheFirstFreeNumberFromTheCountOn) {
  PlainTrack("Track1", 0, {});
  PlainTrack("Track3", 1, {});
  // The search starts at the count plus one: with two tracks it tries Track3, finds it taken and
  // goes on to Track4. The free Track2 is not considered, because it lies before the starting
  // number.
  EXPECT_EQ(Current().MakeNewTrackName(), CString("Track4"));
  while (Current().GetTrackCount() > 0) Current().Tracks().Remove(0L);
  PlainTrack("A", 0, {});
  PlainTrack("B", 1, {});
  EXPECT_EQ(Current().MakeNewTrackName(), CString("Track3"));
}

TEST_F(RecordingWrapper, TracksAreFoundByKindAndCounted) {
  PlainTrack("A", 0, {"Ch1"});
  PlainTrack("B", 1, {"Ch2", "Ch3"});
  PlainTrack("Bl", 2, {}, "bleach");
  PlainTrack("R", 3, {}, "ratio");
  EXPECT_EQ(Current().GetNormalTrackCount(), 2);
  EXPECT_EQ(Current().GetBleachTrackCount(), 1);
  EXPECT_EQ(Current().GetRatioTrackCount(), 1);
  EXPECT_EQ(Current().GetLambdaTrackCount(), 0);
  // The active count is 2 for A and B, with neither the bleach nor the ratio track included. Their
  // acquired channels add up to 1 + 2 = 3.
  EXPECT_EQ(Current().GetActiveTrackCount(), 2);
  LONG total = 0;
  EXPECT_TRUE(Current().GetActiveChannelTotal(&total));
  EXPECT_EQ(total, 3);
  CDarvoTrack ratio;
  ASSERT_TRUE(ratio.Attach(kqv, Current().FindRatioTrack()));
  EXPECT_EQ(ratio.GetName(), CString("R"));
  BOOL found = FALSE;
  CComPtr<IDispatch> none;
  // Order 9 does not exist, so the flag must come back false. The smart pointer takes whatever is
  // returned, which keeps the reference from leaking should a track be found after all.
  none.Attach(Current().GetTrackByMultiplexOrder(9, &found));
  EXPECT_FALSE(found);
  EXPECT_FALSE(Current().IsLambdaTrackAcquired());
}

TEST_F(RecordingWrapper, TheDetectionChannelOfAnActiveOrderSkipsChannelsNotAcquired) {
  CComPtr<IDispatch> track;
  track.Attach(AddTrack("A", 1));  // the first in multiplex order
  // The first channel is left out of acquisition on purpose: active order 0 must then give Ch2,
  // although Ch1 comes first in the track.
  AddDetection(track, "Ch1", false)->Release();
  AddDetection(track, "Ch2", true)->Release();
  AddData(track, "Ch2", true)->Release();
  BOOL found = FALSE;
  IDispatch* owner = nullptr;
  CKqvProxy<IOleDetectionChannel> channel(Current().GetDetectionChannelOfActiveOrder(0, &found, &owner));
  CComPtr<IDispatch> held;
  // The owning track comes back through the out parameter with a reference that the test has to
  // release, and the smart pointer takes care of that.
  held.Attach(owner);
  ASSERT_TRUE(found);
  EXPECT_EQ(channel.get_Name(), CString("Ch2"));
  ASSERT_TRUE(held);
  EXPECT_TRUE(SameServerObject(held, track));
}

// ---- timers ---------------------------------------------------------------------------

TEST_F(RecordingWrapper, ANewTimerTakesItsDefaultsAndTheTimerObjectRecordsEveryPut) {
  ASSERT_TRUE(Current().AddTimers("Timer1"));
  CDarvoTimers timer;
  ASSERT_TRUE(timer.Attach(kqv, Current().GetTimersByName("Timer1")));
  EXPECT_EQ(timer.GetName(), CString("Timer1"));
  // A new timer's triggers read "None" and its interval and activation number are zero, so the
  // first put of 2.5 below is a real change.
  EXPECT_EQ(timer.GetTriggerIn(), CString("None"));
  EXPECT_EQ(timer.GetTriggerOut(), CString("None"));
  EXPECT_EQ(timer.GetTimeInterval(), 0.0);
  EXPECT_EQ(timer.GetActivationNumber(), 0);
  CDarvoTimers unbound;
  EXPECT_FALSE(unbound.InitNewTimer());
  EXPECT_EQ(unbound.GetName(), CString(""));

  IDispatch* real = Current().GetTimersByIndex(0);
  DispatchInterposer* server = DispatchInterposer::Create(real);
  // The interposer holds the timer by itself, so the reference from GetTimersByIndex is given back
  // here.
  real->Release();
  server->AddRef();  // the object takes one over
  CComPtr<IDispatch> object = Make<CoDarvoTimers, IDarvoTimers>(server);
  Record();
  EXPECT_EQ(Put(object, 1, CComVariant(2.5)), S_OK);
  server->ClearLog();
  EXPECT_EQ(Put(object, 1, CComVariant(2.5)), S_OK);
  // The single log entry is the read that finds the value unchanged. The repeated put also adds no
  // second TimeInterval line to the recorded list below.
  EXPECT_EQ(server->Log().size(), 1u) << "the same interval is read, not written";
  EXPECT_EQ(Put(object, 4, CComVariant("Trigger2")), S_OK);
  CComVariant nullText;
  nullText.vt = VT_BSTR;
  // In COM a null BSTR stands for an empty text. It must be accepted like one and recorded as a
  // pair of quotes.
  nullText.bstrVal = nullptr;
  EXPECT_EQ(Put(object, 5, nullText), S_OK);
  EXPECT_EQ(Put(object, 7, CComVariant(3L)), S_OK);
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"Timers.TimeInterval = 2.500000", "Timers.TriggerIn = \"Trigger2\"",
                                                  "Timers.TriggerOut = \"\"", "Timers.ActivationNumber = 3"}));
  EXPECT_DOUBLE_EQ(Get(object, 1).dblVal, 2.5);
  EXPECT_EQ(Text(Get(object, 4)), "Trigger2");
  EXPECT_EQ(Get(object, 7).lVal, 3);
  // Gives back the test's own reference to the interposer; the one taken over by the timer object
  // is released with that object.
  server->Release();
  EXPECT_TRUE(Current().RemoveTimers(0));
  EXPECT_EQ(Current().GetTimerCount(), 0);
}

}  // namespace
}  // namespace kqv::testing
