#pragma once
// The root as the program meets it, for the command-group tests: its groups
// registered with the program's own command distributor, each command
// reached through the distributor by a bound client and through IDispatch by
// DISPID, with the message pump running. The root is made in the test's
// process (its shared values are open to the test), or, in a test program
// that names FRONTIS_SERVER_PATH, created by ProgID from the server library
// as the program does; HostedRoot plays the scripted host, HostedInstrument
// forwards the host to the real servers on the simulated instrument.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "automation/testing/FakeAutomationHost.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/uiroot/Frontis.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/KeptLibraries.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#ifndef FRONTIS_SERVER_PATH
#include "uiroot/root/YrelRoot.h"
#endif

namespace frontis::testing {

using kqv::testing::FakeAutomationHost;

inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Pumps until the condition holds or `ms` passed; whether it holds.
template <class Condition>
bool PumpUntil(Condition condition, DWORD ms) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > ms) return false;
    Pump();
    Sleep(5);
  }
  return true;
}

inline HRESULT Call(IDispatch* object, DISPID dispid, std::vector<CComVariant> args) {
  std::vector<VARIANT> values(args.begin(), args.end());
  CComVariant result;
  return yrel::com::DispatchInvoke(object, dispid, DISPATCH_METHOD, values.data(), static_cast<UINT>(values.size()),
                                   &result);
}

inline CComVariant Ref(VARTYPE vt, void* value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | vt;
  v.byref = value;
  return CComVariant(v);
}

class HostedRoot : public ::testing::Test {
 protected:
  // IYrelRoot's DISPIDs.
  enum RootDispid : DISPID { kSetCommandDistributor = 1, kSetCommandLine = 2, kPreConfigurationLoad = 5,
                             kShutdown = 9, kSetMainWindow = 13 };

  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    FakeAutomationHost::ResetScript();
#ifdef FRONTIS_SERVER_PATH
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(FRONTIS_SERVER_PATH), S_OK);
#endif
    ASSERT_EQ(FakeAutomationHost::RegisterFactory(&hostCookie), S_OK);
  }
  void TearDown() override {
    if (root) {
      VARIANT_BOOL go = 0;
      Call(root, kShutdown, {Ref(VT_BOOL, &go)});
      Distributor(nullptr);
    }
    root.Release();
#ifndef FRONTIS_SERVER_PATH
    rootObject = nullptr;
#endif
    Pump();
    FakeAutomationHost::RevokeFactory(hostCookie);
    EXPECT_EQ(FakeAutomationHost::Alive(), 0) << "the host is released";
    for (int round = 0; round < 4; ++round) CoFreeUnusedLibraries();
#ifdef FRONTIS_SERVER_PATH
    EXPECT_FALSE(yrel::com::IsServerLibraryLoaded(FRONTIS_SERVER_PATH)) << "nothing is left loaded";
#endif
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
  // The root with the program's distributor, logged in (the first configuration load).
  void Start(const std::string& line) {
#ifdef FRONTIS_SERVER_PATH
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Frontis.YrelRoot.1", &clsid), S_OK);
    ASSERT_EQ(root.CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER), S_OK);
#else
    ASSERT_EQ(CComObject<CYrelRoot>::CreateInstance(&rootObject), S_OK);
    ASSERT_EQ(rootObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&root.p)), S_OK);
#endif
    ASSERT_EQ(Call(root, kSetCommandLine, {CComVariant(line.c_str())}), S_OK);
    ASSERT_EQ(Distributor(&distributor), S_OK);
    VARIANT_BOOL go = 0;
    ASSERT_EQ(Call(root, kPreConfigurationLoad, {Ref(VT_BOOL, &go)}), S_OK);
    Pump();
    ASSERT_NE(go, 0);
  }
  HRESULT Distributor(IYrelCommandDistributor* d) {
    return Call(root, kSetCommandDistributor, {CComVariant(static_cast<IDispatch*>(d))});
  }
  // A bound client's handle of a command.
  LONG Handle(const std::string& name) {
    LONG handle = 0;
    CComBSTR text(name);
    distributor.RegisterCommandClient(text, &silent, &handle);
    return handle;
  }
  HRESULT Execute(const std::string& name) { return distributor.ExecuteCommand(Handle(name)); }
  std::string TextOf(const std::string& name) {
    BSTR text = nullptr;
    distributor.GetStringValue(Handle(name), &text);
    const std::string out = text ? yrel::com::BstrToUtf8(text) : "";
    SysFreeString(text);
    return out;
  }
  double DoubleOf(const std::string& name) {
    double value = -1;
    EXPECT_EQ(distributor.GetDoubleValue(Handle(name), &value), S_OK) << name;
    return value;
  }
  bool Visible(const std::string& name) {
    VARIANT_BOOL visible = VARIANT_FALSE;
    EXPECT_EQ(distributor.IsVisible(Handle(name), &visible), S_OK) << name;
    return visible != VARIANT_FALSE;
  }
  bool Enabled(const std::string& name) {
    VARIANT_BOOL enabled = VARIANT_FALSE;
    EXPECT_EQ(distributor.IsEnabled(Handle(name), &enabled), S_OK) << name;
    return enabled != VARIANT_FALSE;
  }
  bool Checked(const std::string& name) {
    VARIANT_BOOL checked = VARIANT_FALSE;
    EXPECT_EQ(distributor.IsChecked(Handle(name), &checked), S_OK) << name;
    return checked != VARIANT_FALSE;
  }
  std::vector<std::string> List(const std::string& name) {
    LONG size = 0;
    std::vector<std::string> items;
    if (FAILED(distributor.GetListSize(Handle(name), &size))) return items;
    for (LONG i = 0; i < size; ++i) {
      BSTR text = nullptr;
      distributor.GetListString(Handle(name), i, &text);
      items.push_back(text ? yrel::com::BstrToUtf8(text) : "");
      SysFreeString(text);
    }
    return items;
  }
  LONG LongOf(const std::string& name) {
    LONG value = -99;
    distributor.GetLongValue(Handle(name), &value);
    return value;
  }
  // The served commands under one of `prefixes`, less those under `except`.
  std::vector<std::string> ServedNames(const std::vector<std::string>& prefixes, const std::string& except) {
    std::vector<std::string> names;
    for (int i = 0; i < distributor.GetServedCount(); ++i) {
      CSmallString name;
      if (!distributor.GetServedName(i, name)) continue;
      const std::string command(name);
      if (!command.rfind(except, 0)) continue;
      for (const std::string& prefix : prefixes)
        if (!command.rfind(prefix, 0)) {
          names.push_back(command);
          break;
        }
    }
    return names;
  }
  std::vector<double> DoubleList(const std::string& name) {
    LONG size = 0;
    std::vector<double> items;
    if (FAILED(distributor.GetListSize(Handle(name), &size))) return items;
    for (LONG i = 0; i < size; ++i) {
      double value = 0;
      distributor.GetListDoubleValue(Handle(name), i, &value);
      items.push_back(value);
    }
    return items;
  }

  // A client that only holds its registrations.
  class Silent final : public IYrelCommandClient {
   public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
      if (!out) return E_POINTER;
      if (iid == IID_IUnknown || iid == IID_IYrelCommandClient) {
        *out = this;
        return S_OK;
      }
      *out = nullptr;
      return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 1; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(SetCommandDistributor)(IYrelCommandDistributor*) override { return S_OK; }
    STDMETHOD(OnCommandChanged)(LONG) override { return S_OK; }
    STDMETHOD(OnCommandListChanged)(LONG) override { return S_OK; }
  } silent;

  yrel::testing::CountedDistributor distributor;
  CComPtr<IDispatch> root;
#ifndef FRONTIS_SERVER_PATH
  CComObject<CYrelRoot>* rootObject = nullptr;  // held by `root`
#endif
  DWORD hostCookie = 0;
};

#ifdef VOBRIN_SERVER_PATH
// Needs the server paths of the test target (VOBRIN_SERVER_PATH and the others).
class HostedInstrument : public HostedRoot {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
    setenv("YREL_SIMULATED_UNPACED", "1", 1);
  }
  void SetUp() override {
    HostedRoot::SetUp();
    for (const char* path : {VOBRIN_SERVER_PATH, KETRA_SERVER_PATH, RASTRION_SERVER_PATH, DARVO_SERVER_PATH,
                             STATIVO_SERVER_PATH, DYEDB_SERVER_PATH})
      ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(path), S_OK) << path;
    ASSERT_EQ(yrel::fcs::testing::FakeCorvisto::RegisterFactory(&fcsDisplayCookie), S_OK);
    yrel::instrument::SimulatedBoard::Instance().Reset();
    FakeAutomationHost::Forward(true);
    FakeAutomationHost::Script().handsOutTools = handsOutTools;
    FakeAutomationHost::Script().forwardsTools = !scriptedTools;
    FakeAutomationHost::Script().standHardware = standHardware;
    ui = CreateWindowExA(0, "Static", "user interface", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                         nullptr, nullptr);
    Start(std::string(bootMode) + " -db:\"" + yrel::testing::TestHome() + "/Database/KetraHardware.mdb\"");
    if (HasFatalFailure()) return;
    Call(root, kSetMainWindow, {CComVariant(static_cast<LONGLONG>(reinterpret_cast<LONG_PTR>(ui)))});
    kqv.Attach(FakeAutomationHost::EntryObject());
    ASSERT_TRUE(kqv);
    CComPtr<IDispatch> object;
    ASSERT_EQ(kqv->DarvoRecording(&object), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording.p)), S_OK);
    ASSERT_EQ(kqv->Hardware(&hardware), S_OK);
    object.Release();
    ASSERT_EQ(hardware->KetraScancontrol(&object), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IKetraScancontrol, reinterpret_cast<void**>(&scan.p)), S_OK);
  }
  void TearDown() override {
    if (scan) scan->StopScan();
    PumpUntil([&] { return !Scanning(); }, 10000);
    scan.Release();
    hardware.Release();
    recording.Release();
    kqv.Release();
    // The window goes while the servers that may have made windows in it are still loaded.
    DestroyWindow(ui);
    HostedRoot::TearDown();
    if (fcsDisplayCookie) yrel::fcs::testing::FakeCorvisto::RevokeFactory(fcsDisplayCookie);
    // Sanitized builds keep every freed library mapped on purpose.
    if (!serversUnload || yrel::platform::kLibrariesStayMapped) return;
    for (const char* path : {VOBRIN_SERVER_PATH, KETRA_SERVER_PATH, RASTRION_SERVER_PATH, DARVO_SERVER_PATH,
                             STATIVO_SERVER_PATH, DYEDB_SERVER_PATH})
      EXPECT_FALSE(yrel::com::testing::LibraryMapped(path))
          << path << " stayed loaded: the next test would meet its old statics";
  }
  bool Scanning() {
    VARIANT_BOOL scanning = VARIANT_FALSE;
    return scan && SUCCEEDED(scan->IsScanning(&scanning)) && scanning;
  }
  CComPtr<IDarvoTrack> Track(LONG order) {
    CComPtr<IDarvoTrack> track;
    SHORT found = 0;
    recording->TrackObjectByMultiplexOrder(order, &found, &track);
    return track;
  }
  bool Acquires(LONG order) {
    CComPtr<IDarvoTrack> track = Track(order);
    VARIANT_BOOL acquire = VARIANT_FALSE;
    return track && SUCCEEDED(track->get_Acquire(&acquire)) && acquire;
  }
  LONG NormalTracks() {
    LONG count = -1;
    recording->GetNormalTrackCount(&count);
    return count;
  }
  // The data server's recording as the operator prepared it: one track of
  // one 8-bit channel with its laser line (at a power in per cent), a 256 x 256 frame.
  void SetUpFrame(double laserPower = 10.0) {
    namespace road = yrel::session::testing;
    CComPtr<IDispatch> session;
    ASSERT_EQ(kqv->ExternalDarvoObject(&session), S_OK);
    ASSERT_TRUE(session);
    CComPtr<IDispatch> settings = road::CallObject(session, road::darvo::kRecording);
    ASSERT_TRUE(settings);
    // The log-in's default recording gives way to the one track.
    CComPtr<IDispatch> trackList = road::CallObject(settings, road::recording::kTracks);
    ASSERT_TRUE(road::EmptyCollection(trackList));
    CComPtr<IDispatch> track = road::CallObject(trackList, road::collection::kAddNew);
    ASSERT_TRUE(track);
    ASSERT_EQ(road::Put(track, road::track::kName, "Track1"), S_OK);
    ASSERT_EQ(road::Put(track, road::track::kMultiplexOrder, LONG(1)), S_OK);
    ASSERT_EQ(road::Put(track, road::track::kSamplingNumber, LONG(1)), S_OK);
    ASSERT_EQ(road::Put(track, road::track::kSamplingMode, LONG(1)), S_OK);
    ASSERT_EQ(road::Put(track, road::track::kAcquire, SHORT(-1)), S_OK);
    CComPtr<IDispatch> detector =
        road::CallObject(road::CallObject(track, road::track::kDetectionChannels), road::collection::kAddNew);
    ASSERT_EQ(road::Put(detector, road::detection::kName, "Ch1"), S_OK);
    ASSERT_EQ(road::Put(detector, road::detection::kAcquire, true), S_OK);
    CComPtr<IDispatch> laser =
        road::CallObject(road::CallObject(track, road::track::kIlluminationChannels), road::collection::kAddNew);
    ASSERT_EQ(road::Put(laser, road::illumination::kName, "488"), S_OK);
    ASSERT_EQ(road::Put(laser, road::illumination::kWavelength, 488.0), S_OK);
    ASSERT_EQ(road::Put(laser, road::illumination::kPower, laserPower), S_OK);
    ASSERT_EQ(road::Put(laser, road::illumination::kDetectionChannelName, "Ch1"), S_OK);
    ASSERT_EQ(road::Put(laser, road::illumination::kAcquire, true), S_OK);
    CComPtr<IDispatch> channel =
        road::CallObject(road::CallObject(track, road::track::kDataChannels), road::collection::kAddNew);
    ASSERT_EQ(road::Put(channel, road::data::kName, "Ch1"), S_OK);
    ASSERT_EQ(road::Put(channel, road::data::kMMFIndex, LONG(0)), S_OK);
    ASSERT_EQ(road::Put(channel, road::data::kBitsPerSample, LONG(8)), S_OK);
    ASSERT_EQ(road::Put(channel, road::data::kAcquire, true), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kScanMode, "Plane"), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kSamplesPerLine, LONG(256)), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kLinesPerPlane, LONG(256)), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kPlanesPerVolume, LONG(1)), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kStacksPerRecord, LONG(1)), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kTimeSeries, false), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kZoomX, 1.0), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kZoomY, 1.0), S_OK);
    LONG tracks = 0;
    ASSERT_EQ(recording->TrackCount(&tracks), S_OK);
    ASSERT_EQ(tracks, 1) << "the host's recording sees the track";
    // The group follows the data change as it follows the host's event.
    VARIANT none;
    VariantInit(&none);
    FakeAutomationHost::FireEvent(1002, none);
    Pump();
  }
  // Tells the groups that the recording's data changed, as the host does.
  void DataChanged() {
    VARIANT none;
    VariantInit(&none);
    FakeAutomationHost::FireEvent(1002, none);
    Pump();
  }

  // Whether the host hands out a tool object, and whether it is the
  // scripted one instead of the real host's.
  bool handsOutTools = true;
  bool scriptedTools = false;
  // The log-in's boot: "-offline" (the hardware's own simulation) or
  // "-online" (the simulated instrument's unit and devices booted).
  const char* bootMode = "-offline";
  // Whether the test expects each server library gone from the process
  // after its teardown, as a process of its own would have it.
  bool serversUnload = false;
  // Not null: the stand controller the host hands out runs over this
  // hardware double instead of the real hardware server.
  yrel::hardware::testing::FakeHardwareServer* standHardware = nullptr;
  DWORD fcsDisplayCookie = 0;
  HWND ui = nullptr;
  CComPtr<IKqv> kqv;
  CComPtr<IDarvoRecording> recording;
  CComPtr<IKqvHardware> hardware;
  CComPtr<IKetraScancontrol> scan;
};
#endif

}  // namespace frontis::testing
