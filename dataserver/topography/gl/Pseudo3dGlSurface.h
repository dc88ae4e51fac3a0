#pragma once
// CPseudo3dGlSurface: the pseudo-3D renderer's scene as a lit, smooth-shaded
// perspective surface of triangle strips, coloured through the renderer's
// palette as a 1D texture or by the material of the render properties, with
// axes, cursor profiles and a light-direction marker. An interactive pass
// runs on the caller's thread within 60 ms; when it runs out of time it is
// repeated on a coarser grid, and the full picture is drawn by the worker
// thread from a private copy of the scene. A software renderer does much of
// its drawing only at glFinish, so the deadline limits what is sent, not what
// it costs: once the first strips have taken kProbeMs they are finished and
// timed, and a pass that would still be short of half its rows at the
// deadline (where it would be stopped) stops there and then, leaving the
// rest of the budget to the coarse pass.
//
// Owner: reference counted (CWorkerThread); the view that made it keeps it
// and its child window until it is destroyed. A worker that does not stop
// in time keeps its copy of the scene and lets go of it at its end, so no
// scene is freed under a running thread. Threads: the view's thread for
// everything but RedrawStored, which the worker runs.
#include <memory>
#include <mutex>
#include <vector>

#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/render3d/glwindow/ThreadedOpenGlWindow.h"
#include "dataserver/topography/DiagramAxis.h"

class CPseudo3dGlSurface : public CThreadedOpenGlWindow {
 public:
  static constexpr DWORD kInteractiveBudgetMs = 60;
  // Time the first strips of an interactive pass take before they are timed.
  static constexpr double kProbeMs = 10;
  static constexpr DWORD kStopWaitMs = 5000;
  static constexpr int kPaletteBytes = 768;

  // What one drawing reads; the pointers stay valid for the drawing.
  struct Frame {
    RECT clientRect{}, dataRect{};
    const BYTE* samples = nullptr;
    int width = 0, height = 0, stride = 0;
    CDiagramAxis* axes[3] = {nullptr, nullptr, nullptr};
    int cursorShown[3] = {0, 0, 0};
    double cursorPosition[3] = {0, 0, 0};
    double lineWidth = 1.0;
    int showLight = 0;
    double tipAngle = 0, turnAngle = 0, heightFactor = 0, panX = 0, panY = 0;
    int gridStepX = 1, gridStepY = 1;
    const BYTE* palette = nullptr;  // 768 bytes, planes blue, green, red; used when usePalette
    int usePalette = 0;
    const CRender3dProperties* properties = nullptr;  // null: the defaults
  };
  // A private copy of a frame for the worker: the samples (height x stride
  // bytes), axes, palette and properties the frame points to.
  struct StoredScene {
    Frame frame;
    std::vector<BYTE> samples;
    std::unique_ptr<CDiagramAxis> axes[3];
    BYTE palette[kPaletteBytes] = {};
    std::unique_ptr<CRender3dProperties> properties;
  };

  CPseudo3dGlSurface();
  ~CPseudo3dGlSurface() override;

  // 0 for a null argument or without memory.
  int SetRenderProperties(const CRender3dProperties* properties);
  // Takes the view values and the palette, then draws (see Draw).
  int SetScene(HDC dc, HDC displayDc, const RECT& clientRect, const RECT& dataRect, const BYTE* samples, int width,
               int height, int stride, double tipAngle, double turnAngle, double heightFactor, double panX,
               double panY, int gridStepX, int gridStepY, CDiagramAxis* xAxis, CDiagramAxis* yAxis,
               CDiagramAxis* zAxis, const int* cursorShown, const double* cursorPositions, double lineWidth,
               int showLight, const BYTE* palette);
  // Draws with the context made current by the caller; a dc draws into that
  // (memory) context and never stops. 0 when stopped on the worker thread or
  // without memory, else 1. Each drawing starts the profiling timers afresh
  // and sums its passes into timers 0 (preparation), 1 (scene set-up), 2
  // (surface strips) and 3 (light marker, axes and cursor profiles).
  int Draw(HDC dc, HDC displayDc, const RECT& clientRect, const RECT& dataRect, const BYTE* samples, int width,
           int height, int stride, CDiagramAxis* xAxis, CDiagramAxis* yAxis, CDiagramAxis* zAxis,
           const int* cursorShown, const double* cursorPositions, double lineWidth, int threaded, int showLight,
           const BYTE* palette);
  // The worker's full-quality picture of the stored scene.
  virtual void RedrawStored();
  // Asked after every strip; *stopped is set when the worker was asked to stop.
  virtual int ShouldStop(HDC toDc, int threaded, int alreadyCoarse, DWORD deadline, int* stopped, int pastHalf);
  // Lets go of the stored scene (a worker drawing it keeps its own hold).
  void ReleaseScene();
  BOOL HasStoredScene() const;

  // 4 x 4 column-major matrices as OpenGL keeps them.
  static void TransformPoint(const double matrix[16], double point[3]);
  static int InvertMatrix(double matrix[16]);

  double m_lineWidth = 1.0;
  int m_gridStepX = 1, m_gridStepY = 1;

 protected:
  DWORD Render() override;
  // Closing the window lets go of the stored scene as well.
  void OnWindowClosed() override { ReleaseScene(); }
  // The stored scene for the worker, with a hold of its own.
  std::shared_ptr<StoredScene> TakeStoredScene() const;
  // Draws a stored scene on the worker with its context current.
  int DrawStored(const StoredScene& scene);

 private:
  struct PassClock;
  int DrawFrame(HDC dc, const Frame& frame, int threaded);
  // One pass; *reachedRow is the last row drawn relative to the data top.
  // With a clock the first strips are timed (see kProbeMs).
  int DrawPass(HDC dc, const Frame& frame, int threaded, int coarse, int stepX, int stepY, DWORD deadline,
               int* stopped, int* reachedRow, PassClock* clock = nullptr);
  void SetUpScene(const Frame& frame, const CRender3dProperties& p);
  void DrawLightMarker(const Frame& frame, const CRender3dProperties& p);
  void DrawAxes(const Frame& frame, const CRender3dProperties& p);
  void DrawAxis3d(HDC dc, CDiagramAxis& axis, const double start[3], const double end[3],
                  const double tick[3], HRGN labelRegion);
  int DrawText3d(HDC dc, HFONT font, const char* text);
  void DrawCursorProfiles(const Frame& frame);
  int StoreScene(const Frame& frame);
  Frame CurrentFrame(const RECT& clientRect, const RECT& dataRect, const BYTE* samples, int width, int height,
                     int stride, CDiagramAxis* xAxis, CDiagramAxis* yAxis, CDiagramAxis* zAxis,
                     const int* cursorShown, const double* cursorPositions, double lineWidth, int showLight,
                     const BYTE* palette) const;

  double m_tipAngle = 0, m_turnAngle = 0, m_heightFactor = 0, m_panX = 0, m_panY = 0;
  BYTE m_palette[kPaletteBytes] = {};
  int m_usePalette = 0;
  std::unique_ptr<CRender3dProperties> m_properties;
  mutable std::mutex m_sceneLock;
  std::shared_ptr<StoredScene> m_stored;
};
