// Collimators: the base data sections and their interpolation, loading the
// revolver's objectives from a real "collim.bin", the default position with
// the first pinhole's Z, storing the default and the automation face.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "hardware/light/Collim.h"
#include "hardware/light/CollimBaseData.h"
#include "hardware/light/Pinhole.h"
#include "hardware/light/ServoColl.h"
#include "hardware/light/tests/FailingLargeAllocation.h"
#include "hardware/light/tests/LightBoot.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/ICollim.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/dao/Dao.h"
#include "platform/testing/TestHome.h"

namespace yrel::hardware {
namespace {

using Read = CollimBaseData::Read;

// An entry holds wavelength, collimator value and Z, and a section runs up to the next header in
// brackets. Commas, tabs, blanks and empty lines are all accepted between the numbers and entries.
TEST(CollimBaseDataTest, SectionsAreReadAndInterpolated) {
  const std::vector<std::string> lines = {"[123456]", "450, 10, 1", "", "550\t20 2", "650 40 4", "[7777777]",
                                          "500 1 1",  "[888888]", "500 1 1",  "500.5 2 2", "[777000]",
                                          "99999999999999999999 1 1", "5 1 1", "[440762]",
                                          "410 1 1", "-9223372036854775808 2 2", "420 3 3", "[440763]",
                                          "50 1 1", "500 2 2", "[440764]", "400 1 1", "10001 2 2"};
  CollimBaseData::Section s;
  ASSERT_EQ(CollimBaseData::ReadSection(lines, "123456", s), Read::Found);
  EXPECT_EQ(s.entries.size(), 3u);
  const struct {
    // At 600 nm the entries for 550 and 650 give (20 + 40) / 2 = 30 and (2 + 4) / 2 = 3. The first
    // and last wavelengths belong to the range; one nanometre beyond there is no value, as nothing
    // is extrapolated.
    long nm;
    bool found;
    double collimator, z;
  } cases[] = {{600, true, 30.0, 3.0}, {450, true, 10.0, 1.0}, {650, true, 40.0, 4.0},
               {500, true, 15.0, 1.5}, {449, false, 0, 0},     {651, false, 0, 0}};
  for (const auto& c : cases) {
    const auto collimator = CollimBaseData::Interpolate(s, c.nm, false);
    const auto z = CollimBaseData::Interpolate(s, c.nm, true);
    ASSERT_EQ(collimator.has_value(), c.found) << c.nm;
    if (c.found) {
      EXPECT_DOUBLE_EQ(*collimator, c.collimator) << c.nm;
      EXPECT_DOUBLE_EQ(*z, c.z) << c.nm;
    }
  }
  // One entry is too short a section, since interpolation needs two. Wavelengths are read as whole
  // numbers and have to rise, so two that read the same make the section corrupt.
  EXPECT_EQ(CollimBaseData::ReadSection(lines, "7777777", s), Read::TooShort);
  EXPECT_EQ(CollimBaseData::ReadSection(lines, "888888", s), Read::Corrupt) << "500 and 500.5 both read 500";
  EXPECT_EQ(CollimBaseData::ReadSection(lines, "777000", s), Read::Corrupt) << "a first entry of the largest long";
  EXPECT_EQ(CollimBaseData::ReadSection(lines, "999999", s), Read::Missing);
  // A wavelength outside the optical range anywhere in a section refuses it.
  for (const char* id : {"440762", "440763", "440764"})
    EXPECT_EQ(CollimBaseData::ReadSection(lines, id, s), Read::Corrupt) << id;
}

// A query during reloads sees a whole list, the old one or the new one.
TEST(CollimBaseDataTest, AQueryDuringReloadsSeesAWholeList) {
  // Each entry carries the list's last wavelength as its collimator value. A reader that saw
  // entries of one list with the end of another would find the two numbers different.
  auto list = [](long last) {
    CollimBaseData::Section s{"[123456]", {}};
    for (long nm = 400; nm <= last; nm += 10) s.entries.push_back({nm, double(last), 0});
    return std::vector<CollimBaseData::Section>{s};
  };
  std::atomic<bool> run{true};
  std::atomic<int> torn{0};
  // An empty result before the first Store is not counted. No fatal assertion may stand between
  // here and the join, because leaving the test with a running thread would end the process.
  std::thread reader([&] {
    while (run) {
      const auto s = CollimBaseData::Find("123456");
      if (s && (s->entries.empty() || s->entries.back().collimator != double(s->Last()))) ++torn;
    }
  });
  // The last wavelength moves from 500 to 990 and starts again, so the lists differ in length as
  // well as in content.
  for (int i = 0; i < 2000; ++i) CollimBaseData::Store(list(500 + 10 * (i % 50)));
  run = false;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
  // The list is shared by the process, so it is emptied for the tests that follow.
  CollimBaseData::Store({});
  EXPECT_FALSE(CollimBaseData::Find("123456"));
}

// The text of the ID field is trimmed for the name and also decides the kind text, although the
// object was built with the VIS kind. With no pinhole known the focal length falls back to 160.0.
TEST(CollimKindTest, AnFcsCollimatorSaysSoAndKnowsNoPinhole) {
  CCollim collimator(CCollim::kVisKind);
  collimator.ReadFieldsData(testing::MapRecord{{"ID Available", std::string(" Collimator FCS ")}});
  EXPECT_EQ(collimator.Name(), "Collimator FCS");
  EXPECT_EQ(collimator.KindText(), "Collimator VIS FCS");
  EXPECT_DOUBLE_EQ(collimator.FocalLengthPinhole(), 160.0);
}

class CollimTest : public testing::LightBootFixture {
 protected:
  // Works only after the boot has created the collimator; the pointer is dereferenced without a
  // check.
  CCollim& Collimator() { return *dynamic_cast<CCollim*>(CCollimOle::Devices().Find("Collimator VIS")); }
  CComQIPtr<ICollim> Face() { return CComQIPtr<ICollim>(Collimator().GetDispatch()); }
};

// At 600 nm the position lies halfway between 0 and 0.5 mm, hence 0.25. A wavelength without data
// still returns S_OK; the failure shows in ok = 0 and a position of 0, so callers have to look at
// the flag.
TEST_F(CollimTest, TheInstalledBaseDataServeTheCurrentObjective) {
  EXPECT_EQ(CollimBaseData::Loaded().size(), 4u);
  CComQIPtr<ICollim> face = Face();
  ASSERT_TRUE(face);
  SHORT ok = 9;
  double position = 0;
  // 40x: -0.5 mm at 450 nm, 0 at 550, 0.5 at 650.
  ASSERT_EQ(face->dCollPosFromWavelength(600, &ok, &position), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_NEAR(position, 0.25, 1e-12);
  ASSERT_EQ(face->dPHZPosFromWavelength(500, &ok, &position), S_OK);
  EXPECT_NEAR(position, 0.005, 1e-12);
  ASSERT_EQ(face->dCollPosFromWavelength(700, &ok, &position), S_OK);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(position, 0.0);
  LONG nm = 0;
  ASSERT_EQ(face->lMinWavelength(&nm), S_OK);
  EXPECT_EQ(nm, 450);
  ASSERT_EQ(face->bAreObjectiveDataAvailable(&ok), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(Collimator().Type(), 2);
  // The collimator has wavelength limits of its own, which are not those of the objective's
  // section starting at 450 nm.
  EXPECT_EQ(Collimator().LowestWavelength(), 421);
  EXPECT_EQ(Collimator().HighestWavelength(), 649);
}

TEST_F(CollimTest, TheDefaultPositionMovesTheCollimatorAndIsStored) {
  CCollim& c = Collimator();
  EXPECT_EQ(c.Value(), 1000) << "Init parked it at its default";
  // PH1's Z servo puts 0 mm at its middle.
  EXPECT_EQ(c.PH1ZDefault(), 2048);
  EXPECT_DOUBLE_EQ(c.FocalLengthPinhole(), 45.0);
  EXPECT_NEAR(c.MaxZPosition(), 2.047, 1e-9);
  ASSERT_TRUE(Call([&] { return c.WriteValue(1200) && c.SetPH1ZValue(100); }));
  ASSERT_TRUE(Call([&] { return c.StoreValueAsDefault(); }));
  EXPECT_EQ(c.DefaultValue(), 1200);
  // The default is read through a connection of its own, which shows that it reached the database
  // and not just the object.
  CDaoDatabase database;
  database.Open(path_.c_str());
  CDaoRecordset records(&database);
  records.Open(dbOpenSnapshot, "SELECT [Default] FROM [Available Collimators]");
  EXPECT_EQ(COleVariant(records.GetFieldValue(short(0))).lVal, 1200);
  records.Close();
  database.Close();
  // Without a first detector only the collimator moves.
  ASSERT_TRUE(Call([&] { return c.WriteValue(500); }));
  SHORT ok = 0;
  ASSERT_EQ(Call([&] { return Face()->bGoDefaultPos(&ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(c.Value(), 1200);
  // The pinhole's Z keeps the 100 written above and does not return to its default of 2048.
  EXPECT_EQ(c.PH1ZValue(), 100);
  // The member answers under its other name too.
  DISPID id = 0;
  ASSERT_EQ(yrel::com::DispatchIdOfName(Face(), u"bGoToDefaultPos", &id), S_OK);
  EXPECT_EQ(id, 24);
}

class CollimMissingDataTest : public CollimTest {
 protected:
  void SetUp() override {
    // Must be set before the base SetUp, which would otherwise boot with the installed file. The
    // test home has to exist before the file can be replaced, and the file has to be replaced
    // before Boot reads it.
    deferBoot_ = true;
    CollimTest::SetUp();
    std::ofstream(yrel::testing::TestHome() + "/bin/collim.bin", std::ios::trunc)
        << "[440320]\n450 1 1\n550 2 2\n[440640]\n500 1 1\n[440762]\n450 1 1\n650 2 2\n";
    Boot();
  }
};

// The one-entry section 440640 stops the loading. The section before it stays, and 440762 behind
// it is not loaded although it is well formed.
TEST_F(CollimMissingDataTest, AShortSectionEndsTheLoadingAndKeepsWhatLoaded) {
  EXPECT_TRUE(errors.Contains("No base data for collimator optimization"));
  ASSERT_EQ(CollimBaseData::Loaded().size(), 1u);
  EXPECT_EQ(CollimBaseData::Loaded()[0].header, "[440320]");
  SHORT ok = 9;
  ASSERT_EQ(Face()->bAreObjectiveDataAvailable(&ok), S_OK);
  EXPECT_EQ(ok, 0) << "the 40x objective's section was never reached";
}

// The collection's refresh (what the revolver asks for) and bRebootAll read
// the file again; a corrupt section keeps the sections read before it.
TEST_F(CollimMissingDataTest, ARefreshReadsTheFileAgainAndACorruptSectionKeepsTheOnesBefore) {
  const std::string file = yrel::testing::TestHome() + "/bin/collim.bin";
  BootCollection* collection = system_->FindCollection("Ketra Collimators");
  ASSERT_TRUE(collection);
  // Section 440640 is left out altogether this time, and unlike a short section this does not stop
  // the loading, so 440762 is reached. At 600 nm it gives 1 + 2 * 150 / 200 = 2.5.
  std::ofstream(file, std::ios::trunc) << "[440320]\n450 1 1\n550 2 2\n[440762]\n450 1 1\n650 3 5\n";
  Call([&] {
    collection->RefreshObjectiveData();
    return true;
  });
  ASSERT_EQ(CollimBaseData::Loaded().size(), 2u);
  SHORT ok = 9;
  double position = 0;
  ASSERT_EQ(Face()->dCollPosFromWavelength(600, &ok, &position), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_DOUBLE_EQ(position, 2.5);
  // Now 440640 has two entries that both read 500, which makes it corrupt. The reload replaces the
  // whole list, so the 440762 loaded a moment ago is gone as well.
  std::ofstream(file, std::ios::trunc) << "[440320]\n450 1 1\n550 2 2\n[440640]\n500 1 1\n500.5 2 2\n"
                                       << "[440762]\n450 1 1\n650 3 5\n";
  ASSERT_EQ(Call([&] { return Face()->bRebootAll(&ok); }), S_OK);
  EXPECT_TRUE(errors.Contains("Base data for collimator optimization corrupt"));
  const std::vector<CollimBaseData::Section> loaded = CollimBaseData::Loaded();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].header, "[440320]");
  ASSERT_EQ(Face()->dCollPosFromWavelength(600, &ok, &position), S_OK);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(position, 0.0);
}

// A file whose lines cannot be held ends the loading with a report, not
// with an exception through the server, and keeps no half-read section.
TEST_F(CollimMissingDataTest, AFileTooLargeForMemoryEndsTheLoadingWithAReport) {
  ASSERT_EQ(CollimBaseData::Loaded().size(), 1u);
  BootCollection* collection = system_->FindCollection("Ketra Collimators");
  ASSERT_TRUE(collection);
  // The text of 24 MiB is built and written before allocations start to fail; its single long line
  // then exceeds the limit of 8 MiB when the file is read.
  std::ofstream(yrel::testing::TestHome() + "/bin/collim.bin", std::ios::trunc)
      << "[440320]\n450 1 1\n550 2 2\n" << std::string(24u << 20, '7') << "\n";
  {
    // The inner block limits the failing allocations to the refresh, so the checks after it run
    // with normal memory.
    FailingLargeAllocation failing(8u << 20);
    Call([&] {
      collection->RefreshObjectiveData();
      return true;
    });
  }
  EXPECT_TRUE(errors.Contains("No memory"));
  // Unlike after a corrupt section, not even the valid section at the start of the file is kept.
  EXPECT_TRUE(CollimBaseData::Loaded().empty());
  SHORT ok = 9;
  ASSERT_EQ(Face()->bAreObjectiveDataAvailable(&ok), S_OK);
  EXPECT_EQ(ok, 0);
}

}  // namespace
}  // namespace yrel::hardware
