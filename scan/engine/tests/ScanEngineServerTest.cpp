// The engine on the hardware server itself, booted on the simulated instrument.
#include <gtest/gtest.h>

#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/engine/ScanEngine.h"
#include "scan/hardware/tests/KetraSession.h"
#include "scan/support/RegistryPath.h"

namespace {

TEST(ScanEngineServer, InitializeWithTheBootedHardwareServer) {
  KetraSession session;
  ASSERT_NO_FATAL_FAILURE(session.Boot());
  CRegistryPath settings;
  settings.SetBasePath(CHardwareAccess::kSettingsPath);
  settings.WriteLong(nullptr, "Trace", 0);
  {
    CScanEngine engine;
    ASSERT_EQ(engine.Initialize(session.Document()), S_OK);
    ASSERT_NE(engine.GetEventThread(), nullptr);
    EXPECT_TRUE(engine.GetEventThread()->PollEvents()) << "the unit's event queue answers";
    CSafeString dsp;
    engine.GetHardwareModel()->GetDspName(dsp);
    EXPECT_STREQ(dsp, "Dsp1");
    EXPECT_EQ(engine.SendTriggerOut(0), S_OK);
    LONG count = -1;
    ASSERT_EQ(engine.GetNumberEvents(&count), S_OK);
    EXPECT_GE(count, 0);
    engine.Teardown();
    EXPECT_EQ(engine.GetHardwareAccess(), nullptr);
  }
  yrel::platform::TakeUiCalls();
}

}  // namespace
