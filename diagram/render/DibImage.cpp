/*
 * Lets GDI draw into and copy from the pixels of a bitmap image. CreateDib copies the pixel list
 * into a DIB section and points the image at that memory, and CreateMemoryDc selects the section
 * into a device context; teardown runs in the opposite order. GetDc builds both on demand and
 * keeps them, while Blit removes whatever it had to create itself. Draw adds a colour replacement
 * on a temporary copy, and DrawInRect clips the image and fills the area around it.
 */
#include "diagram/render/DibImage.h"

#include <algorithm>
#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/render/DrawContext.h"
#include "platform/com/HResult.h"
#include "platform/win/WinUser.h"

namespace {

// A COLORREF (0x00BBGGRR) in palette order (0x00RRGGBB).
uint32_t PaletteOrder(COLORREF colour) {
  // Swaps the red and blue bytes and drops the top one: 0x00112233 becomes 0x00332211.
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

}  // namespace

CDibImage::~CDibImage() { DeleteDib(); }

void CDibImage::Clear() {
  // The section goes first, so that the pixel pointer is back on the base class's own list before
  // that is cleared.
  DeleteDib();
  CBitmapImage::Clear();
}

HRESULT CDibImage::Create(int width, int height, int bytesPerPixel) {
  DeleteDib();
  return CBitmapImage::Create(width, height, bytesPerPixel);
}

// GDI may batch its drawing, so it is flushed before the pixels are touched directly. The flag is
// cleared here, so code that draws again must call GetDc again, even if it still holds the DC. If
// the flush fails, the result is null and the flag stays set for the next call.
uint8_t* CDibImage::GetPixels() {
  if (m_gdiPending) {
    if (!GdiFlush()) {
      RecordOsError(kPlotwerkErrOsError);
      return nullptr;
    }
    m_gdiPending = false;
  }
  return CBitmapImage::GetPixels();
}

HRESULT CDibImage::CreateDib() {
  DeleteDib();
  int width = GetWidth(), height = GetHeight();
  if (width <= 0 || height <= 0) return RecordError(E_INVALIDARG);
  // BITMAPINFO itself declares room for one colour; this struct has the full table of an 8-bit
  // image behind the header.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;  // bottom row first
  info.header.biPlanes = 1;
  info.header.biCompression = BI_RGB;
  const std::vector<uint32_t>& palette = Palette();
  info.header.biBitCount = palette.empty() ? 32 : 8;
  // A 0x00RRGGBB value lies in little-endian memory as blue, green, red, zero, which is the layout
  // of RGBQUAD, so the palette can be copied as it is.
  if (!palette.empty()) std::memcpy(info.colours, palette.data(), sizeof(uint32_t) * palette.size());
  void* bits = nullptr;
  m_dib = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!m_dib || !bits) {
    m_dib = nullptr;
    return RecordOsError(kPlotwerkErrOsError);
  }
  std::vector<uint8_t>& pixels = PixelList();
  // The smaller of image size and list size bounds the copy.
  size_t bytes = std::min(static_cast<size_t>(GetStride()) * static_cast<size_t>(height), pixels.size());
  std::memcpy(bits, pixels.data(), bytes);
  // From here on pixel access goes to the section and the list keeps its old content. Pointers
  // fetched earlier still refer to the list.
  PointPixelsAt(static_cast<uint8_t*>(bits));
  return S_OK;
}

void CDibImage::DeleteDib() {
  // A bitmap cannot be deleted while it is selected into a DC, so the DC goes first.
  DeleteMemoryDc();
  if (m_dib) {
    DeleteObject(m_dib);
    m_dib = nullptr;
    std::vector<uint8_t>& pixels = PixelList();
    // Pixel access returns to the list; what was drawn into the section is not copied back.
    PointPixelsAt(pixels.empty() ? nullptr : pixels.data());
  }
  m_gdiPending = false;
}

HRESULT CDibImage::CreateMemoryDc() {
  if (!m_dib) return RecordError(E_UNEXPECTED);
  if (m_memoryDc) return S_OK;
  HWND desktop = GetDesktopWindow();
  HDC screen = GetDC(desktop);
  // The screen DC serves just as a model and is released at once. If it is null,
  // CreateCompatibleDC still makes a DC matching the screen.
  m_memoryDc = CreateCompatibleDC(screen);
  if (screen) ReleaseDC(desktop, screen);
  if (!m_memoryDc) return RecordError(kPlotwerkErrDrawingResources);
  // A new memory DC may answer its first selection with null: check the result.
  m_displaced = SelectObject(m_memoryDc, m_dib);
  if (GetCurrentObject(m_memoryDc, OBJ_BITMAP) != m_dib) {
    DeleteDC(m_memoryDc);
    m_memoryDc = nullptr;
    return RecordError(kPlotwerkErrDrawingResources);
  }
  return S_OK;
}

void CDibImage::DeleteMemoryDc() {
  if (!m_memoryDc) return;
  // Puts the original bitmap back, which frees the section for deletion. m_displaced can be null
  // when the first selection returned null.
  if (m_displaced) SelectObject(m_memoryDc, m_displaced);
  DeleteDC(m_memoryDc);
  m_memoryDc = nullptr;
  m_displaced = nullptr;
}

// The DC stays owned by the image and ends with DeleteDib, so the caller must not delete it. The
// pending flag is set on each successful call, because any use of the DC may leave batched
// drawing.
HRESULT CDibImage::GetDc(HDC* dc) {
  if (!dc) return RecordError(E_POINTER);
  *dc = nullptr;
  if (!m_dib)
    if (HRESULT hr = CreateDib(); FAILED(hr)) return hr;
  if (HRESULT hr = CreateMemoryDc(); FAILED(hr)) return hr;
  *dc = m_memoryDc;
  m_gdiPending = true;
  return S_OK;
}

HRESULT CDibImage::Blit(HDC target, int x, int y, int width, int height, int sourceX, int sourceY, bool copyOnly) {
  // Noted before anything is created, so that the end of the method removes just what this call
  // added and a DC handed out by GetDc survives.
  bool ownDib = !m_dib, ownDc = !m_memoryDc;
  HRESULT hr = S_OK;
  if (ownDib) hr = CreateDib();
  if (SUCCEEDED(hr) && ownDc) hr = CreateMemoryDc();
  if (SUCCEEDED(hr) && !Palette().empty()) {
    // The section received its colours when it was created; setting them again picks up palette
    // changes made since.
    if (!SetDIBColorTable(m_memoryDc, 0, 256, reinterpret_cast<const RGBQUAD*>(Palette().data())))
      hr = RecordOsError(kPlotwerkErrOsError);
  }
  if (SUCCEEDED(hr)) {
    BOOL done;
    if (copyOnly) {
      done = BitBlt(target, x, y, width, height, m_memoryDc, sourceX, sourceY, SRCCOPY);
    } else {
      done = SetStretchBltMode(target, COLORONCOLOR) &&
             StretchBlt(target, x, y, width, height, m_memoryDc, sourceX, sourceY, width, height, SRCCOPY);
    }
    if (!done) hr = RecordOsError(kPlotwerkErrOsError);
  }
  // DeleteDib also removes the DC, so one of the two branches is enough. They run after failures
  // as well.
  if (ownDib) {
    DeleteDib();
  } else if (ownDc) {
    DeleteMemoryDc();
  }
  return hr;
}

HRESULT CDibImage::Draw(HDC target, int x, int y, int width, int height, int sourceX, int sourceY, LONG newColour,
                        LONG keyColour, bool copyOnly) {
  // Without both colours there is nothing to replace, and the image is drawn without the cost of a
  // copy.
  if (newColour == ColourNone || keyColour == ColourNone)
    return Blit(target, x, y, width, height, sourceX, sourceY, copyOnly);
  // The replacement is done on a copy, so this image keeps its colours.
  CDibImage keyed;
  if (!keyed.CopyFrom(this)) return GetRecordedError();
  uint32_t key = PaletteOrder(CDrawContext::ResolveColour(keyColour));
  uint32_t replacement = PaletteOrder(CDrawContext::ResolveColour(newColour));
  if (keyed.GetBytesPerPixel() == 1) {
    uint32_t palette[256];
    keyed.GetPaletteEntries(0, 256, palette);
    // For 8-bit images changing the palette entries recolours every pixel that uses them, with no
    // pass over the pixels.
    for (uint32_t& entry : palette)
      if ((entry & 0xFFFFFF) == key) entry = replacement;
    keyed.SetPaletteEntries(0, 256, palette);
  } else {
    uint8_t* pixels = keyed.GetPixels();
    size_t count = static_cast<size_t>(keyed.GetWidth()) * static_cast<size_t>(keyed.GetHeight());
    for (size_t i = 0; i < count; ++i) {
      uint32_t value;
      std::memcpy(&value, pixels + 4 * i, 4);
      // The top byte is left out of the comparison and kept in the result.
      if ((value & 0xFFFFFF) == key) {
        value = (value & 0xFF000000u) | replacement;
        std::memcpy(pixels + 4 * i, &value, 4);
      }
    }
  }
  return keyed.Blit(target, x, y, width, height, sourceX, sourceY, copyOnly);
}

// The rectangle is first cut to the clip area, then the visible part of the image is drawn, and
// four bands in the back colour cover the rest. backColour also replaces keyColour within the
// image, so those pixels blend into the surroundings.
HRESULT CDibImage::DrawInRect(HANDLE target, int left, int top, int right, int bottom, int imageX, int imageY,
                              LONG backColour, LONG keyColour) {
  CDrawContext context(target);
  if (HRESULT hr = context.Attach(); FAILED(hr)) return hr;
  if (!context.GetDrawDc()) return RecordError(E_UNEXPECTED);
  if (HRESULT hr = context.SetBackColour(backColour); FAILED(hr)) return hr;
  left = std::max(left, context.ClipLeft());
  top = std::max(top, context.ClipTop());
  right = std::min(right, context.ClipRight());
  bottom = std::min(bottom, context.ClipBottom());
  int x0 = std::max(left, imageX), y0 = std::max(top, imageY);
  int x1 = std::min(right, imageX + GetWidth()), y1 = std::min(bottom, imageY + GetHeight());
  HRESULT hr = S_OK;
  if (x0 < x1 && y0 < y1) {
    // The source offset skips the hidden part: with imageX = -10 and left = 0, drawing starts at
    // image column 10.
    hr = Draw(context.GetDrawDc(), x0, y0, x1 - x0, y1 - y0, x0 - imageX, y0 - imageY, backColour, keyColour,
              context.IsRaster());
  } else {
    // Nothing of the image shows: the bands below cover the rectangle.
    x0 = x1 = right;
    y0 = y1 = bottom;
  }
  // Left and right bands take the full height, top and bottom bands the full width, so they
  // overlap in the corners, all in the same colour.
  if (SUCCEEDED(hr)) hr = context.FillRect(left, top, x0, bottom);
  if (SUCCEEDED(hr)) hr = context.FillRect(left, top, right, y0);
  if (SUCCEEDED(hr)) hr = context.FillRect(x1, top, right, bottom);
  if (SUCCEEDED(hr)) hr = context.FillRect(left, y1, right, bottom);
  HRESULT released = context.Release();
  // An earlier drawing error takes precedence over one from Release.
  return FAILED(hr) ? hr : released;
}
