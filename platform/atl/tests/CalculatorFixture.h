#pragma once
// Registers the test server in this test process's registry and creates its
// calculator by ProgID, as a client of a real server does.
#include <gtest/gtest.h>

#include "platform/atl/AtlBase.h"
#include "platform/atl/tests/server/CalculatorInterfaces.h"
#include "platform/com/testing/ServerLibraries.h"

class CalculatorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(YREL_TEST_SERVER_PATH), S_OK);
  }
  void TearDown() override {
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  CComPtr<ICalculator> Create() {
    CComPtr<ICalculator> calculator;
    EXPECT_EQ(calculator.CoCreateInstance(u"YrelTest.Calculator"), S_OK);
    return calculator;
  }
};
