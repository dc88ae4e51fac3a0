#pragma once
// GDI objects as the framework wraps them: the handle, deleted with the
// wrapper. CFont adds the framework's point-size creation.
//
// Ownership: the wrapper owns the handle it created or was given by Attach.
#include "platform/win/gdi/WinGdi.h"

class CDC;

class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject() { DeleteObject(); }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
};

class CFont : public CGdiObject {
 public:
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  BOOL CreateFontIndirect(const LOGFONTA* font);
  // pointSize in tenths of a point, measured on dc (the screen for null).
  BOOL CreatePointFont(int pointSize, LPCSTR face, CDC* dc = nullptr);
};
