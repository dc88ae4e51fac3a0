// The render memory's probe of the display's memory when the display
// driver's registry entry gives none: the first DirectDraw object of
// "DDRAW.DLL" tells it, here the platform's layer; a library without that
// entry, or none, leaves the probe to the physical memory.
#include <gtest/gtest.h>

#include <cstdint>

#include "dataserver/foundation/RegistryPath.h"
#include "dataserver/render3d/device/RenderMemoryManager.h"
#include "platform/base/Module.h"
#include "platform/d3d/Direct3dModules.h"
#include "platform/win/SystemMetrics.h"

namespace DisplayMemoryProbeTests {
namespace {

int64_t Screens() { return 7LL * GetSystemMetrics(SM_CXSCREEN) * GetSystemMetrics(SM_CYSCREEN); }

// The display driver's entry with the given memory size (0: none given).
void SeedDriverEntry(long bytes) {
  CRegistryPath map;
  ASSERT_TRUE(map.SetBasePath("Machine\\HARDWARE\\DEVICEMAP\\VIDEO"));
  map.WriteString(nullptr, "\\Device\\Video0", "\\Registry\\Machine\\System\\ControlSet001\\Video\\{probe}\\0000");
  CRegistryPath display;
  ASSERT_TRUE(display.SetBasePath("Machine\\System\\ControlSet001\\Video\\{probe}\\0000"));
  display.WriteLong(nullptr, "HardwareInformation.MemorySize", bytes);
}

TEST(DisplayMemoryProbe, TheLayersDirectDrawTellsTheMemoryWhenTheDriverEntryGivesNone) {
  SeedDriverEntry(0);
  yrel::platform::RegisterLibraryAlias("DDRAW.DLL", "/nonexistent/ddraw.so");
  const int64_t withoutLibrary = CRenderMemoryManager::ProbeVideoMemorySize();
  yrel::platform::RegisterLibraryAlias("DDRAW.DLL", STUB_DDRAW_NONE);
  EXPECT_EQ(CRenderMemoryManager::ProbeVideoMemorySize(), withoutLibrary) << "a library without the entry";
  yrel::platform::d3d::RegisterDirect3dModules();
  EXPECT_EQ(CRenderMemoryManager::ProbeVideoMemorySize(), (int64_t(256) << 20) - Screens()) << "the layer's display";
  EXPECT_NE(withoutLibrary, (int64_t(256) << 20) - Screens());
  SeedDriverEntry(long(Screens() + 4096));
  EXPECT_EQ(CRenderMemoryManager::ProbeVideoMemorySize(), 4096) << "the driver's entry comes first";
  SeedDriverEntry(0);
}

}  // namespace
}  // namespace DisplayMemoryProbeTests
