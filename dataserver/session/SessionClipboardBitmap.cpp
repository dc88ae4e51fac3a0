// The session's paste of the clipboard's bitmap into a new image window.
#include <vector>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/SessionOperations.h"
#include "platform/win/Clipboard.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr LONG kXYDisplayMode = 2;
constexpr COLORREF kChannelColours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

// The pixels of the clipboard's bitmap, top row first, 0x00RRGGBB each.
struct ClipboardPixels {
  LONG width = 0, height = 0;
  std::vector<DWORD> pixels;
};

bool ReadClipboardBitmap(ClipboardPixels& out) {
  if (!::OpenClipboard(nullptr)) return false;
  bool read = false;
  if (auto bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP))) {
    BITMAP info{};
    if (::GetObjectA(bitmap, sizeof info, &info) && info.bmWidth > 0 && info.bmHeight > 0) {
      out.width = info.bmWidth, out.height = info.bmHeight;
      out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
      BITMAPINFO dib{};
      dib.bmiHeader = BITMAPINFOHEADER{40, out.width, -out.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      HDC screen = ::GetDC(nullptr);
      read = screen && ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(out.height), out.pixels.data(), &dib,
                                   DIB_RGB_COLORS) == out.height;
      if (screen) ::ReleaseDC(nullptr, screen);
    }
  }
  ::CloseClipboard();
  return read;
}

}  // namespace

BOOL CDarvoSessionRoot::CanPasteClipboardBitmap() { return ::IsClipboardFormatAvailable(CF_BITMAP); }

CRecordingDocument* CDarvoSessionRoot::PasteClipboardBitmap() {
  ClipboardPixels bitmap;
  CSessionOperations* operations = EnsureOperations();
  if (!operations || !ReadClipboardBitmap(bitmap)) return nullptr;
  CRecordingDocument* document = operations->MakeNewImageDocument(bitmap.width, bitmap.height, 1, 1, 3,
                                                                  kImageType8Bit, kXYDisplayMode, TRUE);
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store) return nullptr;
  for (LONG y = 0; y < bitmap.height; ++y) {
    const auto* row = reinterpret_cast<const BYTE*>(&bitmap.pixels[static_cast<size_t>(y * bitmap.width)]);
    // Blue, green and red bytes of each pixel; red is channel 0.
    for (int c = 0; c < 3; ++c)
      store->WriteLineStrided(c, 0, 0, y, bitmap.width * 4, kImageType8Bit, 4, row + 2 - c);
  }
  CChannelColorTable* colours = nullptr;
  if (store->GetChannelColorTable(&colours) && colours) {
    for (int c = 0; c < 3; ++c) colours->SetChannelColor(c, static_cast<int>(kChannelColours[c]));
    colours->DropUse();
    store->ApplyChannelColors();
  }
  document->SetModifiedFlag(TRUE);
  document->ViewManager().RefreshCurrentDisplay();
  document->ViewManager().RedrawImage();
  RefreshCurrentDocument();
  return document;
}
