#pragma once
// CPseudo3dView: one plane of one channel as a surface in perspective, the
// displayed 8-bit intensity of each pixel its height. Three scroll bars at
// the view's edges (or a drag with the left button) turn, tip and scale the
// surface; the arrow keys shift it. Five drawing modes, three palettes, the
// grid spacing and the source channel are the user's; the fifth mode draws
// through an OpenGL child window covering the image rectangle. The surface
// renderer does the projection; the view feeds it and lays it out. Mode 11
// of the image window; the base of the measurement and topography displays'
// pseudo-3D views, which override the operations it introduces.
//
// Ownership and threads: as every recording view.
#include <memory>
#include <string>

#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/views/base/RecordingView.h"
#include "platform/afx/ScrollBar.h"

class CPseudo3dRenderer;
class COpenGlSurface;
class CPseudo3dGlSurface;
class CPrintProperties;
class CPseudo3dDialogBar;

class CAnnotationWindow;
class CPseudo3dView : public CRecordingView {
  DECLARE_DYNCREATE(CPseudo3dView)
 public:
  // Drawing modes (command ids).
  enum : UINT { kFilled = 1303, kHorizontalGrid = 1304, kProfile = 1305, kProfileB = 1306, kOpenGl = 1307 };
  // Palettes (command ids); 0 is monochrome as well.
  enum : UINT { kPaletteMono = 2444, kPaletteRainbow = 2446, kPaletteSixStep = 2447 };
  enum : UINT { kHeightBar = 2014, kTippingBar = 2891, kTurningBar = 2998, kOpenGlWindow = 2337 };
  enum : UINT { kCmdGridA = 1748, kCmdGridB = 1749, kCmdSliceFirst = 2729, kCmdSliceLast = 2731,
                kCmdSourceChannel = 2555, kCmdRefresh = 2336, kDisplayModeButton = 1738 };
  static constexpr DWORD kLineScanModeWord = 0x2002, kZScanModeWord = 0x2001;

  CPseudo3dView();
  ~CPseudo3dView() override;

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void ReleaseModeResources() override;
  // The surface's own palettes and a single plane: no palette or animation
  // buttons and tool windows; the scan information button stays, the
  // status window does not.
  void UpdateControlBarButtons() override;
  void ResetModeAndDisplay() override { ResetDisplay(); }
  // The bars show the view's mode, grid, palette and channels; the slice
  // bar's ranges follow the recording and its positions are taken.
  // Ends with the display-mode word of the section the surface shows:
  // 0x2002 for a line scan, 0x2001 for a z-scan, else 0.
  void ResetDisplay() override;
  // The base's channel update, ResetDisplay, a redraw and command 2336 posted.
  BOOL UpdateChannelControls() override;
  // The slice bar's sliders (the third only for a lambda stack).
  void OnSlicePositions(int plane, int time, int lambda) override { SetSlicePositions(plane, time, lambda); }

  // ---- introduced for the subclasses ----
  // The displayed plane through the channel's display table as one byte
  // per pixel; the caller frees the array (delete[]).
  virtual BOOL GetSurfaceData(BYTE** data, int* width, int* height);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void GetDataRect(RECT* rect, int width, int height);
  virtual BOOL CreateRenderer(BOOL silent);
  virtual void AdjustImageRect(RECT*) {}
  virtual void RecalcLayout(int cx, int cy);
  virtual void ShowAngleBars(BOOL show);
  virtual void OnViewAnglesChanged() {}

  // ---- what the subclasses and commands call ----
  void SetDiagramMode(UINT id);
  void SetGridStep(int step);
  void SetSourceChannel(int channel);
  void SetPaletteMode(UINT id);
  void SetFillLevel(double level);
  void SetAspectRatio(double ratio) { m_aspectRatio = ratio; }
  double GetAspectRatio() const { return m_aspectRatio; }
  void SetAxisOptions(int axis, int first, int second);
  void SetAnglePositions(double turning, double tipping, double height);
  void ApplyAngleBars();
  void GetAnglePositions(double* turning, double* tipping, double* height) const;
  // The slice bar moved to these positions (the third only for a lambda stack).
  void SetSlicePositions(int plane, int time, int lambda);

  // ---- export, printing and the renderer (Pseudo3dViewExport.cpp) ----
  // The surface's value table (the list form when second) as CF_TEXT.
  BOOL CopySurfaceValuesToClipboard(BOOL second);
  // The same text into a ".txt" file the user names: exactly the text,
  // replacing the file only when all of it was written. FALSE on cancel and
  // on a reported failure.
  BOOL SaveSurfaceValues(BOOL second);
  // The OpenGL renderer (software or hardware), kept in the profile.
  void ChooseRenderer();
  // Print item 0: 700 x 700 units scaled to fit and centred in the page.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  // The print properties' menu of item 0 at the screen point.
  BOOL DrawPageItem(int item, CWnd* owner, int screenX, int screenY) override;
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;
  HBITMAP RenderToBitmap(BOOL dib) override;
  // The surface into the rectangle (x, y, x + cx, y + cy).
  BOOL RenderToDC(HDC dc, int x, int y, int cx, int cy) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // Item 0: the renderer's settings, the render properties and the surface.
  BOOL ExportImageItem(CParameterArchive* archive, int index, int* cx, int* cy, DWORD* flags) override;
  // A bitmap in modes 1303 and 1306, else a metafile ten times the client.
  BOOL CopyToClipboard() override;
  // Made with the pseudo-3D entries and loaded on first use; null when it cannot be made.
  CPrintProperties* GetPrintProperties();
  // The 3D render settings the OpenGL surface draws with.
  const CRender3dPropertiesEx& GetRenderProperties() const { return m_renderProperties; }
  void SetRenderProperties(const CRender3dPropertiesEx& properties);
  static constexpr const char* kValuesFilter = "Text - Files (*.txt)|*.txt|All Files (*.*)|*.*||";

  UINT GetDiagramMode() const { return m_diagramMode; }
  int GetGridStep() const { return m_gridStep; }
  int GetSourceChannel() const { return m_channel; }
  int GetPlaneIndex() const { return m_plane; }
  int GetTimeIndex() const { return m_time; }
  UINT GetPaletteMode() const { return m_palette; }
  int GetRendererKind() const { return m_rendererKind; }
  BOOL IsDragging() const { return m_dragging; }
  const RECT& GetImageRect() const { return m_imageRect; }
  const RECT& GetLabelRect(int bar) const { return m_labels[bar]; }  // 0 height, 1 tipping, 2 turning
  const RECT& GetCornerBox() const { return m_cornerBox; }
  CPseudo3dRenderer* GetRenderer() const { return m_renderer.get(); }
  // The lit surface's child window (control id 2337), null before it is made.
  COpenGlSurface* GetOpenGlWindow() const;
  CPseudo3dGlSurface* GetGlSurface() const { return m_glSurface.get(); }
  CScrollBar* GetBar(UINT id) const;
  // The value tip of a bar drag: its text, empty when hidden.
  const std::string& GetValueTip() const { return m_valueTip; }
  // Its window beside the bars, null when hidden.
  CAnnotationWindow* GetValueTipWindow() const;
  void SetTableOffset(int offset) { m_tableOffset = offset; }
  // The image window's background colour, from which the surface's colours follow.
  virtual COLORREF GetBackgroundColour() const { return RGB(255, 255, 255); }

  static constexpr int kTurningFirst = -180, kTurningLast = 180;
  static constexpr int kTippingLast = 80, kHeightLast = 90;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The renderer a CreateRenderer made, in the view's mode, grid and angles.
  BOOL InstallRenderer(std::unique_ptr<CPseudo3dRenderer> renderer);

 private:
  BOOL CreateBars();
  // The displayed height of the source: time points of a line scan, planes
  // of a z-scan, lines otherwise.
  int DisplayedHeight() const;
  void OnBarScroll(CScrollBar* bar, UINT code, int position);
  void ShowValueTip(UINT bar);
  void CloseValueTip();
  void OnMouseMove(UINT flags, POINT pt);
  void OnKeyDown(UINT key);
  void ApplyColours();
  // The displayed plane and the part of it drawn.
  struct Surface {
    std::unique_ptr<BYTE[]> data;
    int width = 0, height = 0;
    RECT dataRect{};
  };
  BOOL ExtractSurface(Surface& surface);
  // The surface drawn into the DC and rectangle (label scales and pen
  // width for printing, negative for the screen); FALSE without renderer
  // or data. Mode 1307 draws the lit surface.
  BOOL DrawSurface(HDC dc, const RECT& rect);
  BOOL DrawSurface(HDC dc, const RECT& rect, const Surface& surface, double labelScaleX = -1, double labelScaleY = -1,
                   double penWidth = -1);
  // Mode 1307 away from the screen: through an OpenGL surface of its own.
  BOOL DrawOffScreen(HDC dc, const RECT& rect, double labelScaleX = -1, double labelScaleY = -1,
                     double penWidth = -1);
  BOOL ValueText(BOOL second, CSafeString& text);
  CPseudo3dDialogBar* Pseudo3dBar() const;
  void OnDrawItem(const DRAWITEMSTRUCT* item);
  void PaintCornerAndLabels(CDC* dc);
  // The OpenGL window in mode 1307, else the whole view, at once.
  void RedrawNow();
  void HandToRenderer(UINT bar, int position);
  RECT EffectiveImageRect();

  std::unique_ptr<CPseudo3dRenderer> m_renderer;
  UINT m_diagramMode = kProfile;
  RECT m_labels[3] = {};
  RECT m_imageRect{0, 0, 0, 0};
  RECT m_cornerBox{0, 0, 0, 0};
  POINT m_anchor{0, 0};
  BOOL m_dragging = FALSE;
  int m_rendererKind = 1;
  std::unique_ptr<CScrollBar> m_heightBar, m_tippingBar, m_turningBar;
  struct ReleaseGlSurface {
    void operator()(CPseudo3dGlSurface* surface) const;
  };
  std::unique_ptr<CPseudo3dGlSurface, ReleaseGlSurface> m_glSurface;
  std::string m_valueTip;
  // The tip deletes itself with its window; the handle tells whether it still exists.
  CAnnotationWindow* m_tipWindow = nullptr;
  HWND m_tipHwnd = nullptr;
  int m_gridStep = 10;
  UINT m_palette = 0;
  double m_aspectRatio = 1.0;
  int m_tableOffset = 0;
  BOOL m_barsShown = TRUE;
  int m_channel = 0, m_plane = 0, m_time = 0;
  std::unique_ptr<CPrintProperties> m_printProperties;
  CRender3dPropertiesEx m_renderProperties;
};
