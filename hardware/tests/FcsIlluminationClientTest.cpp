// The FCS controller's light as a client of "Ketra.Document" drives it on
// the simulated instrument: the step DAC's voltages from the registry (a
// registered installation has an empty key), the additional attenuation
// wheels against the active lines, the second main shutter alone around a
// filter move, and a slider event that meets a laser put on another thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <set>
#include <thread>

#include "hardware/tests/FcsClientFixture.h"
#include "interfaces/hardware/IShutter.h"
#include "platform/dao/Dao.h"
#include "platform/registry/Registry.h"

namespace yrel::fcsclient {
namespace {

constexpr const char* kStepDacKey = "SOFTWARE\\Gorm Kvist Pelm GmbH\\Ketra\\StepDAC";
constexpr double kBuiltIn[4] = {10.0, 3.6, 2.2, 1.2};

// The step DAC "DAC413": 12 bits over 0 to 10 V on the FCS unit's node.
double StepDacVolts() { return double(CanGateway::Instance().Register('O', "CV", 5)) * 10.0 / 4095.0; }

// The additional attenuation wheels "AF1" and "AF2" on the FCS unit's node.
long Wheel(int subAddress) { return CanGateway::Instance().RevolverPosition('O', subAddress); }

class FcsIlluminationTest : public FcsControllerClientTest {
 protected:
  // Ends the controller (it writes its voltages back) with the boot.
  void EndBoot() {
    fcs.Release();
    dispatch.Release();
    VARIANT_BOOL ok = VARIANT_FALSE;
    document->bBootAll(0, &ok);
    Pump();
  }
  void BootAgain(const std::string& path = yrel::testing::TestHome() + "/Database/KetraHardware.mdb") {
    VARIANT_BOOL ok = VARIANT_FALSE;
    const CComBSTR database(path.c_str());
    ASSERT_EQ(document->bBootAllWithDatabase(1, database, &ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    ASSERT_TRUE(WaitFor([&] {
      VARIANT_BOOL complete = VARIANT_FALSE;
      document->bIsBootComplete(&complete);
      return complete != VARIANT_FALSE;
    }));
    CComQIPtr<IHardware> root(Hardware().p);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->get_pFcsController(&dispatch), S_OK);
    ASSERT_EQ(dispatch->QueryInterface(__uuidof(IFcsController), reinterpret_cast<void**>(&fcs)), S_OK);
  }
  CComPtr<IDispatch> Hardware() {
    CComPtr<IDispatch> hardware;
    EXPECT_EQ(document->pHardwareObjects(&hardware), S_OK);
    return hardware;
  }
  static void ClearStepDacKey() {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kStepDacKey);
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kStepDacKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (key) RegCloseKey(key);
  }
  static void SetText(const char* name, const std::string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kStepDacKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
    RegCloseKey(key);
  }
  static std::string Text(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kStepDacKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
    char text[64] = {};
    DWORD size = sizeof text, type = 0;
    const LONG read = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_SZ ? std::string(text) : "<none>";
  }
  void FcsState() {
    // The stand's sliders go by hand: vis slider 1, side port slider 2.
    CanGateway::Instance().MoveShutterByHand('H', 8, 1);
    CanGateway::Instance().MoveShutterByHand('H', 9, 2);
    eSystemstate state = eSystemstate(0);
    ASSERT_TRUE(WaitFor([&] { return fcs->GetSystemState(&state) == S_OK && state == eSystemstate(2); },
                        std::chrono::seconds(10)))
        << "the FCS state, not " << long(state);
  }
};

// Each AOTF factor 1-3 in the FCS state gives its voltage, 0 and 4 give
// "Voltage 0"; a value the registry lacks or that is no number takes its
// built-in voltage, one it has is taken, and the controller's end writes
// the four it used back.
TEST_F(FcsIlluminationTest, TheStepDacTakesTheRegistrysVoltagesAndTheBuiltInOnesForMissingValues) {
  const struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> values;
    double volts[4];
  } cases[] = {
      {"the empty key of a registered installation", {}, {10.0, 3.6, 2.2, 1.2}},
      {"one value given", {{"Voltage 2", "5.000000e+00"}}, {10.0, 3.6, 5.0, 1.2}},
      {"one value no number", {{"Voltage 1", "many"}, {"Voltage 3", "0.5"}}, {10.0, 3.6, 2.2, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EndBoot();
    ClearStepDacKey();
    for (const auto& [name, text] : c.values) SetText(name, text);
    ASSERT_NO_FATAL_FAILURE(BootAgain());
    ASSERT_NO_FATAL_FAILURE(FcsState());
    VARIANT_BOOL dac = VARIANT_FALSE;
    fcs->IsStepDAC(&dac);
    ASSERT_NE(dac, 0) << "the unit has its step DAC";
    for (LONG factor : {1, 2, 3, 0, 4}) {
      ASSERT_EQ(fcs->put_AOTFFactor(factor), S_OK);
      const double expected = factor >= 1 && factor <= 3 ? c.volts[factor] : c.volts[0];
      EXPECT_NEAR(StepDacVolts(), expected, 10.0 / 4095.0) << "AOTF factor " << factor;
    }
    EndBoot();  // the controller ends
    for (int i = 0; i < 4; ++i) {
      const std::string name = "Voltage " + std::to_string(i);
      char written[64];
      std::snprintf(written, sizeof written, "%e", c.volts[i]);
      EXPECT_EQ(Text(name.c_str()), written) << name;
    }
    ASSERT_NO_FATAL_FAILURE(BootAgain());
  }
  EndBoot();
  ClearStepDacKey();
}

// With the additional laser shutter in the FCS state the wheels follow the
// lines that light the sample; without it both stand open.
TEST_F(FcsIlluminationTest, TheAdditionalWheelsFollowTheActiveLinesInTheFcsState) {
  enum { kNone = 1, kBlack = 2, k457 = 3, k488 = 4, k514 = 5, kBlack1 = 3, kBlack2 = 4 };
  ASSERT_NO_FATAL_FAILURE(FcsState());
  DescribeBeamPath();
  fcs->put_EnableAdditionalLaserShutter(VARIANT_TRUE);
  Unpaced();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->EnableCountRateDetection(0, VARIANT_TRUE, &ok), S_OK);  // the light goes on
  ASSERT_EQ(ok, VARIANT_TRUE);
  const struct Case {
    std::vector<long> lines;  // nm, acquired
    bool additional;
    long af1, af2;
  } cases[] = {
      {{488}, true, k488, kBlack},   {{458}, true, k457, kBlack},   {{514}, true, k514, kBlack},
      {{543}, true, kBlack, kBlack2}, {{488, 543}, true, k488, kBlack2}, {{405}, true, kBlack, kBlack},
      {{}, true, kBlack, kBlack},    {{488, 543}, false, kNone, kNone},
  };
  for (const Case& c : cases) {
    std::string what;
    for (long nm : c.lines) what += std::to_string(nm) + " ";
    SCOPED_TRACE(what + (c.additional ? "with" : "without") + " the additional shutter");
    fcs->put_EnableAdditionalLaserShutter(c.additional ? VARIANT_TRUE : VARIANT_FALSE);
    // An empty list is one attenuator that does not acquire.
    const LONG count = LONG(std::max<size_t>(c.lines.size(), 1));
    ASSERT_EQ(fcs->put_AttenuatorCount(count), S_OK);
    for (LONG i = 0; i < count; ++i) {
      const bool acquired = size_t(i) < c.lines.size();
      fcs->put_AttenuatorWavelength(i, acquired ? double(c.lines[size_t(i)]) * 1e-9 : 488e-9);
      fcs->put_AttenuatorRelativePower(i, 0.2);
      fcs->put_AttenuatorAqcuire(i, acquired ? VARIANT_TRUE : VARIANT_FALSE);
    }
    EXPECT_TRUE(WaitFor([&] { return Wheel(4) == c.af1 && Wheel(5) == c.af2; }, std::chrono::seconds(10)))
        << "AF1 at " << Wheel(4) << ", AF2 at " << Wheel(5);
  }
  fcs->EnableCountRateDetection(0, VARIANT_FALSE, &ok);
}

// With only the second main shutter and the light held off, the filter
// move of a detector taken into use leaves that shutter closed: position 0
// is closed for it as for the first (read as open, the move would open it
// onto the sample afterwards, block or not).
TEST_F(FcsIlluminationTest, WithOnlyTheSecondMainShutterAFilterMoveLeavesItClosed) {
  const std::string path = yrel::testing::TestHome() + "/Database/OneMainShutter.mdb";
  ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path, yrel::instrument::kDefaultProgramFile));
  {
    CDaoDatabase database;
    database.Open(path.c_str());
    database.Execute("DELETE FROM [Ketra Switches] WHERE [ID Available] = ?", {COleVariant("MainShutter1")});
    database.Close();
  }
  EndBoot();
  ASSERT_NO_FATAL_FAILURE(BootAgain(path));
  DescribeBeamPath();
  fcs->put_AttenuatorWavelength(0, 700e-9);  // a line the second shutter serves
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->DisableLighting(VARIANT_TRUE, &ok), S_OK);
  const long before = Wheel(1);
  Unpaced();
  ASSERT_EQ(fcs->EnableCountRateDetection(0, VARIANT_TRUE, &ok), S_OK);
  EXPECT_TRUE(WaitFor([&] { return Wheel(1) != before; }, std::chrono::seconds(10))) << "detector 1's wheel moved";
  Sleep(300);
  EXPECT_EQ(Relay(2), 0) << "the second main shutter stays closed while the light is held off";
  fcs->EnableCountRateDetection(0, VARIANT_FALSE, &ok);
  fcs->DisableLighting(VARIANT_FALSE, &ok);
  EndBoot();
  ASSERT_NO_FATAL_FAILURE(BootAgain());
}

// A slider that changes the light path tells the FCS controller, which
// applies its lasers, while another thread's AOTF factor put applies them
// too and looks devices up: both go on, again and again.
TEST_F(FcsIlluminationTest, ASliderEventAndALaserPutOnTwoThreadsNeverWaitForEachOther) {
  CComQIPtr<IHardware> root(Hardware().p);
  ASSERT_TRUE(root);
  CComPtr<IDispatch> collection;
  ASSERT_EQ(root->get_pShutters(&collection), S_OK);
  CComQIPtr<IShutter> shutters(collection.p);
  ASSERT_TRUE(shutters);
  CComPtr<IDispatch> item;
  ASSERT_EQ(shutters->pItem(CComVariant(u"Vis Slider"), &item), S_OK);
  CComQIPtr<IShutter> vis(item.p);
  ASSERT_TRUE(vis);
  DescribeBeamPath();
  constexpr int kRounds = 12;
  std::set<long> states;
  auto sliders = std::async(std::launch::async, [&] {
    for (int i = 0; i < kRounds; ++i) {
      vis->put_lValue(1 + i % 2);
      LONG state = -1, kind = -1;
      VARIANT_BOOL done = VARIANT_FALSE;
      root->bGetSystemState(&state, &kind, &done);
      states.insert(state);
    }
    return true;
  });
  auto puts = std::async(std::launch::async, [&] {
    for (int i = 0; i < kRounds; ++i) fcs->put_AOTFFactor(i % 4);
    return true;
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < end) {
    Pump();
    ended = sliders.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready &&
            puts.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
  }
  if (!ended) {
    // The two threads wait for each other for good: nothing can end them.
    ADD_FAILURE() << "the slider and the laser put deadlocked";
    std::fflush(nullptr);
    std::_Exit(1);
  }
  EXPECT_TRUE(sliders.get());
  EXPECT_TRUE(puts.get());
  EXPECT_GE(states.size(), 2u) << "the slider changed the light path state";
}

}  // namespace
}  // namespace yrel::fcsclient
