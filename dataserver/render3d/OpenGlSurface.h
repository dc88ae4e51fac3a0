#pragma once
// COpenGlSurface: the child window a pseudo-3D view draws its OpenGL surface
// into. It paints nothing itself: each paint asks the parent for the picture
// with WM_DRAWITEM for its control id, and the parent draws into the item's
// DC. The OpenGL libraries are loaded only for off-screen rendering.
//
// Owner: the view that made it (it destroys the window and deletes the
// object). Threads: the user-interface thread.
#include <memory>

#include "dataserver/foundation/Render3dProperties.h"
#include "platform/afx/Wnd.h"

class COpenGlSurface : public CWnd {
 public:
  // Creation flags: kSurfaceFlags always, kHardware for hardware OpenGL.
  static constexpr DWORD kSurfaceFlags = 4, kHardware = 1;

  COpenGlSurface();
  ~COpenGlSurface() override;

  void SetCreationFlags(DWORD flags) { m_flags = flags; }
  DWORD GetCreationFlags() const { return m_flags; }
  // A hidden child of the parent with the control id; FALSE when it cannot be made.
  BOOL CreateSurface(CWnd* parent, UINT id);
  BOOL HasWindow() const { return m_hWnd != nullptr; }
  // Moves onto the rectangle (parent coordinates); shown only when active.
  void MoveTo(const RECT& rect, BOOL active);
  void Show(BOOL show);
  void InvalidateSurface();
  // Loads the OpenGL libraries for off-screen rendering; FALSE when they
  // are not installed.
  BOOL LoadLibraries();
  void SetRenderProperties(const CRender3dPropertiesEx& properties) { m_properties.CopyFrom(properties); }
  const CRender3dPropertiesEx& GetRenderProperties() const { return m_properties; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DWORD m_flags = kSurfaceFlags;
  UINT m_id = 0;
  CRender3dPropertiesEx m_properties;
  std::unique_ptr<class COpenGlLibraryHolder> m_library;
};
