/*
 * Keeps a 32-bit picture in a DIB section and paints it centred into a target, with the background
 * colour around it. Resize makes the bitmap, GetDC selects it into a memory DC on first demand,
 * and Paint copies from that DC. The object owns both handles, and Release gives them up together,
 * so a DC or bits pointer from before a change of size must not be used afterwards.
 */
#include "dataserver/render3d/core/DibSurface.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "platform/com/HResult.h"
#include "platform/win/WinUser.h"

namespace {

// An inverted or empty rectangle is skipped, which lets callers pass bands without checking them.
void FillArea(HDC target, const RECT& area, HBRUSH brush) {
  if (area.left < area.right && area.top < area.bottom) FillRect(target, &area, brush);
}

HRESULT FillWhole(HDC target, const RECT& area, COLORREF background) {
  HBRUSH brush = CreateSolidBrush(background);
  if (!brush) return RecordOsError(kErrOsError);
  FillArea(target, area, brush);
  DeleteObject(brush);
  return S_OK;
}

}  // namespace

void CDibSurface::Release() {
  if (m_dc) {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back in
    // before the DC and then the bitmap are deleted.
    if (m_previous) SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
  }
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  m_previous = nullptr;
  m_dc = nullptr;
  m_width = m_height = 0;
  m_bits = nullptr;
}

HRESULT CDibSurface::Resize(int width, int height) {
  // An unchanged size keeps the bitmap, its pixels and the DC.
  if (width == m_width && height == m_height) return S_OK;
  // Checked before Release, so a negative size leaves the present picture intact.
  if (width < 0 || height < 0) return RecordError(E_INVALIDARG);
  Release();
  if (width == 0 || height == 0) return S_OK;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A positive height makes the DIB bottom-up: m_bits starts with the lowest row.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    return RecordOsError(kErrOsError);
  }
  m_bitmap = bitmap;
  m_bits = bits;
  m_width = width;
  m_height = height;
  return S_OK;
}

HDC CDibSurface::GetDC() {
  if (!m_bitmap || m_width <= 0 || m_height <= 0) {
    RecordError(kErrBitmapEmpty);
    return nullptr;
  }
  // The DC stays owned by the surface; callers must not delete it.
  if (m_dc) return m_dc;
  // Compatible with the screen (no screen DC taken: the platform makes one
  // with a surface of the whole desktop).
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = memory ? SelectObject(memory, m_bitmap) : nullptr;
  // The DC's first bitmap may have no handle of its own: the bitmap now selected tells.
  if (!memory || GetCurrentObject(memory, OBJ_BITMAP) != m_bitmap) {
    if (memory) DeleteDC(memory);
    RecordOsError(kErrOsError);
    return nullptr;
  }
  m_dc = memory;
  m_previous = previous;
  return m_dc;
}

HRESULT CDibSurface::Paint(HDC target, RECT area, int dx, int dy, COLORREF background) {
  // An empty surface is no error: the area just gets the background.
  if (m_width <= 0 || m_height <= 0) {
    if (!target) return RecordError(E_INVALIDARG);
    return FillWhole(target, area, background);
  }
  HRESULT result = E_UNEXPECTED;
  try {
    result = PaintInto(target, area, dx, dy, background);
  } catch (CYrelError* error) {
    // The exception is thrown as a pointer, so it is freed here; the code to return comes from the
    // error record.
    delete error;
    result = GetRecordedError();
  } catch (...) {
    result = RecordError(E_UNEXPECTED);
  }
  // After a failure the area is still filled, but the caller gets the first error and not the
  // result of this fill.
  if (FAILED(result) && target) FillWhole(target, area, background);
  return result;
}

HRESULT CDibSurface::PaintInto(HDC target, const RECT& area, int dx, int dy, COLORREF background) {
  if (!target) return RecordError(E_INVALIDARG);
  if (!m_bitmap) return RecordError(E_UNEXPECTED);
  HDC source = GetDC();
  if (!source) return GetRecordedError();
  RECT picture;
  // An area from 0 to 100 and a width of 40 put the left side at 30; dx = 80 moves it to 110,
  // fully outside, and the else branch below applies.
  picture.left = (area.left + area.right - m_width) / 2 + dx;
  picture.top = (area.top + area.bottom - m_height) / 2 + dy;
  picture.right = picture.left + m_width;
  picture.bottom = picture.top + m_height;
  RECT overlap{};
  if (IntersectRect(&overlap, &picture, &area)) {
    if (!BitBlt(target, overlap.left, overlap.top, overlap.right - overlap.left, overlap.bottom - overlap.top, source,
                overlap.left - picture.left, overlap.top - picture.top, SRCCOPY))
      return RecordOsError(kErrOsError);
  } else {
    // With this empty overlap at the top left corner the first two bands are empty and the last
    // two each cover the area.
    overlap = RECT{area.left, area.top, area.left, area.top};  // the bands cover the whole area
  }
  HBRUSH brush = CreateSolidBrush(background);
  if (!brush) return RecordOsError(kErrOsError);
  // The bands go around the picture, not under it, so its pixels are not painted twice. They share
  // the corners, which does no harm with a single colour.
  FillArea(target, RECT{area.left, area.top, overlap.left, area.bottom}, brush);
  FillArea(target, RECT{area.left, area.top, area.right, overlap.top}, brush);
  FillArea(target, RECT{overlap.right, area.top, area.right, area.bottom}, brush);
  FillArea(target, RECT{area.left, overlap.bottom, area.right, area.bottom}, brush);
  DeleteObject(brush);
  return S_OK;
}
