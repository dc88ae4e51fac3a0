// The scan-region members of the requested set: stored, then applied by
// their group; the mask size, region and origin tests; refusals for an
// unattached or read-only view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/dataserver/RegionMask.h"
#include "scan/automation/YrelScanParameters.h"
#include "scan/automation/tests/RecordingScanSetup.h"
#include "scan/parameters/RegionMask.h"

namespace {

using V = std::vector<std::string>;

class ScanParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view = CYrelScanParameters::Create(nullptr);
    ASSERT_NE(view, nullptr);
    view->Attach(&setup, &setup.requested, 0, &setup.lock);
  }
  void TearDown() override { view->Release(); }
  CRecordingScanSetup setup;
  CYrelScanParameters* view = nullptr;
};

TEST_F(ScanParametersTest, TheRegionSwitchesApplyTheFrameAndTheCountTheRegions) {
  ASSERT_EQ(view->put_ScanUseScanRois(FALSE), S_OK);
  EXPECT_EQ(setup.requested.GetScanUseScanRois(), 0);
  ASSERT_EQ(view->put_ScanFitFramesizeToRoi(5), S_OK);
  EXPECT_EQ(setup.requested.GetScanFitFramesizeToRoi(), 1) << "any non-zero value is true";
  EXPECT_EQ(setup.Calls(), (V{"ApplyScanParameters", "ApplyScanParameters"}));
  ASSERT_EQ(view->put_ScanRoiArraySize(3), S_OK);
  EXPECT_EQ(setup.requested.GetScanRoiCount(), 3);
  EXPECT_EQ(setup.current.GetScanRoiCount(), 3) << "applied";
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
  std::vector<BYTE> bits(RegionMaskBytes(33, 10), 0xA5);
  ASSERT_EQ(bits.size(), 80u);
  const struct {
    const char* what;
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
    setup.Calls();
    EXPECT_EQ(view->SetScanRoiMask(c.roi, bits.data(), c.size, c.left, c.top, c.width, c.height, 2, 3), c.result);
    const CRegionMask* mask = setup.requested.GetScanRoiMask(1);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(!mask->IsEmpty(), c.filled);
    EXPECT_EQ(setup.Calls(), SUCCEEDED(c.result) ? V{"ApplyScanRegions"} : V{}) << "applied only when stored";
  }
  ASSERT_EQ(view->SetScanRoiMask(0, bits.data(), 80, 4, 5, 33, 10, 2, 3), S_OK);
  const CRegionMask* applied = setup.current.GetScanRoiMask(0);
  ASSERT_NE(applied, nullptr);
  EXPECT_TRUE(applied->Equals(*setup.requested.GetScanRoiMask(0))) << "the current set took the region over";
}

TEST_F(ScanParametersTest, UnattachedOrReadOnlyViewsRefuseEveryPut) {
  CYrelScanParameters* loose = CYrelScanParameters::Create(nullptr);
  ASSERT_NE(loose, nullptr);
  std::vector<BYTE> bits(8, 0);
  EXPECT_EQ(loose->put_ScanRoiArraySize(1), E_ACCESSDENIED) << "read-only until it is first attached";
  loose->Attach(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(loose->put_ScanRoiArraySize(1), E_OUTOFMEMORY);
  EXPECT_EQ(loose->put_ScanUseScanRois(TRUE), E_OUTOFMEMORY);
  EXPECT_EQ(loose->SetScanRoiMask(0, bits.data(), 1, 0, 0, 32, 2, 0, 0), E_OUTOFMEMORY)
      << "the attachment is tested before the mask";
  loose->Attach(&setup, &setup.current, 1, &setup.lock);
  EXPECT_EQ(loose->put_ScanRoiArraySize(1), E_ACCESSDENIED);
  EXPECT_EQ(loose->put_ScanFitFramesizeToRoi(TRUE), E_ACCESSDENIED);
  EXPECT_EQ(setup.Calls(), V{});
  IUnknown* unknown = nullptr;
  ASSERT_EQ(loose->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  unknown->Release();
  IDispatch* dispatch = nullptr;
  EXPECT_EQ(loose->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), E_NOINTERFACE)
      << "without a controller nothing else is answered";
  loose->Release();
}

}  // namespace
