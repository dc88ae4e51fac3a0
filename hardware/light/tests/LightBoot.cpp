#include "hardware/light/tests/LightBoot.h"

#include <filesystem>

#include "hardware/detection/DacCollection.h"
#include "hardware/interfaces/DioCollection.h"
#include "hardware/interfaces/InterfaceCollection.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/StatusCollection.h"
#include "hardware/light/AOMDriversBoot.h"
#include "hardware/light/AOMsBoot.h"
#include "hardware/light/AttenuatorChannelsBoot.h"
#include "hardware/light/LaserLinesBoot.h"
#include "hardware/light/LasersBoot.h"
#include "hardware/light/CollimatorsBoot.h"
#include "hardware/light/FiltersetsBoot.h"
#include "hardware/light/PinholesBoot.h"
#include "hardware/light/ServosBoot.h"
#include "hardware/light/SwitchesBoot.h"
#include "hardware/link/DspCommand.h"
#include "hardware/link/YrelDsp.h"
#include "hardware/link/YrelDsps.h"
#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/instrument/BufferDriverControl.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/InstrumentFiles.h"
#include "platform/instrument/LightDeviceRows.h"
#include "platform/instrument/SerialLine.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "hardware/testing/StandInRevolver.h"
#include "platform/win/UiService.h"

namespace yrel::hardware::testing {

using instrument::SimulatedBoard;

void LightBootFixture::SetUp() {
  SimulatedBoard::Instance().Reset();
  instrument::SetBufferDriverInstalled(true);
  const std::string home = yrel::testing::TestHome();
  ASSERT_TRUE(instrument::WriteDefaultProgramFile(home + "/bin/YrelDsp.out"));
  ASSERT_TRUE(instrument::WriteDefaultLightFiles(home));
  // The lines keep their polynomials unless a test wants the measured curve.
  std::error_code error;
  if (!keepCurves_)
    for (const auto& entry : std::filesystem::directory_iterator(home + "/bin", error))
      if (entry.path().extension() == ".cal") std::filesystem::remove(entry.path(), error);
  path_ = yrel::dao::testing::NewTestDatabasePath("light");
  ASSERT_TRUE(instrument::WriteDefaultHardwareDatabase(path_, "bin\\YrelDsp.out"));
  // As installed: the argon laser, running from boot, reads the last exit.
  ASSERT_TRUE(instrument::WriteFirstLaserExitTime());
  rf_ = std::make_shared<instrument::RfDriver>(instrument::AotfDriverStartFrequencies());
  instrument::SerialLines::Instance().Attach(instrument::kRfDriverPort, rf_);
  if (!deferBoot_) Boot();
}

void LightBootFixture::Execute(const std::string& sql, const std::vector<std::string>& values) {
  CDaoDatabase database;
  database.Open(path_.c_str());
  std::vector<COleVariant> bound;
  for (const std::string& v : values) bound.emplace_back(v.c_str());
  database.Execute(sql.c_str(), bound);
  database.Close();
}

void LightBootFixture::Boot() {
  // The database's interface records make the gateway's port and the nodes.
  InterfaceRegistry::Instance().Clear();
  ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system_), S_OK);
  system_->AddRef();
  system_->Init(0);
  ASSERT_TRUE(system_->OpenDatabaseOnly(path_, false));
  platform::TakeUiCalls();
  Call([&] {
    BootContext context{system_->Database(), false, system_->SystemInfo()};
    auto step = [&](std::unique_ptr<BootCollection> collection) {
      collection->CreateObjects(context);
      system_->AdoptCollection(std::move(collection));
    };
    step(std::make_unique<InterfaceCollection>());
    step(std::make_unique<StatusCollection>());
    step(std::make_unique<ServosBoot>());
    step(std::make_unique<FiltersetsBoot>());
    system_->AdoptCollection(std::make_unique<StandInRevolver>(objectives_, 3));
    step(std::make_unique<YrelDspsCollection>());
    step(std::make_unique<DacCollection>());
    step(std::make_unique<DioCollection>());
    step(std::make_unique<SwitchesBoot>());
    step(std::make_unique<AOMsBoot>());
    step(std::make_unique<AttenuatorChannelsBoot>());
    step(std::make_unique<LasersBoot>());
    step(std::make_unique<AOMDriversBoot>());
    step(std::make_unique<PinholesBoot>());
    step(std::make_unique<CollimatorsBoot>());
    step(std::make_unique<LaserLinesBoot>());
    return true;
  });
  ClearLog();
  TakeSent();
}

void LightBootFixture::TearDown() {
  if (system_)
    Call([&] {
      system_->Shutdown();
      system_->Release();
      return true;
    });
  instrument::SerialLines::Instance().Detach(instrument::kRfDriverPort);
  SimulatedBoard::Instance().Reset();
  yrel::platform::ClearUiScript();
}

CLaserLines& LightBootFixture::Lines() { return *CLaserLines::Current(); }

namespace {

// A query is answered only after every command queued before it went out.
void Flush(CHardwareSystem& system) {
  CComPtr<IYrelDsp> unit;
  if (FAILED(system.GetObjectInterface("Ketra Dsps", "Dsp1", IID_IYrelDsp, reinterpret_cast<void**>(&unit))))
    return;
  auto* dsp = static_cast<CYrelDsp*>(unit.p);
  uint8_t secrets[12];
  DspCommand query(C_GET_DSP_SECRETS);
  dsp->Transceiver()->QueryDsp(query, secrets, 12, 5.0);
}

}  // namespace

std::vector<std::vector<long>> LightBootFixture::Sent(int id) {
  Call([&] {
    Flush(*system_);
    return true;
  });
  std::vector<std::vector<long>> sent;
  for (const instrument::LoggedCommand& c : SimulatedBoard::Instance().CommandLog()) {
    if (c.Identifier() != id) continue;
    std::vector<long> params;
    for (int i = 0; i < 7; ++i) params.push_back(c.Param(i));
    sent.push_back(params);
  }
  return sent;
}

void LightBootFixture::ClearLog() {
  Call([&] {
    Flush(*system_);
    return true;
  });
  SimulatedBoard::Instance().ClearCommandLog();
}

}  // namespace yrel::hardware::testing
