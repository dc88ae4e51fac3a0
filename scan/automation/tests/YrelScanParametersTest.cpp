// The scan-wide settings and scan regions of the requested and current sets:
// every property by DISPID with its limits and apply row, the mask size,
// region and origin tests, and refusals for unattached or read-only views.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "interfaces/dataserver/RegionMask.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Variant.h"
#include "scan/automation/tests/AutomationValues.h"
#include "scan/automation/YrelScanParameters.h"
#include "scan/automation/tests/RecordingScanSetup.h"
#include "scan/parameters/RegionMask.h"

namespace {

using V = std::vector<std::string>;

// Puts scan-wide settings and regions through a writable view of the requested set and checks
// three things: the value stored, the apply steps recorded and the copy that reaches the current
// set. A second view, running, is attached read-only to the current set and must refuse puts.
// Values are limited first, then stored, then applied, so a value refused by its own test leaves
// no trace while a failed apply leaves the requested value in place. setup.Calls() hands over the
// recorded steps and clears them, which is why tests call it before the action they measure.
class ScanParametersTest : public ::testing::Test {
 protected:
  // The third Attach argument is the read-only flag: 0 for the view on the requested set and 1 for
  // the one on the current set. QueryInterface adds a second reference to view, which TearDown
  // releases separately.
  void SetUp() override {
    view = CYrelScanParameters::Create(nullptr);
    running = CYrelScanParameters::Create(nullptr);
    ASSERT_TRUE(view && running);
    view->Attach(&setup, &setup.requested, 0, &setup.lock);
    running->Attach(&setup, &setup.current, 1, &setup.lock);
    ASSERT_EQ(view->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  }
  void TearDown() override {
    dispatch->Release();
    view->Release();
    running->Release();
  }
  // A put by DISPID, then the value read back by DISPID.
  HRESULT Put(DISPID id, VARIANT value) {
    // The VARIANT is a by-value parameter, so its address can be passed as a one-element argument
    // array. A property put has no result to collect.
    return yrel::com::DispatchInvoke(dispatch, id, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
  }
  VARIANT Get(DISPID id) {
    VARIANT out;
    VariantInit(&out);
    yrel::com::DispatchInvoke(dispatch, id, DISPATCH_PROPERTYGET, nullptr, 0, &out);
    return out;
  }
  CRecordingScanSetup setup;
  CYrelScanParameters* view = nullptr;
  CYrelScanParameters* running = nullptr;
  IDispatch* dispatch = nullptr;
};

// The apply step shared by most plain settings; rows with further steps spell out their own list.
const V kFrame = {"ApplyScanParameters"};

TEST_F(ScanParametersTest, EveryPropertyStoresItsLimitedValueAndAppliesItsRow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Out-of-range numbers are limited, not refused. A width of 13 goes up to the next multiple of
  // 4, 16, and 1 goes to 4. 0x7FFFFFFF must end at 2048, so rounding up must not overflow before
  // the limit is applied. A zoom that is not a number takes the lower limit, 0.7. Flags accept any
  // non-zero value and read back as -1.
  const struct {
    const char* what;
    DISPID id;
    VARIANT put;
    double stored;  // read back
    // Compared as a whole list, so the order of the steps counts as well as their names.
    V applies;
  } cases[] = {
      {"width rounded up to fours", 0, LongVariant(13), 16, kFrame},
      {"width at least 4", 0, LongVariant(1), 4, kFrame},
      {"width at most 2048", 0, LongVariant(5000), 2048, kFrame},
      {"width near the top of the range", 0, LongVariant(0x7FFFFFFF), 2048, kFrame},
      {"lines at least 1", 1, LongVariant(0), 1, kFrame},
      {"lines at most 2048", 1, LongVariant(4096), 2048, kFrame},
      {"sections at least 1", 2, LongVariant(-3), 1, kFrame},
      {"sections unlimited above", 2, LongVariant(5000), 5000, kFrame},
      {"time points at least 1", 3, LongVariant(0), 1, kFrame},
      {"interpolation at least 1", 4, LongVariant(0), 1, kFrame},
      {"section distance", 5, RealVariant(2e-6), 2e-6, kFrame},
      {"rotation", 6, RealVariant(-45.0), -45.0, kFrame},
      {"offset X", 7, RealVariant(1e-5), 1e-5, kFrame},
      {"offset Y", 8, RealVariant(-1e-5), -1e-5, kFrame},
      {"offset Z", 9, RealVariant(3e-6), 3e-6, kFrame},
      {"zoom X at least 0.7", 11, RealVariant(0.1), 0.7, kFrame},
      {"zoom X not a number", 11, RealVariant(nan), 0.7, kFrame},
      {"zoom Y at most 2048", 12, RealVariant(1e6), 2048.0, kFrame},
      {"scan mode", 13, LongVariant(eScanModeLine), eScanModeLine,
       V{"ApplyScanParameters", "ApplyEvents", "ApplyTimeSeries", "ApplyAttenuators"}},
      {"time series flag", 14, LongVariant(5), -1, V{"ApplyScanParameters", "ApplyEvents"}},
      {"bidirectional", 15, LongVariant(1), -1, kFrame},
      {"track multiplexing", 16, LongVariant(eMultiplexTypeFrame), eMultiplexTypeFrame,
       V{"ApplyScanParameters", "ApplyEvents"}},
      {"filter mode", 17, LongVariant(eFilterModeFrame), eFilterModeFrame, kFrame},
      {"filter method", 18, LongVariant(eFilterMethodSum), eFilterMethodSum, kFrame},
      {"averages", 19, LongVariant(4), 4, kFrame},
      {"pixel period", 20, RealVariant(2e-6), 2e-6, V{"ApplyScanParameters", "ApplySplinePixelTime"}},
      {"12 bits", 21, LongVariant(12), 12, kFrame},
      {"fit the frame to the regions", 22, LongVariant(1), -1, kFrame},
      {"scan only the regions", 23, LongVariant(0), 0, kFrame},
      {"stack brightness correction", 24, LongVariant(1), -1, V{"ApplyScanParameters", "ApplyTracks"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Discards what the previous case recorded, so each case is judged on its own steps.
    setup.Calls();
    ASSERT_EQ(Put(c.id, c.put), S_OK);
    EXPECT_EQ(setup.Calls(), c.applies);
    VARIANT back = Get(c.id);
    // Integers, flags and reals are brought to double so that one comparison serves the whole
    // table.
    ASSERT_EQ(VariantChangeType(&back, &back, 0, VT_R8), S_OK);
    EXPECT_DOUBLE_EQ(back.dblVal, c.stored);
  }
  // The last width put was 0x7FFFFFFF, limited to 2048, and later cases did not touch the width.
  EXPECT_EQ(setup.current.GetScanDimensionX(), 2048) << "the current set took the values over";
}

TEST_F(ScanParametersTest, RefusedValuesChangeNothingAndApplyNothing) {
  setup.Calls();
  // The sample width is refused outright, unlike the sizes and zooms, which are limited. Nothing
  // may be stored or applied.
  EXPECT_EQ(view->put_ScanBitsPerSample(10), E_INVALIDARG);
  EXPECT_EQ(view->put_ScanObjective(nullptr), E_INVALIDARG);
  EXPECT_EQ(setup.Calls(), V{});
  BSTR name = yrel::com::BstrFromUtf8("Plan 10x");
  ASSERT_EQ(view->put_ScanObjective(name), S_OK);
  // The name is freed before it is read back, so the view must have kept its own copy of the text.
  SysFreeString(name);
  BSTR back = nullptr;
  ASSERT_EQ(view->get_ScanObjective(&back), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(back), "Plan 10x");
  SysFreeString(back);
  setup.failing.insert("ApplyScanParameters");
  // The value is stored before the apply and is not rolled back when that fails. A caller that
  // gets E_FAIL must not assume that the requested set is unchanged.
  EXPECT_EQ(view->put_ScanDimensionY(64), E_FAIL) << "the hardware refused the frame";
  LONG lines = 0;
  ASSERT_EQ(view->get_ScanDimensionY(&lines), S_OK);
  EXPECT_EQ(lines, 64) << "the requested value stays for the next apply";
  // The running view reads the current set and refuses every put.
  EXPECT_EQ(running->put_ScanDimensionX(64), E_ACCESSDENIED);
  // 8 is an accepted width, so this refusal comes from the read-only state. A width of 10 would be
  // refused earlier as invalid.
  EXPECT_EQ(running->put_ScanBitsPerSample(8), E_ACCESSDENIED);
  LONG width = 0;
  EXPECT_EQ(running->get_ScanDimensionX(&width), S_OK);
  EXPECT_EQ(view->get_ScanDimensionX(nullptr), E_INVALIDARG);
}

TEST_F(ScanParametersTest, TheRegionSwitchesApplyTheFrameAndTheCountTheRegions) {
  ASSERT_EQ(view->put_ScanUseScanRois(FALSE), S_OK);
  EXPECT_EQ(setup.requested.GetScanUseScanRois(), 0);
  // The set stores a true flag as 1, while the same property read by DISPID gives -1.
  ASSERT_EQ(view->put_ScanFitFramesizeToRoi(5), S_OK);
  EXPECT_EQ(setup.requested.GetScanFitFramesizeToRoi(), 1) << "any non-zero value is true";
  // Both switches concern regions but take the frame's apply step; only the region count uses
  // ApplyScanRegions.
  EXPECT_EQ(setup.Calls(), (V{"ApplyScanParameters", "ApplyScanParameters"}));
  ASSERT_EQ(view->put_ScanRoiArraySize(3), S_OK);
  LONG count = 0;
  ASSERT_EQ(view->get_ScanRoiArraySize(&count), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(setup.current.GetScanRoiCount(), 3) << "applied";
  // A negative count is refused before the list is touched, so the three regions remain and no
  // step is recorded.
  EXPECT_EQ(view->put_ScanRoiArraySize(-1), E_INVALIDARG);
  EXPECT_EQ(setup.requested.GetScanRoiCount(), 3);
  ASSERT_EQ(view->put_ScanRoiArraySize(0), S_OK);
  EXPECT_EQ(setup.requested.GetScanRoiCount(), 0);
  EXPECT_EQ(setup.Calls(), (V{"ApplyScanRegions", "ApplyScanRegions"}));
  setup.failing.insert("ApplyScanRegions");
  EXPECT_EQ(view->put_ScanRoiArraySize(1), E_FAIL) << "the hardware refused the regions";
}

TEST_F(ScanParametersTest, ARegionMaskNeedsWholeWordRowsAnExistingRegionAndAnOrigin) {
  ASSERT_EQ(view->put_ScanRoiArraySize(2), S_OK);
  setup.Calls();
  // A row of 33 takes 8 bytes, because rows are filled up to whole words, so ten rows need 80. A
  // size of 79 is therefore too short.
  std::vector<BYTE> bits(RegionMaskBytes(33, 10), 0xA5);
  ASSERT_EQ(bits.size(), 80u);
  const struct {
    const char* what;
    // Each row changes one thing from the valid call. A wrong size or region number leaves region
    // 1 as it was. Width 0 is a valid way to empty it. A negative origin is refused but still
    // empties it, so an error code does not mean that the region survived.
    LONG roi, size, left, top, width, height;
    HRESULT result;
    bool filled;  // region 1 afterwards
  } cases[] = {
      {"whole rows", 1, 80, 4, 5, 33, 10, S_OK, true},
      {"one byte short", 1, 79, 4, 5, 33, 10, E_INVALIDARG, true},
      {"no such region", 2, 80, 4, 5, 33, 10, E_INVALIDARG, true},
      {"negative region", -1, 80, 4, 5, 33, 10, E_INVALIDARG, true},
      {"width 0 empties", 1, 80, 4, 5, 0, 10, S_OK, false},
      {"negative origin empties", 1, 80, -1, 5, 33, 10, E_INVALIDARG, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Start from a filled region 1 each time.
    ASSERT_EQ(view->SetScanRoiMask(1, bits.data(), 80, 0, 0, 33, 10, 0, 4), S_OK);
    // The refill above recorded an apply step of its own, which must not count towards this case.
    setup.Calls();
    EXPECT_EQ(view->SetScanRoiMask(c.roi, bits.data(), c.size, c.left, c.top, c.width, c.height, 2, 3), c.result);
    const CRegionMask* mask = setup.requested.GetScanRoiMask(1);
    // Region 1 exists whatever the case did, so an emptied region is still an object that says it
    // is empty, not a null pointer.
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(!mask->IsEmpty(), c.filled);
    // For the negative origin the requested region is emptied but nothing is applied, so the two
    // sets differ until the next successful apply.
    EXPECT_EQ(setup.Calls(), SUCCEEDED(c.result) ? V{"ApplyScanRegions"} : V{}) << "applied only when stored";
  }
  ASSERT_EQ(view->SetScanRoiMask(0, bits.data(), 80, 4, 5, 33, 10, 2, 3), S_OK);
  const CRegionMask* applied = setup.current.GetScanRoiMask(0);
  ASSERT_NE(applied, nullptr);
  EXPECT_TRUE(applied->Equals(*setup.requested.GetScanRoiMask(0))) << "the current set took the region over";
}

// Takes one object through three states: newly created, it is read-only; attached as writable
// without a set, it reports E_OUTOFMEMORY; attached read-only to the current set, it is back to
// E_ACCESSDENIED. Code that tells these refusals apart depends on the order of the tests.
TEST_F(ScanParametersTest, UnattachedOrReadOnlyViewsRefuseEveryPut) {
  CYrelScanParameters* loose = CYrelScanParameters::Create(nullptr);
  ASSERT_NE(loose, nullptr);
  std::vector<BYTE> bits(8, 0);
  EXPECT_EQ(loose->put_ScanRoiArraySize(1), E_ACCESSDENIED) << "read-only until it is first attached";
  loose->Attach(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(loose->put_ScanRoiArraySize(1), E_OUTOFMEMORY);
  EXPECT_EQ(loose->put_ScanUseScanRois(TRUE), E_OUTOFMEMORY);
  // One byte is also too few for a 32 by 2 mask, so the result shows which test comes first.
  EXPECT_EQ(loose->SetScanRoiMask(0, bits.data(), 1, 0, 0, 32, 2, 0, 0), E_OUTOFMEMORY)
      << "the attachment is tested before the mask";
  // An exception to that order: the sample width is examined before the attachment, so 10 is
  // invalid even without a set.
  EXPECT_EQ(loose->put_ScanBitsPerSample(10), E_INVALIDARG) << "the sample width is tested first";
  LONG width = 0;
  // Reading does not ask for write access but still needs a set.
  EXPECT_EQ(loose->get_ScanDimensionX(&width), E_OUTOFMEMORY);
  loose->Attach(&setup, &setup.current, 1, &setup.lock);
  EXPECT_EQ(loose->put_ScanRoiArraySize(1), E_ACCESSDENIED);
  EXPECT_EQ(loose->put_ScanFitFramesizeToRoi(TRUE), E_ACCESSDENIED);
  EXPECT_EQ(setup.Calls(), V{});
  IUnknown* unknown = nullptr;
  // Success hands out a new reference, which is released at once. The refused query after it gives
  // nothing to release.
  ASSERT_EQ(loose->QueryInterface(__uuidof(IYrelRunningScanParameters), reinterpret_cast<void**>(&unknown)), S_OK);
  unknown->Release();
  EXPECT_EQ(loose->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE)
      << "without a controller nothing else is answered";
  loose->Release();
}

}  // namespace
