// A vector overlay block, loaded, saved again, turned into region masks and
// drawn and hit at a small zoom.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dataserver/overlay/VectorOverlay.h"
#include "platform/win/gdi/WinGdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CVectorOverlay* overlay = new CVectorOverlay;
  if (overlay->LoadFromBuffer(data, size, 1.0, 1.0)) {
    int saved = 0;
    // The saved block comes back as memory the caller must free; its length is not used further.
    std::free(overlay->SaveToBuffer(saved));
    const RECT image{0, 0, 512, 512};
    // With 3 elements the indexes are -1, 0, 1 and 2, and the cap ends the loop at 7. In C++ -1 %
    // 2 is -1, which is not zero, so the last argument goes TRUE, FALSE, TRUE, FALSE.
    for (int index = -1; index < overlay->GetElementCount() && index < 8; ++index) {
      // Starts as null on each pass, so the free below is harmless when no mask was made.
      DWORD* mask = nullptr;
      RECT bounds{};
      overlay->MakeRoiMask(&mask, &bounds, image, index, 1.0, index % 2 ? TRUE : FALSE);
      std::free(mask);
    }
    BITMAPINFO info{};
    // The negative height asks for a top-down bitmap.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 64, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    overlay->SetViewMapping(RECT{0, 0, 64, 64}, RECT{0, 0, 128, 128}, 0.5, 0.5);
    overlay->Draw(dc);
    overlay->SetDrawingMode(kOverlaySelect, FALSE);
    overlay->OnButtonDown(10, 10);
    overlay->OnMouseDrag(20, 15);
    overlay->OnButtonUp(20, 15);
    RECT area{};
    overlay->GetBoundingRect(&area);
    // The bitmap has to leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  overlay->DropUse();
  return 0;
}
