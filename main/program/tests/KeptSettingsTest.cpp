// The last session's scan settings through the program's distributor: read
// from the commands' servers at the end, set again on them in the next
// session; what is hidden, disabled, unserved or never stored is left alone.
#include "main/program/KeptSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "main/dialogs/SettingsStore.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/com/Bstr.h"

namespace {

using yrel::testing::CountedDistributor;
using yrel::testing::ScriptedCommandServer;

class KeptSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = OpenSettingsKey(nullptr);
    ASSERT_TRUE(key);
    RegDeleteKeyA(key, "LastSettings");
    RegCloseKey(key);
  }
  // A server for the command, registered with the distributor.
  ScriptedCommandServer& Serve(CountedDistributor& distributor, const char* name) {
    auto& server = servers[name];
    server = std::make_unique<ScriptedCommandServer>();
    server->visible = VARIANT_TRUE;
    server->enabled = VARIANT_TRUE;
    server->acceptsDouble = server->acceptsLong = true;
    BSTR text = yrel::com::BstrFromUtf8(name);
    LONG handle = 0;
    EXPECT_EQ(distributor.RegisterCommandServer(text, server.get(), 7, &handle), S_OK);
    SysFreeString(text);
    return *server;
  }
  std::map<std::string, std::unique_ptr<ScriptedCommandServer>> servers;
};

TEST_F(KeptSettings, TheValuesReadAtTheEndAreSetAgainInTheNextSession) {
  {
    CountedDistributor ending;
    Serve(ending, "Scan.FrameSize.PixelsX").longValue = 256;
    Serve(ending, "Scan.FrameSize.PixelsY").longValue = 128;
    Serve(ending, "Scan.FrameSize.Zoom").doubleValue = 2.5;
    Serve(ending, "Detectors.DetectorGain").doubleValue = 612.25;
    Serve(ending, "Detectors.AmplifierOffset").doubleValue = -0.125;
    SaveKeptSettings(&ending);
  }
  CountedDistributor next;
  for (const char* name : {"Scan.FrameSize.PixelsX", "Scan.FrameSize.PixelsY", "Scan.FrameSize.Zoom",
                           "Detectors.DetectorGain", "Detectors.AmplifierOffset"})
    Serve(next, name);
  EXPECT_EQ(RestoreKeptSettings(&next), 5);
  const std::map<std::string, std::string> expected = {
      {"Scan.FrameSize.PixelsX", "SetLongValue(7,256)"},
      {"Scan.FrameSize.PixelsY", "SetLongValue(7,128)"},
      {"Scan.FrameSize.Zoom", "SetDoubleValue(7,2.500000)"},
      {"Detectors.DetectorGain", "SetDoubleValue(7,612.250000)"},
      {"Detectors.AmplifierOffset", "SetDoubleValue(7,-0.125000)"},
  };
  for (const auto& [name, call] : expected) {
    const auto& calls = servers[name]->calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << name;
  }
}

TEST_F(KeptSettings, WhatIsHiddenDisabledUnservedOrNeverStoredIsLeftAlone) {
  {
    CountedDistributor ending;
    Serve(ending, "Scan.FrameSize.Zoom").doubleValue = 3.0;
    Serve(ending, "Detectors.DetectorGain").doubleValue = 500;
    ScriptedCommandServer& hidden = Serve(ending, "Detectors.AmplifierOffset");
    hidden.doubleValue = -1;
    hidden.visible = VARIANT_FALSE;  // not the user's: not stored
    SaveKeptSettings(&ending);
  }
  CountedDistributor next;
  Serve(next, "Scan.FrameSize.Zoom").enabled = VARIANT_FALSE;  // stored, but disabled now
  ScriptedCommandServer& offset = Serve(next, "Detectors.AmplifierOffset");
  ScriptedCommandServer& pixels = Serve(next, "Scan.FrameSize.PixelsX");  // never stored
  // The gain has no server in this session.
  EXPECT_EQ(RestoreKeptSettings(&next), 0);
  for (ScriptedCommandServer* server : {servers["Scan.FrameSize.Zoom"].get(), &offset, &pixels})
    for (const std::string& call : server->calls) EXPECT_EQ(call.rfind("Set", 0), std::string::npos) << call;
}

}  // namespace
