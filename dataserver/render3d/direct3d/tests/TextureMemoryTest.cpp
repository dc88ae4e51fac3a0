// The texture memory each Direct3D back-end reports.
#include "dataserver/render3d/direct3d/TextureMemory.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d/D3D8Types.h"

namespace {

// The result is the smallest adapter memory plus the sum of the bookings: 1000 and 3000 with
// bookings of 100, 0 and 20 give 1000 + 120 = 1120. One software adapter, or one without a device,
// brings the whole result to 0, bookings included.
TEST(TextureMemory, Direct3D8TakesTheSmallestDeviceAndTheLastAdaptersBookings) {
  // Hardware and mixed vertex processing both count as hardware here, and the pure flag beside
  // hardware changes nothing.
  constexpr DWORD kHard = D3DCREATE_HARDWARE_VERTEXPROCESSING, kMixed = D3DCREATE_MIXED_VERTEXPROCESSING,
                  kSoft = D3DCREATE_SOFTWARE_VERTEXPROCESSING, kPure = D3DCREATE_PUREDEVICE;
  struct Case {
    const char* what;
    std::vector<Direct3D8AdapterMemory> adapters;
    std::vector<DWORD> bookings;
    DWORD memory;
  } cases[] = {
      {"no adapters", {}, {}, 0},
      {"one hardware adapter", {{kHard | kPure, true, 64u << 20}}, {}, 64u << 20},
      {"plus the last adapter's bookings", {{kHard, true, 1000}, {kMixed, true, 3000}}, {100, 0, 20}, 1120},
      {"above 2 GB compares unsigned", {{kHard, true, 0xC0000000u}, {kHard, true, 0x90000000u}}, {}, 0x90000000u},
      {"a software adapter", {{kHard, true, 1000}, {kSoft, true, 500}}, {10}, 0},
      {"an adapter without device", {{kHard, false, 1000}}, {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Direct3D8TextureMemory(c.adapters, c.bookings), c.memory) << c.what;
}

// 1024 * 768 * 7 is 5505024, which leaves 2883584 of 8388608 bytes. At 1600 x 1200 the screen
// needs 13440000, more than there is, and the result has to stop at 0 instead of wrapping round to
// a huge unsigned value. One software device makes the total 0, whatever the other one has.
TEST(TextureMemory, Direct3D7LeavesSevenBytesPerScreenPixel) {
  struct Case {
    const char* what;
    std::vector<Direct3D7AdapterMemory> adapters;
    int width, height;
    DWORD memory;
  } cases[] = {
      {"8 MB at 1024 x 768", {{true, 8388608}}, 1024, 768, 2883584},
      {"8 MB at 1600 x 1200", {{true, 8388608}}, 1600, 1200, 0},
      {"the smaller of two", {{true, 16u << 20}, {true, 8388608}}, 1024, 768, 2883584},
      {"one software device", {{true, 16u << 20}, {false, 16u << 20}}, 640, 480, 0},
      {"exactly used up", {{true, 7 * 100 * 100}}, 100, 100, 0},
      {"no adapters", {}, 640, 480, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Direct3D7TextureMemory(c.adapters, c.width, c.height), c.memory) << c.what;
}

}  // namespace
