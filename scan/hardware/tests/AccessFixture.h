#pragma once
// The hardware access layer on the hardware server double, tracing every
// level: a run returns the device calls the double recorded and the trace
// lines written, without their time stamp and prefix.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/base/ManualClock.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "dataserver/foundation/RegistryPath.h"

class AccessTest : public ::testing::Test {
 protected:
  AccessTest() : clock_(0) {
    CRegistryPath settings;
    settings.SetBasePath(CHardwareAccess::kSettingsPath);
    settings.WriteLong(nullptr, "Trace", -1);
    yrel::platform::UiAnswer no;
    no.result = IDNO;
    yrel::platform::SetUiScript({no});
    access = std::make_unique<CHardwareAccess>();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  void SetUp() override {
    ASSERT_EQ(ref.Attach(server.Document()), 1);
    ASSERT_EQ(model.Identify(&ref), 1);
    ASSERT_TRUE(access->Initialize(&ref, &model));
    Trace();
    DeviceCalls();
  }
  // Device calls since the last look (collection lookups left out).
  std::vector<std::string> DeviceCalls() {
    // The scan's helper threads log while the test reads: taken under the log's lock.
    const std::vector<std::string> logged = server.TakeCalls();
    std::vector<std::string> calls;
    for (const std::string& call : logged) {
      const size_t dot = call.find('.');
      if (dot == std::string::npos || call.find(".pItem(") != std::string::npos ||
          call.find(".ItemFromName(") != std::string::npos)
        continue;
      calls.push_back(call);
    }
    return calls;
  }
  // Trace text since the last look, one entry per line.
  std::vector<std::string> Trace() {
    CSafeString text;
    access->GetTraceText(text);
    std::vector<std::string> lines;
    const std::string all(text);
    // The head begins with the seconds on the clock ("0.00 s"), which a
    // test may have moved on.
    const std::string head = " s : Rastrion -> Ketra :  : ";
    size_t start = 0;
    while (start < all.size()) {
      size_t end = all.find('\n', start + 1);
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(start, end - start);
      if (!line.empty() && line[0] == '\n') line.erase(0, 1);
      const size_t seconds = line.find_first_not_of("0123456789.");
      if (seconds != std::string::npos && seconds > 0 && line.compare(seconds, head.size(), head) == 0)
        line.erase(0, seconds + head.size());
      lines.push_back(line);
      start = end;
    }
    return lines;
  }
  yrel::platform::ManualClock clock_;
  yrel::hardware::testing::FakeHardwareServer server;
  CHardwareRef ref;
  CScanHardwareModel model;
  std::unique_ptr<CHardwareAccess> access;
};
