// The operation parameter sets as the profile holds them: defaults, clamps,
// unparsable texts and round trips; the spectral-region set; the records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dataserver/calc/ArithParameters.h"
#include "dataserver/calc/BitmapRecord.h"
#include "dataserver/calc/GalleryExtractParameters.h"
#include "dataserver/calc/InterpolateCbParameters.h"
#include "dataserver/calc/RatioParameters.h"
#include "dataserver/calc/RegionMaskRecord.h"
#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/calc/kernels/ExtractionKernels.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/afx/WinApp.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Runs each test against profile sections that start empty, so a set built without stored values
// shows its defaults. The tests store texts first and construct the set afterwards, because the
// constructor is what reads the profile; saving and constructing a second set then shows what
// survives a round trip.
class OperationSetsTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // The key and profile name decide where profile calls go, so both must be set before the
    // sections are deleted. In MFC, SetRegistryKey also assigns a profile name itself, so the
    // test's own name has to come second.
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "OperationSetsTest";
    // A null entry deletes the whole section. Without this, values left by an earlier test or run
    // would hide the defaults; a test that stores into a further section needs it added here.
    for (const char* section : {"Ratio", "ArithAdd", "ArithSubtract", "ArithMultiply", "ArithDivide", "GalleryExtract",
                                "SpectralRoi"})
      AfxGetApp()->WriteProfileString(section, nullptr, nullptr);
  }
};

// Reads the profile directly instead of through a parameter set, so a test sees the text as
// written. The fallback tells a key that was never written from one holding an empty text.
std::string StoredText(const char* section, const char* key) {
  CSafeString value;
  GetProfileStringValue(value, section, key, "<missing>");
  return static_cast<const char*>(value);
}

}  // namespace

TEST_F(OperationSetsTest, TheRatioSetLoadsClampsAndAnswersCoefficientsByType) {
  struct Stored {
    // Key names count from 1 while GetCoefficient counts from 0: "Coeff6Type3" is read back as
    // GetCoefficient(2, 5).
    const char* key;
    const char* text;
  } stored[] = {{"Coeff1Type1", "not a number"}, {"Coeff2Type1", "5000"}, {"Coeff6Type3", "-12.25"}, {"Type", "7"}};
  for (const auto& s : stored) WriteProfileStringValue("Ratio", s.key, s.text);
  CRatioParameters ratio;
  EXPECT_EQ(ratio.GetCoefficient(0, 0), 1.0) << "an unparsable text gives the default";
  EXPECT_EQ(ratio.GetCoefficient(0, 1), 4096.0) << "clamped";
  EXPECT_EQ(ratio.GetCoefficient(2, 5), -12.25);
  // Nothing is stored for this one, so 128 is the default fourth coefficient of the second type.
  // The next three calls ask for a coefficient or type outside the set and get 0.
  EXPECT_EQ(ratio.GetCoefficient(1, 3), 128.0);
  EXPECT_EQ(ratio.GetCoefficient(0, 4), 0.0);
  EXPECT_EQ(ratio.GetCoefficient(3, 0), 0.0);
  EXPECT_EQ(ratio.GetCoefficient(2, -1), 0.0);
  // The stored 7 is cut to the last type, 2; SetType below cuts -3 to 0 in the same way.
  EXPECT_EQ(ratio.GetType(), 2);
  ratio.SetType(-3);
  EXPECT_EQ(ratio.GetType(), 0);
  EXPECT_EQ(StoredText("Ratio", "Type"), "0") << "SetType writes at once";
  // Coefficients of all types lie in one flat list: four for each of the first two types, then six
  // for the third, so index 13 is 4 + 4 + 5, the third type's last.
  ratio.Coefficients()[13] = 3.14159;
  ASSERT_TRUE(ratio.SaveToProfile());
  EXPECT_EQ(StoredText("Ratio", "Coeff6Type3"), "3.14") << "two decimals";
  CRatioParameters again;
  EXPECT_EQ(again.GetCoefficient(2, 5), 3.14);
}

TEST_F(OperationSetsTest, EachArithmeticSetHasTheDefaultsOfItsSection) {
  struct Case {
    CArithParameters::Operation operation;
    const char* section;
    double defaults[4];
  } cases[] = {{CArithParameters::kAdd, "ArithAdd", {1, 1, 2, 0}},
               {CArithParameters::kSubtract, "ArithSubtract", {1, 1, 1, 128}},
               {CArithParameters::kMultiply, "ArithMultiply", {0, 0, 64, 0}},
               {CArithParameters::kDivide, "ArithDivide", {0, 1, 64, 0}}};
  for (const Case& c : cases) {
    CArithParameters set(c.operation);
    EXPECT_STREQ(set.GetSection(), c.section);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(set.Coefficients()[i], c.defaults[i]) << c.section << " " << i;
    // The array takes any value; the limit shows only in the set loaded below, where -9999 has
    // become -4096.
    set.Coefficients()[2] = -9999;
    ASSERT_TRUE(set.SaveToProfile());
    // Written after the save, which would otherwise overwrite it. All three decimals of 0.125 come
    // back, so loading does not round to two.
    WriteProfileStringValue(c.section, "Coeff1", "0.125");
    CArithParameters loaded(c.operation);
    EXPECT_EQ(loaded.Coefficients()[0], 0.125);
    EXPECT_EQ(loaded.Coefficients()[2], -4096) << "clamped on loading";
  }
}

TEST_F(OperationSetsTest, InterpolatedContrastIsGeometricAndNeverTheLogarithmOfZero) {
  CInterpolateCbParameters p;
  p.m_startIndex = 2, p.m_endIndex = 6;
  p.Set(CInterpolateCbParameters::kStartContrast, 1, 1.0);
  p.Set(CInterpolateCbParameters::kEndContrast, 1, 4.0);
  p.Set(CInterpolateCbParameters::kStartBrightness, 1, 0.2);
  p.Set(CInterpolateCbParameters::kEndBrightness, 1, 0.6);
  // Image 4 lies halfway between 2 and 6. Contrast runs geometrically, 1 * (4 / 1)^0.5 = 2, while
  // brightness runs linearly, 0.2 + 0.5 * 0.4 = 0.4.
  EXPECT_DOUBLE_EQ(p.GetContrast(1, 4), 2.0);
  EXPECT_DOUBLE_EQ(p.GetBrightness(1, 4), 0.4);
  EXPECT_DOUBLE_EQ(p.GetContrast(1, 0), 1.0) << "before the start: the start value";
  EXPECT_DOUBLE_EQ(p.GetBrightness(1, 9), 0.6) << "after the end: the end value";
  // With this flag, images outside the range get the neutral 0.5 instead of the nearest end's
  // value.
  p.m_ignoreOutside = 1;
  EXPECT_DOUBLE_EQ(p.GetContrast(1, 0), 0.5);
  EXPECT_DOUBLE_EQ(p.GetBrightness(1, 9), 0.5);
  EXPECT_DOUBLE_EQ(p.GetContrast(15, 4), 0.5) << "channel 15 is refused";
  EXPECT_EQ(p.Set(CInterpolateCbParameters::kStartContrast, 15, 1.0), 0);
  p.Set(CInterpolateCbParameters::kStartContrast, 2, 0.0);
  p.Set(CInterpolateCbParameters::kEndContrast, 2, 1.0);
  const double contrast = p.GetContrast(2, 4);
  EXPECT_FALSE(std::isnan(contrast));
  // A start contrast of 0 counts as 1e-6, which keeps the logarithm finite: halfway to 1 the
  // result is sqrt(1e-6 * 1) = 0.001.
  EXPECT_NEAR(contrast, std::sqrt(1e-6), 1e-12);
  // Equal ends leave no distance to divide by. The result is then the middle of both values:
  // sqrt(1 * 4) = 2 and (0.2 + 0.6) / 2 = 0.4.
  p.m_startIndex = p.m_endIndex = 3;
  EXPECT_DOUBLE_EQ(p.GetContrast(1, 3), 2.0) << "one image: the geometric mean";
  EXPECT_DOUBLE_EQ(p.GetBrightness(1, 3), 0.4);
}

TEST_F(OperationSetsTest, GalleryStepsLoadWithinOneToTen) {
  // Steps outside 1 to 10 are cut to the nearer bound, so 16 loads as 10 and 0 as 1; a text that
  // is no number gives 1.
  WriteProfileLong("GalleryExtract", "EveryNthZ", 16);
  WriteProfileLong("GalleryExtract", "EveryNthTime", 0);
  WriteProfileStringValue("GalleryExtract", "EveryNthChannel", "x");
  CGalleryExtractParameters p;
  EXPECT_EQ(p.m_everyNthZ, 10);
  EXPECT_EQ(p.m_everyNthTime, 1);
  EXPECT_EQ(p.m_everyNthChannel, 1);
  EXPECT_EQ(p.m_forceCurrentZ, 1);
}

TEST_F(OperationSetsTest, SpectralRegionsLoadTheirDefaultsAndClamps) {
  CSpectralRoiParameters empty;
  EXPECT_EQ(empty.GetRegionCount(), 1);
  CSafeString name;
  empty.GetName(0, name);
  EXPECT_STREQ(name, "ChS1");
  EXPECT_EQ(empty.GetColor(0), 0x0000FF);
  EXPECT_EQ(empty.GetStart(0), 0);
  EXPECT_EQ(empty.GetEnd(0), 0);
  // Indices past the only region still answer: 32 as the end and white as the colour. A negative
  // index gives colour 0.
  EXPECT_EQ(empty.GetEnd(5), 32);
  EXPECT_EQ(empty.GetColor(4), 0xFFFFFF);
  EXPECT_EQ(empty.GetColor(-1), 0);
  // Twelve regions are cut to 8 and a start of 80 to 64. "ChannelStart3" belongs to region index
  // 2, as its number counts from 1.
  WriteProfileLong("SpectralRoi", "Channels", 12);
  WriteProfileLong("SpectralRoi", "ChannelStart3", 80);
  WriteProfileStringValue("SpectralRoi", "ChannelName2", "GFP");
  CSpectralRoiParameters loaded;
  EXPECT_EQ(loaded.GetRegionCount(), 8);
  EXPECT_EQ(loaded.GetStart(2), 64);
  EXPECT_EQ(loaded.GetEnd(2), 64) << "a missing end makes the region one channel wide";
  loaded.GetName(1, name);
  EXPECT_STREQ(name, "GFP");
  // A count of 0 is accepted when set by code. The refused 9 returns 0 and leaves the count as it
  // was, which is why 0 is read back.
  EXPECT_EQ(loaded.SetRegionCount(0), 1);
  EXPECT_EQ(loaded.SetRegionCount(9), 0);
  EXPECT_EQ(loaded.GetRegionCount(), 0);
}

TEST_F(OperationSetsTest, SpectralRegionsRoundTripAndColourGapsKeepTheirDefaults) {
  CSpectralRoiParameters p;
  p.SetRegionCount(3);
  p.SetName(1, "YFP");
  p.SetStart(1, 5), p.SetEnd(1, 9);
  p.SetExtractSum(1), p.SetExtractAutoScale(1);
  p.SetColor(2, 0x00FFFF);
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(StoredText("SpectralRoi", "ChannelName2"), "YFP");
  // Colours are stored as decimal numbers, here "65535".
  EXPECT_EQ(StoredText("SpectralRoi", "ChannelColor3"), std::to_string(0x00FFFF));
  CSpectralRoiParameters loaded;
  ASSERT_EQ(loaded.GetRegionCount(), 3);
  CSafeString name;
  loaded.GetName(1, name);
  EXPECT_STREQ(name, "YFP");
  EXPECT_EQ(loaded.GetStart(1), 5);
  EXPECT_EQ(loaded.GetEnd(1), 9);
  EXPECT_EQ(loaded.GetExtractSum(), 1);
  EXPECT_EQ(loaded.GetExtractAutoScale(), 1);
  EXPECT_EQ(loaded.GetColor(2), 0x00FFFF);
  // Copies are independent.
  CSpectralRoiParameters copy = loaded;
  loaded.SetName(1, "other");
  copy.GetName(1, name);
  EXPECT_STREQ(name, "YFP");
}

TEST_F(OperationSetsTest, AColourSetPastTheListFillsTheGapWithDefaultColoursNeverBlack) {
  CSpectralRoiParameters p;  // an empty profile: one region, red
  ASSERT_EQ(p.SetColor(3, 0x123456), 1);
  EXPECT_EQ(p.GetColor(0), 0x0000FF);
  EXPECT_EQ(p.GetColor(1), 0x00FF00) << "black would switch the region off";
  EXPECT_EQ(p.GetColor(2), 0xFF0000);
  EXPECT_EQ(p.GetColor(3), 0x123456);
  EXPECT_EQ(p.SetColor(-1, 0), 0);
}

TEST_F(OperationSetsTest, RecordsKeepCopiesOfWhatTheyAreGiven) {
  BYTE bits[16] = {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  CRegionMaskRecord mask;
  ASSERT_EQ(mask.SetMask(bits, 0, 0, 33, 2), 1);
  // Mask rows are padded to 32-bit boundaries: 33 bits need two 4-byte words, so two rows fill all
  // 16 bytes.
  EXPECT_EQ(mask.BitCount(), 16u) << "a 33-pixel row takes 8 bytes";
  bits[0] = 0;
  EXPECT_TRUE(mask.IsSet(0, 0));
  CRegionMaskRecord copy;
  ASSERT_EQ(copy.CopyFrom(mask), 1);
  RECT r{};
  copy.GetRect(&r);
  EXPECT_EQ(r.right, 33);
  mask.Clear();
  EXPECT_TRUE(mask.IsEmpty());
  EXPECT_FALSE(copy.IsEmpty());
  // A device bitmap becomes a packed 24-bit block the import reads back.
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 6, 4);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 6, 4};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  // GDI allows a bitmap to be selected into only one device context at a time and wants it
  // deselected before its bits are read, so this comes before SetBitmap.
  SelectObject(dc, old);
  DeleteObject(red);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  CBitmapRecord record;
  record.SetBitmap(bitmap);
  // The bitmap is gone before the block is read, so the checks below pass only if the record holds
  // its own pixels.
  DeleteObject(bitmap);
  PackedBitmapLayout layout;
  ASSERT_TRUE(ReadPackedBitmapLayout(record.Block().data(), record.Block().size(), layout));
  EXPECT_EQ(layout.width, 6);
  EXPECT_EQ(layout.height, 4);
  EXPECT_EQ(record.Block()[layout.pixelOffset + 2], 255) << "red is the third byte of a pixel";
  EXPECT_EQ(record.Block()[layout.pixelOffset], 0);
  record.Clear();
  EXPECT_TRUE(record.Block().empty());
}
