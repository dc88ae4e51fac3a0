#pragma once
// The host started on the real servers and the simulated instrument for
// macros: the entry object "Kqv7Vba.Application" with a client's event sink,
// the engine's own project with "Module1", a macro that logs in, the data
// server's recording set up for a frame scan, and the manual clock ticking
// while anything waits on it.
#include "automation/host/tests/SessionFixture.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

#include "automation/testing/FakeRecordingDocument.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "interfaces/automation/IKqvApplication.h"
#include "platform/base/KeptLibraries.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Storage.h"
#include "platform/com/Utf16.h"
#include "platform/vba/Apc.h"

namespace macro_run {

using namespace kqv::testing;
namespace road = yrel::session::testing;
using Lines = std::vector<std::string>;

inline constexpr const char* kScanStart = "ThrowPropertyEvent(33,ScanControl,1200,1)";
inline constexpr const char* kScanStop = "ThrowPropertyEvent(33,ScanControl,1201,0)";

inline std::u16string U(const std::string& s) { return yrel::com::Utf8ToUtf16(s); }

class MacroRun : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(entry.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
    ASSERT_EQ(AtlAdvise(entry, static_cast<IDispatch*>(&sink), IID__IKqvApplicationEvents, &cookie), S_OK);
    CComPtr<IVobrinMassageFilter> filter;
    ASSERT_EQ(entry->QueryInterface(IID_IVobrinMassageFilter, reinterpret_cast<void**>(&filter)), S_OK);
    CComPtr<IUnknown> kit;
    ASSERT_EQ(filter->GetIApc(&kit), S_OK);
    ASSERT_EQ(kit->QueryInterface(IID_IApc, reinterpret_cast<void**>(&engine)), S_OK);
    ASSERT_EQ(engine->CreateProject(&project), S_OK);
    ASSERT_EQ(project->AddItem(u"Module1", APC_ITEM_MODULE, nullptr), S_OK);
    yrel::vba::TakeMacroLog();
  }
  void TearDown() override {
    StopTicking();
    if (project) project->Release();
    if (engine) engine->Release();
    if (cookie) AtlUnadvise(entry, IID__IKqvApplicationEvents, cookie);
    // A client lets go of the data server's object before the host goes.
    session.Release();
    entry.Release();
    Session::TearDown();
    clock.reset();
    // Sanitized builds keep every freed library mapped on purpose.
    if (yrel::platform::kLibrariesStayMapped) return;
    for (const char* path : {DARVO_SERVER_PATH, RASTRION_SERVER_PATH})
      EXPECT_FALSE(yrel::com::testing::LibraryMapped(path))
          << path << " stayed loaded: the next test would meet its old statics";
  }
  // Time passes on the manual clock while anything waits on it.
  void StartTicking() {
    clock = std::make_unique<yrel::platform::ManualClock>();
    ticking = std::thread([this] {
      while (!stopTicking) {
        if (clock->WaitForTimedWaiters(1, std::chrono::milliseconds(20))) clock->Advance(2);
      }
    });
  }
  void StopTicking() {
    stopTicking = true;
    if (ticking.joinable()) ticking.join();
    clock.reset();
    stopTicking = false;
  }
  HRESULT RunMacro(IApcProject* p, const char16_t* item, const char16_t* macro) {
    const HRESULT hr = p->RunProcedure(item, macro);
    Pump();
    return hr;
  }
  // Module1 takes the source and its Sub runs: the lines it printed, or
  // nothing (the failure added, with the last line, which tells why) when
  // the source is refused or the run fails.
  std::optional<Lines> RunInModule1(const char16_t* sub, const char16_t* source) {
    const HRESULT put = project->PutSource(u"Module1", source);
    if (put != S_OK) {
      ADD_FAILURE() << "the source is refused: " << put;
      return std::nullopt;
    }
    const HRESULT ran = RunMacro(project, u"Module1", sub);
    Lines log = yrel::vba::TakeMacroLog();
    if (ran == S_OK) return log;
    ADD_FAILURE() << "the run fails: " << ran << " " << (log.empty() ? "" : log.back());
    return std::nullopt;
  }
  // The data server's recording as a scan wants it: one track of one 8-bit channel, 128 x 128.
  void SetUpFrame(IDispatch* session) {
    using namespace road;
    CComPtr<IDispatch> recording = CallObject(session, darvo::kRecording);
    ASSERT_TRUE(recording);
    // The log-in's default recording gives way to the one track.
    CComPtr<IDispatch> tracks = CallObject(recording, recording::kTracks);
    ASSERT_TRUE(EmptyCollection(tracks));
    CComPtr<IDispatch> track = CallObject(tracks, collection::kAddNew);
    ASSERT_EQ(road::Put(track, track::kName, "Track1"), S_OK);
    ASSERT_EQ(road::Put(track, track::kMultiplexOrder, LONG(1)), S_OK);
    ASSERT_EQ(road::Put(track, track::kAcquire, SHORT(-1)), S_OK);
    CComPtr<IDispatch> detector = CallObject(CallObject(track, track::kDetectionChannels), collection::kAddNew);
    ASSERT_EQ(road::Put(detector, detection::kName, "Ch1"), S_OK);
    ASSERT_EQ(road::Put(detector, detection::kAcquire, true), S_OK);
    CComPtr<IDispatch> laser = CallObject(CallObject(track, track::kIlluminationChannels), collection::kAddNew);
    ASSERT_EQ(road::Put(laser, illumination::kName, "488"), S_OK);
    ASSERT_EQ(road::Put(laser, illumination::kWavelength, 488.0), S_OK);
    ASSERT_EQ(road::Put(laser, illumination::kPower, 10.0), S_OK);
    ASSERT_EQ(road::Put(laser, illumination::kDetectionChannelName, "Ch1"), S_OK);
    ASSERT_EQ(road::Put(laser, illumination::kAcquire, true), S_OK);
    CComPtr<IDispatch> channel = CallObject(CallObject(track, track::kDataChannels), collection::kAddNew);
    ASSERT_EQ(road::Put(channel, data::kName, "Ch1"), S_OK);
    ASSERT_EQ(road::Put(channel, data::kMMFIndex, LONG(0)), S_OK);
    ASSERT_EQ(road::Put(channel, data::kBitsPerSample, LONG(8)), S_OK);
    ASSERT_EQ(road::Put(channel, data::kAcquire, true), S_OK);
    ASSERT_EQ(road::Put(recording, recording::kScanMode, "Plane"), S_OK);
    ASSERT_EQ(road::Put(recording, recording::kSamplesPerLine, LONG(128)), S_OK);
    ASSERT_EQ(road::Put(recording, recording::kLinesPerPlane, LONG(128)), S_OK);
    ASSERT_EQ(road::Put(recording, recording::kPlanesPerVolume, LONG(1)), S_OK);
    ASSERT_EQ(road::Put(recording, recording::kStacksPerRecord, LONG(1)), S_OK);
    ASSERT_EQ(road::Put(recording, recording::kTimeSeries, false), S_OK);
    ASSERT_EQ(road::Put(recording, recording::kZoomX, 1.0), S_OK);
    ASSERT_EQ(road::Put(recording, recording::kZoomY, 1.0), S_OK);
  }
  // Logs in through a macro and prepares the recording.
  void LogInByMacro() {
    const std::string source = "Sub LogIn()\n  If Not Kqv7.LoginEx(0, \"" + DatabasePath() +
                               "\") Then Err.Raise 1000, , \"no log-in\"\n  Debug.Print \"logged in\"; Kqv7.IsLoggedIn; eEventScanStart; eEventDarvoActiveRecChanged\nEnd Sub\n";
    ASSERT_EQ(project->PutSource(u"Module1", U(source).c_str()), S_OK);
    ASSERT_EQ(RunMacro(project, u"Module1", u"LogIn"), S_OK) << Shown().size();
    // The type library's constants are names of the macro.
    EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"logged inTrue 1200  5"}));
    CComPtr<IKqv> root;
    ASSERT_EQ(entry->get_Kqv7(&root), S_OK);
    CComVariant darvo;
    ASSERT_EQ(Call(root, 11, DISPATCH_METHOD, {}, &darvo), S_OK);
    ASSERT_EQ(darvo.vt, VT_DISPATCH);
    session = darvo.pdispVal;
    ASSERT_NO_FATAL_FAILURE(SetUpFrame(session));
    Pump();
    sink.Take();
  }
  bool Saw(const std::vector<std::string>& events, const char* event) {
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  CComPtr<IKqvApplication> entry;
  EventSink sink;
  DWORD cookie = 0;
  IApc* engine = nullptr;
  IApcProject* project = nullptr;
  CComPtr<IDispatch> session;
  std::unique_ptr<yrel::platform::ManualClock> clock;
  std::thread ticking;
  std::atomic<bool> stopTicking{false};
};

}  // namespace macro_run
