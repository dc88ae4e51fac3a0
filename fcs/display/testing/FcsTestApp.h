#pragma once
// The application object of a display-server test, with a profile of the
// running test's own, however many tests one process runs.
#include <gtest/gtest.h>

#include <string>

#include "dataserver/foundation/DarvoApp.h"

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
