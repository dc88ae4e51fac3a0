// The stored settings of a pseudo-3D surface (as print sheets and views
// hand them on): read into a renderer, then drawn, measured and exported.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/topography/Pseudo3dRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CParameterArchive archive;
  if (!archive.SetBuffer(data, static_cast<DWORD>(size))) return 0;
  archive.StartReading();
  CPseudo3dRenderer renderer;
  // Settings that do not load end the run before anything is drawn.
  if (!renderer.Serialize(archive)) return 0;
  constexpr int kWidth = 16, kHeight = 12;
  std::vector<BYTE> plane(kWidth * kHeight);
  // The cast keeps the low byte, which gives a repeatable uneven surface: i = 6 gives 222, i = 7
  // gives 259 and so 3.
  for (int i = 0; i < kWidth * kHeight; ++i) plane[static_cast<size_t>(i)] = static_cast<BYTE>(i * 37);
  const RECT all{0, 0, kWidth, kHeight};
  RECT measured{0, 0, 160, 120};
  // This pass has no device context and works on its own rectangle, so the drawing pass below
  // starts from an untouched one.
  renderer.Render(nullptr, &measured, all, plane.data(), kWidth, kHeight, kWidth, -1, -1, -1, TRUE);
  BITMAPINFO info{};
  // A row is 160 * 3 = 480 bytes, already a multiple of 4, so it needs no padding.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 160, -120, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT target{0, 0, 160, 120};
  renderer.Render(dc, &target, all, plane.data(), kWidth, kHeight, kWidth, -1, -1, -1, TRUE);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  CSafeString text;
  // The height comes last here but stands between the two widths in Render, so the argument lists
  // are not interchangeable.
  renderer.CopyValuesAsTable(text, all, plane.data(), kWidth, kWidth, kHeight);
  return 0;
}
