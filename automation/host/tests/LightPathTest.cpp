// The tool functions' light path and stand follow-up on the simulated
// instrument: the decision table of the light-path switch read back from
// the stand's microscope mode and the scan controller's beam-path locks,
// the beam-path lock of macros, and the stand's transmitted-light and lamp
// changes reaching the current recording's tracks through the host's event
// delivery with event 1020.
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoTrack.h"
#include "automation/host/tests/DataFixture.h"
#include "interfaces/scan/YrelRastrion.h"
#include "interfaces/stand/Stativo.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "scan/testing/FakeOldRastrion.h"

namespace kqv::testing {
namespace {

// The data server's scan controller seen through a watch that notes the two
// beam-path locks and hands them to the real controller.
class LockWatch : public yrel::scan::testing::FakeOldRastrion {
 public:
  explicit LockWatch(IYrelRastrion* real) : real_(real) {}
  STDMETHOD(LockReflectionBeampath)(BOOL lock) override {
    locks.push_back(std::string("Reflection(") + (lock ? "1" : "0") + ")");
    return real_->LockReflectionBeampath(lock);
  }
  STDMETHOD(LockTransmissionBeampath)(BOOL lock) override {
    locks.push_back(std::string("Transmission(") + (lock ? "1" : "0") + ")");
    return real_->LockTransmissionBeampath(lock);
  }
  std::vector<std::string> locks;

 private:
  CComPtr<IYrelRastrion> real_;
};

class LightPath : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    if (HasFatalFailure()) return;
    // The instrument booted without its hardware: the tube slider moves.
    ASSERT_TRUE(kqv->Logout());
    ASSERT_TRUE(kqv->LoginEx(1, DatabasePath().c_str()));
    Pump();
    while (Current().Tracks().get_Count() > 0) Current().Tracks().Remove(0L);
    CKqvProxy<IDarvo>& document = kqv->GetDarvo().Document();
    real = document.m_lpDispatch;
    CComPtr<IDispatch> controller;
    controller.Attach(document.Rastrion());
    ASSERT_TRUE(controller);
    CComPtr<IYrelRastrion> rastrion;
    ASSERT_EQ(controller->QueryInterface(IID_IYrelRastrion, reinterpret_cast<void**>(&rastrion)), S_OK);
    watch = std::make_unique<LockWatch>(rastrion);
    interposer.Attach(yrel::com::testing::DispatchInterposer::Create(real));
    CComVariant answer(static_cast<IDispatch*>(static_cast<IDispatchImpl<IYrelRastrion>*>(watch.get())));
    interposer->AnswerAt(24, answer);  // IDarvo::Rastrion
    document.m_lpDispatch = interposer;
    ASSERT_EQ(kqv->GetMicroscopeController()->get_MicroscopeSettings(&stand), S_OK);
  }
  void TearDown() override {
    if (real) kqv->GetDarvo().Document().m_lpDispatch = real;
    stand.Release();
    interposer.Release();
    DataObjects::TearDown();
  }
  CTools& Tools() { return kqv->GetTools(); }
  CDarvoRecording& Current() { return kqv->GetCurrentRecording(); }
  std::pair<LONG, bool> StandMode() {
    MicroscopeMode mode = eModeError;
    VARIANT_BOOL lock = VARIANT_FALSE;
    EXPECT_EQ(stand->GetMicroscopeMode(&mode, &lock), S_OK);
    return {mode, lock != VARIANT_FALSE};
  }
  // A new acquired track, camera-only or with a scanned channel.
  void AddScanTrack(const char* name, LONG order, bool cameraOnly) {
    CComPtr<IDispatch> track, detection, data;
    track.Attach(AddTrack(name, order));
    detection.Attach(AddDetection(track, cameraOnly ? "TV" : "Ch1", true));
    data.Attach(AddData(track, cameraOnly ? "TV" : "Ch1", true));
  }

  IDispatch* real = nullptr;
  std::unique_ptr<LockWatch> watch;
  CComPtr<yrel::com::testing::DispatchInterposer> interposer;
  CComPtr<IMicroscopeSettings> stand;
};

TEST_F(LightPath, TheSwitchFollowsTheDecisionTableOfScanLockAndSliderState) {
  using Locks = std::vector<std::string>;
  const Locks lockedBoth{"Reflection(1)", "Transmission(1)"}, freeBoth{"Reflection(0)", "Transmission(0)"};
  const struct {
    const char* what;
    BOOL scanning, lock;
    LONG state;
    bool cameraTrack;
    Locks locks;
    LONG mode;
    bool standLocked;
  } cases[] = {
      {"scan, locked", TRUE, TRUE, 1, false, lockedBoth, 1, true},
      {"scan at the eyepiece", TRUE, FALSE, 3, false, lockedBoth, 3, false},
      {"scan in laser scanning", TRUE, FALSE, 1, false, freeBoth, 1, true},
      {"scan at the camera with a camera track", TRUE, FALSE, 4, true, freeBoth, 4, true},
      {"scan at the camera without one", TRUE, FALSE, 4, false, lockedBoth, 4, false},
      {"scan at correlation", TRUE, FALSE, 2, false, lockedBoth, 2, true},
      {"no scan", FALSE, FALSE, 2, false, lockedBoth, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (Current().GetTrackCount() > 0) Current().Tracks().Remove(0L);
    AddScanTrack("Track1", 1, c.cameraTrack);
    Tools().LockBeampath(c.lock);  // switches for the scan state as it is (none)
    ASSERT_EQ(stand->SetMicroscopeMode(eModeError, FALSE), S_OK);
    watch->locks.clear();
    EXPECT_TRUE(Tools().ApplyBeampathState(c.scanning, c.state));
    EXPECT_EQ(watch->locks, c.locks);
    EXPECT_EQ(StandMode(), std::make_pair(c.mode, c.standLocked));
  }
  // Other slider states while scanning, and no scan under the lock: nothing is called.
  Tools().LockBeampath(FALSE);
  for (LONG state : {5L, 9L}) {
    watch->locks.clear();
    ASSERT_EQ(stand->SetMicroscopeMode(eModeVIS, FALSE), S_OK);
    EXPECT_TRUE(Tools().ApplyBeampathState(TRUE, state)) << state;
    EXPECT_TRUE(watch->locks.empty()) << state;
    EXPECT_EQ(StandMode(), std::make_pair(LONG(eModeVIS), false)) << state;
  }
  Tools().LockBeampath(TRUE);
  watch->locks.clear();
  EXPECT_TRUE(Tools().ApplyBeampathState(FALSE, 3));
  EXPECT_TRUE(watch->locks.empty());
  EXPECT_EQ(StandMode(), std::make_pair(LONG(eModeVIS), false));
  Tools().LockBeampath(FALSE);
}

TEST_F(LightPath, StateZeroIsTheSlidersStateAndAFailingQuerySwitchesNothing) {
  AddScanTrack("Track1", 1, false);
  ASSERT_TRUE(kqv->GetHardware().SetSystemState(3));
  watch->locks.clear();
  EXPECT_TRUE(Tools().ApplyBeampathState(TRUE, 0));
  EXPECT_EQ(watch->locks, (std::vector<std::string>{"Reflection(1)", "Transmission(1)"}));
  EXPECT_EQ(StandMode(), std::make_pair(LONG(eModeVIS), false)) << "the eyepiece";

  // Without the data server's scan controller nothing is switched.
  CComVariant nothing;
  nothing.vt = VT_DISPATCH;
  nothing.pdispVal = nullptr;
  interposer->AnswerAt(24, nothing);
  ASSERT_EQ(stand->SetMicroscopeMode(eModeError, FALSE), S_OK);
  watch->locks.clear();
  EXPECT_FALSE(Tools().ApplyBeampathState(TRUE, 1));
  EXPECT_TRUE(watch->locks.empty());
  EXPECT_EQ(StandMode(), std::make_pair(LONG(eModeError), false));
}

TEST_F(LightPath, TheLockOfMacrosKeepsTheLightPathAndTheNextScanLocksEverything) {
  AddScanTrack("Track1", 1, false);
  ASSERT_TRUE(kqv->GetHardware().SetSystemState(1));
  ASSERT_EQ(stand->SetMicroscopeMode(eModeVIS, FALSE), S_OK);
  watch->locks.clear();
  EXPECT_TRUE(Tools().LockBeampath(TRUE));
  EXPECT_TRUE(watch->locks.empty()) << "no scan runs: nothing changes";
  EXPECT_EQ(StandMode(), std::make_pair(LONG(eModeVIS), false));
  EXPECT_TRUE(Tools().ApplyBeampathState(TRUE, 0));
  EXPECT_EQ(watch->locks, (std::vector<std::string>{"Reflection(1)", "Transmission(1)"}));
  EXPECT_EQ(StandMode(), std::make_pair(LONG(eModeKQV), true));
  EXPECT_TRUE(Tools().LockBeampath(FALSE));
}

TEST_F(LightPath, TheStandsChangesReachTheTracksThroughTheEventDelivery) {
  // Two scanned tracks and a camera-only one, a halogen and an HBO line in the first.
  AddScanTrack("Track1", 1, false);
  AddScanTrack("Track2", 2, false);
  AddScanTrack("Camera", 3, true);
  CComPtr<IDispatch> first;
  first.Attach(Current().GetTrackByIndex(0));
  for (const char* name : {"HAL", "hal", "HBO"}) {
    CComPtr<IDispatch> light;
    light.Attach(AddIllumination(first));
    CKqvProxy<IOleIlluminationChannel>(light, FALSE).put_Name(name);
    CKqvProxy<IOleIlluminationChannel>(light, FALSE).put_Acquire(VARIANT_FALSE);
  }
  ASSERT_TRUE(kqv->GetHardware().SetSystemState(1));
  // The stand in laser-scanning mode takes the changes into that mode's record.
  ASSERT_EQ(stand->SetMicroscopeMode(eModeKQV, FALSE), S_OK);
  CComPtr<IMicroscopeCtl> control;
  ASSERT_EQ(kqv->GetMicroscopeController()->get_MicroscopeCtl(&control), S_OK);
  double percent = 0.0;
  EXPECT_EQ(control->put_TransLightFilterPercent(40.0), S_OK);
  control->put_TransLightLampOn(VARIANT_TRUE);
  control->put_TransLightLampIntensityPercent(35.0);
  control->put_TransLightHBOLampIntensityPercent(20.0);
  CDarvoTrack cameraTrack;
  ASSERT_TRUE(cameraTrack.Attach(kqv, Current().GetTrackByIndex(2)));
  const double cameraFilter1 = cameraTrack.GetTransmissionFilter1Attenuation();
  const double cameraFilter2 = cameraTrack.GetTransmissionFilter2Attenuation();
  ASSERT_EQ(stand->GetTransLightFilter(eModeKQV, &percent), S_OK);
  Pump();
  sink.Take();

  auto deliver = [&](LONG event, const char* object) {
    CComVariant none;
    ASSERT_TRUE(app->PostPropertyEvent(event, object, 0, none));
    Pump();
  };
  deliver(1, "fw4");
  // Other devices' property events (a pinhole settling) may come at any time.
  std::vector<std::string> events;
  for (const std::string& e : sink.Take())
    if (e.rfind("ThrowPropertyEvent(", 0) != 0 || e.find(",fw4,") != std::string::npos) events.push_back(e);
  EXPECT_EQ(events, (std::vector<std::string>{"ThrowPropertyEvent(1,fw4,0,empty)", "ThrowEvent(1020,empty)"}));
  for (LONG index = 0; index < 3; ++index) {
    CDarvoTrack track;
    ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(index)));
    SCOPED_TRACE(track.GetName().str());
    const bool camera = track.GetName().str() == "Camera";
    EXPECT_NEAR(track.GetTransmissionFilter1Attenuation(), camera ? cameraFilter1 : percent * 0.01, 1e-9);
    EXPECT_NEAR(track.GetTransmissionFilter2Attenuation(), camera ? cameraFilter2 : 1.0, 1e-9);
  }

  // The halogen lamp: exactly the channels named "HAL" and "HAL Refl".
  VARIANT_BOOL halOn = VARIANT_FALSE;
  double halIntensity = 0.0, hboIntensity = 0.0;
  ASSERT_EQ(stand->GetHALLightLampOn(eModeKQV, &halOn), S_OK);
  ASSERT_EQ(stand->GetHALLightLampIntensityPercent(eModeKQV, &halIntensity), S_OK);
  ASSERT_EQ(stand->GetHBOLightLampIntensityPercent(eModeKQV, &hboIntensity), S_OK);
  deliver(9, "HAL");
  deliver(9, "HBO");
  CDarvoTrack track;
  ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(0)));
  for (const auto& [name, power, acquire] :
       {std::tuple{"HAL", halIntensity, halOn != 0}, std::tuple{"hal", 0.0, false}, std::tuple{"HBO", hboIntensity, true}}) {
    CDarvoIlluminationChannel light;
    ASSERT_TRUE(light.Attach(kqv, track.GetIlluminationChannelByName(name))) << name;
    if (power >= 0.0) EXPECT_NEAR(light.GetPower(), power, 1e-9) << name;  // the stand without the lamp gives -1
    EXPECT_EQ(light.GetAcquire() != 0, acquire) << name;
  }

  // At the eyepiece nothing happens at all.
  sink.Take();
  EXPECT_EQ(control->put_TransLightFilterPercent(70.0), S_OK);
  ASSERT_TRUE(kqv->GetHardware().SetSystemState(3));
  Pump();
  sink.Take();
  EXPECT_TRUE(Tools().UpdateTransmissionFilter());
  Pump();
  EXPECT_TRUE(sink.Take().empty());
  EXPECT_NEAR(track.GetTransmissionFilter1Attenuation(), percent * 0.01, 1e-9) << "unchanged";

  // A scan end of another object does not touch the light path.
  ASSERT_TRUE(kqv->GetHardware().SetSystemState(1));
  Pump();
  watch->locks.clear();
  deliver(8, "Dsp2");
  EXPECT_TRUE(watch->locks.empty());
  deliver(8, "Dsp1");
  EXPECT_EQ(watch->locks, (std::vector<std::string>{"Reflection(1)", "Transmission(1)"})) << "no scan: both locked";
}

}  // namespace
}  // namespace kqv::testing
