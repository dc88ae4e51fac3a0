// The system object and the FCS measurement controller: made at boot only
// when the system has an FCS unit and a controller library is registered,
// handed out through pFcsController, told each light path state change and
// shut down once before the system forgets it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/ServerWindow.h"
#include "hardware/core/LightPathService.h"
#include "hardware/testing/RecordingFcsController.h"
#include "platform/dao/testing/DaoFixture.h"

namespace yrel::hardware {
namespace {

using testing::FcsControllerRecord;

// The light path as a number the test sets; moves always succeed.
struct LightPath {
  std::atomic<long> state{1}, kind{1};
  std::vector<long> moves;
  void Install() {
    LightPathService service;
    service.getState = [this](long& s, long& k) {
      s = state;
      k = kind;
      return true;
    };
    service.setState = [this](long s) {
      moves.push_back(s);
      state = s;
      return true;
    };
    service.concerns = [](long, const std::string& object) { return object == "Tubus Slider"; };
    RegisterLightPathService(std::move(service));
  }
};

class FcsControllerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (system) {
      system->Shutdown();
      system->Release();
    }
    testing::UninstallFcsController();
    RegisterLightPathService(LightPathService{});
    SetReportsSuppressed(false);
  }
  // A system record with or without an FCS unit; booted synchronously or on
  // the boot thread.
  void Boot(const char* fcsUnit, bool threaded, const char* scanUnit = "KQV 710") {
    const std::string path = yrel::dao::testing::NewTestDatabasePath("fcs");
    yrel::dao::testing::BuildDatabase(
        path, std::string("CREATE TABLE [Ketra System] ([ID Available] TEXT(50), [ID Scan Unit] TEXT(50), "
                          "[ID FCS Unit] TEXT(50));"
                          "INSERT INTO [Ketra System] VALUES ('System', '") +
                  scanUnit + "', '" + fcsUnit + "');");
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
    system->AddRef();
    system->Init(0);
    system->SetDummyBoot(true);
    if (!threaded) {
      ASSERT_TRUE(system->BootSynchronous(path));
      return;
    }
    ASSERT_TRUE(system->StartBootThread(path, false));
    for (int i = 0; i < 2000 && system->BootThreadRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(system->BootThreadRunning());
    ASSERT_TRUE(system->BootComplete());
  }
  HRESULT Dispatch(CComPtr<IDispatch>& out) { return system->get_pFcsController(&out); }

  CComObject<CHardwareSystem>* system = nullptr;
};

TEST_F(FcsControllerTest, TheBootMakesOneControllerOnlyForASystemWithAnFcsUnitAndALibrary) {
  struct Case {
    const char* fcsUnit;
    bool library, threaded;
    int made;
  } cases[] = {
      {"FCS Unit 2", true, false, 1}, {"FCS Unit 2", true, true, 1}, {"", true, false, 0},
      {"NONE", true, true, 0},        {"FCS Unit 2", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fcsUnit) + (c.library ? " library" : " none") + (c.threaded ? " threaded" : ""));
    std::shared_ptr<FcsControllerRecord> record;
    if (c.library) record = testing::InstallRecordingFcsController();
    Boot(c.fcsUnit, c.threaded);
    CComPtr<IDispatch> dispatch;
    const HRESULT hr = Dispatch(dispatch);
    if (c.made) {
      ASSERT_EQ(hr, S_OK);
      CComPtr<IFcsController> controller;
      EXPECT_EQ(dispatch->QueryInterface(__uuidof(IFcsController), reinterpret_cast<void**>(&controller)), S_OK);
    } else {
      EXPECT_EQ(hr, E_NOINTERFACE);
      EXPECT_EQ(dispatch, nullptr);
    }
    if (record) EXPECT_EQ(record->created, c.made);
    // The synchronous boot enters the controller in the directory too.
    IDispatch* entered = system->GetCollectionDispatch("FcsController");
    EXPECT_EQ(entered != nullptr, c.made && !c.threaded);
    if (entered) {
      EXPECT_EQ(entered, dispatch.p);
      entered->Release();
    }
    dispatch.Release();
    system->Shutdown();
    system->Release();
    system = nullptr;
    if (record) {
      EXPECT_EQ(record->shutdowns, c.made);
      EXPECT_EQ(record->live, 0) << "the system keeps no reference after Shutdown";
    }
    testing::UninstallFcsController();
  }
}

TEST_F(FcsControllerTest, AControllerWithoutDispatchIsNotHandedOut) {
  auto record = testing::InstallRecordingFcsController();
  record->refuseDispatch = true;
  Boot("FCS Unit 2", false);
  CComPtr<IDispatch> dispatch;
  EXPECT_EQ(Dispatch(dispatch), E_NOINTERFACE);
  EXPECT_EQ(dispatch, nullptr);
}

TEST_F(FcsControllerTest, EachChangeOfTheLightPathStateReachesTheController) {
  LightPath path;
  path.Install();
  auto record = testing::InstallRecordingFcsController();
  Boot("FCS Unit 2", false);
  // The boot's first derivation is a change from "not set".
  EXPECT_EQ(record->States(), std::vector<long>({1}));
  VARIANT_BOOL ok = 0;
  ASSERT_EQ(system->bSetSystemState(2, &ok), S_OK);
  EXPECT_TRUE(ok);
  ASSERT_EQ(system->bSetSystemState(2, &ok), S_OK);  // no change, no notice
  VARIANT empty;
  VariantInit(&empty);
  path.state = 3;
  system->FireHardwareEvent(6, "Other Slider", 1, empty);  // not a light path object
  system->FireHardwareEvent(6, "Tubus Slider", 1, empty);
  EXPECT_EQ(record->States(), std::vector<long>({1, 2, 3}));
}

TEST_F(FcsControllerTest, TheThreadedBootTakesAMotorizedUndefinedLightPathToTheScanUnitOrTheFcsUnit) {
  struct Case {
    const char* scanUnit;
    const char* fcsUnit;
    long kind;
    long start;
    std::vector<long> moves;
  } cases[] = {
      {"KQV 710", "FCS Unit 2", 2, 0, {1}}, {"NONE", "FCS Unit 2", 2, 0, {2}}, {"NONE", "NONE", 2, 0, {}},
      {"KQV 710", "", 1, 0, {}},            {"KQV 710", "", 2, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scanUnit) + "/" + c.fcsUnit + " kind " + std::to_string(c.kind));
    LightPath path;
    path.kind = c.kind;
    path.state = c.start;
    path.Install();
    Boot(c.fcsUnit, true, c.scanUnit);
    EXPECT_EQ(path.moves, c.moves);
    system->Shutdown();
    system->Release();
    system = nullptr;
  }
}

}  // namespace
}  // namespace yrel::hardware
