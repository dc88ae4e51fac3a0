// The Direct3D 7 device each mode takes from an adapter's devices.
#include "dataserver/render3d/direct3d/Direct3D7Choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"

namespace {

// Runs ChooseDirect3D7Device on lists of capability masks and checks the index it stores for modes
// 0, 1 and 2, then the refusal of mode 3. The lists differ in which of the two bits below their
// devices carry, so a case reaches either the device a mode prefers or its fallback.
constexpr DWORD kRaster = D3DDEVCAPS_HWRASTERIZATION, kLight = D3DDEVCAPS_HWTRANSFORMANDLIGHT;

TEST(Direct3D7Choice, EachModeTakesTheFirstDeviceOfItsMasks) {
  // Software, hardware rasterizer, transform and lighting (other bits set too).
  const std::vector<DWORD> three = {0x10, kRaster | 0x2, kRaster | kLight | 0x4};
  // Mode 0 finds no software device here and takes index 1, the rasterizer without the lighting
  // bit, although index 0 comes first.
  const std::vector<DWORD> noSoftware = {kRaster | kLight, kRaster};
  const std::vector<DWORD> softwareOnly = {0, 0};
  const std::vector<DWORD> lightOnly = {kLight};
  struct Case {
    const char* what;
    const std::vector<DWORD>* devices;
    int mode, chosen;
  } cases[] = {
      {"mode 0 of three", &three, 0, 0},
      {"mode 1 of three", &three, 1, 1},
      {"mode 2 of three", &three, 2, 2},
      {"mode 0 falls back to the rasterizer", &noSoftware, 0, 1},
      {"mode 2 without transform and lighting", &softwareOnly, 2, 0},
      {"mode 1 on software devices only", &softwareOnly, 1, 0},
      {"nothing matches: device 0", &lightOnly, 1, 0},
  };
  for (const Case& c : cases) {
    int chosen = -1;
    EXPECT_EQ(ChooseDirect3D7Device(*c.devices, c.mode, &chosen), S_OK) << c.what;
    EXPECT_EQ(chosen, c.chosen) << c.what;
  }
  int chosen = -1;
  // An error recorded earlier could satisfy the last check, so the record is emptied before the
  // refused call.
  ClearRecordedError();
  EXPECT_EQ(ChooseDirect3D7Device(three, 3, &chosen), E_INVALIDARG);
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
}

}  // namespace
