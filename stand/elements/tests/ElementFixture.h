#pragma once
// A stand on the hardware server double, its element set on a hub, a
// settings link whose locks a test sets, and a listener that records the
// element events it receives (attached first, as the settings object is).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/Utf16.h"
#include "stand/elements/MicroElementSet.h"

namespace stativo::testing {

class LockedSettings final : public CMicroSettingsLink {
 public:
  bool IsSettingLocked(MicroSetting setting) const override { return locked.count(setting) != 0; }
  std::set<MicroSetting> locked;
};

// A VT_I4 value (a long literal is 64 bits wide here).
inline CComVariant I4(LONG value) { return CComVariant(value); }

// The text of a VT_BSTR value; empty for any other.
inline std::string Text(const VARIANT& value) {
  if (value.vt != VT_BSTR || !value.bstrVal) return std::string();
  return yrel::com::Utf16ToUtf8(std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal)));
}

struct RecordedEvent {
  MicroElementEvent code;
  CComVariant value;
};

class EventRecorder final : public CMicroElement {
 public:
  void OnElementEvent(MicroElementEvent code, const VARIANT& value) override { events.push_back({code, value}); }
  std::vector<RecordedEvent> events;
};

class ElementTest : public ::testing::Test {
 protected:
  using Devices = yrel::hardware::testing::FakeStandDevices;

  // Builds the set; the stand's devices are configured before.
  void Build() {
    recorder.AttachHub(&hub);
    set.AttachHub(&hub);
    ASSERT_EQ(set.Create(server.Document(), &settings, nullptr), S_OK);
    server.calls.clear();
  }
  Devices& Stand() { return server.Stand(); }
  // A hardware property event as the controller's sink hands it on.
  void HardwareEvent(LONG eventNr, const char* name, LONG propertyNr, const CComVariant& value) {
    hub.BroadcastHardwarePropertyEvent(eventNr, name, propertyNr, value);
  }
  std::vector<MicroElementEvent> Codes() const {
    std::vector<MicroElementEvent> codes;
    for (const RecordedEvent& event : recorder.events) codes.push_back(event.code);
    return codes;
  }
  // The calls whose log name begins with prefix.
  int Calls(const std::string& prefix) const {
    int count = 0;
    for (const std::string& call : server.calls) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }

  yrel::hardware::testing::FakeHardwareServer server{yrel::hardware::testing::FakeHardwareServer::Role::kStand};
  CMicroEventHub hub;
  LockedSettings settings;
  EventRecorder recorder;
  CMicroElementSet set;
};

}  // namespace stativo::testing
