#pragma once
// COpenGlSurface: the data server's own OpenGL window (class "OpenGlWindow"),
// a child of a pseudo-3D view, or a popup without one. The object is its OpenGL function table; it owns one
// device context and one rendering context and lets its users draw into
// it with OpenGL. It paints nothing itself: each paint asks the parent for
// the picture with WM_DRAWITEM for its control id, and keyboard and mouse
// input go to the parent (points in the parent's client coordinates).
//
// Owner: the view that made it (it destroys the window and deletes the
// object). Threads: the user-interface thread for the window and its
// context. A window takes one pixel format for its life: a change of the
// pixel-format flags, or a move of a window of the generic implementation,
// re-creates the window, its DC and context, and reloads the libraries.
#include "dataserver/foundation/OpenGlLibrary.h"
#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/render3d/GlContextHolder.h"
#include "platform/afx/Wnd.h"

class COpenGlSurface : public CWnd, public COpenGlLibrary {
 public:
  // Pixel-format flags: kSurfaceFlags (double buffer) always, kHardware for
  // a driver format.
  static constexpr DWORD kSurfaceFlags = CGlContextHolder::kDoubleBuffer, kHardware = CGlContextHolder::kHardware;

  COpenGlSurface();
  ~COpenGlSurface() override;

  // The flags for the next creation (no re-creation).
  void SetCreationFlags(DWORD flags) { m_flags = flags; }
  DWORD GetCreationFlags() const { return m_flags; }
  // TRUE when unchanged; else an existing window is made again with them.
  BOOL SetPixelFormatFlags(DWORD flags);
  // A hidden child of the parent with the control id, or a popup (id 0)
  // without parent; FALSE when it cannot be made (also when OpenGL cannot
  // be loaded).
  BOOL CreateSurface(CWnd* parent, UINT id);
  // The window class, registered on first use; null when that fails.
  static LPCSTR RegisterWindowClass();
  static constexpr const char* kClassName = "OpenGlWindow";
  BOOL HasWindow() const { return m_hWnd != nullptr; }
  // Moves onto the rectangle (parent coordinates); shown only when active.
  void MoveTo(const RECT& rect, BOOL active) { SetPosition(rect, active); }
  virtual BOOL SetPosition(const RECT& rect, BOOL show);
  virtual void Show(BOOL show);
  void InvalidateSurface();
  // Loads the OpenGL libraries for off-screen rendering; FALSE when they
  // are not installed.
  BOOL LoadLibraries();
  void SetRenderProperties(const CRender3dPropertiesEx& properties) { m_properties.CopyFrom(properties); }
  const CRender3dPropertiesEx& GetRenderProperties() const { return m_properties; }
  // A DC drawn into instead of the window's own (a memory DC with a DIB).
  void SetDC(HDC dc) { m_dc = dc; }

  // When double-buffered and drawing to the back buffer: the context's
  // swap if its copy is trusted; else TRUE.
  BOOL PresentFrame() override;
  virtual BOOL Destroy();
  virtual BOOL OnRecreated() { return TRUE; }
  // Called with the context current just before it is deleted.
  virtual void OnReleaseContext() {}
  // Deletes the context (made current first) and releases the DC.
  virtual void ReleaseDeviceContext();
  virtual BOOL MakeCurrent();
  virtual BOOL ReleaseCurrent();
  virtual BOOL DeleteContext();
  // Double-buffered and drawing to the back buffer: SwapBuffers; else TRUE.
  virtual BOOL SwapBuffers();

  const CGlContextHolder& Context() const { return m_context; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual LRESULT ForwardMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ForwardMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // TRUE keeps the background as it is (no erase by the window class).
  virtual BOOL IsDrawingSuspended(HDC) { return FALSE; }

 private:
  BOOL DrawsToBackBuffer();

  DWORD m_flags = kSurfaceFlags;
  UINT m_id = 0;
  CWnd* m_parent = nullptr;
  BOOL m_visible = FALSE;
  HDC m_dc = nullptr;
  CGlContextHolder m_context;
  CRender3dPropertiesEx m_properties;
};
