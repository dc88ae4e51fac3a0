/*
 * Keeps one GDI handle per wrapper, deletes it at most once, and makes fonts from a LOGFONTA or a
 * point size.
 */
#include "platform/afx/GdiObject.h"

#include <cstring>

#include "platform/afx/Dc.h"

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object || m_hObject) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  BOOL deleted = ::DeleteObject(m_hObject);
  m_hObject = nullptr;
  return deleted;
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) {
  return font && Attach(::CreateFontIndirectA(font));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC* dc) {
  HDC hdc = dc ? dc->m_hDC : ::GetDC(nullptr);
  int dpi = hdc ? ::GetDeviceCaps(hdc, LOGPIXELSY) : 96;
  if (!dc && hdc) ::ReleaseDC(nullptr, hdc);
  if (dpi <= 0) dpi = 96;
  // Tenths of a point, so 720 to the inch: 120 (12 points) at 96 dpi gives (11520 + 360) / 720 =
  // 16 and a height of -16.
  LOGFONTA log{};
  // Rounded as the system's MulDiv rounds; negative: a character height.
  log.lfHeight = -((pointSize * dpi + 360) / 720);
  if (face) std::strncpy(log.lfFaceName, face, sizeof log.lfFaceName - 1);
  return CreateFontIndirect(&log);
}
