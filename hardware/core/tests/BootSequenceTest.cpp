// The synchronous boot's progress window and the order in which the
// shutdown deletes what the boot made.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/KetraApp.h"
#include "hardware/core/SystemInfoOle.h"
#include "hardware/testing/ErrorRecorder.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware {
namespace {

std::mutex g_lock;
std::vector<std::string> g_deleted;

// A collection that notes when the shutdown deletes it.
class Noted : public BootCollection {
 public:
  explicit Noted(std::string table) : table_(std::move(table)) {}
  std::string Name() const override { return table_; }
  void CreateObjects(BootContext&) override {}
  void DeleteCollection() override {
    std::lock_guard<std::mutex> guard(g_lock);
    g_deleted.push_back(table_);
  }
  IDispatch* Dispatch() override { return nullptr; }

 private:
  std::string table_;
};

const char* const kTables[] = {"Ketra Interfaces", "Ketra Status", "Ketra Servos", "Ketra Stage",
                               "Ketra Lasers",     "Laserlines",   "Microscope"};

class BootSequenceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* table : kTables)
      RegisterCollectionFactory(table, [name = std::string(table)] { return std::make_unique<Noted>(name); });
  }
  static void TearDownTestSuite() {
    for (const char* table : kTables) RegisterCollectionFactory(table, CollectionFactory());
    RegisterInterfaceFirmware(FirmwareSources{});
  }
  void SetUp() override {
    path = yrel::dao::testing::NewTestDatabasePath("bootsequence");
    yrel::dao::testing::BuildDatabase(path, "CREATE TABLE [Ketra System] ([ID Available] TEXT(50));");
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
    system->AddRef();
    system->Init(0);
    std::lock_guard<std::mutex> guard(g_lock);
    g_deleted.clear();
  }
  void TearDown() override {
    system->Shutdown();
    system->Release();
    RegisterInterfaceFirmware(FirmwareSources{});
    SetReportsSuppressed(false);
  }
  testing::ErrorRecorder errors;
  std::string path;
  CComObject<CHardwareSystem>* system = nullptr;
};

TEST_F(BootSequenceTest, TheProgressWindowNamesTheSystemStepSystemInfo) {
  // The stand's firmware is asked for while the system step runs: the
  // window then shows that step.
  std::string shown;
  bool found = false;
  FirmwareSources sources;
  sources.canNode = [&](const std::string&, std::string&) {
    HWND window = FindWindowA(nullptr, "Hardware Initialization");
    found = window != nullptr;
    char text[64] = "";
    if (window) GetDlgItemTextA(window, kBootProgressStep, text, sizeof text);
    shown = text;
    return false;
  };
  RegisterInterfaceFirmware(sources);
  ASSERT_TRUE(system->BootSynchronous(path));
  ASSERT_TRUE(found);
  EXPECT_EQ(shown, "SystemInfo");
}

TEST_F(BootSequenceTest, ShutdownDeletesTheMicroscopeAndLaserLinesFirstAndTheInterfacesLast) {
  system->SetDummyBoot(true);
  ASSERT_TRUE(system->BootSynchronous(path));
  system->Shutdown();
  std::lock_guard<std::mutex> guard(g_lock);
  const std::vector<std::string> expected = {"Microscope",   "Laserlines",   "Ketra Lasers",    "Ketra Stage",
                                             "Ketra Servos", "Ketra Status", "Ketra Interfaces"};
  EXPECT_EQ(g_deleted, expected);
}

}  // namespace
}  // namespace yrel::hardware
