#pragma once
// The display server's objects over the hardware server's double:
// "Ketra.Document" (progid and class) hands out the double's document, whose
// FCS controller is the stand-in, and the double carries the FCS filter
// sets and collimators of a two-channel FCS unit. Every box is answered OK
// unless a test scripts otherwise; an application object takes the reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/testing/FcsControllerStandIn.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

// The application object with a profile of the running test's own, however
// many tests one process runs.
class FcsTestApp : public CDarvoApp {
 public:
  FcsTestApp() : m_profile(std::string("Corvisto-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    SetRegistryKey("Yrel");
    m_pszProfileName = m_profile.c_str();
  }
  ~FcsTestApp() override { m_pszProfileName = nullptr; }

 private:
  std::string m_profile;
};

class FcsSessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    ASSERT_TRUE(yrel::hardware::testing::FakeDocumentClass::RegisterProgId());
    AddFcsUnit();
    server.fcsController = standIn;
    documentClass = std::make_unique<yrel::hardware::testing::FakeDocumentClass>(server);
  }
  void TearDown() override {
    documentClass.reset();
    Drain();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    CoUninitialize();
  }
  ~FcsSessionFixture() override { standIn->Release(); }

  // The emission filter sets of both channels, the two beam splitters, the
  // two pinholes, the visible collimator, and the laser lines for FCS.
  void AddFcsUnit() {
    auto filterSet = [&](const char* name, const std::vector<std::string>& filters) {
      auto& set = server.AddDevice("pFilterSets", name);
      set.Answer("lCount", std::to_string(filters.size()));
      for (size_t p = 0; p < filters.size(); ++p) set.Filter(static_cast<int>(p) + 1, filters[p], "0");
    };
    filterSet("FCS_EF1", {"BP 505-550", "LP 505"});
    filterSet("FCS_EF2", {"LP 650"});
    filterSet("FCS_MBS", {"HFT 488", "HFT 488/633"});
    filterSet("FCS_DBS", {"NFT 635"});
    server.AddDevice("pCollimators", "FCS_COLL_VIS").Answer("lMinValue", "0").Answer("lMaxValue", "400");
    for (const char* pinhole : {"FCS_PH1", "FCS_PH2"})
      server.AddDevice("pPinholes", pinhole)
          .Answer("dMinDiameter", "20")
          .Answer("dMaxDiameter", "200")
          .Answer("lMinXPosition", "-1000")
          .Answer("lMaxXPosition", "1000")
          .Answer("lMinYPosition", "-900")
          .Answer("lMaxYPosition", "900")
          .Answer("lMinZPosition", "-800")
          .Answer("lMaxZPosition", "800");
    // The scan head's lasers and lines: 488 and 543 nm are for FCS; the
    // argon line 488 carries 514 nm beside it.
    server.FindDevice("pLasers", "Argon")->Answer("dMaximumPower", "25").Answer("dTotalPowerPerc", "40").Answer("lState", "1");
    server.FindDevice("pLasers", "HeNe")->Answer("dMaximumPower", "5").Answer("dTotalPowerPerc", "100").Answer("lState", "2");
    FakeDeviceLines().Answer("bIsForFCS(488)", "-1").Answer("bIsForFCS(543)", "-1");
    const char* const wavelengths[4] = {"458", "488", "514", "543"};
    for (int i = 0; i < 4; ++i) {
      const std::string index = std::to_string(i);
      FakeDeviceLines()
          .Answer("lWavelengthFromIndex(" + index + ")", wavelengths[i])
          .Answer("lWavelengthsPerIndex(" + index + ")", i == 1 ? "2" : "1")
          .Answer("lWavelengthFromIndexIndex(" + index + ",0)", wavelengths[i])
          .Answer(std::string("pFindLaser(") + wavelengths[i] + ")", i == 3 ? "HeNe" : "Argon");
    }
    FakeDeviceLines().Answer("lWavelengthFromIndexIndex(1,1)", "514");
  }

  // The double's one laser-line object.
  yrel::hardware::testing::FakeDevice& FakeDeviceLines() { return server.devices["pLaserLines"].front(); }

  // The double's document, made by its ProgID, as the control program the
  // display server gets.
  IDispatch* ControlProgram() {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"Ketra.Document", &clsid), S_OK);
    IDispatch* program = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&program)),
              S_OK);
    return program;
  }

  // The texts of the boxes shown since the last call.
  static std::vector<std::string> BoxTexts() { return yrel::fcs::testing::TakeBoxTexts(); }

  static void Drain() { yrel::fcs::testing::DrainMessages(); }

  FcsTestApp app;
  yrel::hardware::testing::FakeHardwareServer server;
  yrel::fcs::testing::FcsControllerStandIn* standIn = new yrel::fcs::testing::FcsControllerStandIn;
  std::unique_ptr<yrel::hardware::testing::FakeDocumentClass> documentClass;
};
