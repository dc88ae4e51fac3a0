#pragma once
// The main object's tests meet the root double by ProgID: each test process
// registers the double into its own program folder, gives it a script and
// reads the calls it logged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"

namespace yrel::testing {

class RootDouble : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    ASSERT_EQ(S_OK, yrel::com::testing::RegisterServerLibrary(FAKE_ROOT_PATH));
    ASSERT_EQ(S_OK, yrel::com::testing::RegisterServerLibrary(CONTROLS_SERVER_PATH));
    const std::string base = TestHome() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    logPath = base + ".log";
    scriptPath = base + ".script";
    std::remove(logPath.c_str());
    Script({});
    setenv("YREL_FAKE_ROOT_LOG", logPath.c_str(), 1);
    setenv("YREL_FAKE_ROOT_SCRIPT", scriptPath.c_str(), 1);
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    DrainQueue();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  void Script(const std::vector<std::string>& lines) {
    std::ofstream out(scriptPath, std::ios::trunc);
    for (const auto& line : lines) out << line << "\n";
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : Log())
      if (l == line) return true;
    return false;
  }
  // Dispatches what a test left in the thread's queue (paints validate).
  static void DrainQueue() {
    MSG message;
    for (int i = 0; i < 10000 && PeekMessage(&message, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessage(&message);
  }
  std::string logPath, scriptPath;
};

}  // namespace yrel::testing
