// The bleach commands as the program's controls drive them: the root
// created by ProgID on the forwarding host over the real servers and the
// simulated instrument, every command reached by name through the
// program's distributor, the bleach settings kept by the host's tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "automation/testing/FakeAutomationHost.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/dataserver/IDyeDatabase.h"
#include "interfaces/uiroot/Frontis.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/KeptLibraries.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

using kqv::testing::FakeAutomationHost;

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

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

HRESULT Call(IDispatch* object, DISPID dispid, std::vector<CComVariant> args) {
  std::vector<VARIANT> values(args.begin(), args.end());
  CComVariant result;
  return yrel::com::DispatchInvoke(object, dispid, DISPATCH_METHOD, values.data(), static_cast<UINT>(values.size()),
                                   &result);
}

CComVariant Ref(VARTYPE vt, void* value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | vt;
  v.byref = value;
  return CComVariant(v);
}

enum RootDispid : DISPID { kSetCommandDistributor = 1, kSetCommandLine = 2, kPreConfigurationLoad = 5, kShutdown = 9,
                           kSetMainWindow = 13 };

std::string DatabasePath() { return yrel::testing::TestHome() + "/Database/KetraHardware.mdb"; }

class BleachOnTheInstrument : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
    setenv("YREL_SIMULATED_UNPACED", "1", 1);
  }
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    FakeAutomationHost::ResetScript();
    for (const char* path : {FRONTIS_SERVER_PATH, VOBRIN_SERVER_PATH, KETRA_SERVER_PATH, RASTRION_SERVER_PATH,
                             DARVO_SERVER_PATH, STATIVO_SERVER_PATH, DYEDB_SERVER_PATH})
      ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(path), S_OK) << path;
    ASSERT_EQ(FakeAutomationHost::RegisterFactory(&hostCookie), S_OK);
    ASSERT_EQ(yrel::fcs::testing::FakeCorvisto::RegisterFactory(&fcsDisplayCookie), S_OK);
    yrel::instrument::SimulatedBoard::Instance().Reset();
    FakeAutomationHost::Forward(true);
    ui = CreateWindowExA(0, "Static", "user interface", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                         nullptr, nullptr);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Frontis.YrelRoot.1", &clsid), S_OK);
    ASSERT_EQ(root.CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER), S_OK);
    const std::string line = "-offline -db:\"" + DatabasePath() + "\"";
    ASSERT_EQ(Call(root, kSetCommandLine, {CComVariant(line.c_str())}), S_OK);
    ASSERT_EQ(Call(root, kSetCommandDistributor, {CComVariant(static_cast<IDispatch*>(&distributor))}), S_OK);
    VARIANT_BOOL go = 0;
    ASSERT_EQ(Call(root, kPreConfigurationLoad, {Ref(VT_BOOL, &go)}), S_OK);
    Pump();
    ASSERT_NE(go, 0);
    Call(root, kSetMainWindow, {CComVariant(static_cast<LONGLONG>(reinterpret_cast<LONG_PTR>(ui)))});
    kqv.Attach(FakeAutomationHost::EntryObject());
    ASSERT_TRUE(kqv);
    CComPtr<IDispatch> object;
    ASSERT_EQ(kqv->DarvoRecording(&object), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording.p)), S_OK);
    CComPtr<IKqvHardware> hardware;
    ASSERT_EQ(kqv->Hardware(&hardware), S_OK);
    object.Release();
    ASSERT_EQ(hardware->KetraScancontrol(&object), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IKetraScancontrol, reinterpret_cast<void**>(&scan.p)), S_OK);
    ASSERT_NO_FATAL_FAILURE(SetUpRecording());
  }
  // One acquiring track with one channel and its laser line, then the
  // recording's ratio track; the group follows the host's data change.
  void SetUpRecording() {
    namespace road = yrel::session::testing;
    CComPtr<IDispatch> session;
    ASSERT_EQ(kqv->ExternalDarvoObject(&session), S_OK);
    CComPtr<IDispatch> settings = road::CallObject(session, road::darvo::kRecording);
    ASSERT_TRUE(settings);
    CComPtr<IDispatch> trackList = road::CallObject(settings, road::recording::kTracks);
    ASSERT_TRUE(road::EmptyCollection(trackList));
    for (int k = 0; k < 2; ++k) {
      CComPtr<IDispatch> track = road::CallObject(trackList, road::collection::kAddNew);
      ASSERT_TRUE(track);
      ASSERT_EQ(road::Put(track, road::track::kName, k == 0 ? "Track1" : "Bleach"), S_OK);
      // The data server counts multiplex orders from 1, the host from 0.
      ASSERT_EQ(road::Put(track, road::track::kMultiplexOrder, LONG(k + 1)), S_OK);
      ASSERT_EQ(road::Put(track, road::track::kSamplingNumber, LONG(1)), S_OK);
      ASSERT_EQ(road::Put(track, road::track::kAcquire, SHORT(k == 0 ? -1 : 0)), S_OK);
      if (k == 1) break;
      CComPtr<IDispatch> detector =
          road::CallObject(road::CallObject(track, road::track::kDetectionChannels), road::collection::kAddNew);
      ASSERT_EQ(road::Put(detector, road::detection::kName, "Ch1"), S_OK);
      ASSERT_EQ(road::Put(detector, road::detection::kAcquire, true), S_OK);
      CComPtr<IDispatch> laser =
          road::CallObject(road::CallObject(track, road::track::kIlluminationChannels), road::collection::kAddNew);
      ASSERT_EQ(road::Put(laser, road::illumination::kName, "488"), S_OK);
      ASSERT_EQ(road::Put(laser, road::illumination::kWavelength, 488.0), S_OK);
      ASSERT_EQ(road::Put(laser, road::illumination::kAcquire, true), S_OK);
      CComPtr<IDispatch> channel =
          road::CallObject(road::CallObject(track, road::track::kDataChannels), road::collection::kAddNew);
      ASSERT_EQ(road::Put(channel, road::data::kName, "Ch1"), S_OK);
      ASSERT_EQ(road::Put(channel, road::data::kBitsPerSample, LONG(8)), S_OK);
      ASSERT_EQ(road::Put(channel, road::data::kAcquire, true), S_OK);
    }
    ASSERT_EQ(road::Put(settings, road::recording::kScanMode, "Plane"), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kSamplesPerLine, LONG(256)), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kLinesPerPlane, LONG(256)), S_OK);
    CComPtr<IDarvoTrack> ratio = Track(1);
    ASSERT_TRUE(ratio);
    ASSERT_EQ(ratio->put_IsBleachTrack(VARIANT_TRUE), S_OK);
    DataChanged();
  }
  void TearDown() override {
    if (scan) scan->StopScan();
    PumpUntil([&] { return !Scanning(); }, 10000);
    scan.Release();
    recording.Release();
    kqv.Release();
    if (root) {
      VARIANT_BOOL go = 0;
      Call(root, kShutdown, {Ref(VT_BOOL, &go)});
      Call(root, kSetCommandDistributor, {CComVariant(static_cast<IDispatch*>(nullptr))});
    }
    root.Release();
    Pump();
    FakeAutomationHost::RevokeFactory(hostCookie);
    if (fcsDisplayCookie) yrel::fcs::testing::FakeCorvisto::RevokeFactory(fcsDisplayCookie);
    for (int round = 0; round < 4; ++round) CoFreeUnusedLibraries();
    DestroyWindow(ui);
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }

  void DataChanged() {
    VARIANT none;
    VariantInit(&none);
    FakeAutomationHost::FireEvent(1002, none);
    Pump();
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
  bool Scanning() {
    VARIANT_BOOL scanning = VARIANT_FALSE;
    return scan && SUCCEEDED(scan->IsScanning(&scanning)) && scanning;
  }
  LONG Handle(const std::string& name) {
    LONG handle = 0;
    CComBSTR text(name.c_str());
    distributor.RegisterCommandClient(text, &silent, &handle);
    return handle;
  }
  HRESULT Execute(const std::string& name) { return distributor.ExecuteCommand(Handle(name)); }
  bool State(const std::string& name, HRESULT (STDMETHODCALLTYPE IYrelCommandDistributor::*ask)(LONG, VARIANT_BOOL*)) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_EQ((distributor.*ask)(Handle(name), &flag), S_OK) << name;
    return flag != VARIANT_FALSE;
  }
  bool Visible(const std::string& name) { return State(name, &IYrelCommandDistributor::IsVisible); }
  bool Enabled(const std::string& name) { return State(name, &IYrelCommandDistributor::IsEnabled); }
  bool Checked(const std::string& name) { return State(name, &IYrelCommandDistributor::IsChecked); }
  LONG LongOf(const std::string& name) {
    LONG value = -99;
    distributor.GetLongValue(Handle(name), &value);
    return value;
  }
  std::string TextOf(const std::string& name) {
    BSTR text = nullptr;
    distributor.GetStringValue(Handle(name), &text);
    const std::string out = text ? yrel::com::BstrToUtf8(text) : "";
    SysFreeString(text);
    return out;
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
  std::vector<std::string> ServedBleachNames() {
    std::vector<std::string> names;
    for (int i = 0; i < distributor.GetServedCount(); ++i) {
      CSmallString name;
      if (!distributor.GetServedName(i, name)) continue;
      const std::string command(name);
      // The laser-line group serves the "Bleach.Laserlines." rows beside this group.
      if (!command.rfind("Bleach.", 0) && command.rfind("Bleach.Laserlines.", 0)) names.push_back(command);
    }
    return names;
  }
  CComPtr<IDarvoTrack> Bleach() {
    CComPtr<IDarvoTrack> track;
    SHORT found = 0;
    recording->TrackObjectBleach(&found, &track);
    return track;
  }
  HRESULT SetLong(const std::string& name, LONG value) { return distributor.SetLongValue(Handle(name), value); }
  double DoubleOf(const std::string& name) {
    double value = -1;
    distributor.GetDoubleValue(Handle(name), &value);
    return value;
  }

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
  DWORD hostCookie = 0, fcsDisplayCookie = 0;
  HWND ui = nullptr;
  CComPtr<IKqv> kqv;
  CComPtr<IDarvoRecording> recording;
  CComPtr<IKetraScancontrol> scan;
};


TEST_F(BleachOnTheInstrument, TheSeventeenCommandsAreServed) {
  const std::vector<std::string> names = ServedBleachNames();
  EXPECT_EQ(names.size(), 17u);
  for (const char* name : {"Bleach.SavedSettings", "Bleach.TriggerIn", "Bleach.Count", "Bleach.MarkPositionZ",
                           "Bleach.UseSpotBlechPositionXY"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_EQ(Execute("Bleach.Frame"), E_FAIL) << "the frame has nothing to execute";
}

// Without a saved setting the list holds one empty entry; a name typed in
// is saved under that name, loaded and deleted again.
TEST_F(BleachOnTheInstrument, SettingsAreSavedUnderTheTypedNameLoadedAndDeleted) {
  EXPECT_EQ(List("Bleach.SavedSettings"), std::vector<std::string>{""});
  for (const char* name : {"Bleach.SaveSetting", "Bleach.LoadSetting", "Bleach.DeleteSetting"})
    EXPECT_TRUE(Enabled(name)) << name;
  ASSERT_EQ(distributor.SetStringValue(Handle("Bleach.SavedSettings"), CComBSTR(u"FRAP 488")), S_OK);
  ASSERT_EQ(Execute("Bleach.SaveSetting"), S_OK);
  EXPECT_EQ(FakeAutomationHost::Script().savedBleach, std::vector<std::string>{"FRAP 488"});
  ASSERT_EQ(distributor.SetStringValue(Handle("Bleach.SavedSettings"), CComBSTR(u"Another")), S_OK);
  ASSERT_EQ(Execute("Bleach.SaveSetting"), S_OK);
  EXPECT_EQ(List("Bleach.SavedSettings"), (std::vector<std::string>{"Another", "FRAP 488"}));
  EXPECT_EQ(LongOf("Bleach.SavedSettings"), 0) << "the current entry follows the saved name";
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("Bleach.SavedSettings"), 1), S_OK);
  EXPECT_EQ(TextOf("Bleach.SavedSettings"), "FRAP 488");
  ASSERT_EQ(Execute("Bleach.LoadSetting"), S_OK);
  ASSERT_EQ(Execute("Bleach.DeleteSetting"), S_OK);
  EXPECT_EQ(List("Bleach.SavedSettings"), std::vector<std::string>{"Another"});
  EXPECT_EQ(LongOf("Bleach.SavedSettings"), 0);
}

TEST_F(BleachOnTheInstrument, TheBleachTracksNumbersAreKeptInTheirRangesForTheScanMode) {
  CComPtr<IDarvoTrack> bleach = Bleach();
  ASSERT_TRUE(bleach);
  struct Case {
    const char* mode;
    LONG written, stored;
  };
  for (const Case& c : {Case{"Plane", 5000, 2048}, Case{"Line", 5000, 5000}}) {
    ASSERT_EQ(recording->put_ScanMode(CComBSTR(std::string_view(c.mode))), S_OK);
    ASSERT_EQ(SetLong("Bleach.Count", c.written), S_OK) << c.mode;
    LONG count = -1;
    ASSERT_EQ(bleach->get_BleachCount(&count), S_OK);
    EXPECT_EQ(count, c.stored) << c.mode << " " << c.written;
  }
  // A change to the frame mode lowers a count above its maximum.
  ASSERT_EQ(SetLong("Bleach.Count", 4000), S_OK);
  ASSERT_EQ(recording->put_ScanMode(CComBSTR(u"Plane")), S_OK);
  VARIANT none;
  VariantInit(&none);
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(33, "scanmode", 1, none), S_OK);
  Pump();
  LONG count = -1;
  ASSERT_EQ(bleach->get_BleachCount(&count), S_OK);
  EXPECT_EQ(count, 2048);
  // Repeats: the number shows with the switch.
  ASSERT_EQ(bleach->put_EnableBleachRepeat(VARIANT_FALSE), S_OK);
  ASSERT_EQ(Execute("Bleach.BleachRepeat.Enable"), S_OK);
  EXPECT_TRUE(Checked("Bleach.BleachRepeat.Enable"));
  EXPECT_TRUE(Visible("Bleach.BleachRepeat.Number"));
  ASSERT_EQ(SetLong("Bleach.BleachRepeat.Number", 70000), S_OK);
  EXPECT_EQ(LongOf("Bleach.BleachRepeat.Number"), 64000);
  // The trigger lists begin with the nothing-selected text.
  EXPECT_FALSE(List("Bleach.TriggerIn").empty());
  EXPECT_FALSE(List("Bleach.TriggerOut").empty());
}

// With the Z position in use every focus move shifts the stored position by
// as much; a focus report (property 2) only updates the focus remembered.
TEST_F(BleachOnTheInstrument, TheStoredZPositionFollowsTheFocusMovesWhileItIsUsed) {
  CComPtr<IDarvoTrack> bleach = Bleach();
  ASSERT_TRUE(bleach);
  ASSERT_EQ(bleach->put_BleachPositionZ(5.0), S_OK);
  ASSERT_EQ(Execute("Bleach.UsePositionZ"), S_OK);
  EXPECT_TRUE(Checked("Bleach.UsePositionZ"));
  auto focus = [&](LONG property, double micrometres) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = micrometres;
    ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(5, "Focus", property, value), S_OK);
    Pump();
  };
  focus(2, 100.0);  // remembered only
  double z = 0;
  ASSERT_EQ(bleach->get_BleachPositionZ(&z), S_OK);
  EXPECT_DOUBLE_EQ(z, 5.0);
  focus(1, 102.5);
  ASSERT_EQ(bleach->get_BleachPositionZ(&z), S_OK);
  EXPECT_DOUBLE_EQ(z, 7.5);
  EXPECT_DOUBLE_EQ(DoubleOf("Bleach.MarkPositionZ"), 102.5 - 7.5);
  EXPECT_EQ(TextOf("Bleach.MarkPositionZ"), "95.00 \xC2\xB5m");
  ASSERT_EQ(Execute("Bleach.UsePositionZ"), S_OK);
  ASSERT_EQ(bleach->get_BleachPositionZ(&z), S_OK);
  EXPECT_DOUBLE_EQ(z, 0.0) << "switched off, the stored position is reset";
  focus(1, 110.0);
  ASSERT_EQ(bleach->get_BleachPositionZ(&z), S_OK);
  EXPECT_DOUBLE_EQ(z, 0.0);
}

}  // namespace
