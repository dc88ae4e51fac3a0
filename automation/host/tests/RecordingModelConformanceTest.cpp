// The recording and the stand's tube slider as the user-interface root's
// scan group uses them, answered alike by the scripted host double and by
// the real host on the simulated instrument: the scan mode texts, sizes and
// time-series flag written and read back, a track index past the last one,
// the tracks' acquisition and detection modes, the backup of the settings
// and their copy back, the stack depth, the z-drive's selection and facts,
// the focus drive, the cameras' modes, the trigger lines, the point
// detectors, the scan control's speeds and settings, the time series'
// timers and markers and their saved settings, and the slider's position
// and move.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/host/tests/DataFixture.h"
#include "automation/testing/FakeAutomationHost.h"
#include "interfaces/automation/IDarvoDetectionChannel.h"
#include "interfaces/automation/IDarvoMarkers.h"
#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IDarvoTimers.h"
#include "interfaces/automation/IDarvoTrack.h"
#include "interfaces/automation/IKqv.h"
#include "interfaces/automation/IKetraObjectiveRevolver.h"
#include "interfaces/automation/IKetraZfin.h"
#include "interfaces/automation/IKetraCameras.h"
#include "interfaces/automation/IKetraFocus.h"
#include "interfaces/automation/IKetraPmts.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/automation/IKetraTriggers.h"
#include "interfaces/automation/IKqvConstants.h"
#include "interfaces/automation/IKqvHardware.h"
#include "interfaces/automation/IKqvInfo.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/com/Bstr.h"

namespace kqv::testing {
namespace recording_model {
namespace {

// One host's objects: its recording and its information object.
struct HostObjects {
  // Goes into the failure messages: the same assertions run for both hosts, so the source line of
  // a failure would not tell which host gave the wrong answer.
  const char* name;
  CComPtr<IDarvoRecording> recording;
  CComPtr<IKqvInfo> info;
  // Kept beside the recording because the hardware, the constants, the tool functions, the backup
  // recording and the setting of markers are reached from the root, not from the recording.
  CComPtr<IKqv> root;
};

// Fills the objects from a host's root and is used alike for both hosts. S_OK means that the
// recording is there with its typed interface; the root is stored only after that, and the
// information object comes last, its result being the function's own. SetUp passes entries that
// are still empty and stops the test on anything but S_OK.
HRESULT ObjectsOf(IKqv* root, HostObjects& objects) {
  CComPtr<IDispatch> recording;
  HRESULT hr = root->DarvoRecording(&recording);
  // A getter may succeed and still hand out nothing. That case becomes E_FAIL, so the caller's
  // single comparison with S_OK covers it, while a real failure keeps its own code.
  if (FAILED(hr) || !recording) return FAILED(hr) ? hr : E_FAIL;
  hr = recording->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&objects.recording));
  if (FAILED(hr)) return hr;
  objects.root = root;
  return root->Info(&objects.info);
}

// A null BSTR is COM's other form of the empty string, so both read as "". The text is only read
// here: its owner, mostly a CComBSTR in the test, still frees it.
std::string TextOfBstr(BSTR text) { return text ? yrel::com::BstrToUtf8(text) : std::string(); }

// The hardware object of a host by its getter, as the interface asked for.
template <class I>
CComPtr<I> HardwareObject(IKqv* root, HRESULT (STDMETHODCALLTYPE IKqvHardware::*getter)(IDispatch**), REFIID iid) {
  // Goes from the root to the hardware and by the getter to the object, then asks it for its typed
  // interface. Whatever step fails, the result is a null pointer, so callers check the pointer and
  // not an HRESULT.
  CComPtr<IKqvHardware> hardware;
  CComPtr<IDispatch> object;
  CComPtr<I> typed;
  // The order of the conditions matters: the getter is called only on a hardware object that was
  // handed out, and the interface is asked only of an object that exists. The iid has to be that
  // of I, since the answer is written through a void** that the compiler cannot check against the
  // type.
  if (SUCCEEDED(root->Hardware(&hardware)) && hardware && SUCCEEDED((hardware->*getter)(&object)) && object)
    object->QueryInterface(iid, reinterpret_cast<void**>(&typed.p));
  return typed;
}

// Runs each test body against two hosts, the real one of the base fixture and the scripted double.
// A test brings both to the same starting point, the real one by calls and the double by its
// script, and then expects the same literal answers from both.
class RecordingModelConformance : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    // A fatal assertion in the base class's SetUp only leaves that function. Without this check
    // the code below would go on with a host that was not fully set up.
    if (HasFatalFailure()) return;
    CComVariant root;
    // The root is fetched late-bound, as the property with dispatch id 3 of the entry object, and
    // comes back as a plain IDispatch in a VARIANT; hence the check of its type before pdispVal is
    // used.
    ASSERT_EQ(Call(entry, 3, DISPATCH_PROPERTYGET, {}, &root), S_OK);
    ASSERT_EQ(root.vt, VT_DISPATCH);
    CComQIPtr<IKqv> realRoot(root.pdispVal);
    // CComQIPtr asks for the interface in its constructor and has no HRESULT to show; a refusal is
    // seen only as a null pointer.
    ASSERT_TRUE(realRoot);
    ASSERT_EQ(ObjectsOf(realRoot, hosts[0]), S_OK);
    // The real recording holds one track after the fixture emptied it; the
    // double's script the same.
    AddTrack("Track1", 0)->Release();
    // The script is shared by the whole test program, so it starts again from its defaults before
    // this test's values are put in; otherwise tracks, timers or markers of an earlier test would
    // still be counted.
    FakeAutomationHost::ResetScript();
    // The double answers from this script as it stands when asked: tests add tracks, timers and
    // markers to it after SetUp and expect the double created here to show them.
    FakeHostScript& script = FakeAutomationHost::Script();
    script.hasRecording = true;
    script.tracks = {FakeHostScript::Track{}};
    // The simulated instrument's one z-drive.
    script.hasHardware = true;
    // The names have to be those of the simulated instrument, as the tests select "ZFIN" and
    // "OBJREV" by name on both hosts and compare the names read back.
    script.zDrives = {"ZFIN"};
    script.revolvers = {"OBJREV"};
    // Its camera's modes and its trigger lines.
    script.cameras = {{{1300, 1030, 1, 0, false},
                       {648, 514, 2, 0, false},
                       {432, 342, 3, 0, false},
                       {324, 256, 4, 0, false},
                       {260, 206, 5, 0, false},
                       {2600, 2060, 1, 2, false},
                       {3900, 3090, 1, 3, false}}};
    // One list serves both directions; the trigger test expects the same four names in the same
    // order for the lines in and the lines out.
    script.triggersIn = script.triggersOut = {"Trigger1", "Trigger2", "Trigger3", "Trigger4"};
    // Its point detectors: two channel detectors and the transmission one.
    script.pmts = {{"Pmt1", 200.0, 1000.0, 1, 350.0}, {"Pmt2", 200.0, 1000.0, 1, 350.0}, {"PmtD", 200.0, 1000.0, 1, 450.0}};
    // The slider's state and kind are taken from the real host instead of being written as
    // literals, so both hosts start from the same position. ExpectMovesAlike relies on it: it
    // reads the start from the real host and holds both to it.
    LONG state = 0, kind = 0;
    SHORT known = 0;
    ASSERT_EQ(hosts[0].info->GetSystemState(&state, &kind, &known), S_OK);
    script.systemState = state;
    script.systemKind = kind;
    // The factory is registered just for the one creation below, so that the class id leads to the
    // double there. The real host was reached through the entry object before and is not touched
    // by it.
    ASSERT_EQ(FakeAutomationHost::RegisterFactory(&cookie), S_OK);
    ASSERT_EQ(fake.CoCreateInstance(CLSID_Kqv7Application, nullptr, CLSCTX_INPROC_SERVER), S_OK);
    // Revoked as soon as the double exists; the object lives on by its reference in fake. Clearing
    // the cookie afterwards tells TearDown that nothing is left to revoke.
    FakeAutomationHost::RevokeFactory(cookie);
    cookie = 0;
    CComPtr<IKqv> fakeRoot;
    // From here on the double is treated as the real host was: its root goes through the same
    // ObjectsOf, so a missing recording or information object stops the test in SetUp.
    ASSERT_EQ(fake->get_Kqv7(&fakeRoot), S_OK);
    ASSERT_EQ(ObjectsOf(fakeRoot, hosts[1]), S_OK);
  }
  // The test framework calls this even when SetUp stopped half-way, so it has to cope with objects
  // and registrations that were never made.
  void TearDown() override {
    // A cookie still set here means that SetUp left between registering and revoking, for example
    // because the creation failed. The factory must go then, or later creations by that class id
    // would still reach the double.
    if (cookie) FakeAutomationHost::RevokeFactory(cookie);
    // Assigning empty entries releases the interface pointers. It comes first so that no
    // recording, information object or root is still held when the double is let go and the base
    // class takes down its part.
    hosts[0] = hosts[1] = HostObjects{};
    fake.Release();
    FakeAutomationHost::ResetScript();
    DataObjects::TearDown();
  }
  // The places are fixed: tests add timers and markers through hosts[0], the real host, and fill
  // the script for hosts[1], the double.
  HostObjects hosts[2] = {{"real host"}, {"double"}};
  CComPtr<IKqvApplication> fake;
  // Not zero only while the double's factory is registered.
  DWORD cookie = 0;
};

TEST_F(RecordingModelConformance, ScanModesSizesAndTheTimeSeriesFlagAreKeptAsWritten) {
  for (HostObjects& host : hosts) {
    IDarvoRecording* r = host.recording;
    // Each mode differs from the one before, so a setter that did nothing would be caught by the
    // stale text, for example "Line" read after "Plane" was written.
    for (const char* mode : {"Line", "Plane", "Stack"}) {
      ASSERT_EQ(r->put_ScanMode(CComBSTR(std::string_view(mode))), S_OK) << host.name << " " << mode;
      CComBSTR read;
      ASSERT_EQ(r->get_ScanMode(&read), S_OK) << host.name;
      EXPECT_EQ(TextOfBstr(read), mode) << host.name;
    }
    ASSERT_EQ(r->put_SpecialScanMode(CComBSTR(u"NoSpecialMode")), S_OK) << host.name;
    CComBSTR special;
    ASSERT_EQ(r->get_SpecialScanMode(&special), S_OK) << host.name;
    EXPECT_EQ(TextOfBstr(special), "NoSpecialMode") << host.name;
    // A setter and its getter as pointers to members, so the three sizes go through one write and
    // read instead of three copies of it.
    struct Size {
      HRESULT (STDMETHODCALLTYPE IDarvoRecording::*put)(LONG);
      HRESULT (STDMETHODCALLTYPE IDarvoRecording::*get)(LONG*);
      LONG value;
      const char* what;
    };
    for (const Size& size : {Size{&IDarvoRecording::put_FramesPerStack, &IDarvoRecording::get_FramesPerStack, 5,
                                  "frames per stack"},
                             Size{&IDarvoRecording::put_SamplesPerLine, &IDarvoRecording::get_SamplesPerLine, 256,
                                  "samples per line"},
                             Size{&IDarvoRecording::put_LinesPerFrame, &IDarvoRecording::get_LinesPerFrame, 128,
                                  "lines per frame"}}) {
      ASSERT_EQ((r->*size.put)(size.value), S_OK) << host.name << " " << size.what;
      // Starts at a value that none of the sizes has; a getter that returns S_OK without writing
      // its result fails the comparison.
      LONG read = -1;
      ASSERT_EQ((r->*size.get)(&read), S_OK) << host.name << " " << size.what;
      EXPECT_EQ(read, size.value) << host.name << " " << size.what;
    }
    for (VARIANT_BOOL flag : {VARIANT_TRUE, VARIANT_FALSE}) {
      ASSERT_EQ(r->put_TimeSeries(flag), S_OK) << host.name;
      // Starts at the opposite of what was written, so only a getter that really writes can pass:
      // after writing VARIANT_TRUE the variable begins as VARIANT_FALSE.
      VARIANT_BOOL read = flag ? VARIANT_FALSE : VARIANT_TRUE;
      ASSERT_EQ(r->get_TimeSeries(&read), S_OK) << host.name;
      // Compared as truth values and not as numbers: VARIANT_TRUE is -1, and a host that answers
      // with another non-zero value means the same.
      EXPECT_EQ(read != VARIANT_FALSE, flag != VARIANT_FALSE) << host.name;
    }
  }
}

TEST_F(RecordingModelConformance, TracksAreFoundByIndexWithTheirAcquisitionAndDetectionModes) {
  for (HostObjects& host : hosts) {
    IDarvoRecording* r = host.recording;
    LONG count = 0;
    ASSERT_EQ(r->TrackCount(&count), S_OK) << host.name;
    // The later indexes build on this: with one track, index 0 is a hit, and count itself, 1, is
    // the first index past the end.
    ASSERT_EQ(count, 1) << host.name;
    // Asks for 1 and -1, just beyond either end. A miss is no error for the caller: the call has
    // to succeed, set found to 0 and hand out no object. Only success is asked for, not S_OK
    // itself.
    for (LONG past : {count, LONG(-1)}) {
      // Begins as found, so the host has to clear it; left at 0 it would pass without having been
      // written.
      SHORT found = 1;
      CComPtr<IDarvoTrack> none;
      EXPECT_TRUE(SUCCEEDED(r->TrackObjectByIndex(past, &found, &none))) << host.name << " " << past;
      EXPECT_EQ(found, 0) << host.name << " " << past;
      EXPECT_FALSE(none) << host.name << " " << past;
    }
    SHORT found = 0;
    CComPtr<IDarvoTrack> track;
    ASSERT_EQ(r->TrackObjectByIndex(0, &found, &track), S_OK) << host.name;
    ASSERT_TRUE(found && track) << host.name;
    // False comes first and true last, so the track is left acquiring.
    for (VARIANT_BOOL acquire : {VARIANT_FALSE, VARIANT_TRUE}) {
      ASSERT_EQ(track->put_Acquire(acquire), S_OK) << host.name;
      VARIANT_BOOL read = acquire ? VARIANT_FALSE : VARIANT_TRUE;
      ASSERT_EQ(track->get_Acquire(&read), S_OK) << host.name;
      EXPECT_EQ(read != VARIANT_FALSE, acquire != VARIANT_FALSE) << host.name;
    }
    // A plain scanning track has no special detection mode (NDD, camera or
    // advanced) and no lambda one: neither question is answered.
    LONG mode = -1;
    // Only this flag tells whether the mode means something, so the mode itself is not compared.
    // It starts as true because the expected answer is false.
    VARIANT_BOOL answered = VARIANT_TRUE;
    ASSERT_EQ(track->GetDetectionMode(&mode, &answered), S_OK) << host.name;
    EXPECT_FALSE(answered) << host.name;
    // Set back to true since the first question has cleared it; otherwise the second one would
    // pass without writing anything.
    answered = VARIANT_TRUE;
    ASSERT_EQ(track->GetLambdaDetectionMode(&mode, &answered), S_OK) << host.name;
    EXPECT_FALSE(answered) << host.name << ": no lambda detection mode";
  }
}

TEST_F(RecordingModelConformance, ATracksPixelAveragingIsKeptAsWrittenAndItsActiveChannelsCounted) {
  struct Averaging {
    LONG mode, method, number;
  };
  for (HostObjects& host : hosts) {
    SHORT found = 0;
    CComPtr<IDarvoTrack> track;
    ASSERT_EQ(host.recording->TrackObjectByIndex(0, &found, &track), S_OK) << host.name;
    ASSERT_TRUE(found && track) << host.name;
    // The rounds change the values together and apart: the first step changes all three, the last
    // one keeps the mode at 1 and changes the method from 1 to 2 and the number from 1 to 8.
    for (const Averaging& a : {Averaging{2, 2, 4}, Averaging{1, 1, 1}, Averaging{1, 2, 8}}) {
      ASSERT_EQ(track->put_SamplingMode(a.mode), S_OK) << host.name;
      ASSERT_EQ(track->put_SamplingMethod(a.method), S_OK) << host.name;
      ASSERT_EQ(track->put_SamplingNumber(a.number), S_OK) << host.name;
      // The three are read only after all three were written, so a setter that disturbs a value
      // written before it shows up. Zero is in none of the rounds, which reveals a getter that
      // writes nothing.
      LONG mode = 0, method = 0, number = 0;
      ASSERT_EQ(track->get_SamplingMode(&mode), S_OK) << host.name;
      ASSERT_EQ(track->get_SamplingMethod(&method), S_OK) << host.name;
      ASSERT_EQ(track->get_SamplingNumber(&number), S_OK) << host.name;
      EXPECT_EQ(mode, a.mode) << host.name;
      EXPECT_EQ(method, a.method) << host.name;
      EXPECT_EQ(number, a.number) << host.name;
    }
    // The fixture's track has no detection channels.
    LONG active = -1;
    VARIANT_BOOL answered = VARIANT_FALSE;
    // No channels is still an answer: the flag has to be true with a count of 0, unlike the
    // detection modes, where a plain track answers nothing at all. The -1 before the call tells a
    // written 0 from an untouched variable.
    ASSERT_EQ(track->NumberOfActiveChannels(&active, &answered), S_OK) << host.name;
    EXPECT_TRUE(answered) << host.name;
    EXPECT_EQ(active, 0) << host.name;
  }
}

// A track's detection channels are counted and handed out by index, channel
// number and name; a miss hands out nothing (found 0), and a channel's
// acquisition is kept as written and as switched.
TEST_F(RecordingModelConformance, ATracksDetectionChannelsAreFoundByIndexChannelAndName) {
  // The channels go to a second track, so that the first stays without any. Both hosts then have
  // this track at index 1: the real one by the fixture's calls, the double by the track pushed to
  // its script.
  CComPtr<IDispatch> second;
  second.Attach(AddTrack("Track2", 1));
  // The helper returns a reference the caller owns, released here at once because the track keeps
  // the channel. Only Ch1 is made acquiring, which matches the true, false, false of the script
  // below.
  for (const char* name : {"Ch1", "TV", "TVR"}) AddDetection(second, name, std::string(name) == "Ch1")->Release();
  FakeHostScript::Track scripted;
  // The second value is the channel number that the lookups use. The real host is given only the
  // names and has to arrive at the same numbers: 10 for Ch1 and 23 for TV.
  scripted.detectionChannels = {{"Ch1", 10, true, 0.0, 0}, {"TV", 23, false, 0.0, 0}, {"TVR", 24, false, 0.0, 0}};
  FakeAutomationHost::Script().tracks.push_back(scripted);
  // One question and its expected answer. Which of index, channel and name is used depends on how;
  // the numbers not used are 0 and an unused name is null.
  struct Lookup {
    const char* how;
    LONG index, channel;
    const char* name;
    const char* expected;  // the channel's name, or null for a miss
  };
  // Besides hits the table holds the edges: 3 is the first index past the three channels, -1 lies
  // below them, 25 and 99 are numbers no channel here has, and an empty name finds nothing. A
  // channel's name is found whatever its case, "tv" giving "TV", unlike the names of the point
  // detectors further below.
  const Lookup lookups[] = {{"index", 0, 0, nullptr, "Ch1"},     {"index", 2, 0, nullptr, "TVR"},
                            {"index", 3, 0, nullptr, nullptr},   {"index", -1, 0, nullptr, nullptr},
                            {"channel", 0, 23, nullptr, "TV"},   {"channel", 0, 10, nullptr, "Ch1"},
                            {"channel", 0, 25, nullptr, nullptr}, {"channel", 0, 99, nullptr, nullptr},
                            {"name", 0, 0, "TVR", "TVR"},        {"name", 0, 0, "TVG", nullptr},
                            {"name", 0, 0, "", nullptr},         {"name", 0, 0, "tv", "TV"}};
  for (HostObjects& host : hosts) {
    SHORT found = 0;
    CComPtr<IDarvoTrack> track;
    ASSERT_EQ(host.recording->TrackObjectByIndex(1, &found, &track), S_OK) << host.name;
    ASSERT_TRUE(found && track) << host.name;
    LONG count = 0;
    ASSERT_EQ(track->DetectionChannelCount(&count), S_OK) << host.name;
    EXPECT_EQ(count, 3) << host.name;
    for (const Lookup& l : lookups) {
      // The sum prints whichever number is in use, since the other one is 0: the lookup of channel
      // 23 is labelled 0 + 23 = 23, that of index 2 is labelled 2. A lookup by name shows 0 and
      // then the name.
      const std::string what = std::string(host.name) + " " + l.how + " " + std::to_string(l.index + l.channel) +
                               (l.name ? std::string(" ") + l.name : std::string());
      SHORT hit = 1;
      CComPtr<IDarvoDetectionChannel> channel;
      // Starts as a failure, so an entry whose how matches none of the three calls fails instead
      // of passing unasked.
      HRESULT hr = E_FAIL;
      if (std::string(l.how) == "index") hr = track->DetectionChannelObjectByIndex(l.index, &hit, &channel);
      if (std::string(l.how) == "channel") hr = track->DetectionChannelObjectByChannel(l.channel, &hit, &channel);
      if (std::string(l.how) == "name")
        hr = track->DetectionChannelObjectByName(CComBSTR(std::string_view(l.name)), &hit, &channel);
      // Misses included: an unknown index, number or name is told by the flag and the null object,
      // not by an error code.
      EXPECT_TRUE(SUCCEEDED(hr)) << what;
      EXPECT_EQ(hit != 0, l.expected != nullptr) << what;
      EXPECT_EQ(channel != nullptr, l.expected != nullptr) << what;
      // The expectations above do not end the round. Without this line a host that gave the wrong
      // kind of answer would lead to a null channel being called or a null name being compared.
      if (!channel || !l.expected) continue;
      // The name is taken as a raw BSTR, which the caller owns and frees below once it has been
      // copied into a std::string.
      BSTR name = nullptr;
      ASSERT_EQ(channel->get_Name(&name), S_OK) << what;
      EXPECT_EQ(yrel::com::BstrToUtf8(name), l.expected) << what;
      SysFreeString(name);
    }
    // Acquisition written on the channel and switched through the track, read
    // back through a fresh channel object.
    auto acquired = [&](LONG number) {
      // Gives 1 or 0 for the acquisition and -1 when there is no channel or it does not answer, so
      // a failure can match neither expected value. EXPECT is used because a lambda that returns a
      // value cannot hold a fatal assertion.
      SHORT hit = 0;
      CComPtr<IDarvoDetectionChannel> channel;
      VARIANT_BOOL value = VARIANT_FALSE;
      EXPECT_EQ(track->DetectionChannelObjectByChannel(number, &hit, &channel), S_OK) << host.name << " " << number;
      if (!channel || FAILED(channel->get_Acquire(&value))) return -1;
      return value ? 1 : 0;
    };
    // The state from the setup, checked before anything is written, so that the change of channel
    // 23 below is known to come from the write.
    EXPECT_EQ(acquired(10), 1) << host.name;
    EXPECT_EQ(acquired(23), 0) << host.name;
    {
      // The block releases the object that was written through before the value is read again. The
      // reading object is a new one, so the value must be kept by the track's data and not by the
      // object.
      SHORT hit = 0;
      CComPtr<IDarvoDetectionChannel> tv;
      ASSERT_EQ(track->DetectionChannelObjectByChannel(23, &hit, &tv), S_OK) << host.name;
      ASSERT_EQ(tv->put_Acquire(VARIANT_TRUE), S_OK) << host.name;
    }
    EXPECT_EQ(acquired(23), 1) << host.name;
    EXPECT_EQ(acquired(10), 1) << host.name << ": the other channel unchanged";
  }
}

// One z-drive is selected by its index or its name; an index past the last
// one, a negative one or a name no drive has selects none.
TEST_F(RecordingModelConformance, AZDriveIsSelectedByIndexOrNameAndAMissOneSelectsNone) {
  struct Selection {
    CComVariant which;
    bool selected;
  };
  // Hits and misses take turns, so each miss finds a drive selected and has to let it go; a host
  // that kept the old selection would fail. With one drive, index 1 is already past the end.
  const Selection selections[] = {{CComVariant(LONG(0)), true},  {CComVariant(LONG(1)), false},
                                  {CComVariant("ZFIN"), true},   {CComVariant(LONG(-1)), false},
                                  {CComVariant(LONG(0)), true},  {CComVariant("Nowhere"), false}};
  for (HostObjects& host : hosts) {
    CComPtr<IKqvHardware> hardware;
    ASSERT_EQ(host.root->Hardware(&hardware), S_OK) << host.name;
    ASSERT_TRUE(hardware) << host.name;
    CComPtr<IDispatch> object;
    ASSERT_EQ(hardware->KetraZfin(&object), S_OK) << host.name;
    ASSERT_TRUE(object) << host.name;
    CComPtr<IKetraZfin> zfin;
    ASSERT_EQ(object->QueryInterface(IID_IKetraZfin, reinterpret_cast<void**>(&zfin)), S_OK) << host.name;
    // Both hosts have to report exactly one drive, or the misses at index 1 below would not be
    // misses.
    LONG count = 0;
    ASSERT_EQ(zfin->Count(&count), S_OK) << host.name;
    EXPECT_EQ(count, 1) << host.name;
    for (const Selection& s : selections) {
      CComVariant which(s.which);
      // The table holds only strings and LONGs, so whatever is not VT_BSTR is VT_I4 and lVal is
      // the right member to print.
      const std::string what = std::string(host.name) + " " +
                               (which.vt == VT_BSTR ? TextOfBstr(which.bstrVal) : std::to_string(which.lVal));
      // Both flags of a round start at the opposite of the expected answer, so neither can pass
      // unwritten.
      VARIANT_BOOL selected = s.selected ? VARIANT_FALSE : VARIANT_TRUE;
      ASSERT_EQ(zfin->Select(which, &selected), S_OK) << what;
      EXPECT_EQ(selected != VARIANT_FALSE, s.selected) << what;
      // Asked separately, since Select could report a miss and yet leave the former drive
      // selected; the name read below has to agree as well.
      VARIANT_BOOL is = s.selected ? VARIANT_FALSE : VARIANT_TRUE;
      ASSERT_EQ(zfin->IsSelected(&is), S_OK) << what;
      EXPECT_EQ(is != VARIANT_FALSE, s.selected) << what;
      CComBSTR name;
      ASSERT_EQ(zfin->Name(&name), S_OK) << what;
      EXPECT_EQ(TextOfBstr(name), s.selected ? "ZFIN" : "") << what;
    }
  }
}

// A new revolver object has the first revolver selected; a select by index
// or name takes one, a miss selects none.
TEST_F(RecordingModelConformance, ANewRevolverObjectHasTheFirstRevolverSelected) {
  struct Selection {
    CComVariant which;
    bool selected;
  };
  // The list opens with a miss: it meets the selection that a new object brings along and has to
  // clear it. The later entries alternate in the same way.
  const Selection selections[] = {{CComVariant(LONG(1)), false}, {CComVariant(LONG(0)), true},
                                  {CComVariant(LONG(-1)), false}, {CComVariant("OBJREV"), true},
                                  {CComVariant("Nowhere"), false}};
  for (HostObjects& host : hosts) {
    CComPtr<IKqvHardware> hardware;
    ASSERT_EQ(host.root->Hardware(&hardware), S_OK) << host.name;
    ASSERT_TRUE(hardware) << host.name;
    // Two rounds show that the selection belongs to the object. The first round ends with
    // "Nowhere", nothing selected, and the object made next still has to begin with the first
    // revolver.
    for (int fresh = 0; fresh < 2; ++fresh) {
      CComPtr<IDispatch> object;
      ASSERT_EQ(hardware->KetraObjectiveRevolver(&object), S_OK) << host.name;
      ASSERT_TRUE(object) << host.name;
      CComPtr<IKetraObjectiveRevolver> revolver;
      ASSERT_EQ(object->QueryInterface(IID_IKetraObjectiveRevolver, reinterpret_cast<void**>(&revolver)), S_OK);
      // Read before any Select, with a start value of false, so that only a selection the host
      // made itself can pass.
      VARIANT_BOOL is = VARIANT_FALSE;
      ASSERT_EQ(revolver->IsSelected(&is), S_OK) << host.name;
      EXPECT_TRUE(is) << host.name << ": a new object, " << fresh;
      LONG count = 0;
      ASSERT_EQ(revolver->Count(&count), S_OK) << host.name;
      EXPECT_EQ(count, 1) << host.name;
      for (const Selection& s : selections) {
        CComVariant which(s.which);
        const std::string what = std::string(host.name) + " " +
                                 (which.vt == VT_BSTR ? TextOfBstr(which.bstrVal) : std::to_string(which.lVal));
        VARIANT_BOOL selected = s.selected ? VARIANT_FALSE : VARIANT_TRUE;
        ASSERT_EQ(revolver->Select(which, &selected), S_OK) << what;
        EXPECT_EQ(selected != VARIANT_FALSE, s.selected) << what;
        is = s.selected ? VARIANT_FALSE : VARIANT_TRUE;
        ASSERT_EQ(revolver->IsSelected(&is), S_OK) << what;
        EXPECT_EQ(is != VARIANT_FALSE, s.selected) << what;
      }
    }
  }
}

// The selected z-drive's facts as the stack group reads them: a galvo stage
// whose scan spans its position range, no piezo objective, levelling done;
// with none selected the facts are zeros.
TEST_F(RecordingModelConformance, TheSelectedZDriveGivesItsTypeRangeAndLevelling) {
  for (HostObjects& host : hosts) {
    CComPtr<IKetraZfin> zfin = HardwareObject<IKetraZfin>(host.root, &IKqvHardware::KetraZfin, IID_IKetraZfin);
    ASSERT_TRUE(zfin) << host.name;
    // Selected first and then not, on the same object: the second round shows that the facts go
    // back to zero and are not left over from the drive chosen before.
    for (bool select : {true, false}) {
      const std::string what = std::string(host.name) + (select ? ", selected" : ", none selected");
      VARIANT_BOOL selected = VARIANT_FALSE;
      ASSERT_EQ(zfin->Select(select ? CComVariant("ZFIN") : CComVariant("Nowhere"), &selected), S_OK) << what;
      // The value -7 is expected nowhere in this test, so a getter that does not write is caught
      // even where the right answer is 0.
      LONG type = -7, position = -7;
      double low = -7, high = -7, size = -7;
      VARIANT_BOOL levelled = VARIANT_FALSE;
      ASSERT_EQ(zfin->ZfinType(&type), S_OK) << what;
      ASSERT_EQ(zfin->GetMinPosition(&low), S_OK) << what;
      ASSERT_EQ(zfin->GetMaxPosition(&high), S_OK) << what;
      ASSERT_EQ(zfin->GetMaxScanSize(&size), S_OK) << what;
      ASSERT_EQ(zfin->GetObjectivePosition(&position), S_OK) << what;
      ASSERT_EQ(zfin->Leveling(&levelled), S_OK) << what;
      if (select) {
        EXPECT_EQ(type, 1) << what << ": a galvo stage";
        EXPECT_LT(low, 0) << what;
        EXPECT_GT(high, 0) << what;
        // The range itself is not fixed here, just that it lies on both sides of zero and that the
        // scan size equals its width; the tolerance allows for rounding.
        EXPECT_NEAR(size, high - low, 1e-3) << what;
        // A selected drive answers -1 here, while 0 is the answer with none selected, so the two
        // must not be taken for one another.
        EXPECT_EQ(position, -1) << what;
        EXPECT_NE(levelled, VARIANT_FALSE) << what;
      } else {
        EXPECT_EQ(type, 0) << what;
        EXPECT_EQ(low, 0) << what;
        EXPECT_EQ(high, 0) << what;
        EXPECT_EQ(size, 0) << what;
        EXPECT_EQ(position, 0) << what;
        EXPECT_EQ(levelled, VARIANT_FALSE) << what;
      }
    }
  }
}

// The focus drive as the stack group meets it: selected, its position
// read, its smallest stack interval and refraction correction.
TEST_F(RecordingModelConformance, TheFocusDriveIsSelectedWithItsStackStepAndCorrection) {
  for (HostObjects& host : hosts) {
    CComPtr<IKetraFocus> focus = HardwareObject<IKetraFocus>(host.root, &IKqvHardware::KetraFocus, IID_IKetraFocus);
    ASSERT_TRUE(focus) << host.name;
    // Asked without a Select before it: the focus object has to come with its drive already
    // chosen.
    VARIANT_BOOL selected = VARIANT_FALSE;
    ASSERT_EQ(focus->IsSelected(&selected), S_OK) << host.name;
    EXPECT_NE(selected, VARIANT_FALSE) << host.name;
    double position = -7, step = -7, correction = -7;
    // Only the success of the read counts; the position is not compared, so both hosts may stand
    // at different places.
    EXPECT_EQ(focus->get_Position(&position), S_OK) << host.name;
    ASSERT_EQ(focus->MinStackStep(&step), S_OK) << host.name;
    EXPECT_DOUBLE_EQ(step, 0.1) << host.name;
    ASSERT_EQ(focus->get_RefractionCorrection(&correction), S_OK) << host.name;
    EXPECT_DOUBLE_EQ(correction, 1.0) << host.name;
  }
}

// A new cameras object has the first camera selected; each mode gives its
// frame, binning, super-sampling and colour; a mode past the last gives zeros.
TEST_F(RecordingModelConformance, EachCameraModeGivesItsFrameBinningAndSampling) {
  // What a mode past the last one has to answer, written as a mode so that the loop below can
  // compare it like the others.
  const FakeHostScript::CameraMode past{0, 0, 0, 0, false};
  for (HostObjects& host : hosts) {
    CComPtr<IKetraCameras> cameras =
        HardwareObject<IKetraCameras>(host.root, &IKqvHardware::KetraCameras, IID_IKetraCameras);
    ASSERT_TRUE(cameras) << host.name;
    LONG count = 0, modes = 0;
    ASSERT_EQ(cameras->Count(&count), S_OK) << host.name;
    EXPECT_EQ(count, 1) << host.name;
    // Asked before any Select, so the number has to come from the camera a new object has selected
    // by itself.
    ASSERT_EQ(cameras->GetCameraNumberModes(&modes), S_OK) << host.name;
    // The script is the yardstick for both hosts: the double has to give back what it was told,
    // and the simulated camera has to agree with the same table.
    const std::vector<FakeHostScript::CameraMode>& expected = FakeAutomationHost::Script().cameras.front();
    // Fatal because the loop indexes the table by this number; with a larger one it would read
    // beyond the vector's end.
    ASSERT_EQ(modes, LONG(expected.size())) << host.name << ": before a select";
    VARIANT_BOOL selected = VARIANT_FALSE;
    ASSERT_EQ(cameras->Select(CComVariant(LONG(0)), &selected), S_OK) << host.name;
    EXPECT_NE(selected, VARIANT_FALSE) << host.name;
    // Runs one step too far on purpose: with the seven scripted modes, m goes from 0 to 7, and 7
    // is compared with the zeros of past.
    for (LONG m = 0; m <= modes; ++m) {
      const FakeHostScript::CameraMode& e = m < modes ? expected[size_t(m)] : past;
      const std::string what = std::string(host.name) + ", mode " + std::to_string(m);
      LONG width = -7, height = -7, binning = -7, sampling = -7;
      // Starts as true since no mode in the table is a colour one; the host has to write the
      // false.
      VARIANT_BOOL rgb = VARIANT_TRUE;
      ASSERT_EQ(cameras->GetCameraModeFrameWidth(m, &width), S_OK) << what;
      ASSERT_EQ(cameras->GetCameraModeFrameHeight(m, &height), S_OK) << what;
      ASSERT_EQ(cameras->GetCameraModeBinning(m, &binning), S_OK) << what;
      ASSERT_EQ(cameras->GetCameraModeSuperSampling(m, &sampling), S_OK) << what;
      ASSERT_EQ(cameras->GetCameraModeRGB(m, &rgb), S_OK) << what;
      EXPECT_EQ(width, e.width) << what;
      EXPECT_EQ(height, e.height) << what;
      EXPECT_EQ(binning, e.binning) << what;
      EXPECT_EQ(sampling, e.superSampling) << what;
      EXPECT_EQ(rgb != VARIANT_FALSE, e.rgb) << what;
    }
  }
}

TEST_F(RecordingModelConformance, TheTriggerLinesAreCountedAndNamedInTheirOrder) {
  for (HostObjects& host : hosts) {
    CComPtr<IKetraTriggers> triggers =
        HardwareObject<IKetraTriggers>(host.root, &IKqvHardware::KetraTriggers, IID_IKetraTriggers);
    ASSERT_TRUE(triggers) << host.name;
    // The two directions have the same pair of methods, held as pointers to members so that one
    // loop checks both.
    struct Side {
      const char* what;
      HRESULT (STDMETHODCALLTYPE IKetraTriggers::*count)(LONG*);
      HRESULT (STDMETHODCALLTYPE IKetraTriggers::*name)(LONG, BSTR*);
    };
    for (const Side& side : {Side{"in", &IKetraTriggers::GetTriggerInCount, &IKetraTriggers::GetTriggerInName},
                             Side{"out", &IKetraTriggers::GetTriggerOutCount, &IKetraTriggers::GetTriggerOutName}}) {
      LONG count = 0;
      ASSERT_EQ(((*triggers).*side.count)(&count), S_OK) << host.name << " " << side.what;
      std::vector<std::string> names;
      for (LONG i = 0; i < count; ++i) {
        CComBSTR name;
        // Not fatal: a name that cannot be read goes into the list as an empty text, and the
        // comparison below then shows at which place it is missing.
        EXPECT_EQ(((*triggers).*side.name)(i, &name), S_OK) << host.name << " " << side.what << " " << i;
        names.push_back(TextOfBstr(name));
      }
      EXPECT_EQ(names, (std::vector<std::string>{"Trigger1", "Trigger2", "Trigger3", "Trigger4"}))
          << host.name << " " << side.what;
    }
    // The entry the trigger lists offer first, for no trigger.
    CComPtr<IKqvConstants> constants;
    // The same text "None" is what the trigger tests write for no trigger and what a new timer or
    // marker reads back, so both hosts have to agree on it.
    ASSERT_EQ(host.root->Constants(&constants), S_OK) << host.name;
    CComBSTR nothing;
    ASSERT_EQ(constants->GetNothingString(&nothing), S_OK) << host.name;
    EXPECT_EQ(TextOfBstr(nothing), "None") << host.name;
  }
}

// The point detectors as the detector and beam-path groups ask them: a new
// object has the first selected; a select by index or name (with case)
// takes one with its voltage range and spectral band, a miss selects none
// (its facts zeros but one spectral channel); a name is known with case
// and asking leaves the selection as it was.
TEST_F(RecordingModelConformance, TheDetectorsAreSelectedWithTheirVoltageRangeAndSpectralBand) {
  // What a detector object tells about its selection. An empty name stands for none selected, and
  // the checks below derive the expected selection flag from it.
  struct Facts {
    const char* name;  // "" for none selected
    double minVoltage, maxVoltage;
    LONG channels;
    double bandwidth;
  };
  const Facts none{"", 0.0, 0.0, 1, 0.0}, pmt1{"Pmt1", 200.0, 1000.0, 1, 350.0}, pmt2{"Pmt2", 200.0, 1000.0, 1, 350.0},
              pmtD{"PmtD", 200.0, 1000.0, 1, 450.0};
  // Holds a reference to one of the Facts above, so these have to be declared before the table and
  // live as long as it does.
  struct Selection {
    CComVariant which;
    const Facts& facts;
  };
  // Each miss follows a hit and so has a selection to drop. "pmt2" in lower case is a miss
  // although "Pmt2" was taken two steps earlier: detector names are compared with case.
  const Selection selections[] = {{CComVariant(LONG(2)), pmtD},   {CComVariant(LONG(3)), none},
                                  {CComVariant("Pmt2"), pmt2},    {CComVariant(LONG(-1)), none},
                                  {CComVariant("Pmt1"), pmt1},    {CComVariant("pmt2"), none},
                                  {CComVariant(LONG(1)), pmt2},   {CComVariant("Nowhere"), none}};
  struct Known {
    const char* name;
    bool exists;
  };
  // Both existing names and near misses: "pmt1" differs from a detector only in case, and the
  // empty name is no detector either.
  const Known known[] = {{"Pmt1", true}, {"PmtD", true}, {"pmt1", false}, {"Nowhere", false}, {"", false}};
  for (HostObjects& host : hosts) {
    // Compares everything an object tells with one set of facts. The reads are fatal, but they
    // leave only this lambda; the calling test goes on with its next step.
    auto expectFacts = [&](IKetraPmts* pmts, const Facts& f, const std::string& what) {
      VARIANT_BOOL is = VARIANT_TRUE;
      CComBSTR name;
      double low = -7, high = -7, bandwidth = -7;
      LONG channels = -7;
      ASSERT_EQ(pmts->IsSelected(&is), S_OK) << what;
      ASSERT_EQ(pmts->Name(&name), S_OK) << what;
      ASSERT_EQ(pmts->MinVoltage(&low), S_OK) << what;
      ASSERT_EQ(pmts->MaxVoltage(&high), S_OK) << what;
      ASSERT_EQ(pmts->SpectralChannels(&channels), S_OK) << what;
      ASSERT_EQ(pmts->SpectralBandwidth(&bandwidth), S_OK) << what;
      // The first character of the name decides: it is the terminating zero just for none, so the
      // flag has to be false there and true for a detector.
      EXPECT_EQ(is != VARIANT_FALSE, *f.name != 0) << what;
      EXPECT_EQ(TextOfBstr(name), f.name) << what;
      EXPECT_DOUBLE_EQ(low, f.minVoltage) << what;
      EXPECT_DOUBLE_EQ(high, f.maxVoltage) << what;
      EXPECT_EQ(channels, f.channels) << what;
      EXPECT_DOUBLE_EQ(bandwidth, f.bandwidth) << what;
    };
    // The second object is made after the first was left with PmtD selected and still has to begin
    // with Pmt1, so a selection does not pass from one object to the next.
    for (int fresh = 0; fresh < 2; ++fresh) {
      CComPtr<IKetraPmts> pmts = HardwareObject<IKetraPmts>(host.root, &IKqvHardware::KetraPmts, IID_IKetraPmts);
      ASSERT_TRUE(pmts) << host.name;
      expectFacts(pmts, pmt1, std::string(host.name) + ": a new object, " + std::to_string(fresh));
      LONG count = 0;
      ASSERT_EQ(pmts->Count(&count), S_OK) << host.name;
      EXPECT_EQ(count, 3) << host.name;
      for (const Selection& s : selections) {
        CComVariant which(s.which);
        const std::string what = std::string(host.name) + " select " +
                                 (which.vt == VT_BSTR ? TextOfBstr(which.bstrVal) : std::to_string(which.lVal));
        VARIANT_BOOL selected = *s.facts.name ? VARIANT_FALSE : VARIANT_TRUE;
        ASSERT_EQ(pmts->Select(which, &selected), S_OK) << what;
        EXPECT_EQ(selected != VARIANT_FALSE, *s.facts.name != 0) << what;
        expectFacts(pmts, s.facts, what);
      }
      // The last selection (none) stays while names are asked for; so does one.
      for (const Facts* held : {&none, &pmtD}) {
        // The answer of this Select is not looked at; "Nowhere" is used to get to none selected.
        // Whether the wanted state was reached shows in the facts compared after each question.
        VARIANT_BOOL selected = VARIANT_FALSE;
        ASSERT_EQ(pmts->Select(CComVariant(*held->name ? held->name : "Nowhere"), &selected), S_OK) << host.name;
        for (const Known& k : known) {
          const std::string what = std::string(host.name) + " exists '" + k.name + "' while '" + held->name + "'";
          VARIANT_BOOL exists = k.exists ? VARIANT_FALSE : VARIANT_TRUE;
          ASSERT_EQ(pmts->Exist(CComBSTR(std::string_view(k.name)), &exists), S_OK) << what;
          EXPECT_EQ(exists != VARIANT_FALSE, k.exists) << what;
          // Repeated after each name asked for: a host that answered the question by selecting the
          // detector would change the facts here, for example to Pmt1's while PmtD is held.
          expectFacts(pmts, *held, what);
        }
      }
    }
  }
}

// The scan control as the scan group asks it: no scan runs; each speed's
// dwell time gives that speed back (speed 0 is speed 1's time, a speed past
// the fastest the fastest's); a track the recording lacks has no time; the
// phase shifts keep what was written; the field and point-scan sizes.
TEST_F(RecordingModelConformance, TheScanControlsSpeedsAndDwellTimesAnswerEachOther) {
  struct Speed {
    LONG speed;
    LONG back;  // ScanSpeed of its dwell time
  };
  // The table names both clamped ends: speed 0 gets speed 1's time and so reads back as 1, and 13
  // gets the fastest time and reads back as 9. The speeds rise from entry to entry, which the
  // comparison with the previous time needs.
  const Speed speeds[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}, {8, 8}, {9, 9}, {13, 9}};
  for (HostObjects& host : hosts) {
    CComPtr<IKetraScancontrol> scan =
        HardwareObject<IKetraScancontrol>(host.root, &IKqvHardware::KetraScancontrol, IID_IKetraScancontrol);
    ASSERT_TRUE(scan) << host.name;
    VARIANT_BOOL scanning = VARIANT_TRUE;
    ASSERT_EQ(scan->IsScanning(&scanning), S_OK) << host.name;
    EXPECT_EQ(scanning, VARIANT_FALSE) << host.name;
    double fastest = 0, slowest = 0;
    // The arguments are a speed and a track index; the first of the recording's tracks is used
    // until the question about a missing one below.
    ASSERT_EQ(scan->CalculateSampleObservationTime(9, 0, &fastest), S_OK);
    ASSERT_EQ(scan->CalculateSampleObservationTime(1, 0, &slowest), S_OK);
    EXPECT_GT(slowest, fastest) << host.name;
    // Starts above the slowest time so that the first entry can pass. The comparison allows equal
    // times because speeds 0 and 1 share one, and so do 9 and 13.
    double previous = slowest * 2;
    for (const Speed& s : speeds) {
      const std::string what = std::string(host.name) + ", speed " + std::to_string(s.speed);
      double time = -7;
      ASSERT_EQ(scan->CalculateSampleObservationTime(s.speed, 0, &time), S_OK) << what;
      EXPECT_GT(time, 0) << what;
      EXPECT_LE(time, previous) << what << ": no slower than a lower speed";
      previous = time;
      LONG back = -7;
      // The way back: the time just calculated is turned into a speed again, so the two
      // calculations have to fit each other without a dwell time being written down here.
      ASSERT_EQ(scan->ScanSpeed(time, 0, &back), S_OK) << what;
      EXPECT_EQ(back, s.back) << what;
    }
    // Track index 3 does not exist in a recording with one track. The call still succeeds, and the
    // time has to be written as 0, which the -7 tells from an untouched variable.
    double none = -7;
    ASSERT_EQ(scan->CalculateSampleObservationTime(5, 3, &none), S_OK) << host.name;
    EXPECT_EQ(none, 0) << host.name << ": a track past the recording's";
    // The y shift is the negative of the x shift, 1.25 with -1.25 and then -0.5 with 0.5, so a
    // host that mixed up the axes or kept one value for both would be caught.
    for (double shift : {1.25, -0.5}) {
      double x = 0, y = 0;
      ASSERT_EQ(scan->put_PhaseShiftX(shift), S_OK) << host.name;
      ASSERT_EQ(scan->put_PhaseShiftY(-shift), S_OK) << host.name;
      ASSERT_EQ(scan->get_PhaseShiftX(&x), S_OK) << host.name;
      ASSERT_EQ(scan->get_PhaseShiftY(&y), S_OK) << host.name;
      EXPECT_NEAR(x, shift, 1e-3) << host.name;
      EXPECT_NEAR(y, -shift, 1e-3) << host.name;
    }
    double visible = 0, whole = 0;
    // The flag chooses between two heights: with 1 the smaller one, about 997.5, and with 0 the
    // larger one, about 1693.3. The two tolerances follow the digits given.
    ASSERT_EQ(scan->MaxScanfieldHeightZoom1(1, &visible), S_OK) << host.name;
    ASSERT_EQ(scan->MaxScanfieldHeightZoom1(0, &whole), S_OK) << host.name;
    EXPECT_NEAR(visible, 997.549, 1e-3) << host.name;
    EXPECT_NEAR(whole, 1693.25, 1e-2) << host.name;
    LONG samples = 0;
    ASSERT_EQ(scan->GetPixelsXForPointScan(&samples), S_OK) << host.name;
    EXPECT_EQ(samples, 1000) << host.name;
    // Stopping when nothing scans has to succeed and change nothing.
    ASSERT_EQ(scan->StopScan(), S_OK) << host.name;
    ASSERT_EQ(scan->IsScanning(&scanning), S_OK) << host.name;
    EXPECT_EQ(scanning, VARIANT_FALSE) << host.name;
  }
}

// The time series' start and end triggers are kept by name as written.
TEST_F(RecordingModelConformance, TheTimeSeriesTriggersAreKeptByNameAsWritten) {
  using Text = HRESULT (STDMETHODCALLTYPE IDarvoRecording::*)(BSTR*);
  using Put = HRESULT (STDMETHODCALLTYPE IDarvoRecording::*)(BSTR);
  // One of the four trigger texts with its setter and getter as pointers to members, so a single
  // loop covers all four.
  struct Trigger {
    const char* what;
    Put put;
    Text get;
  };
  const Trigger triggers[] = {
      {"start in", &IDarvoRecording::put_StartScanTriggerIn, &IDarvoRecording::get_StartScanTriggerIn},
      {"start out", &IDarvoRecording::put_StartScanTriggerOut, &IDarvoRecording::get_StartScanTriggerOut},
      {"stop in", &IDarvoRecording::put_StopScanTriggerIn, &IDarvoRecording::get_StopScanTriggerIn},
      {"stop out", &IDarvoRecording::put_StopScanTriggerOut, &IDarvoRecording::get_StopScanTriggerOut},
  };
  for (HostObjects& host : hosts) {
    for (const Trigger& t : triggers) {
      // Each name differs from the one before, so a write that is lost shows as the older name;
      // "None" in the middle shows that a set trigger can be taken away again.
      for (const char* name : {"Trigger2", "None", "Trigger4"}) {
        ASSERT_EQ(((*host.recording).*t.put)(CComBSTR(std::string_view(name))), S_OK) << host.name << " " << t.what;
        CComBSTR read;
        ASSERT_EQ(((*host.recording).*t.get)(&read), S_OK) << host.name << " " << t.what;
        EXPECT_EQ(TextOfBstr(read), name) << host.name << " " << t.what;
      }
    }
  }
}

// How the time series starts and ends, and their times, are kept as written.
TEST_F(RecordingModelConformance, TheTimeSeriesStartAndEndAreKeptAsWritten) {
  for (HostObjects& host : hosts) {
    IDarvoRecording* r = host.recording;
    // The value 0 comes last, so it has to replace an earlier choice; as the variable starts at
    // -1, a getter that writes nothing cannot pass for it.
    for (LONG event : {3L, 4L, 0L}) {
      LONG read = -1;
      ASSERT_EQ(r->put_StartScanEvent(event), S_OK) << host.name;
      ASSERT_EQ(r->get_StartScanEvent(&read), S_OK) << host.name;
      EXPECT_EQ(read, event) << host.name << ": start";
    }
    for (LONG event : {1L, 2L, 0L}) {
      LONG read = -1;
      ASSERT_EQ(r->put_StopScanEvent(event), S_OK) << host.name;
      ASSERT_EQ(r->get_StopScanEvent(&read), S_OK) << host.name;
      EXPECT_EQ(read, event) << host.name << ": end";
    }
    // A DATE is a double counted in days, so 0.25 is six hours. The end is written a quarter later
    // than the start, 0.5 and then 0.75, which keeps a mix-up of the two from passing.
    for (DATE time : {0.25, 0.5}) {
      DATE start = -1, stop = -1;
      ASSERT_EQ(r->put_StartScanTime(time), S_OK) << host.name;
      ASSERT_EQ(r->put_StopScanTime(time + 0.25), S_OK) << host.name;
      ASSERT_EQ(r->get_StartScanTime(&start), S_OK) << host.name;
      ASSERT_EQ(r->get_StopScanTime(&stop), S_OK) << host.name;
      EXPECT_DOUBLE_EQ(start, time) << host.name;
      EXPECT_DOUBLE_EQ(stop, time + 0.25) << host.name;
    }
  }
}

// The number of cycles reads 1 while the recording is no time series; a
// number written then is kept for a time series, except a 1, which it reads
// already and does not take.
TEST_F(RecordingModelConformance, TheCyclesOfATimeSeriesAreKeptWhileItIsNone) {
  // One write and the two readings after it: first with the flag as it was while writing, then
  // with the flag set.
  struct Step {
    bool series;   // the time-series flag while writing
    LONG written;  // -1: nothing written
    LONG readNow, readAsSeries;
  };
  // Traced: 20 written in a series reads 20. With the flag cleared it reads 1, and 20 again once
  // the flag is set. 30 written without the flag reads 1 now and 30 later. A 1 written then is not
  // taken, so 30 remains, while a 1 written in a series does replace it. At last 5 without the
  // flag reads 1 and then 5.
  const Step steps[] = {{true, 20, 20, 20}, {false, -1, 1, 20}, {false, 30, 1, 30}, {false, 1, 1, 30},
                        {true, 1, 1, 1},    {false, 5, 1, 5}};
  for (HostObjects& host : hosts) {
    IDarvoRecording* r = host.recording;
    int k = 0;
    for (const Step& step : steps) {
      const std::string what = std::string(host.name) + ", step " + std::to_string(k++);
      // Written anew at the start of each step, because the step before has left the flag set for
      // its second reading.
      ASSERT_EQ(r->put_TimeSeries(step.series ? VARIANT_TRUE : VARIANT_FALSE), S_OK) << what;
      if (step.written >= 0) ASSERT_EQ(r->put_StacksPerRecord(step.written), S_OK) << what;
      LONG n = -1;
      ASSERT_EQ(r->get_StacksPerRecord(&n), S_OK) << what;
      EXPECT_EQ(n, step.readNow) << what;
      // Setting the flag brings out the number kept behind the 1; nothing else is written between
      // the two readings.
      ASSERT_EQ(r->put_TimeSeries(VARIANT_TRUE), S_OK) << what;
      ASSERT_EQ(r->get_StacksPerRecord(&n), S_OK) << what;
      EXPECT_EQ(n, step.readAsSeries) << what << ", as a time series";
    }
    // The last step ends with the flag set; it is cleared so that the recording is left as no time
    // series.
    ASSERT_EQ(r->put_TimeSeries(VARIANT_FALSE), S_OK) << host.name;
  }
}

// A track's time-series interval is kept as written.
TEST_F(RecordingModelConformance, ATracksTimeSeriesIntervalIsKeptAsWritten) {
  for (HostObjects& host : hosts) {
    CComPtr<IDarvoTrack> track;
    SHORT found = 0;
    ASSERT_EQ(host.recording->TrackObjectByIndex(0, &found, &track), S_OK) << host.name;
    ASSERT_TRUE(found && track) << host.name;
    // Zero comes last and has to replace 10.0: no interval is a value to be kept like the others.
    for (double interval : {2.5, 10.0, 0.0}) {
      double read = -1;
      ASSERT_EQ(track->put_TimeBetweenStacks(interval), S_OK) << host.name;
      ASSERT_EQ(track->get_TimeBetweenStacks(&read), S_OK) << host.name;
      EXPECT_DOUBLE_EQ(read, interval) << host.name;
    }
  }
}

// The time series' timers: each keeps the interval and trigger lines
// written through any of its objects, apart from the others' (a new one
// triggers on nothing); an index past the last or below the first has
// none; telling the recording which timer is in use is taken.
TEST_F(RecordingModelConformance, EachTimerKeepsItsIntervalAndTriggerLinesAsWritten) {
  // Both hosts get their timers before the loop: the real one by adding them to its recording, the
  // double by its script.
  VARIANT_BOOL added = VARIANT_FALSE;
  for (const char16_t* name : {u"Timer1", u"Timer2"}) {
    ASSERT_EQ(hosts[0].recording->TimersAddNew(CComBSTR(name), &added), S_OK);
    ASSERT_TRUE(added);
  }
  // The double's timers are given the values the test expects of a new one: no interval and "None"
  // for both lines.
  FakeAutomationHost::Script().timers = {{0.0, "None", "None"}, {0.0, "None", "None"}};
  struct Setting {
    LONG timer;
    double interval;
    const char *in, *out;
  };
  // Each timer is written twice with the other one in between. After the first entry timer 0 holds
  // 2.5 and timer 1 still 0.0; after the third, timer 0 holds 10.0 and timer 1 keeps its 0.001.
  const Setting settings[] = {{0, 2.5, "Trigger2", "None"}, {1, 0.001, "None", "Trigger4"},
                              {0, 10.0, "Trigger1", "Trigger3"}, {1, 0.0, "Trigger3", "Trigger1"}};
  for (HostObjects& host : hosts) {
    IDarvoRecording* r = host.recording;
    LONG count = 0;
    ASSERT_EQ(r->TimersCount(&count), S_OK) << host.name;
    ASSERT_EQ(count, 2) << host.name;
    for (LONG past : {count, LONG(-1)}) {
      SHORT found = 1;
      CComPtr<IDarvoTimers> none;
      EXPECT_TRUE(SUCCEEDED(r->TimersObjectByIndex(past, &found, &none))) << host.name << " " << past;
      EXPECT_EQ(found, 0) << host.name << " " << past;
      EXPECT_FALSE(none) << host.name << " " << past;
    }
    // Hands out a newly fetched object each time, so the writer and the reader differ and a value
    // has to be kept by the recording. Failures are expectations here because the lambda returns a
    // value; the callers check the pointer.
    auto timerAt = [&](LONG i) {
      SHORT found = 0;
      CComPtr<IDarvoTimers> timer;
      EXPECT_EQ(r->TimersObjectByIndex(i, &found, &timer), S_OK) << host.name << " timer " << i;
      EXPECT_TRUE(found && timer) << host.name << " timer " << i;
      return timer;
    };
    // The expected state of both timers, beginning with that of new ones. An entry's place equals
    // its timer index, which lets the write below replace its entry directly.
    Setting held[2] = {{0, 0.0, "None", "None"}, {1, 0.0, "None", "None"}};
    for (const Setting& s : settings) {
      CComPtr<IDarvoTimers> writer = timerAt(s.timer);
      ASSERT_TRUE(writer) << host.name;
      ASSERT_EQ(writer->put_TimeInterval(s.interval), S_OK) << host.name;
      ASSERT_EQ(writer->put_TriggerIn(CComBSTR(std::string_view(s.in))), S_OK) << host.name;
      ASSERT_EQ(writer->put_TriggerOut(CComBSTR(std::string_view(s.out))), S_OK) << host.name;
      held[s.timer] = s;
      // Both timers are read after each write, not just the one written, so a value that spills
      // over into the other timer is seen at once.
      for (const Setting& h : held) {
        const std::string what = std::string(host.name) + ", timer " + std::to_string(h.timer) + " after a write to " +
                                 std::to_string(s.timer) + " of " + std::to_string(s.interval);
        CComPtr<IDarvoTimers> reader = timerAt(h.timer);
        ASSERT_TRUE(reader) << what;
        double interval = -1;
        CComBSTR in, out;
        ASSERT_EQ(reader->get_TimeInterval(&interval), S_OK) << what;
        ASSERT_EQ(reader->get_TriggerIn(&in), S_OK) << what;
        ASSERT_EQ(reader->get_TriggerOut(&out), S_OK) << what;
        EXPECT_DOUBLE_EQ(interval, h.interval) << what;
        EXPECT_EQ(TextOfBstr(in), h.in) << what;
        EXPECT_EQ(TextOfBstr(out), h.out) << what;
      }
    }
    // Asked with 1 and 2, while the objects above are fetched with 0 and 1. Only the success of
    // the call is checked.
    for (LONG timer : {LONG(1), LONG(2)}) EXPECT_EQ(r->TimeIntervalActivated(timer), S_OK) << host.name;
  }
}

// The names of the stored timer or marker settings, as the time-series
// group reads them from the tool functions by name.
std::vector<std::string> SavedSettingNames(IKqv* root, bool timers) {
  // A failure on the way gives an empty or shorter list and no error; the caller notices because
  // the name it looks for is missing.
  std::vector<std::string> names;
  CComPtr<IDispatch> tools;
  if (FAILED(root->Tools(&tools)) || !tools) return names;
  // The result of the lookup is not checked here: a name the object does not know leaves
  // DISPID_UNKNOWN, and the call with that id then fails. The cast is needed because the COM
  // parameter is not const, though the name is only read.
  auto dispid = [&](const char16_t* name) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR text = const_cast<LPOLESTR>(name);
    tools->GetIDsOfNames(IID_NULL, &text, 1, 0, &id);
    return id;
  };
  CComVariant count;
  // A late-bound call may return the count in any integer type, so it is converted to VT_I4 before
  // lVal is read.
  if (FAILED(Call(tools, dispid(timers ? u"GetSavedTimerSettingNumber" : u"GetSavedMarkerSettingNumber"),
                  DISPATCH_METHOD, {}, &count)) ||
      FAILED(count.ChangeType(VT_I4)))
    return names;
  const DISPID nameId = dispid(timers ? u"GetSavedTimerSettingName" : u"GetSavedMarkerSettingName");
  for (LONG i = 0; i < count.lVal; ++i) {
    CComVariant name;
    // An entry that cannot be read or is no string is left out, and the loop goes on with the next
    // one.
    if (SUCCEEDED(Call(tools, nameId, DISPATCH_METHOD, {CComVariant(i)}, &name)) && name.vt == VT_BSTR)
      names.push_back(TextOfBstr(name.bstrVal));
  }
  return names;
}

// Adds the named timers and markers to the real recording, and the same,
// triggering on nothing, to the double's.
void AddTimersAndMarkers(IDarvoRecording* real, size_t timers, size_t markers) {
  // Keeps the two hosts in step: one entry goes into the script for each one the recording took.
  VARIANT_BOOL added = VARIANT_FALSE;
  FakeHostScript& script = FakeAutomationHost::Script();
  // The names count from 1 and the indexes from 0, so "Timer1" is the timer found at index 0.
  for (size_t i = 1; i <= timers; ++i) {
    ASSERT_EQ(real->TimersAddNew(CComBSTR(std::string_view("Timer" + std::to_string(i))), &added), S_OK);
    ASSERT_TRUE(added);
    script.timers.push_back({0.0, "None", "None"});
  }
  for (size_t i = 1; i <= markers; ++i) {
    ASSERT_EQ(real->MarkersAddNew(CComBSTR(std::string_view("Marker" + std::to_string(i))), &added), S_OK);
    ASSERT_TRUE(added);
    script.markers.push_back({"", "None", "None"});
  }
}

// The time series' markers: each keeps its description and trigger lines
// through any of its objects (a new one has no description and triggers
// on nothing); none past the last; with no scan running no marker is set.
TEST_F(RecordingModelConformance, EachMarkerKeepsItsDescriptionAndTriggerLinesAndNoneIsSetWithoutAScan) {
  // No timers are needed here, so 0 is passed for them.
  AddTimersAndMarkers(hosts[0].recording, 0, 2);
  struct Setting {
    LONG marker;
    const char *description, *in, *out;
  };
  // The second description holds a micro sign as its two UTF-8 bytes, so the text has to survive
  // the way into a BSTR and back. The third writes an empty description over "Drug added", which
  // has to clear it and not be taken for nothing written.
  const Setting settings[] = {{1, "Drug added", "Trigger1", "None"}, {0, "Wash \xC2\xB5M", "None", "Trigger3"},
                              {1, "", "Trigger4", "Trigger2"}};
  for (HostObjects& host : hosts) {
    IDarvoRecording* r = host.recording;
    LONG count = 0;
    ASSERT_EQ(r->MarkersCount(&count), S_OK) << host.name;
    ASSERT_EQ(count, 2) << host.name;
    for (LONG past : {count, LONG(-1)}) {
      SHORT found = 1;
      CComPtr<IDarvoMarkers> none;
      EXPECT_TRUE(SUCCEEDED(r->MarkersObjectByIndex(past, &found, &none))) << host.name << " " << past;
      EXPECT_EQ(found, 0) << host.name << " " << past;
      EXPECT_FALSE(none) << host.name << " " << past;
    }
    // As with the timers, each call fetches a new object, so what is read was kept by the
    // recording and not by the object that wrote it.
    auto markerAt = [&](LONG i) {
      SHORT found = 0;
      CComPtr<IDarvoMarkers> marker;
      EXPECT_EQ(r->MarkersObjectByIndex(i, &found, &marker), S_OK) << host.name << " marker " << i;
      EXPECT_TRUE(found && marker) << host.name << " marker " << i;
      return marker;
    };
    // Expected state by marker index, starting from new markers; a write replaces the entry of its
    // own marker and leaves the other as it must still read.
    Setting held[2] = {{0, "", "None", "None"}, {1, "", "None", "None"}};
    for (const Setting& s : settings) {
      CComPtr<IDarvoMarkers> writer = markerAt(s.marker);
      ASSERT_TRUE(writer) << host.name;
      ASSERT_EQ(writer->put_Description(CComBSTR(std::string_view(s.description))), S_OK) << host.name;
      ASSERT_EQ(writer->put_TriggerIn(CComBSTR(std::string_view(s.in))), S_OK) << host.name;
      ASSERT_EQ(writer->put_TriggerOut(CComBSTR(std::string_view(s.out))), S_OK) << host.name;
      held[s.marker] = s;
      for (const Setting& h : held) {
        const std::string what = std::string(host.name) + ", marker " + std::to_string(h.marker) +
                                 " after a write to " + std::to_string(s.marker) + " of '" + s.description + "'";
        CComPtr<IDarvoMarkers> reader = markerAt(h.marker);
        ASSERT_TRUE(reader) << what;
        CComBSTR description, in, out;
        ASSERT_EQ(reader->get_Description(&description), S_OK) << what;
        ASSERT_EQ(reader->get_TriggerIn(&in), S_OK) << what;
        ASSERT_EQ(reader->get_TriggerOut(&out), S_OK) << what;
        EXPECT_EQ(TextOfBstr(description), h.description) << what;
        EXPECT_EQ(TextOfBstr(in), h.in) << what;
        EXPECT_EQ(TextOfBstr(out), h.out) << what;
      }
    }
    // No scan runs in this test, so for each of the three numbers the call itself has to succeed
    // and the flag has to come back false; it starts as true to show that it was written.
    for (LONG number : {LONG(0), LONG(1), LONG(2)}) {
      VARIANT_BOOL set = VARIANT_TRUE;
      ASSERT_EQ(host.root->SetMarker(number, &set), S_OK) << host.name << " " << number;
      EXPECT_EQ(set, VARIANT_FALSE) << host.name << " marker " << number << " with no scan";
    }
  }
}

// A saved timer or marker setting is listed by its name and brings back
// the timers' intervals or the markers' descriptions it was saved with; a
// name never saved loads nothing and changes nothing.
TEST_F(RecordingModelConformance, ASavedTimerOrMarkerSettingIsListedAndBringsBackWhatItHeld) {
  AddTimersAndMarkers(hosts[0].recording, 1, 1);
  for (HostObjects& host : hosts) {
    IDarvoRecording* r = host.recording;
    SHORT found = 0;
    CComPtr<IDarvoTimers> timer;
    CComPtr<IDarvoMarkers> marker;
    ASSERT_EQ(r->TimersObjectByIndex(0, &found, &timer), S_OK) << host.name;
    ASSERT_EQ(r->MarkersObjectByIndex(0, &found, &marker), S_OK) << host.name;
    ASSERT_TRUE(timer && marker) << host.name;
    // The same steps for timers and markers: the methods that save and load, and closures that
    // write and read the one value followed. Write takes 0 for the value that is saved and 1 for
    // the one that replaces it. Read gives text for both kinds, so the steps below can compare
    // them alike.
    struct Kind {
      bool timers;
      const char* saved;
      HRESULT (STDMETHODCALLTYPE IDarvoRecording::*save)(BSTR, VARIANT_BOOL*);
      HRESULT (STDMETHODCALLTYPE IDarvoRecording::*load)(BSTR, VARIANT_BOOL*);
      std::function<void(int)> write;
      std::function<std::string()> read;
    };
    // The closures hold timer and marker by reference. That is needed: the test fetches both
    // objects anew after a load, and the closures then have to work on the new ones.
    const Kind kinds[] = {
        {true, "Every 2.5 s", &IDarvoRecording::SaveTimerSetting, &IDarvoRecording::LoadTimerSetting,
         [&](int k) { ASSERT_EQ(timer->put_TimeInterval(k == 0 ? 2.5 : 10.0), S_OK); },
         [&] {
           double interval = -1;
           EXPECT_EQ(timer->get_TimeInterval(&interval), S_OK);
           return std::to_string(interval);
         }},
        {false, "Drug", &IDarvoRecording::SaveMarkerSetting, &IDarvoRecording::LoadMarkerSetting,
         [&](int k) { ASSERT_EQ(marker->put_Description(CComBSTR(k == 0 ? u"Drug added" : u"Washed")), S_OK); },
         [&] {
           CComBSTR description;
           EXPECT_EQ(marker->get_Description(&description), S_OK);
           return TextOfBstr(description);
         }},
    };
    for (const Kind& kind : kinds) {
      const std::string what = std::string(host.name) + (kind.timers ? ", timers" : ", markers");
      kind.write(0);
      // The value is remembered as the host reads it back, so the comparison at the end does not
      // depend on how a number is turned into text.
      const std::string saved = kind.read();
      VARIANT_BOOL done = VARIANT_FALSE;
      ASSERT_EQ(((*r).*kind.save)(CComBSTR(std::string_view(kind.saved)), &done), S_OK) << what;
      EXPECT_NE(done, VARIANT_FALSE) << what;
      const std::vector<std::string> names = SavedSettingNames(host.root, kind.timers);
      EXPECT_NE(std::find(names.begin(), names.end(), kind.saved), names.end()) << what << ": listed";
      kind.write(1);
      const std::string changed = kind.read();
      // Fatal, since without a real change between saving and loading the last comparison would
      // prove nothing.
      ASSERT_NE(changed, saved) << what;
      // Starts as true because the load of an unknown name has to report false while the call
      // itself succeeds.
      done = VARIANT_TRUE;
      ASSERT_EQ(((*r).*kind.load)(CComBSTR(u"Never saved"), &done), S_OK) << what;
      EXPECT_EQ(done, VARIANT_FALSE) << what << ": a name never saved";
      EXPECT_EQ(kind.read(), changed) << what << ": unchanged by a name never saved";
      done = VARIANT_FALSE;
      ASSERT_EQ(((*r).*kind.load)(CComBSTR(std::string_view(kind.saved)), &done), S_OK) << what;
      EXPECT_NE(done, VARIANT_FALSE) << what;
      // A load replaces the objects; the first one is asked again.
      timer.Release();
      marker.Release();
      // Both objects are fetched again in either round, not only those of the kind just loaded, so
      // the next round also starts with valid ones.
      ASSERT_EQ(r->TimersObjectByIndex(0, &found, &timer), S_OK) << what;
      ASSERT_EQ(r->MarkersObjectByIndex(0, &found, &marker), S_OK) << what;
      ASSERT_TRUE(timer && marker) << what;
      EXPECT_EQ(kind.read(), saved) << what << ": brought back";
    }
  }
}

TEST_F(RecordingModelConformance, TheTubeSliderIsReadAlike) {
  for (HostObjects& host : hosts) {
    LONG state = 0, kind = 0;
    SHORT known = 0;
    ASSERT_EQ(host.info->GetSystemState(&state, &kind, &known), S_OK) << host.name;
    EXPECT_TRUE(known) << host.name;
    // The double took its state and kind from the real host in SetUp, so this and the range below
    // really test the real stand and check that the double passes them on.
    EXPECT_EQ(kind, 2) << host.name << ": motorized";
    EXPECT_TRUE(state >= 1 && state <= 4) << host.name << ": " << state;
  }
}


// The settings a scan changes for a while and gets back from its backup.
struct Settings {
  const char* scanMode;
  LONG frames, samples, lines;
  double spacing;
  bool timeSeries;
  double sample0Z;  // the focus's place in the stack
};

// Writes the settings one by one; the host's name is only for the messages. A failed write leaves
// this function, and the comparison that follows in the test then shows which settings are
// missing.
void Write(IDarvoRecording* r, const Settings& s, const char* host) {
  ASSERT_EQ(r->put_ScanMode(CComBSTR(std::string_view(s.scanMode))), S_OK) << host;
  ASSERT_EQ(r->put_FramesPerStack(s.frames), S_OK) << host;
  ASSERT_EQ(r->put_SamplesPerLine(s.samples), S_OK) << host;
  ASSERT_EQ(r->put_LinesPerFrame(s.lines), S_OK) << host;
  ASSERT_EQ(r->put_FrameSpacing(s.spacing), S_OK) << host;
  ASSERT_EQ(r->put_TimeSeries(s.timeSeries ? VARIANT_TRUE : VARIANT_FALSE), S_OK) << host;
  ASSERT_EQ(r->put_Sample0Z(s.sample0Z), S_OK) << host;
}

// Reads the settings back from any recording, the current one or a backup, and compares them. The
// text says at which stage of the test it was called.
void ExpectHolds(IDarvoRecording* r, const Settings& s, const std::string& what) {
  CComBSTR mode;
  LONG frames = 0, samples = 0, lines = 0;
  double spacing = 0, depth = 0;
  VARIANT_BOOL series = VARIANT_FALSE;
  ASSERT_EQ(r->get_ScanMode(&mode), S_OK) << what;
  ASSERT_EQ(r->get_FramesPerStack(&frames), S_OK) << what;
  ASSERT_EQ(r->get_SamplesPerLine(&samples), S_OK) << what;
  ASSERT_EQ(r->get_LinesPerFrame(&lines), S_OK) << what;
  ASSERT_EQ(r->get_FrameSpacing(&spacing), S_OK) << what;
  ASSERT_EQ(r->get_TimeSeries(&series), S_OK) << what;
  // The depth is no stored setting of its own in the table but follows from two of them: five
  // planes 2.5 apart give 2.5 * (5 - 1) = 10.
  ASSERT_EQ(r->StackDepth(&depth), S_OK) << what;
  EXPECT_EQ(TextOfBstr(mode), s.scanMode) << what;
  EXPECT_EQ(frames, s.frames) << what;
  EXPECT_EQ(samples, s.samples) << what;
  EXPECT_EQ(lines, s.lines) << what;
  EXPECT_DOUBLE_EQ(spacing, s.spacing) << what;
  EXPECT_EQ(series != VARIANT_FALSE, s.timeSeries) << what;
  // Starts at -1 because 0.0 is one of the expected positions.
  double z = -1;
  ASSERT_EQ(r->get_Sample0Z(&z), S_OK) << what;
  EXPECT_DOUBLE_EQ(z, s.sample0Z) << what;
  // The depth the stack range check compares, of a stack: spacing times the
  // planes less one (the data server keeps it from the controller's record,
  // which a line scan's single plane does not renew).
  if (std::string_view(s.scanMode) == "Stack")
    EXPECT_DOUBLE_EQ(depth, s.spacing * (s.frames - 1)) << what << ": stack depth";
}

TEST_F(RecordingModelConformance, ABackupHoldsTheSettingsUntilTheyAreCopiedBack) {
  // The two sets differ in each field, so any single setting that the backup or the copy back
  // leaves out is noticed.
  const Settings stack{"Stack", 5, 256, 128, 2.5, false, 3.75}, fast{"Line", 1, 512, 1, 1.0, true, 0.0};
  for (HostObjects& host : hosts) {
    IDarvoRecording* r = host.recording;
    Write(r, stack, host.name);
    CComPtr<IDispatch> made;
    ASSERT_EQ(host.root->CreateBackupRecording(&made), S_OK) << host.name;
    CComPtr<IDarvoRecording> backup;
    ASSERT_TRUE(made) << host.name;
    ASSERT_EQ(made->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&backup)), S_OK) << host.name;
    VARIANT_BOOL copied = VARIANT_FALSE;
    // The object called is the target and the argument the source: here the backup takes the
    // settings of the current recording. The new backup is filled only by this call.
    ASSERT_EQ(backup->Copy(r, &copied), S_OK) << host.name;
    EXPECT_TRUE(copied) << host.name;
    ExpectHolds(backup, stack, std::string(host.name) + " backup");
    Write(r, fast, host.name);
    // The current recording has just been changed; a backup that merely pointed to it would now
    // show the fast settings.
    ExpectHolds(backup, stack, std::string(host.name) + " backup after the change");
    ExpectHolds(r, fast, std::string(host.name) + " changed");
    copied = VARIANT_FALSE;
    // The same call the other way round brings the settings back into the recording that the test
    // has held all along.
    ASSERT_EQ(r->Copy(backup, &copied), S_OK) << host.name;
    EXPECT_TRUE(copied) << host.name;
    ExpectHolds(r, stack, std::string(host.name) + " copied back");
  }
}

TEST_F(RecordingModelConformance, ACopyFromWhatIsNoRecordingIsRefusedAndChangesNothing) {
  const Settings stack{"Stack", 3, 256, 256, 4.0, false, 2.0};
  for (HostObjects& host : hosts) {
    IDarvoRecording* r = host.recording;
    Write(r, stack, host.name);
    SHORT found = 0;
    CComPtr<IDarvoTrack> track;
    ASSERT_EQ(r->TrackObjectByIndex(0, &found, &track), S_OK) << host.name;
    // Nothing at all, and an object that exists but is a track; the second shows that the kind of
    // the source is checked and not only whether there is one. The casts give both the one type
    // that the list needs.
    for (IDispatch* source : {static_cast<IDispatch*>(nullptr), static_cast<IDispatch*>(track.p)}) {
      VARIANT_BOOL copied = VARIANT_TRUE;
      // A refusal is told by the flag and not by an error code, so a caller that looks only at the
      // HRESULT would take it for a copy made.
      EXPECT_TRUE(SUCCEEDED(r->Copy(source, &copied))) << host.name;
      EXPECT_FALSE(copied) << host.name << (source ? " from a track" : " from nothing");
      ExpectHolds(r, stack, std::string(host.name) + " after a refused copy");
    }
  }
}

// A move of the tube slider: the booted stand's sliders are not the offline
// system's simulated ones, and a stand of this kind moves only simulated
// sliders; the move is refused (FALSE) and the slider stays. Offline every
// move to a position the stand has takes and is reported TRUE (this stand
// has no TV position). The double is scripted to match.
void ExpectMovesAlike(HostObjects (&hosts)[2], bool moves) {
  // Taken once, before any move. It serves for both hosts, as the script was given the real host's
  // state in SetUp.
  LONG start = 0, kind = 0;
  SHORT known = 0;
  ASSERT_EQ(hosts[0].info->GetSystemState(&start, &kind, &known), S_OK);
  for (HostObjects& host : hosts) {
    // Each position differs from the one asked before, so a slider that stays where it is cannot
    // pass for one that moves, at the latest from the second entry on.
    for (LONG to : {LONG(1), LONG(3), LONG(2), LONG(1)}) {
      // Starts at the opposite of the expected report, so the host has to write it whether it
      // moves or refuses.
      SHORT moved = moves ? 0 : 1;
      ASSERT_EQ(host.info->SetSystemState(to, &moved), S_OK) << host.name << " to " << to;
      EXPECT_EQ(moved != 0, moves) << host.name << " to " << to;
      LONG state = 0;
      ASSERT_EQ(host.info->GetSystemState(&state, &kind, &known), S_OK) << host.name;
      EXPECT_TRUE(known) << host.name;
      // The report alone is not trusted: the state is read back and has to be the new position
      // after a move, or still the first one after a refusal, even after several requests.
      EXPECT_EQ(state, moves ? to : start) << host.name << " to " << to;
    }
  }
}

TEST_F(RecordingModelConformance, TheBootedStandRefusesToMoveItsSliders) {
  // Set here and not earlier, because SetUp resets the script. The offline test leaves this value
  // at its default and expects the double to move.
  FakeAutomationHost::Script().systemMoves = false;
  ExpectMovesAlike(hosts, false);
}

// The same two hosts with the real one started in another mode. Only the move of the slider is
// tested with it; the tests of the base fixture are not run again.
class OfflineRecordingModelConformance : public RecordingModelConformance {
 protected:
  // Set in the constructor because it runs before SetUp, where the base class brings up the host;
  // a value set in the test body would come too late.
  OfflineRecordingModelConformance() { bootMode = 1; }
};

TEST_F(OfflineRecordingModelConformance, TheOfflineStandMovesItsSlidersAndReportsIt) {
  ExpectMovesAlike(hosts, true);
}

}  // namespace
}  // namespace recording_model
}  // namespace kqv::testing
