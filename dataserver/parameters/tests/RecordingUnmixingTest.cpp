// Reference spectra of unmixing channels, sampled from a dye database.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/databases/dyedb/core/DyeDatabaseObject.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseSchema.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "platform/atl/AtlBase.h"
#include "platform/dao/testing/DaoFixture.h"

namespace {

using yrel::document::testing::RecordingTreeBuilder;

// The owner's interface lookup, answered by the dye database.
struct DyeLookup final : IInterfaceLookupLink {
  // Both words carry pointers: iid points at an IID and out at the place for the interface
  // pointer. A successful QueryInterface leaves a counted reference there, which the caller has to
  // release. With no database set the answer is false and out is not touched.
  LinkResult QueryOwnerInterface(LinkWord iid, LinkWord out) override {
    return database && SUCCEEDED(database->QueryInterface(*reinterpret_cast<const IID*>(iid),
                                                          reinterpret_cast<void**>(out)));
  }
  // A plain pointer without a reference of its own; the fixture's CComPtr keeps the object alive
  // while a test body uses the lookup.
  IUnknown* database = nullptr;
};

class Unmixing : public ::testing::Test, protected RecordingTreeBuilder {
 protected:
  void SetUp() override {
    std::string path = yrel::dao::testing::NewTestDatabasePath("dye");
    yrel::dyedb::CreateDyeDatabase(path);
    CComObject<yrel::dyedb::CDyeDatabase>* object = nullptr;
    ASSERT_EQ(CComObject<yrel::dyedb::CDyeDatabase>::CreateInstance(&object), S_OK);
    // CreateInstance hands out an object with a reference count of zero, so this assignment takes
    // the first reference and makes the CComPtr its owner.
    database = object;
    ASSERT_EQ(database->Open(CComBSTR(path.c_str())), S_OK);
    ASSERT_EQ(database->CreateFolder(CComBSTR(u"Test")), S_OK);
    // Peak 40 at 520 nm: normalised 0.25, 1, 0.5.
    Dye(u"Green", {500, 10, 520, 40, 540, 20});
    Dye(u"Line", {530, 5});
    Dye(u"Close", {500, 1.0, 500.5, 0.2});
  }
  // Points are wavelength and intensity in turn, so the count passed on is half the vector's size:
  // {530, 5} is one point.
  void Dye(const char16_t* name, std::vector<double> points) {
    ASSERT_EQ(database->WriteDye(CComBSTR(name), CComBSTR(u"Test"), points.data(), static_cast<LONG>(points.size() / 2),
                                 nullptr, 0, CComBSTR(u"")),
              S_OK);
  }
  // A spectral track with an unmixing channel of the dye.
  COleDataChannel* UnmixingChannel(const char* dye) {
    COleTrack* track = Track(1, {{"ChS", true}}, {{"ChS", true}, {"U1", true}});
    detector = static_cast<COleDetectionChannel*>(track->DetectionChannels()->GetItemAt(0));
    // Four channels over 500 to 540 nm are 10 nm wide each, with centres at 505, 515, 525 and 535
    // nm.
    detector->SetZovSpectralScanChannels(4);
    detector->SetZovWavelengthStart1(500.0);
    detector->SetZovWavelengthEnd1(540.0);
    COleDataChannel* channel = Ratio(track, 1, eRatioUnmix);
    channel->SetRatioChannel1("ChS");
    channel->SetDyeName(dye);
    channel->SetDyeFolder("Test");
    return channel;
  }

  CComPtr<IDyeDatabase> database;
  COleDetectionChannel* detector = nullptr;
};

TEST_F(Unmixing, EmissionIsSampledAtChannelCentresAndNormalised) {
  struct Case {
    const char* dye;
    double start, step;
    std::vector<double> first;  // the first values; every later one is -1
    BOOL ok;
  };
  // Values are interpolated at start + (i + 0.5) * step. For Green, centre 505 lies a quarter of
  // the way from 0.25 to 1, giving 0.4375, and centre 525 a quarter of the way from 1 to 0.5,
  // giving 0.875. Centre 545 is past the last point, so -1 follows. A single point or an empty
  // name yields no values yet still succeeds; only an unknown dye fails.
  for (const Case& c : {Case{"Green", 500, 10, {0.4375, 0.8125, 0.875, 0.625}, TRUE},
                        Case{"Line", 500, 10, {}, TRUE},
                        Case{"Close", 499.75, 0.5, {1.0, 1.0, 1.0}, TRUE},  // points 0.5 nm apart: no slope
                        Case{"", 500, 10, {}, TRUE},
                        Case{"Missing", 500, 10, {}, FALSE}}) {
    double values[32];
    EXPECT_EQ(COleRecording::SampleDyeEmission(c.start, c.step, values, database, c.dye, "Test"), c.ok) << c.dye;
    for (int i = 0; i < 32; ++i) {
      double expected = i < static_cast<int>(c.first.size()) ? c.first[i] : -1.0;
      EXPECT_DOUBLE_EQ(values[i], expected) << c.dye << " " << i;
    }
  }
  // The array starts as zeros, so reading -1 afterwards proves that the values are filled in even
  // when the call fails for want of a database.
  double values[32] = {};
  EXPECT_FALSE(COleRecording::SampleDyeEmission(500, 10, values, nullptr, "Green", "Test"));
  EXPECT_EQ(values[0], -1.0);
}

TEST_F(Unmixing, SpectraAreComputedOnceAndAgainWhenTheSpectralSettingsChange) {
  DyeLookup lookup;
  lookup.database = database;
  recording->GetInterfaceLookupLink()->m_linkA = &lookup;
  COleDataChannel* channel = UnmixingChannel("Green");
  ASSERT_TRUE(recording->PrepareUnmixing());
  EXPECT_DOUBLE_EQ(channel->SpectrumAt(0), 0.4375);
  EXPECT_DOUBLE_EQ(channel->SpectrumAt(3), 0.625);
  EXPECT_EQ(channel->SpectrumAt(4), -1.0);
  EXPECT_FALSE(channel->DyeOrUnmixingChanged());
  EXPECT_FALSE(detector->SpectralSettingsChanged());
  // Green is now flat and would normalise to 1 at each centre, so a spectrum sampled again could
  // not still read 0.4375.
  Dye(u"Green", {500, 40, 540, 40});  // the database changes, the settings do not
  ASSERT_TRUE(recording->PrepareUnmixing());
  EXPECT_DOUBLE_EQ(channel->SpectrumAt(0), 0.4375) << "an unchanged channel keeps its spectrum";
  // Ending at 520 nm makes the channels 5 nm wide and moves the first centre to 502.5 nm. The old
  // curve would give 0.34375 there, so 1.0 shows that the rewritten dye was read.
  detector->SetZovWavelengthEnd1(520.0);
  ASSERT_TRUE(recording->PrepareUnmixing());
  EXPECT_DOUBLE_EQ(channel->SpectrumAt(0), 1.0);
  EXPECT_FALSE(detector->SpectralSettingsChanged());
}

TEST_F(Unmixing, WithoutADyeDatabaseTheSpectrumStaysAsItWas) {
  COleDataChannel* channel = UnmixingChannel("Green");
  // No lookup is linked yet, so the database cannot be reached and the call reports failure.
  EXPECT_FALSE(recording->PrepareUnmixing());
  EXPECT_FALSE(channel->HasSpectrum());
  DyeLookup lookup;
  lookup.database = database;
  recording->GetInterfaceLookupLink()->m_linkA = &lookup;
  channel->SetDyeName("Missing");
  EXPECT_TRUE(recording->PrepareUnmixing()) << "a dye that cannot be read fails silently";
  EXPECT_FALSE(channel->HasSpectrum());
}

}  // namespace
