// The user options: read from the registry of the test home before and
// after the set-up is attached, stored, applied and written by puts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/DispatchCall.h"
#include "platform/com/Variant.h"
#include "platform/registry/Registry.h"
#include "scan/automation/YrelRastrionOptions.h"
#include "scan/automation/tests/RecordingScanSetup.h"
#include "scan/parameters/ScanOptions.h"
#include "dataserver/foundation/RegistryPath.h"

namespace {

using V = std::vector<std::string>;

// The registry values outlive a test, so both are removed before and after each one; otherwise a
// put in one test would change the defaults seen by the next. The options object starts
// unattached, and tests that need the set-up attach it themselves.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path.SetBasePath(CScanOptions::kSettingsPath);
    Remove("UseMaximumPossibleIntegrationTime");
    Remove("IntegrationTimeRatio");
    options = CYrelRastrionOptions::Create(nullptr);
  }
  void TearDown() override {
    options->Release();
    Remove("UseMaximumPossibleIntegrationTime");
    Remove("IntegrationTimeRatio");
  }
  // The result of the delete is ignored because the value is often absent already. A failed
  // ASSERT_NE leaves only this function, not the test that called it.
  void Remove(const char* name) {
    HKEY key = path.OpenKey(nullptr);
    ASSERT_NE(key, nullptr);
    RegDeleteValueA(key, name);
    RegCloseKey(key);
  }
  // The marker text keeps an absent value apart from one stored as empty text.
  std::string RatioText() {
    CSafeString text;
    return path.ReadString(text, nullptr, "IntegrationTimeRatio", "") ? std::string(text) : "<missing>";
  }
  // The puts write 0 or 1, so the default of -1 can only mean that nothing was written; the limits
  // of -100 and 100 leave it unchanged.
  long UseValue() { return path.ReadLong(nullptr, "UseMaximumPossibleIntegrationTime", -1, -100, 100); }

  CRegistryPath path;
  CRecordingScanSetup setup;
  CYrelRastrionOptions* options = nullptr;
};

TEST_F(OptionsTest, GetsReadTheRegistryWithoutASetup) {
  BOOL use = 0;
  double ratio = 0.0;
  EXPECT_EQ(options->get_UseMaximumPossibleIntegrationTime(nullptr), E_INVALIDARG);
  EXPECT_EQ(options->get_DefaultIntegrationTimeRatio(nullptr), E_INVALIDARG);
  ASSERT_EQ(options->get_UseMaximumPossibleIntegrationTime(&use), S_OK);
  EXPECT_EQ(use, -1) << "a new user integrates for the longest time";
  ASSERT_EQ(options->get_DefaultIntegrationTimeRatio(&ratio), S_OK);
  EXPECT_DOUBLE_EQ(ratio, 0.7);
  // Text that is no number gives the default 0.7, and numbers are limited to 0 through 1: -0.5
  // reads as 0 and 2 reads as 1.
  const struct {
    const char* text;
    double read;
  } cases[] = {{"abc", 0.7}, {"-0.5", 0.0}, {"0.35", 0.35}, {"2", 1.0}};
  for (const auto& c : cases) {
    ASSERT_TRUE(path.WriteString(nullptr, "IntegrationTimeRatio", c.text));
    ASSERT_EQ(options->get_DefaultIntegrationTimeRatio(&ratio), S_OK);
    EXPECT_DOUBLE_EQ(ratio, c.read) << c.text;
  }
  ASSERT_TRUE(path.WriteLong(nullptr, "UseMaximumPossibleIntegrationTime", 0));
  ASSERT_EQ(options->get_UseMaximumPossibleIntegrationTime(&use), S_OK);
  EXPECT_EQ(use, 0);
}

TEST_F(OptionsTest, PutsBeforeAttachAreUnexpectedAndWriteNothing) {
  EXPECT_EQ(options->put_UseMaximumPossibleIntegrationTime(0), E_UNEXPECTED);
  EXPECT_EQ(options->put_DefaultIntegrationTimeRatio(0.5), E_UNEXPECTED);
  EXPECT_EQ(RatioText(), "<missing>");
  EXPECT_EQ(UseValue(), -1);
}

TEST_F(OptionsTest, PutsStoreApplyAndWriteTheRegistry) {
  options->Attach(&setup, &setup.lock);
  EXPECT_EQ(options->GetLock(), &setup.lock);
  // The limit acts on reading, not on storing: 1.5 goes into the set and the registry as it is and
  // comes back as 1. The registry text has six decimals.
  const struct {
    double put;
    const char* text;
    double read;
  } ratios[] = {{0.5, "0.500000", 0.5}, {1.5, "1.500000", 1.0}, {0.125, "0.125000", 0.125}};
  for (const auto& c : ratios) {
    ASSERT_EQ(options->put_DefaultIntegrationTimeRatio(c.put), S_OK) << c.put;
    EXPECT_EQ(setup.requested.GetDefaultIntegrationTimeRatio(), c.put) << "stored unlimited";
    // Calls empties the record, so each round sees just its own apply. The leading "!" is the
    // recorder's mark for a thread that does not hold the lock.
    EXPECT_EQ(setup.Calls(), V{"!ApplyScanParameters"}) << "the put takes no lock itself";
    EXPECT_EQ(RatioText(), c.text);
    double ratio = 0.0;
    ASSERT_EQ(options->get_DefaultIntegrationTimeRatio(&ratio), S_OK);
    EXPECT_DOUBLE_EQ(ratio, c.read) << "read back limited";
  }
  // Any nonzero flag is normalised: 5 becomes 1 in both the registry and the set.
  ASSERT_EQ(options->put_UseMaximumPossibleIntegrationTime(5), S_OK);
  EXPECT_EQ(UseValue(), 1);
  EXPECT_EQ(setup.requested.GetUseMaximumPossibleIntegrationTime(), 1);
  ASSERT_EQ(options->put_UseMaximumPossibleIntegrationTime(0), S_OK);
  EXPECT_EQ(UseValue(), 0);
  EXPECT_EQ(setup.requested.GetUseMaximumPossibleIntegrationTime(), 0);
  EXPECT_EQ(setup.Calls(), (V{"!ApplyScanParameters", "!ApplyScanParameters"}));
}

// Pins the order of a put: store in the set, apply, then write the registry. When the apply fails,
// the first step stays done and the last never happens.
TEST_F(OptionsTest, FailingApplyKeepsTheSetValueAndLeavesTheRegistry) {
  options->Attach(&setup, &setup.lock);
  setup.failing.insert("ApplyScanParameters");
  EXPECT_EQ(options->put_DefaultIntegrationTimeRatio(0.4), E_FAIL);
  EXPECT_EQ(setup.requested.GetDefaultIntegrationTimeRatio(), 0.4);
  EXPECT_EQ(RatioText(), "<missing>");
  EXPECT_EQ(options->put_UseMaximumPossibleIntegrationTime(0), E_FAIL);
  EXPECT_EQ(setup.requested.GetUseMaximumPossibleIntegrationTime(), 0);
  EXPECT_EQ(UseValue(), -1);
}

TEST_F(OptionsTest, MembersAnswerByDispid) {
  options->Attach(&setup, &setup.lock);
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(options->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  VARIANT value;
  value.vt = VT_R8;
  value.dblVal = 0.25;
  // DISPID 22 is the ratio and 21 the flag; clients bound to these numbers depend on them.
  ASSERT_EQ(yrel::com::DispatchInvoke(dispatch, 22, DISPATCH_PROPERTYPUT, &value, 1, nullptr), S_OK);
  EXPECT_EQ(RatioText(), "0.250000");
  value.vt = VT_BOOL;
  value.boolVal = 0;
  ASSERT_EQ(yrel::com::DispatchInvoke(dispatch, 21, DISPATCH_PROPERTYPUT, &value, 1, nullptr), S_OK);
  EXPECT_EQ(UseValue(), 0);
  // One VARIANT takes both results without a VariantClear between them, which is fine because
  // VT_R8 and VT_I4 own no memory.
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(yrel::com::DispatchInvoke(dispatch, 22, DISPATCH_PROPERTYGET, nullptr, 0, &result), S_OK);
  EXPECT_EQ(result.vt, VT_R8);
  EXPECT_DOUBLE_EQ(result.dblVal, 0.25);
  ASSERT_EQ(yrel::com::DispatchInvoke(dispatch, 21, DISPATCH_PROPERTYGET, nullptr, 0, &result), S_OK);
  // The flag is accepted as VT_BOOL but comes back as VT_I4, since the property's BOOL is a 32-bit
  // integer and not a VARIANT_BOOL.
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 0);
  // Gives back the reference taken by QueryInterface; TearDown releases the one from Create.
  dispatch->Release();
}

}  // namespace
