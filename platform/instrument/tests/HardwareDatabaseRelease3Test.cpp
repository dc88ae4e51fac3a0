/*
 * Writes a release-3 hardware database to disk and reads it back through DAO, to check that its
 * "Ketra" views and the "Available" tables agree with the instrument's device tables. SetUp writes
 * the file again before each test and leaves it open in database_, so an edit made by one test
 * does not reach the next. The tests mostly look up a row by [ID Available] and compare its fields
 * as text. Expected values are partly literals and partly constants and node lists from the
 * instrument code, which ties the two together. One test makes a second write fail and expects the
 * first file to be still readable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/instrument/HardwareDatabaseRelease3.h"
#include "platform/instrument/InstrumentDevices.h"

namespace {

using yrel::dao::VariantText;

class Release3Database : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = yrel::dao::testing::NewTestDatabasePath("release3");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a database
    // that was not written.
    ASSERT_TRUE(yrel::instrument::WriteRelease3HardwareDatabase(path_, "bin\\YrelDsp.out"));
    database_.Open(path_.c_str());
  }
  // Kept beside the open database because the failing-write test closes the file, derives the name
  // of its blocking folder from this path and opens the file again.
  std::string path_;
  CDaoDatabase database_;
};

// The loop asks only for columns, so a view without rows passes it. The system and DSP views are
// then read for content and must have a row.
TEST_F(Release3Database, EveryKetraViewReadsItsTables) {
  for (const auto& [name, sql] : yrel::instrument::Release3Queries()) {
    CDaoRecordset records(&database_);
    records.Open(dbOpenDynaset, name.c_str());
    EXPECT_GT(records.GetFieldCount(), 0) << name;
    records.Close();
  }
  CDaoRecordset system(&database_);
  system.Open(dbOpenSnapshot, "Ketra System");
  // Reading a field needs a current record, so an empty view has to end the test here.
  ASSERT_FALSE(system.IsEOF());
  EXPECT_EQ(VariantText(system.GetFieldValue("Version Name")), "3.2");
  EXPECT_EQ(VariantText(system.GetFieldValue("ID Stand")), "Ulvi");
  system.Close();
  CDaoRecordset dsps(&database_);
  dsps.Open(dbOpenSnapshot, "Ketra Dsps");
  ASSERT_FALSE(dsps.IsEOF());
  EXPECT_EQ(VariantText(dsps.GetFieldValue("Kind")), "Dsp");
  // This is the path SetUp handed to the writer, so the check shows that the argument reaches the
  // DSP's record.
  EXPECT_EQ(VariantText(dsps.GetFieldValue("Software File")), "bin\\YrelDsp.out");
  EXPECT_EQ(VariantText(dsps.GetFieldValue("Control")), "HCS1");
}

TEST_F(Release3Database, AChangeThroughAViewReachesItsTable) {
  CDaoRecordset view(&database_);
  view.Open(dbOpenDynaset, "SELECT * FROM [Ketra Interfaces] WHERE [ID Available] = 'HCS1'");
  ASSERT_FALSE(view.IsEOF());
  // Edit opens the current record for change, SetFieldValue fills the edit buffer and Update
  // stores it. Without Update the new address would be dropped.
  view.Edit();
  view.SetFieldValue("Address", COleVariant("0x0020"));
  view.Update();
  view.Close();
  CDaoRecordset table(&database_);
  // Opened after the update because a snapshot does not follow later changes. It reads the table
  // itself, so the view cannot vouch for its own write.
  table.Open(dbOpenSnapshot, "SELECT * FROM [Available Interfaces] WHERE [ID Available] = 'HCS1'");
  EXPECT_EQ(VariantText(table.GetFieldValue("Address")), "0x0020");
}

TEST_F(Release3Database, TheBusAndItsNodesAreTheDeviceTables) {
  CDaoRecordset port(&database_);
  port.Open(dbOpenSnapshot, "SELECT * FROM [Ketra Interfaces] WHERE [ID Available] = 'COM1'");
  ASSERT_FALSE(port.IsEOF());
  EXPECT_EQ(VariantText(port.GetFieldValue("Kind")), "SerialPort");
  EXPECT_EQ(VariantText(port.GetFieldValue("Status")), "");
  EXPECT_EQ(VariantText(port.GetFieldValue("Software File")), yrel::instrument::kSerialLibraryFile);
  // lVal is read straight from the variant, with no conversion, so the column has to come back as
  // a 32-bit integer.
  EXPECT_EQ(port.GetFieldValue("Baud Rate").lVal, yrel::instrument::kGatewayBaudRate);
  port.Close();
  std::vector<yrel::instrument::CanNodeEntry> nodes = yrel::instrument::CanNodes();
  // The list is a local copy, so the second group of nodes can be appended and both go through the
  // same checks.
  nodes.insert(nodes.end(), yrel::instrument::NddCanNodes().begin(), yrel::instrument::NddCanNodes().end());
  for (const yrel::instrument::CanNodeEntry& node : nodes) {
    SCOPED_TRACE(node.name);
    CDaoRecordset records(&database_);
    records.Open(dbOpenSnapshot, "SELECT * FROM [Ketra Interfaces] WHERE [ID Available] = ?", {COleVariant(node.name)});
    ASSERT_FALSE(records.IsEOF());
    // The letter is a single char, and the address column holds it as a one-character text: 'O'
    // becomes "O".
    EXPECT_EQ(VariantText(records.GetFieldValue("Address")), std::string(1, node.letter));
    EXPECT_EQ(VariantText(records.GetFieldValue("Kind")), "CanBusMk1");
    EXPECT_EQ(VariantText(records.GetFieldValue("Control")), "COM1");
    // Only "Dummy" is ruled out here; an empty status and "Do not use" both pass.
    EXPECT_NE(VariantText(records.GetFieldValue("Status")), "Dummy");
  }
  // "CANO" is the device table's node 'O' but keeps the summary the tool's
  // template has, so the tool's merges leave it so.
  CDaoRecordset cano(&database_);
  cano.Open(dbOpenSnapshot, "SELECT * FROM [Available Interfaces] WHERE [ID Available] = 'CANO'");
  ASSERT_FALSE(cano.IsEOF());
  EXPECT_EQ(VariantText(cano.GetFieldValue("Address")), "O");
  EXPECT_EQ(VariantText(cano.GetFieldValue("Summary")), "CAN bus of the motorised devices");
}

// Follows each chain link by link: the detector's Control Gain names the supply, the supply's
// Control Voltage names the DAC, and the DAC names its node and sub-address. Pmt1 leads to HV1,
// then DAC2, then CAN1 with sub-address 1. Pmt2 ends on the same node and differs only in its
// sub-address, 2, so both fields are needed to tell the converters apart.
TEST_F(Release3Database, TheDetectorChainsKeepTheirNamesAndTakeTheDeviceTablesAddresses) {
  // The release-3 chain of each detector: its supply, the supply's DAC, and
  // the device table's DAC it stands for (node record and sub-address).
  const struct {
    const char* detector;
    const char* supply;
    const char* dac;
    const char* node;
    const char* subAddress;
  } chains[] = {{"Pmt1", "HV1", "DAC2", "CAN1", "1"}, {"Pmt2", "HV2", "DAC3", "CAN1", "2"},
                {"PmtD", "HVSupply5", "DAC511", "CANK", "11"}, {"NDD_Pmt6", "HVSupply6", "DAC611", "CANL", "11"},
                {"NDD_Pmt8", "HVSupply8", "DAC811", "CANB", "11"}};
  for (const auto& chain : chains) {
    SCOPED_TRACE(chain.detector);
    CDaoRecordset detector(&database_);
    detector.Open(dbOpenSnapshot, "SELECT * FROM [Ketra Point Detectors] WHERE [ID Available] = ?",
                  {COleVariant(chain.detector)});
    ASSERT_FALSE(detector.IsEOF());
    EXPECT_EQ(VariantText(detector.GetFieldValue("Control Gain")), chain.supply);
    EXPECT_EQ(VariantText(detector.GetFieldValue("Status")), "Do not use");  // the tool switches it on
    // dblVal is read without conversion, so Alpha must be stored as a double as well as be
    // positive.
    EXPECT_GT(detector.GetFieldValue("Alpha").dblVal, 0);
    CDaoRecordset supply(&database_);
    supply.Open(dbOpenSnapshot, "SELECT * FROM [Ketra High Voltage Supplies] WHERE [ID Available] = ?",
                {COleVariant(chain.supply)});
    ASSERT_FALSE(supply.IsEOF());
    EXPECT_EQ(VariantText(supply.GetFieldValue("Control Voltage")), chain.dac);
    CDaoRecordset dac(&database_);
    dac.Open(dbOpenSnapshot, "SELECT * FROM [Ketra DACs] WHERE [ID Available] = ?", {COleVariant(chain.dac)});
    ASSERT_FALSE(dac.IsEOF());
    EXPECT_EQ(VariantText(dac.GetFieldValue("Control Voltage")), chain.node);
    EXPECT_EQ(VariantText(dac.GetFieldValue("Control Voltage Subaddress")), chain.subAddress);
  }
  // The device table's own converters, with no release-3 record, are in use.
  CDaoRecordset reference(&database_);
  reference.Open(dbOpenSnapshot, "SELECT * FROM [Ketra DACs] WHERE [ID Available] = 'GainRef'");
  ASSERT_FALSE(reference.IsEOF());
  EXPECT_EQ(VariantText(reference.GetFieldValue("Status")), "");
}

// Each case names its own view and the one field to compare, since the link to a node has
// different column names. Status is compared exactly: "" and " " are different expected values,
// the second one being kept from an existing record.
TEST_F(Release3Database, TheStandsAndScanUnitsDevicesTakeTheDeviceTablesNodesAndKeepTheirStatus) {
  // A release-3 record keeps the status the tool gave it; a new one is in use.
  const struct {
    const char* view;
    const char* id;
    const char* status;
    const char* field;
    const char* value;
  } cases[] = {
      {"Ketra Servos", "PH1 Size", "Do not use", "Control", "CANI"},
      {"Ketra Servos", "LFB1", "Do not use", "Control Subaddress", "4"},
      {"Ketra Servos", "Servo2", "", "Control", "CANH"},
      {"Ketra Servos", "CollimatorDrive", "", "Control Subaddress", "9"},
      {"Ketra ObjectivRevolvers", "OBJREV", " ", "Control Position", "CANH"},
      {"Ketra Focus", "Focus", " ", "Control", "CAN1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CDaoRecordset records(&database_);
    // A view's name cannot be a query parameter, so it is joined into the text, while the id is
    // bound to the "?". The joined string lives until the end of the statement, which keeps
    // c_str() valid during Open.
    records.Open(dbOpenSnapshot, ("SELECT * FROM [" + std::string(c.view) + "] WHERE [ID Available] = ?").c_str(),
                 {COleVariant(c.id)});
    ASSERT_FALSE(records.IsEOF());
    EXPECT_EQ(VariantText(records.GetFieldValue("Status")), c.status);
    EXPECT_EQ(VariantText(records.GetFieldValue(c.field)), c.value);
    // A second record with the same id would leave the recordset short of its end, so this step
    // catches duplicates.
    records.MoveNext();
    EXPECT_TRUE(records.IsEOF()) << "one record";
  }
}

TEST_F(Release3Database, AFailingWriteKeepsThePreviousFile) {
  // Closed first, so that the blocking folder is the only obstacle this test puts in the writer's
  // way.
  database_.Close();
  // A folder where the new file should go makes the write fail.
  const std::string blocked = path_ + ".new";
  // The inner folder makes the blocking one non-empty, so a plain remove of a file or an empty
  // folder cannot clear it.
  std::filesystem::create_directories(blocked + "/x");
  EXPECT_FALSE(yrel::instrument::WriteRelease3HardwareDatabase(path_, "bin\\YrelDsp.out"));
  database_.Open(path_.c_str());
  CDaoRecordset versions(&database_);
  versions.Open(dbOpenSnapshot, "System Versions");
  EXPECT_EQ(VariantText(versions.GetFieldValue("Version Name")), "3.2");
  // remove_all is needed because the folder is not empty.
  std::filesystem::remove_all(blocked);
}

TEST_F(Release3Database, AnAmplifierIsInUseWithItsGainReference) {
  // The channels' amplifiers on the references in use; a non-descanned
  // detector's on its chain's DAC, off until the tool switches the chain.
  const struct {
    const char* amplifier;
    const char* status;
  } cases[] = {{"Amplifier1", ""}, {"Amplifier5", "Do not use"}, {"Amplifier8", "Do not use"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amplifier);
    CDaoRecordset records(&database_);
    records.Open(dbOpenSnapshot, "SELECT * FROM [Ketra Amplifier] WHERE [ID Available] = ?",
                 {COleVariant(c.amplifier)});
    ASSERT_FALSE(records.IsEOF());
    EXPECT_EQ(VariantText(records.GetFieldValue("Status")), c.status);
  }
  // Only the DAC's record is changed. The amplifier's status must still go from "Do not use" to "
  // ", which shows that the view takes it from the DAC named in Control Gain.
  database_.Execute("UPDATE [Available DACs] SET [Status] = ' ' WHERE [ID Available] = 'DAC521'");
  CDaoRecordset records(&database_);
  records.Open(dbOpenSnapshot, "SELECT * FROM [Ketra Amplifier] WHERE [ID Available] = 'Amplifier5'");
  ASSERT_FALSE(records.IsEOF());
  EXPECT_EQ(VariantText(records.GetFieldValue("Status")), " ");
  EXPECT_EQ(VariantText(records.GetFieldValue("Control Gain")), "DAC521");
}

}  // namespace
