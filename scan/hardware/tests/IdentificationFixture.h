/*
 * Binds a fresh hardware server double to a reference before each test and leaves Identify to the
 * test, so that a test can first change what the double answers.
 */
#pragma once
// The hardware server double attached to a hardware reference, for the
// identification and report tests.
#include <gtest/gtest.h>

#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"

class IdentificationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ref.Attach(server.Document()), 1); }
  std::string Text(int (CScanHardwareModel::*getter)(int, CSafeString&) const, int index) const {
    CSafeString text;
    if (!(model.*getter)(index, text)) return "<none>";
    return std::string(text);
  }
  std::string Name(int (CScanHardwareModel::*getter)(CSafeString&) const) const {
    CSafeString text;
    (model.*getter)(text);
    return std::string(text);
  }
  // Declared before ref, so the double is destroyed after the reference attached to its document.
  yrel::hardware::testing::FakeHardwareServer server;
  CHardwareRef ref;
  CScanHardwareModel model;
};
