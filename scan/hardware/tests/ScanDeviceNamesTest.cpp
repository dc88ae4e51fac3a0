// The default hardware configuration database names its scan devices as the
// scan controller looks for them (the records of options it switches off,
// which the hardware server does not build, aside).
#include "scan/hardware/ScanDeviceNames.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/com/Bstr.h"
#include "platform/dao/Dao.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/testing/TestHome.h"

namespace {

// Writes the default database into the test home, then looks up the device name of each record in
// use in the controller's list.
TEST(ScanDeviceNames, TheDefaultDatabaseCarriesOnlyNamesTheScanControllerKnows) {
  const std::string path = yrel::testing::TestHome() + "/names.mdb";
  ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path, "bin/Dsp.bin"));
  const std::vector<std::string> known = yrel::scan::names::AllScanDeviceNames();
  CDaoDatabase database;
  database.Open(path.c_str());
  int checked = 0;
  for (const char* table : {"Ketra Point Detectors", "Ketra Scanners", "Ketra Dsps"}) {
    CDaoRecordset records(&database);
    records.Open(dbOpenDynaset, table);
    // MoveNext stands in the loop header so that the continue below still advances to the next
    // record.
    for (; !records.IsEOF(); records.MoveNext()) {
      const COleVariant status = records.GetFieldValue("Status");
      // Only this exact text skips a record; a status that is not text, such as a null, leaves the
      // record in the check.
      if (status.vt == VT_BSTR && yrel::com::BstrToUtf8(status.bstrVal) == "Do not use") continue;
      COleVariant name = records.GetFieldValue("ID Available");
      // Has to stop the test, since bstrVal may be read only when the variant holds a string.
      ASSERT_EQ(name.vt, VT_BSTR);
      const std::string text = yrel::com::BstrToUtf8(name.bstrVal);
      EXPECT_NE(std::find(known.begin(), known.end(), text), known.end()) << table << ": " << text;
      ++checked;
    }
  }
  database.Close();
  // Without a lower bound, empty tables would pass with nothing compared.
  EXPECT_GE(checked, 6);
}

TEST(ScanDeviceNames, EveryNameIsListedOnce) {
  const std::vector<std::string> names = yrel::scan::names::AllScanDeviceNames();
  // A count of exactly 1 catches a name that is absent as well as one listed twice.
  for (const char* name : {"Pmt1", "NDD_Pmt7", "PmtZOV1", "Kaltrix", "NDD_NT2", "ZOVAmplifier8", "MainShutter3",
                           "NIR", "PiezoStage", "DAC361", "FWVirtual", "Shutter Auflicht", "IntegratorM"})
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
}

}  // namespace
