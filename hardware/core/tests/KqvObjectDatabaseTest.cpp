// The database services of the device base, on the system's configuration
// database: a record found by its name (bound, never written into the
// request), columns read by type with the empty-column reports, and writes
// where an empty text clears the column.
#include <gtest/gtest.h>

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/KqvObject.h"
#include "hardware/testing/ErrorRecorder.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/UiService.h"

namespace yrel::hardware {
namespace {

class Device : public CKqvObject {
 public:
  Device() : CKqvObject("CDevice") { SetTableName("Ketra Lamps"); }
  BOOL ReadFieldsData(const DeviceRecord& record) override {
    ReadCommonFields(record);
    long power = 0;
    ReadLongField(power, "Power");
    readPower = power;
    return TRUE;
  }
  BOOL Init() override {
    ++inits;
    return initResult;
  }
  using CKqvObject::SetIdentity;
  long readPower = -1;
  int inits = 0;
  BOOL initResult = TRUE;
};

class KqvObjectDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = yrel::dao::testing::NewTestDatabasePath("devices");
    yrel::dao::testing::BuildDatabase(
        path,
        "CREATE TABLE [Ketra Lamps] ([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), "
        "[Power] LONG, [Voltage] DOUBLE, [Manual] YESNO, [Summary] TEXT(255));"
        "INSERT INTO [Ketra Lamps] VALUES ('HAL', 'Lamp', '', 100, 12.5, TRUE, 'halogen');"
        "INSERT INTO [Ketra Lamps] VALUES ('HBO', 'lamp', '', NULL, NULL, FALSE, NULL);"
        "INSERT INTO [Ketra Lamps] VALUES ('x'' OR ''1''=''1', 'Lamp', 'Do not use', 1, 1, FALSE, 'odd')");
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
    system->AddRef();
    system->Init(0);
    system->Database().SetDatabasePath(path);
    ASSERT_TRUE(system->Database().Attach());
  }
  void TearDown() override {
    system->Database().Detach();
    system->Release();
    yrel::platform::ClearUiScript();
  }
  testing::ErrorRecorder errors;
  CComObject<CHardwareSystem>* system = nullptr;
  Device device;
};

TEST_F(KqvObjectDatabaseTest, ColumnsReadByTypeWithEmptyColumnsReported) {
  ASSERT_EQ(device.OpenTable(), 3);
  struct Case {
    const char* name;
    long power;
    double voltage;
    long manual;
    const char* summary;
    long kind;
    bool emptyReports;
  } cases[] = {{"HAL", 100, 12.5, -1, "halogen", 536, false}, {"HBO", 0, 0.0, 0, "", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.Clear();
    ASSERT_EQ(device.SelectByAvailableId(c.name), 1);
    long power = -7, manual = -7;
    double voltage = -7;
    std::string summary = "old";
    device.ReadLongField(power, "Power");
    device.ReadDoubleField(voltage, "Voltage");
    device.ReadBoolField(manual, "Manual");
    device.ReadStringField(summary, "Summary");
    EXPECT_EQ(power, c.power);
    EXPECT_EQ(voltage, c.voltage);
    EXPECT_EQ(manual, c.manual);
    EXPECT_EQ(summary, c.summary);
    EXPECT_EQ(device.ReadEnumeratedField("Kind"), c.kind);  // kinds compare exactly
    EXPECT_EQ(errors.Contains("Power is Empty"), c.emptyReports);
    EXPECT_EQ(errors.Contains("Voltage is Empty"), c.emptyReports);
    std::string number = "old";
    device.ReadStringField(number, "Power");  // a number is no text
    EXPECT_EQ(number, "");
  }
  device.CloseTable();
}

TEST_F(KqvObjectDatabaseTest, ANameIsMatchedAsAValue) {
  EXPECT_EQ(device.SelectByAvailableId("x' OR '1'='1"), 1);
  EXPECT_EQ(device.ReadEnumeratedField("Kind"), 504);
  EXPECT_EQ(device.SelectByAvailableId("' OR ''='"), 0);
  device.CloseTable();
}

TEST_F(KqvObjectDatabaseTest, AnEmptyTextClearsTheColumn) {
  ASSERT_EQ(device.SelectByAvailableId("HAL"), 1);
  ASSERT_TRUE(device.WriteStringField("Summary", ""));
  ASSERT_TRUE(device.WriteLongField("Power", 75));
  device.CloseTable();
  ASSERT_EQ(device.SelectByAvailableId("HAL"), 1);
  CComVariant summary;
  ASSERT_TRUE(device.ReadField("Summary", &summary));
  EXPECT_EQ(summary.vt, VT_NULL);
  long power = 0;
  device.ReadLongField(power, "Power");
  EXPECT_EQ(power, 75);
  device.CloseTable();
}

TEST_F(KqvObjectDatabaseTest, ADeletedRecordIsGoneAndTheOthersStay) {
  ASSERT_EQ(device.SelectByAvailableId("HBO"), 1);
  ASSERT_TRUE(device.DeleteRecord());
  device.CloseTable();
  EXPECT_EQ(device.OpenTable(), 2);
  device.CloseTable();
  EXPECT_EQ(device.SelectByAvailableId("HBO"), 0);
  EXPECT_EQ(device.SelectByAvailableId("HAL"), 1);
  EXPECT_EQ(device.OpenTable(), 2);
  device.CloseTable();
  EXPECT_FALSE(device.DeleteRecord()) << "no table open, nothing to delete";
  system->Database().Detach();
  EXPECT_FALSE(device.DeleteRecord());
}

TEST_F(KqvObjectDatabaseTest, ARebootReadsTheObjectsRecordAgainAndAnswersInit) {
  struct Case {
    const char* name;
    BOOL init;
    long power;  // -1: the record was not read
    bool rebooted;
  } cases[] = {{"HAL", TRUE, 100, true}, {"HAL", FALSE, 100, false}, {"Gone", TRUE, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device lamp;
    ASSERT_EQ(lamp.SelectByAvailableId("HAL"), 1);
    lamp.ReadCommonFields(*CKqvObject::CurrentRecord());
    lamp.CloseTable();
    if (std::string(c.name) != "HAL") lamp.SetIdentity(c.name, "");
    lamp.initResult = c.init;
    lamp.SetManualControl(true);
    ASSERT_TRUE(lamp.RegisterForPolling());
    EXPECT_EQ(lamp.Reboot(), c.rebooted);
    EXPECT_FALSE(lamp.RegisteredForPolling()) << "a device moved by hand leaves polling";
    EXPECT_EQ(lamp.readPower, c.power);
    EXPECT_EQ(lamp.inits, 1);
    EXPECT_EQ(lamp.Name(), c.name) << "a record not found leaves the identity";
  }
}

TEST_F(KqvObjectDatabaseTest, AMissingColumnShowsWhereTheReadFailed) {
  ASSERT_EQ(device.SelectByAvailableId("HAL"), 1);
  yrel::platform::TakeUiCalls();
  CComVariant value;
  EXPECT_FALSE(device.ReadField("Colour", &value));
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Can't get value from Colour in Ketra Lamps");
  EXPECT_FALSE(device.FieldExists("Colour"));
  EXPECT_TRUE(device.FieldExists("Voltage"));
  device.CloseTable();
}

}  // namespace
}  // namespace yrel::hardware
