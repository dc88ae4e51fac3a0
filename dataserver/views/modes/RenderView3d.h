#pragma once
// CRenderView3d: the "3D" display mode (mode 12, button 1739). It does not
// render itself: it hosts the 3D rendering library's render window as a
// child through the renderer client, keeps it supplied with the recording's
// image data and the render settings of the 3D bar and the 3D rendering tool
// window, lets the user pick the renderer back-end and builds render series.
//
// Ownership: as every recording view; it holds one use of the client, given
// up on destruction, and owns the full-screen snapshot bitmap. The bars and
// tool windows it reads are the image window's (SetTools); without them the
// settings are not transferred. Threads: the main thread; the render window
// renders on its own.
#include "dataserver/calc/RenderSeriesJob.h"
#include "dataserver/render3d/RenderC3dParameters.h"
#include "dataserver/render3d/RenderSeriesSettings.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/modes/RendererClient.h"

class CRender3dDialogBar;
class CRenderC3dDialog;
class CRenderSeriesDialog;
class CSliceDialogBar;

// The image window's bars and tool windows the 3D view works with; any may be null.
struct Render3dTools {
  CRender3dDialogBar* bar = nullptr;
  CSliceDialogBar* slices = nullptr;
  CRenderC3dDialog* appearance = nullptr;  // the 3D rendering tool window
  CRenderSeriesDialog* series = nullptr;   // the render series tool window
};

class CRenderView3d : public CRecordingView, public IRenderEventTarget {
  DECLARE_DYNCREATE(CRenderView3d)
 public:
  enum : UINT {
    kDisplayModeButton = 1739, kCmdRenderProperties = 1267, kCmdRenderSeries = 1309, kCmdStartSeries = 2589,
    kCmdRenderEvent = 2591, kCmdReadSettings = 4409, kMenuRenderProperties = 2588, kMenuRenderer = 2587,
  };
  static constexpr const char* kSection = "RenderC3D";
  static constexpr const char* kRendererKey = "Renderer";
  // The profile's back-end, 0 to 4.
  static LONG ProfileRendererKind();
  // What the document's run of a series is told: the series' kind, the
  // picture size, one plane a view (the count, one for the current view)
  // and what the frames take from the key frames.
  static RenderSeriesSettings RunSettings(const CRenderSeriesSettings& settings, SIZE picture);

  CRenderView3d();
  ~CRenderView3d() override;

  void SetTools(const Render3dTools& tools) { m_tools = tools; }
  const Render3dTools& GetTools() const { return m_tools; }
  CRendererClient* GetClient() const { return m_client; }
  // The parameter set rendered with: the tool window's, else the view's own.
  CRenderC3dParameters& GetParameters();

  void OnInitialUpdate() override;
  void OnDraw(CDC*) override {}
  void ResetModeAndDisplay() override { ResetDisplay(); }
  void ResetDisplay() override;
  void UpdateControlBarButtons() override;
  void HideModeBars() override;
  BOOL UpdateChannelControls() override;
  void OnRenderEvent1() override;

  void OnRenderMode();
  void ApplyRenderSettings();
  void OnRenderSeriesButton();
  // Builds the tool window's series and has the document render it into a
  // new recording; FALSE (no series) when a step fails.
  BOOL StartRenderSeries();
  void OnRendererDialog();
  // The right button's menu at a client point.
  void OnRightButton(POINT point);

  // ---- pictures ----
  HBITMAP RenderToBitmap(BOOL dibSection) override;
  // The snapshot of the rendering that the full-screen window shows.
  BOOL PrepareFullScreen() override;
  HBITMAP GetSnapshot() const { return m_snapshot; }
  // Picture 0, the clipboard's and the print sheet's: the rendering at its size.
  BOOL CalcMetafileExtent(int page, RECT* rect, double* scale, DWORD* flag) override;
  // Item 0: the image at its size, both enlargements fitting it into the
  // page, centred; drawn at device scale.
  BOOL CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(HDC target, int index, const RECT& rect);
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double, double) override {
    return dc && rect && DrawToMetafile(dc->GetSafeHdc(), index, *rect);
  }
  int RenderToDC(HDC, const RECT&) { return 0; }
  BOOL DrawImageFitted(CDC* target, const RECT* rect) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CImageDataStore* Store() const;
  LONG TimeCount() const;
  // Asks for one of the view's tool windows to be shown.
  void ShowTool(int tool, CImageToolDialog* window);
  void HandJobToDocument();
  // The 3D rendering, threshold and render series tool windows, enabled with the mode.
  void EnableRenderTools(BOOL enable);
  void RefreshSeriesWindow();

  CRendererClient* m_client = nullptr;
  HBITMAP m_snapshot = nullptr;
  // The image window's bar and tool windows, unless SetTools gave others.
  void AdoptWindowTools();
  Render3dTools m_tools;
  // The series window whose start and end this view has set up (not owned).
  CRenderSeriesDialog* m_seriesSetUp = nullptr;
  CRenderC3dParameters m_ownParameters;
};
