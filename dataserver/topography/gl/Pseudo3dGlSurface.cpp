/*
 * Draws a sampled height field as a lit OpenGL surface with walls, axes, light marker and cursor
 * profiles. SetScene stores the view and goes through Draw to DrawFrame, which checks the frame
 * and runs DrawPass. A drawing for the window has a time budget: if the full grid does not fit, a
 * coarser one is shown, and StoreScene copies the scene for a worker thread that redraws it at the
 * full grid. m_sceneLock guards the stored scene, which is shared by reference so that either
 * thread may let go of it first. A GL context must be current for every drawing.
 */
#include "dataserver/topography/gl/Pseudo3dGlSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

#include "dataserver/foundation/ProfileTimers.h"
#include "dataserver/foundation/TextBuffer.h"
#include "platform/base/Clock.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The profiling timers a drawing fills, summed over its passes.
enum DrawTimer { kTimerPreparation = 0, kTimerSceneSetUp = 1, kTimerStrips = 2, kTimerOverlays = 3 };

// Times a scope into one profiling timer.
class CTimedScope {
 public:
  explicit CTimedScope(int timer) : m_timer(timer) { ProfileTimerStart(timer); }
  ~CTimedScope() { Stop(); }
  // Ends the timing before the scope does. The timer number is then set to -1, so the destructor
  // does not stop it a second time.
  void Stop() {
    if (m_timer >= 0) ProfileTimerStop(m_timer);
    m_timer = -1;
  }

 private:
  int m_timer;
};

// One vertex row: positions and normals (3 floats each) and a texture
// coordinate for every sampled column.
struct VertexRow {
  float* positions;
  float* normals;
  float* texCoords;
};

int Sample(const CPseudo3dGlSurface::Frame& f, int x, int y) {
  // The row offset is computed as size_t, so large images do not overflow an int.
  return f.samples[static_cast<size_t>(y) * f.stride + x];
}

// The row's vertices at columns first, first + step, ... below right.
void BuildVertexRow(const VertexRow& out, int row, const CPseudo3dGlSurface::Frame& f, int first, int step,
                    int count, double zScale) {
  const RECT& d = f.dataRect;
  for (int i = 0; i < count; ++i) {
    const int x = first + i * step;
    const int s = Sample(f, x, row);
    // Central differences, one-sided (and doubled) at the rectangle's edges.
    const int left = x > d.left ? Sample(f, x - 1, row) : s, right = x + 1 < d.right ? Sample(f, x + 1, row) : s;
    const int up = row > d.top ? Sample(f, x, row - 1) : s, down = row + 1 < d.bottom ? Sample(f, x, row + 1) : s;
    // A one-sided difference spans one sample instead of two, so it counts double to give the same
    // slope.
    const double kx = (x > d.left && x + 1 < d.right) ? 1 : 2, ky = (row > d.top && row + 1 < d.bottom) ? 1 : 2;
    out.positions[3 * i] = static_cast<float>(x);
    out.positions[3 * i + 1] = static_cast<float>(row);
    out.positions[3 * i + 2] = static_cast<float>(s * zScale);
    // The normal is (-dz/dx, -dz/dy, 1) times 2, which saves a division. With zScale 0.5, left 100
    // and right 120 the x part is -10 against a z of 2, a slope of 5. It is not of unit length;
    // GL_NORMALIZE in SetUpScene takes care of that.
    out.normals[3 * i] = static_cast<float>(kx * zScale * (left - right));
    out.normals[3 * i + 1] = static_cast<float>(ky * zScale * (up - down));
    out.normals[3 * i + 2] = 2.0f;
    // The sample value doubles as the position in the 256-entry palette texture, so 128 reads at
    // 0.5.
    out.texCoords[i] = static_cast<float>(s / 256.0);
  }
}

void Colour(float out[4], COLORREF colour, double amount) {
  out[0] = static_cast<float>(GetRValue(colour) / 255.0 * amount);
  out[1] = static_cast<float>(GetGValue(colour) / 255.0 * amount);
  out[2] = static_cast<float>(GetBValue(colour) / 255.0 * amount);
  out[3] = 1.0f;
}

void Grey(float out[4], double amount) {
  out[0] = out[1] = out[2] = static_cast<float>(amount);
  out[3] = 1.0f;
}

// glLineWidth is bound in the table but has no guarded call.
void SetLineWidth(const COpenGlLibrary& gl, float width) {
  using LineWidth = void (*)(GLfloat);
  if (auto entry = reinterpret_cast<LineWidth>(reinterpret_cast<void (*)()>(gl.Entry("glLineWidth")))) entry(width);
}

// The surface strips go to the renderer as client arrays, one call a strip:
// a vertex is its texture coordinate, normal and position (7 floats).
class CStripArrays {
 public:
  static constexpr int kFloats = 7;
  explicit CStripArrays(const COpenGlLibrary& gl)
      : m_enable(reinterpret_cast<ClientState>(reinterpret_cast<void (*)()>(gl.Entry("glEnableClientState")))),
        m_disable(reinterpret_cast<ClientState>(reinterpret_cast<void (*)()>(gl.Entry("glDisableClientState")))),
        m_vertices(reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(gl.Entry("glVertexPointer")))),
        m_normals(reinterpret_cast<NormalPointer>(reinterpret_cast<void (*)()>(gl.Entry("glNormalPointer")))),
        m_texCoords(reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(gl.Entry("glTexCoordPointer")))),
        m_draw(reinterpret_cast<DrawArrays>(reinterpret_cast<void (*)()>(gl.Entry("glDrawArrays")))) {}
  // Any of the six entries may be missing from the library. DrawPass asks here before the first
  // strip and gives up if one is.
  bool Usable() const { return m_enable && m_disable && m_vertices && m_normals && m_texCoords && m_draw; }
  // Points the three arrays at `strip` for the draws that follow.
  void Bind(const float* strip) {
    // The arrays are interleaved: the texture coordinate is float 0, the normal floats 1 to 3, the
    // position floats 4 to 6, and the next vertex starts 7 floats on.
    constexpr GLsizei stride = kFloats * sizeof(float);
    m_texCoords(1, GL_FLOAT, stride, strip);
    m_normals(GL_FLOAT, stride, strip + 1);
    m_vertices(3, GL_FLOAT, stride, strip + 4);
    for (GLenum array : {GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY, GL_VERTEX_ARRAY}) m_enable(array);
  }
  // The arrays must be off before the strip's memory is freed, or the context would keep pointing
  // at it.
  void Unbind() {
    for (GLenum array : {GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY, GL_VERTEX_ARRAY}) m_disable(array);
  }
  void DrawStrip(int count) { m_draw(GL_TRIANGLE_STRIP, 0, count); }

 private:
  using ClientState = void(APIENTRY*)(GLenum);
  using Pointer = void(APIENTRY*)(GLint, GLenum, GLsizei, const void*);
  using NormalPointer = void(APIENTRY*)(GLenum, GLsizei, const void*);
  using DrawArrays = void(APIENTRY*)(GLenum, GLint, GLsizei);
  ClientState m_enable, m_disable;
  Pointer m_vertices;
  NormalPointer m_normals;
  Pointer m_texCoords;
  DrawArrays m_draw;
};

float* PutVertex(float* at, float texCoord, float nx, float ny, float nz, float x, float y, float z) {
  at[0] = texCoord, at[1] = nx, at[2] = ny, at[3] = nz, at[4] = x, at[5] = y, at[6] = z;
  return at + CStripArrays::kFloats;
}

// The channels can sum to 765; below 384 white lines are used, otherwise black ones. A grey of 128
// per channel sums to exactly 384 and counts as light.
bool DarkBackground(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 384; }

int Span(const RECT& r, bool horizontal) { return horizontal ? r.right - r.left : r.bottom - r.top; }

// m = a × b for column-major 4 × 4 matrices.
void Multiply(const double a[16], const double b[16], double m[16]) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
      m[c * 4 + r] = sum;
    }
}

}  // namespace

// Milliseconds since an interactive pass's budget began, on the clock
// GetTickCount follows, and the rate its strips are drawn at. The rate is
// taken from the strips after the first, which carries the pass's fixed
// costs (scene set-up, the front wall, the renderer compiling its shaders).
struct CPseudo3dGlSurface::PassClock {
  LONGLONG start = Now();
  int fromRow = 0;  // the timing's start: the first strip's end, finished
  double fromMs = 0;
  bool finished = false;   // the strips of the first kProbeMs were finished
  double rowsPerMs = 0;    // data rows at the pass's grid
  double stoppedAtMs = 0;  // when the timing stopped the pass; 0 otherwise

  static LONGLONG Now() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
  }
  // Counter ticks since the start, turned into milliseconds by the platform's fixed counter
  // frequency.
  double ElapsedMs() const { return double(Now() - start) * 1000.0 / yrel::platform::kPerformanceFrequency; }
};

CPseudo3dGlSurface::CPseudo3dGlSurface() {
  // Three planes of 256 bytes with the identity ramp, which SetScene recognises as no palette.
  for (int i = 0; i < 256; ++i) m_palette[i] = m_palette[256 + i] = m_palette[512 + i] = static_cast<BYTE>(i);
}

CPseudo3dGlSurface::~CPseudo3dGlSurface() {
  // The worker draws with this object's members, so it is stopped before anything is taken down.
  Stop(kStopWaitMs);
  ReleaseScene();
}

int CPseudo3dGlSurface::SetRenderProperties(const CRender3dProperties* properties) {
  if (!properties) return 0;
  // The copy is created once and refilled on later calls. Null properties or a failed allocation
  // return 0 and leave the drawing on what it had before.
  if (!m_properties) m_properties.reset(new (std::nothrow) CRender3dProperties);
  if (!m_properties) return 0;
  m_properties->CopyFrom(*properties);
  return 1;
}

int CPseudo3dGlSurface::SetScene(HDC dc, HDC displayDc, const RECT& clientRect, const RECT& dataRect,
                                 const BYTE* samples, int width, int height, int stride, double tipAngle,
                                 double turnAngle, double heightFactor, double panX, double panY, int gridStepX,
                                 int gridStepY, CDiagramAxis* xAxis, CDiagramAxis* yAxis, CDiagramAxis* zAxis,
                                 const int* cursorShown, const double* cursorPositions, double lineWidth,
                                 int showLight, const BYTE* palette) {
  m_tipAngle = tipAngle, m_turnAngle = turnAngle, m_heightFactor = heightFactor, m_panX = panX, m_panY = panY;
  // The steps are used as divisors and loop increments, so they are kept at 1 or more.
  m_gridStepX = std::max(1, gridStepX), m_gridStepY = std::max(1, gridStepY);
  m_usePalette = 0;
  if (palette) {
    std::memcpy(m_palette, palette, kPaletteBytes);
    // One entry off the grey ramp is enough to switch the palette on. With a plain ramp the
    // surface is drawn in the material's own colours.
    for (int i = 0; i < 256 && !m_usePalette; ++i)
      if (palette[i] != i || palette[256 + i] != i || palette[512 + i] != i) m_usePalette = 1;
  }
  return Draw(dc, displayDc, clientRect, dataRect, samples, width, height, stride, xAxis, yAxis, zAxis, cursorShown,
              cursorPositions, lineWidth, FALSE, showLight, palette ? m_palette : nullptr);
}

// Bundles the arguments and the stored view into one frame. It only borrows: samples, axes,
// palette and properties stay with their owners, so a frame that is to outlive the call has to go
// through StoreScene.
CPseudo3dGlSurface::Frame CPseudo3dGlSurface::CurrentFrame(const RECT& clientRect, const RECT& dataRect,
                                                           const BYTE* samples, int width, int height, int stride,
                                                           CDiagramAxis* xAxis, CDiagramAxis* yAxis,
                                                           CDiagramAxis* zAxis, const int* cursorShown,
                                                           const double* cursorPositions, double lineWidth,
                                                           int showLight, const BYTE* palette) const {
  Frame f;
  f.clientRect = clientRect, f.dataRect = dataRect;
  f.samples = samples, f.width = width, f.height = height, f.stride = stride;
  f.axes[0] = xAxis, f.axes[1] = yAxis, f.axes[2] = zAxis;
  for (int i = 0; i < 3; ++i) {
    // Missing cursor arrays read as hidden cursors at position 0.
    f.cursorShown[i] = cursorShown ? cursorShown[i] : 0;
    f.cursorPosition[i] = cursorPositions ? cursorPositions[i] : 0;
  }
  f.lineWidth = lineWidth, f.showLight = showLight;
  f.tipAngle = m_tipAngle, f.turnAngle = m_turnAngle, f.heightFactor = m_heightFactor;
  f.panX = m_panX, f.panY = m_panY;
  f.gridStepX = m_gridStepX, f.gridStepY = m_gridStepY;
  f.palette = palette;
  f.usePalette = palette && m_usePalette;
  f.properties = m_properties.get();
  return f;
}

int CPseudo3dGlSurface::Draw(HDC dc, HDC displayDc, const RECT& clientRect, const RECT& dataRect,
                             const BYTE* samples, int width, int height, int stride, CDiagramAxis* xAxis,
                             CDiagramAxis* yAxis, CDiagramAxis* zAxis, const int* cursorShown,
                             const double* cursorPositions, double lineWidth, int threaded, int showLight,
                             const BYTE* palette) {
  (void)displayDc;
  return DrawFrame(dc,
                   CurrentFrame(clientRect, dataRect, samples, width, height, stride, xAxis, yAxis, zAxis,
                                cursorShown, cursorPositions, lineWidth, showLight, palette),
                   threaded);
}

// Draws one frame and returns 1 when a picture was made. The interactive path first tries the full
// grid; if that was stopped, it estimates a coarser grid from what was achieved, draws that
// without a limit and leaves the full grid to the worker.
int CPseudo3dGlSurface::DrawFrame(HDC dc, const Frame& f, int threaded) {
  ProfileTimersReset();
  // An empty client area, as of a minimised window, has nothing to draw and counts as success.
  if (f.clientRect.right <= f.clientRect.left || f.clientRect.bottom <= f.clientRect.top) return 1;
  const RECT& d = f.dataRect;
  // The data rectangle must lie inside the image and hold at least one sample, because the vertex
  // and cursor loops index the samples without further checks.
  if (!f.samples || d.left < 0 || d.top < 0 || d.right > f.width || d.bottom > f.height || d.right <= d.left ||
      d.bottom <= d.top || f.stride < f.width)
    return 0;
  // A worker that does not stop in time is left with its own hold of the
  // stored scene; the interactive pass draws on regardless.
  if (!threaded) {
    // The interactive thread waits for the worker first, as both draw through the same window. The
    // worker itself must skip this, or it would wait for its own end.
    CTimedScope preparation(kTimerPreparation);
    WaitUntilIdle(kStopWaitMs);
  }
  const bool interactive = !threaded && !dc;
  PassClock clock;
  // A drawing into a device context gets neither a deadline nor a clock, so it runs through at the
  // full grid.
  const DWORD deadline = interactive ? GetTickCount() + kInteractiveBudgetMs : 0;
  int stopped = 0, reached = 0;
  int result = DrawPass(dc, f, threaded, FALSE, f.gridStepX, f.gridStepY, deadline, &stopped, &reached,
                        interactive ? &clock : nullptr);
  // Negative means that memory or GL entries were missing; a coarser grid would not help.
  if (result < 0) return 0;
  if (!stopped) {
    // A complete interactive picture leaves nothing for the worker.
    if (interactive) ReleaseScene();
    return 1;
  }
  // A stopped worker makes no coarse picture. The 0 tells RedrawStored to keep the scene.
  if (threaded) return 0;
  const int rows = Span(d, false) - 1;
  int step;
  if (clock.stoppedAtMs > 0) {
    // Stopped early: the finest grid that the time left of the budget (at
    // least the time the strips were timed over) pays for at their rate.
    const double left = std::max(kProbeMs, kInteractiveBudgetMs - clock.stoppedAtMs);
    // Work falls with the square of the step, hence the root. For 1000 rows at 2 rows per ms with
    // 125 ms left, 250 rows are affordable; sqrt(1000 / 250) = 2 doubles the grid step. Rounding
    // up keeps the estimate within the time.
    step = static_cast<int>(std::ceil(std::sqrt(rows / (clock.rowsPerMs * left)) * f.gridStepY));
  } else {
    // Out of time: once more on a grid coarse enough to fit the budget.
    const double done = reached > 0 ? reached : Span(d, true) / 2.0;
    // The same rule with the rows reached when time ran out: 100 of 900 rows give sqrt(9) = 3
    // times the grid step. If no row was reached, half the width stands in for the count.
    step = static_cast<int>(std::floor(std::sqrt(rows / std::max(1.0, done)) * f.gridStepY));
  }
  step = std::max(1, step);
  // The coarse flag switches the time check off and no clock is passed, so this pass runs to its
  // end.
  result = DrawPass(dc, f, FALSE, TRUE, step, step, deadline, &stopped, &reached);
  if (result < 0) return 0;
  // The stored scene is what the worker draws from. If it cannot be stored or the worker cannot
  // start, it is dropped and the coarse picture stays.
  if (interactive && !StoreScene(f)) ReleaseScene();
  return 1;
}

// Draws one picture at the given grid. Returns 1 when it is complete, 0 when it was halted and -1
// when memory or GL entries are missing. For a halted pass, stopped and reachedRow tell DrawFrame
// how far it got.
int CPseudo3dGlSurface::DrawPass(HDC dc, const Frame& f, int threaded, int coarse, int stepX, int stepY,
                                 DWORD deadline, int* stopped, int* reachedRow, PassClock* clock) {
  CTimedScope preparation(kTimerPreparation);
  COpenGlLibrary& gl = Window();
  const RECT& d = f.dataRect;
  const int w = Span(d, true), h = Span(d, false);
  // Centres the grid by splitting the samples left over. For 12 samples at step 4 the remainder is
  // 3, so the columns start at 1 and lie at 1, 5 and 9.
  const int firstX = d.left + ((w - 1) % stepX) / 2, firstY = d.top + ((h - 1) % stepY) / 2;
  const int columns = (d.right - 1 - firstX) / stepX + 1;
  // 56 bytes a column: two rows of positions and normals, their texture coordinates.
  std::unique_ptr<float[]> block(new (std::nothrow) float[static_cast<size_t>(columns) * 14]);
  if (!block) return -1;
  VertexRow rows[2];
  // Each row takes 6 floats a column for positions and normals; the texture coordinates of both
  // rows follow behind the two blocks.
  for (int i = 0; i < 2; ++i)
    rows[i] = VertexRow{block.get() + i * 6 * columns, block.get() + i * 6 * columns + 3 * columns,
                        block.get() + 12 * columns + i * columns};
  // Stands in when the frame has no properties. It is a local because p may refer to it until the
  // pass ends.
  const CRender3dProperties defaults;
  const CRender3dProperties& p = f.properties ? *f.properties : defaults;
  preparation.Stop();
  {
    CTimedScope setUp(kTimerSceneSetUp);
    SetUpScene(f, p);
  }
  CTimedScope strips(kTimerStrips);
  // The height is tied to the mean side length: for 512 x 512 data and a height factor of 1 a
  // sample counts 2 units, so 255 stands 510 high. DrawAxes and DrawCursorProfiles compute the
  // same value and must stay in step with it.
  const double zScale = (w + h) / 2.0 * f.heightFactor / 256.0;
  *stopped = 0;
  *reachedRow = 0;
  bool halted = false;
  // Called after each strip and each end wall. It notes the row reached and decides whether the
  // pass goes on; with a clock it also measures the strips and halts early when the forecast is
  // bad.
  auto check = [&](int row) {
    *reachedRow = row - d.top;
    if (ShouldStop(dc, threaded, coarse, deadline, stopped, (row - d.top) * 2 > h)) {
      halted = true;
    } else if (clock && *reachedRow > 0 && *reachedRow * 2 <= h) {
      if (!clock->fromRow) {
        // Waits for everything sent so far, so that set-up work still queued is not charged to the
        // strips timed from here.
        gl.glFinish();
        clock->fromMs = clock->ElapsedMs(), clock->fromRow = *reachedRow;
      } else if (*reachedRow > clock->fromRow && clock->ElapsedMs() - clock->fromMs >= kProbeMs) {
        // The first strips' rate with their rasterising, the later ones' as
        // they are sent; short of half the rows at the deadline it stops.
        if (!clock->finished) gl.glFinish(), clock->finished = true;
        const double t = clock->ElapsedMs();
        // The rate covers only the rows since the timing began. With 20 rows at 10 ms and 100 rows
        // at 50 ms it is 80 / 40 = 2 rows per ms.
        clock->rowsPerMs = (*reachedRow - clock->fromRow) / (t - clock->fromMs);
        // Forecasts when half the rows would be done. At 2 rows per ms, with 100 of 1000 rows
        // drawn after 50 ms, the 400 rows missing to the half take 200 ms more, so 250 ms is held
        // against the budget.
        if (t + (h / 2.0 - *reachedRow) / clock->rowsPerMs > kInteractiveBudgetMs) {
          clock->stoppedAtMs = t;
          *stopped = 1;
          halted = true;
        }
      }
    }
    return halted;
  };
  auto floorVertex = [&](const VertexRow& r, int i) {
    gl.glTexCoord1f(0);
    gl.glVertex3f(r.positions[3 * i], r.positions[3 * i + 1], 0);
  };
  const float left = static_cast<float>(firstX), right = static_cast<float>(firstX + (columns - 1) * stepX);
  int row = firstY;
  BuildVertexRow(rows[0], row, f, firstX, stepX, columns, zScale);
  // The front wall, facing the first row's side.
  gl.glBegin(GL_TRIANGLE_STRIP);
  // The wall's vertices alternate between surface and floor. This order makes it counter-clockwise
  // seen from outside; with culling on, the other order would make it vanish.
  gl.glNormal3f(0, -1, 0);
  for (int i = 0; i < columns; ++i) {
    gl.glTexCoord1f(rows[0].texCoords[i]);
    gl.glVertex3f(rows[0].positions[3 * i], rows[0].positions[3 * i + 1], rows[0].positions[3 * i + 2]);
    floorVertex(rows[0], i);
  }
  gl.glEnd();
  check(row);
  int current = 0;
  // Each strip: two floor vertices at the left edge, the two rows'
  // vertices in turn, two floor vertices at the right edge.
  const int stripCount = 2 * columns + 4;
  CStripArrays arrays(gl);
  std::unique_ptr<float[]> strip(new (std::nothrow) float[static_cast<size_t>(stripCount) * CStripArrays::kFloats]);
  // Tested before anything is bound, so this early return has no array state to undo.
  if (!strip || !arrays.Usable()) return -1;
  // Bound once for all strips. Each strip overwrites the same buffer, which glDrawArrays has
  // finished reading when it returns.
  arrays.Bind(strip.get());
  // The last row drawn stays inside the rectangle, and rows too few for a whole step are left out.
  while (!halted && row + stepY < d.bottom) {
    const int next = row + stepY;
    const VertexRow& a = rows[current];
    const VertexRow& b = rows[1 - current];
    // Only the new row is computed. The other buffer still holds the row before it, and the swap
    // below changes their roles.
    BuildVertexRow(b, next, f, firstX, stepX, columns, zScale);
    const float fy = static_cast<float>(next), fr = static_cast<float>(row);
    // The two floor vertices turn the start of the strip into a piece of the left wall with its
    // normal to the left; the pair at the end does the same on the right.
    float* at = PutVertex(strip.get(), 0, -1, 0, 0, left, fy, 0);
    at = PutVertex(at, 0, -1, 0, 0, left, fr, 0);
    for (int i = 0; i < columns; ++i)
      for (const VertexRow* r : {&b, &a})
        at = PutVertex(at, r->texCoords[i], r->normals[3 * i], r->normals[3 * i + 1], r->normals[3 * i + 2],
                       r->positions[3 * i], r->positions[3 * i + 1], r->positions[3 * i + 2]);
    at = PutVertex(at, 0, 1, 0, 0, right, fy, 0);
    PutVertex(at, 0, 1, 0, 0, right, fr, 0);
    arrays.DrawStrip(stripCount);
    row = next;
    current = 1 - current;
    check(row);
  }
  arrays.Unbind();
  if (!halted) {
    // The back wall, facing the last row's side.
    const VertexRow& last = rows[current];
    gl.glBegin(GL_TRIANGLE_STRIP);
    gl.glNormal3f(0, 1, 0);
    for (int i = 0; i < columns; ++i) {
      // Floor before surface, the reverse of the front wall, because this wall is seen from the
      // other side.
      floorVertex(last, i);
      gl.glTexCoord1f(last.texCoords[i]);
      gl.glVertex3f(last.positions[3 * i], last.positions[3 * i + 1], last.positions[3 * i + 2]);
    }
    gl.glEnd();
    check(row);
  }
  strips.Stop();
  if (!halted) {
    CTimedScope overlays(kTimerOverlays);
    // The marker, axes and cursors have plain colours, which the palette texture would otherwise
    // tint.
    gl.glDisable(GL_TEXTURE_1D);
    if (f.showLight) DrawLightMarker(f, p);
    DrawAxes(f, p);
    // Last, because it switches the depth test off to show through everything drawn before.
    DrawCursorProfiles(f);
  }
  // Waits for the drawing to be carried out. A bitmap's pixels are copied right after this, and a
  // halted pass leaves no queued work behind for the next one.
  gl.glFinish();
  if (halted) return 0;
  // Only a complete picture is swapped in, so a halted pass leaves the window's previous one
  // standing. A bitmap has no back buffer to swap.
  if (!dc) Window().SwapBuffers();
  return 1;
}

// Sets all the state the strips depend on anew for each pass, so nothing the overlays of an
// earlier pass left behind matters. The light must come after the view, as its position is
// transformed by the matrix current at that moment.
void CPseudo3dGlSurface::SetUpScene(const Frame& f, const CRender3dProperties& p) {
  COpenGlLibrary& gl = Window();
  const RECT& d = f.dataRect;
  const RECT& c = f.clientRect;
  const double L = std::max(Span(d, true), Span(d, false));
  const int vw = c.right - c.left, vh = c.bottom - c.top;
  gl.glViewport(0, 0, vw, vh);
  gl.glClearDepth(1.0);
  gl.glClearColor(GetRValue(p.backgroundColor) / 255.0f, GetGValue(p.backgroundColor) / 255.0f,
                  GetBValue(p.backgroundColor) / 255.0f, 1.0f);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthFunc(GL_LEQUAL);
  gl.glEnable(GL_CULL_FACE);
  float ambient[4], diffuse[4], specular[4], emission[4];
  // With a palette the material is grey, so the lit brightness multiplies the texture's colour
  // instead of mixing in a second hue.
  if (f.usePalette) {
    Grey(ambient, p.materialAmbientIntensity);
    Grey(diffuse, p.materialDiffuseIntensity);
    Grey(specular, p.materialSpecularIntensity);
  } else {
    Colour(ambient, p.materialAmbientColor, p.materialAmbientIntensity);
    Colour(diffuse, p.materialDiffuseColor, p.materialDiffuseIntensity);
    Colour(specular, p.materialSpecularColor, p.materialSpecularIntensity);
  }
  Colour(emission, p.materialEmissionColor, p.materialEmissionIntensity);
  // GL accepts exponents from 0 to 128, so with the factor 4 the property's usable range ends at
  // 32.
  const float shininess[1] = {static_cast<float>(4 * p.materialShininess)};
  gl.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  gl.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  gl.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  gl.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
  gl.glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
  gl.glEnable(GL_NORMALIZE);
  gl.glEnable(GL_LIGHT0);
  gl.glEnable(GL_LIGHTING);
  gl.glShadeModel(GL_SMOOTH);
  // Projection and view.
  const bool axes = f.axes[0] || f.axes[1] || f.axes[2];
  const double angle = p.projectionAngle > 1e-6 ? p.projectionAngle : kPi / 4;
  // Moves the viewer so that the surface keeps its size when the angle changes. At 45 degrees the
  // factor is 1; at 90 degrees it is 0.414, which is nearer.
  double dist = p.projectionDistance * std::tan(kPi / 8) / std::tan(angle / 2);
  // Stepping back 15 percent leaves room around the surface for ticks and labels.
  if (axes) dist *= 1.15;
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.gluPerspective(angle * 180 / kPi, vh > 0 ? double(vw) / vh : 1.0, L * dist * 0.1, L * dist * 30);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  // The calls act on a vertex in reverse order: the data is centred on the origin, turned about
  // the vertical, tipped, and then moved away from the viewer and panned.
  gl.glTranslatef(static_cast<float>(L * f.panX / 2), static_cast<float>(-L * f.panY / 2),
                  static_cast<float>(-2.2 * L * (vw > 0 ? double(vh) / vw : 1.0) * dist));
  // An elevation of 90 gives no rotation, which is the view from straight above.
  gl.glRotatef(static_cast<float>(f.tipAngle - 90), 1, 0, 0);
  gl.glRotatef(static_cast<float>(-f.turnAngle), 0, 0, 1);
  gl.glTranslatef(static_cast<float>(-(d.left + d.right) / 2.0), static_cast<float>(-(d.top + d.bottom) / 2.0), 0);
  // Light 0 in data coordinates, around the rectangle's corner centre.
  const double cc = (L + 1) / 2 - 1, e = p.lightElongation, a = p.lightAzimuth, k = p.lightDistance;
  const float position[4] = {static_cast<float>(cc + L * std::cos(e) * std::cos(a) * k),
                             static_cast<float>(cc + L * std::sin(a) * std::cos(e) * k),
                             static_cast<float>(L * std::sin(e) * k), 1.0f};
  float lightAmbient[4], lightDiffuse[4], lightSpecular[4];
  Colour(lightAmbient, p.lightAmbientColor, p.lightAmbientIntensity);
  Colour(lightDiffuse, p.lightDiffuseColor, p.lightDiffuseIntensity);
  Colour(lightSpecular, p.lightSpecularColor, p.lightSpecularIntensity);
  gl.glLightfv(GL_LIGHT0, GL_POSITION, position);
  gl.glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
  gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
  gl.glLightfv(GL_LIGHT0, GL_SPECULAR, lightSpecular);
  gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (f.lineWidth > 0) SetLineWidth(gl, static_cast<float>(f.lineWidth));
  // The palette as a texture, or the material's own colours.
  if (f.usePalette && f.palette) {
    BYTE texels[256 * 4];
    for (int i = 0; i < 256; ++i) {
      // The palette holds separate planes: red comes from offset 512, green from 256 and blue from
      // 0.
      texels[4 * i] = f.palette[512 + i];
      texels[4 * i + 1] = f.palette[256 + i];
      texels[4 * i + 2] = f.palette[i];
      texels[4 * i + 3] = 255;
    }
    gl.glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The texture colour is multiplied by the lit colour, which keeps the shading visible.
    gl.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    gl.glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glEnable(GL_TEXTURE_1D);
  } else {
    gl.glDisable(GL_TEXTURE_1D);
  }
}

void CPseudo3dGlSurface::DrawLightMarker(const Frame& f, const CRender3dProperties& p) {
  COpenGlLibrary& gl = Window();
  const RECT& d = f.dataRect;
  const double L = std::max(Span(d, true), Span(d, false));
  // The marker's circle has 1.6 times the half side. As 1.6 * 0.625 is 1, the lamp sits at exactly
  // a * k from the centre.
  const double a = (L + 1) / 2 - 1, R = 1.6 * a, k = p.lightDistance;
  const double az = p.lightAzimuth, el = p.lightElongation;
  const double cx = d.left + Span(d, true) / 2.0, cy = d.top + Span(d, false) / 2.0;
  gl.glDisable(GL_LIGHTING);
  if (DarkBackground(p.backgroundColor))
    gl.glColor3f(1, 1, 1);
  else
    gl.glColor3f(0, 0, 0);
  // Places a vertex from radius, azimuth and elevation about the centre of the data rectangle,
  // with elevation 0 on the floor.
  auto at = [&](double radius, double azimuth, double elevation) {
    gl.glVertex3f(static_cast<float>(cx + radius * std::cos(elevation) * std::cos(azimuth)),
                  static_cast<float>(cy + radius * std::cos(elevation) * std::sin(azimuth)),
                  static_cast<float>(radius * std::sin(elevation)));
  };
  const double degree = kPi / 180;
  gl.glBegin(GL_LINE_LOOP);
  for (int i = 0; i < 72; ++i) at(R, i * 5 * degree, 0);
  gl.glEnd();
  gl.glBegin(GL_LINE_STRIP);
  at(0, 0, 0);
  at(R, az, 0);
  // The arc climbs in steps of 5 degrees and the point after the loop closes it exactly: an
  // elevation of 12 gives 5, 10 and 12.
  for (double e = 5 * degree; e < el; e += 5 * degree) at(R, az, e);
  at(R, az, el);
  gl.glEnd();
  // The pointer reaches at least the circle and goes on to the lamp when that lies outside, which
  // is when k exceeds 1.6.
  const double reach = k > 1.6 ? R * 0.625 * k : R;
  gl.glBegin(GL_LINES);
  at(0, 0, 0);
  at(reach, az, el);
  gl.glEnd();
  // The lamp: a small sphere of quad strips.
  const double r = 0.15 * a, distance = R * 0.625 * k;
  const double sx = cx + distance * std::cos(el) * std::cos(az), sy = cy + distance * std::cos(el) * std::sin(az),
               sz = distance * std::sin(el);
  gl.glColor3f(0.8f, 0.8f, 0);
  // 18 bands of 10 degrees run from pole to pole. Each takes 37 segment edges, the last equal to
  // the first, which closes the ring.
  for (int band = 0; band < 18; ++band) {
    gl.glBegin(GL_QUAD_STRIP);
    for (int segment = 0; segment <= 36; ++segment) {
      for (int edge = 0; edge < 2; ++edge) {
        const double theta = (band + edge) * 10 * degree - kPi / 2, phi = segment * 10 * degree;
        gl.glVertex3f(static_cast<float>(sx + r * std::cos(theta) * std::cos(phi)),
                      static_cast<float>(sy + r * std::cos(theta) * std::sin(phi)),
                      static_cast<float>(sz + r * std::sin(theta)));
      }
    }
    gl.glEnd();
  }
}

void CPseudo3dGlSurface::DrawAxes(const Frame& f, const CRender3dProperties& p) {
  if (!f.axes[0] && !f.axes[1] && !f.axes[2]) return;
  COpenGlLibrary& gl = Window();
  gl.glDisable(GL_LIGHTING);
  if (DarkBackground(p.backgroundColor))
    gl.glColor3f(1, 1, 1);
  else
    gl.glColor3f(0, 0, 0);
  // Collects the label boxes of all three axes, so a label of one axis cannot cover that of
  // another.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  HDC measure = CreateCompatibleDC(nullptr);
  const RECT& d = f.dataRect;
  double V = std::fmod(f.turnAngle, 360.0);
  // fmod keeps the sign, so -30 becomes 330 and the side choices below see 0 to 360.
  if (V < 0) V += 360;
  const double w = Span(d, true), h = Span(d, false), m = 0.05 * std::max(w, h);
  const double zScale = (w + h) / 2.0 * f.heightFactor / 256.0;
  auto shifted = [&](double x, double y, double z, double out[3]) {
    out[0] = d.left + x, out[1] = d.top + y, out[2] = z;
  };
  double start[3], end[3];
  if (f.axes[0] && w - 1 >= 1) {
    // The x axis changes between the first and last row's edge as the view turns. Its ticks point
    // away from the surface on either side.
    const bool nearSide = V < 90 || V >= 270;
    shifted(0, nearSide ? 0 : h - 1, 0, start);
    shifted(w - 1, nearSide ? 0 : h - 1, 0, end);
    const double tick[3] = {0, nearSide ? -m : m, 0};
    DrawAxis3d(measure, *f.axes[0], start, end, tick, region);
  }
  if (f.axes[1] && h - 1 >= 1) {
    const bool leftSide = V >= 180;
    shifted(leftSide ? 0 : w - 1, 0, 0, start);
    shifted(leftSide ? 0 : w - 1, h - 1, 0, end);
    const double tick[3] = {leftSide ? -m : m, 0, 0};
    DrawAxis3d(measure, *f.axes[1], start, end, tick, region);
  }
  if (f.axes[2]) {
    static const int corners[8][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {0, 1}, {1, 0}};
    // One corner for each 45 degrees of turn; 100 degrees gives entry 2, the corner at the last
    // column and first row. The limit of 7 catches an angle that adding 360 has rounded up to 360
    // itself.
    const int* corner = corners[std::min(7, static_cast<int>(V / 45))];
    const double cx = corner[0] ? w - 1 : 0, cy = corner[1] ? h - 1 : 0;
    shifted(cx, cy, 0, start);
    shifted(cx, cy, 256 * zScale, end);
    const double sign = std::fmod(V, 90.0) < 45 ? -1 : 1;
    // The view turns the data by -V, so a tick along (cos V, sin V) always comes out level on the
    // screen. The sign sends it left or right.
    const double tick[3] = {sign * m * std::cos(V * kPi / 180), sign * m * std::sin(V * kPi / 180), 0};
    DrawAxis3d(measure, *f.axes[2], start, end, tick, region);
  }
  if (measure) DeleteDC(measure);
  if (region) DeleteObject(region);
}

// Draws one axis line, its ticks with labels and the caption. Text is placed in window
// coordinates, where its size in pixels is known, and then carried back to data coordinates for
// glRasterPos.
void CPseudo3dGlSurface::DrawAxis3d(HDC dc, CDiagramAxis& axis, const double start[3], const double end[3],
                                    const double tick[3], HRGN labelRegion) {
  const double low = axis.GetScaleMinimum(), high = axis.GetScaleMaximum();
  // An empty scale has no tick positions and would divide by zero below.
  if (std::fabs(high - low) < 1e-10) return;
  COpenGlLibrary& gl = Window();
  gl.glBegin(GL_LINES);
  gl.glVertex3f(static_cast<float>(start[0]), static_cast<float>(start[1]), static_cast<float>(start[2]));
  gl.glVertex3f(static_cast<float>(end[0]), static_cast<float>(end[1]), static_cast<float>(end[2]));
  gl.glEnd();
  // Window coordinates of a data point and back.
  double model[16], projection[16], transform[16], inverse[16];
  GLint viewport[4] = {0, 0, 1, 1};
  gl.glGetDoublev(GL_MODELVIEW_MATRIX, model);
  gl.glGetDoublev(GL_PROJECTION_MATRIX, projection);
  gl.glGetIntegerv(GL_VIEWPORT, viewport);
  Multiply(projection, model, transform);
  std::memcpy(inverse, transform, sizeof inverse);
  // Without an inverse no text can be placed; the axis line and ticks are still drawn.
  const bool invertible = InvertMatrix(inverse) != 0;
  // After the perspective division x and y run from -1 to 1 and are mapped to the viewport: 0.5 in
  // a viewport 800 wide is pixel 600. The depth is left unmapped, as rasterAt expects it.
  auto toWindow = [&](const double in[3], double out[3]) {
    out[0] = in[0], out[1] = in[1], out[2] = in[2];
    TransformPoint(transform, out);
    out[0] = viewport[0] + (out[0] + 1) / 2 * viewport[2];
    out[1] = viewport[1] + (out[1] + 1) / 2 * viewport[3];
  };
  // Undoes toWindow. glRasterPos sends its point through the matrices again, so it needs data
  // coordinates and not pixels.
  auto rasterAt = [&](double wx, double wy, double depth) {
    double p[3] = {(wx - viewport[0]) / viewport[2] * 2 - 1, (wy - viewport[1]) / viewport[3] * 2 - 1, depth};
    TransformPoint(inverse, p);
    gl.glRasterPos3f(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
  };
  HFONT labelFont = axis.CreateLabelFont();
  double farthest = 0;
  for (int i = 0; axis.HasTick(i); ++i) {
    char* label = axis.GetTickLabel(i);
    // A tick without a label text is left out altogether, line included.
    if (!label) continue;
    const double t = (axis.GetTickValue(i) - low) / (high - low);
    double base[3], tip[3];
    for (int k = 0; k < 3; ++k) base[k] = start[k] + t * (end[k] - start[k]), tip[k] = base[k] + tick[k];
    gl.glBegin(GL_LINES);
    gl.glVertex3f(static_cast<float>(base[0]), static_cast<float>(base[1]), static_cast<float>(base[2]));
    gl.glVertex3f(static_cast<float>(tip[0]), static_cast<float>(tip[1]), static_cast<float>(tip[2]));
    gl.glEnd();
    SIZE size{0, 0};
    HGDIOBJ old = dc && labelFont ? SelectObject(dc, labelFont) : nullptr;
    if (dc) GetTextExtentPoint32A(dc, label, static_cast<int>(std::strlen(label)), &size);
    if (old) SelectObject(dc, old);
    double e[3], mk[3];
    toWindow(base, e);
    toWindow(tip, mk);
    // Beyond the tick's end along its screen direction, by half the label.
    const double dx = mk[0] - e[0], dy = mk[1] - e[1];
    double cx = mk[0], cy = mk[1];
    // Decides whether the label leaves the tick by its top or bottom or by its side. For a 40 x 10
    // label and a direction of (3, 4), 160 beats 30, so the centre moves 5 up and 3.75 across.
    if (std::fabs(dy) * size.cx > std::fabs(dx) * size.cy && dy != 0) {
      cy += (dy > 0 ? 1 : -1) * size.cy / 2.0, cx += dx / std::fabs(dy) * size.cy / 2.0;
    } else if (dx != 0) {
      cx += (dx > 0 ? 1 : -1) * size.cx / 2.0, cy += dy / std::fabs(dx) * size.cx / 2.0;
    }
    const RECT rect{static_cast<LONG>(cx - size.cx / 2.0), static_cast<LONG>(cy - size.cy / 2.0),
                    static_cast<LONG>(cx + size.cx / 2.0) + 1, static_cast<LONG>(cy + size.cy / 2.0) + 1};
    bool free = true;
    if (labelRegion) {
      // The first label keeps its place; a later one that would touch it is dropped while its tick
      // stays. Without a region nothing is tested and all labels are drawn.
      free = !RectInRegion(labelRegion, &rect);
      if (free)
        if (HRGN box = CreateRectRgnIndirect(&rect)) {
          CombineRgn(labelRegion, labelRegion, box, RGN_OR);
          DeleteObject(box);
        }
    }
    if (free && invertible) {
      rasterAt(cx, cy, mk[2]);
      DrawText3d(dc, labelFont, label);
      // The reach of the outermost label from the axis, which the caption has to clear.
      farthest = std::max(farthest, std::hypot(cx - e[0], cy - e[1]) + std::max(size.cx, size.cy) / 2.0);
    }
    // The label text belongs to this loop and is freed for each tick, drawn or not.
    StrFree(&label);
  }
  if (labelFont) DeleteObject(labelFont);
  char* caption = axis.GetCaption();
  if (!caption) return;
  HFONT titleFont = axis.CreateTitleFont();
  SIZE size{0, 0};
  HGDIOBJ old = dc && titleFont ? SelectObject(dc, titleFont) : nullptr;
  if (dc) GetTextExtentPoint32A(dc, caption, static_cast<int>(std::strlen(caption)), &size);
  if (old) SelectObject(dc, old);
  double a[3], b[3], mid[3], midTip[3];
  for (int k = 0; k < 3; ++k) mid[k] = (start[k] + end[k]) / 2, midTip[k] = mid[k] + tick[k];
  toWindow(start, a);
  toWindow(end, b);
  double m0[3], m1[3];
  toWindow(mid, m0);
  toWindow(midTip, m1);
  double ux = m1[0] - m0[0], uy = m1[1] - m0[1];
  const double length = std::hypot(ux, uy);
  if (length > 0) ux /= length, uy /= length;
  // Half the caption's extent along the tick direction. For a level direction, a caption 100 wide
  // and labels reaching 30, the shift is 1.2 * (50 + 30) = 96 pixels.
  const double across = std::fabs(ux) * size.cx / 2.0 + std::fabs(uy) * size.cy / 2.0;
  const double shift = 1.2 * (across + farthest);
  double cx = m0[0] + ux * shift, cy = m0[1] + uy * shift;
  if (cx - size.cx / 2.0 < viewport[0] || cx + size.cx / 2.0 > viewport[0] + viewport[2] ||
      cy - size.cy / 2.0 < viewport[1] || cy + size.cy / 2.0 > viewport[1] + viewport[3]) {
    // Window y grows upwards in GL, so the larger value is the upper end. The caption moves there
    // when its box would leave the viewport.
    const double* upper = a[1] > b[1] ? a : b;
    cx = upper[0] + ux * size.cx / 2.0, cy = upper[1] + uy * size.cx / 2.0;
  }
  if (invertible) {
    rasterAt(cx, cy, m0[2]);
    DrawText3d(dc, titleFont, caption);
  }
  if (titleFont) DeleteObject(titleFont);
  StrFree(&caption);
}

// Renders the text with GDI into a one-bit bitmap and hands that to glBitmap. It draws at the
// current raster position and in the colour that was current when that was set, so the caller must
// set both before.
int CPseudo3dGlSurface::DrawText3d(HDC dc, HFONT font, const char* text) {
  if (!dc || !text || !*text) return 0;
  const int length = static_cast<int>(std::strlen(text));
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text, length, &size);
  // Rows are padded to 32 pixels, the alignment a DIB requires and GL expects by default: 45
  // becomes 64, or 8 bytes. The extra line stays free of text.
  const int width = (size.cx + 31) / 32 * 32, height = size.cy + 1;
  int result = 0;
  if (size.cx > 0 && size.cy > 0) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[2];
    } info{};
    // A positive height stores the bottom line first, which is the order glBitmap reads.
    info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    info.colours[1] = RGBQUAD{255, 255, 255, 0};
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = memory ? CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                               nullptr, 0)
                            : nullptr;
    if (bitmap && bits) {
      HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
      HGDIOBJ oldMemoryFont = font ? SelectObject(memory, font) : nullptr;
      SetTextColor(memory, RGB(255, 255, 255));
      SetBkColor(memory, RGB(0, 0, 0));
      const RECT box{0, 0, width, height};
      ExtTextOutA(memory, 0, 0, ETO_OPAQUE, &box, text, length, nullptr);
      // GDI may still hold the text call back, so it is flushed before the bits are read directly.
      GdiFlush();
      // The first four bytes belong to the spare bottom line, which carries no glyph. Bits set
      // there mean that the background came out as 1 and the bitmap must be inverted.
      BYTE* rows = static_cast<BYTE*>(bits);
      const int rowBytes = width / 8;
      // The background is 0 whatever the text colours came out as.
      if (rows[0] | rows[1] | rows[2] | rows[3])
        for (int i = 0; i < rowBytes * height; ++i) rows[i] = static_cast<BYTE>(~rows[i]);
      // Clears the padding to the right of the text, which the inversion may have set. The
      // leftmost pixel is a byte's highest bit.
      for (int y = 0; y < height; ++y)
        for (int x = size.cx; x < width; ++x) rows[y * rowBytes + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
      // The origin at half the text's size centres it on the raster position.
      Window().glBitmap(width, height, size.cx / 2.0f, size.cy / 2.0f, 0, 0, rows);
      if (oldMemoryFont) SelectObject(memory, oldMemoryFont);
      SelectObject(memory, oldBitmap);
      result = 1;
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
  }
  if (oldFont) SelectObject(dc, oldFont);
  return result;
}

// Traces the surface along each shown cursor in red, over the whole image and not only the data
// rectangle. The y cursor gives a profile along x and the x cursor one along y; the third cursor
// is not used here.
void CPseudo3dGlSurface::DrawCursorProfiles(const Frame& f) {
  if (!f.cursorShown[0] && !f.cursorShown[1]) return;
  COpenGlLibrary& gl = Window();
  const RECT& d = f.dataRect;
  const double zScale = (Span(d, true) + Span(d, false)) / 2.0 * f.heightFactor / 256.0;
  float oldColour[4] = {0, 0, 0, 1}, oldWidth[1] = {1};
  gl.glGetFloatv(GL_CURRENT_COLOR, oldColour);
  gl.glGetFloatv(GL_LINE_WIDTH, oldWidth);
  gl.glDisable(GL_LIGHTING);
  // Lets the profile show through where the surface would hide it.
  gl.glDisable(GL_DEPTH_TEST);
  gl.glColor3f(1, 0, 0);
  SetLineWidth(gl, 2);
  const int w = f.width, h = f.height;
  // Lead-in and lead-out on the floor in whole samples, as the software
  // renderer draws them.
  const float beforeX = static_cast<float>(-std::floor(0.1 * w)), afterX = static_cast<float>(std::floor(1.1 * w));
  const float beforeY = static_cast<float>(-std::floor(0.1 * h)), afterY = static_cast<float>(std::floor(1.1 * h));
  if (f.cursorShown[1]) {
    // The position is cut to a whole sample and held inside the image, so a cursor beyond the edge
    // traces the outermost row.
    const int y = std::clamp(static_cast<int>(f.cursorPosition[1]), 0, h - 1);
    gl.glBegin(GL_LINE_STRIP);
    gl.glVertex3f(beforeX, static_cast<float>(y), 0);
    gl.glVertex3f(0, static_cast<float>(y), 0);
    for (int x = 0; x < w; ++x)
      gl.glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(Sample(f, x, y) * zScale));
    gl.glVertex3f(static_cast<float>(w), static_cast<float>(y), 0);
    gl.glVertex3f(afterX, static_cast<float>(y), 0);
    gl.glEnd();
  }
  if (f.cursorShown[0]) {
    const int x = std::clamp(static_cast<int>(f.cursorPosition[0]), 0, w - 1);
    gl.glBegin(GL_LINE_STRIP);
    gl.glVertex3f(static_cast<float>(x), beforeY, 0);
    gl.glVertex3f(static_cast<float>(x), 0, 0);
    for (int y = 0; y < h; ++y)
      gl.glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(Sample(f, x, y) * zScale));
    gl.glVertex3f(static_cast<float>(x), static_cast<float>(h), 0);
    gl.glVertex3f(static_cast<float>(x), afterY, 0);
    gl.glEnd();
  }
  // Depth test, colour and line width are put back. Lighting stays off until the next pass sets
  // its scene up.
  gl.glEnable(GL_DEPTH_TEST);
  gl.glColor4f(oldColour[0], oldColour[1], oldColour[2], oldColour[3]);
  SetLineWidth(gl, oldWidth[0]);
}

int CPseudo3dGlSurface::ShouldStop(HDC toDc, int threaded, int alreadyCoarse, DWORD deadline, int* stopped,
                                   int pastHalf) {
  // A drawing into a device context has no second chance, so it is never stopped.
  if (toDc) return 0;
  if (threaded) {
    // The worker has no deadline and ends early only on request. The zero wait merely looks and
    // does not delay the strip.
    if (WaitForStopRequest(0)) {
      if (stopped) *stopped = 1;
      return 1;
    }
    return 0;
  }
  // The coarse pass is the fallback itself and must finish, or nothing would be shown.
  if (alreadyCoarse) return 0;
  const DWORD now = GetTickCount();
  const bool late = pastHalf ? now > 2 * deadline : now > deadline;
  if (late && stopped) *stopped = 1;
  return late ? 1 : 0;
}

// Copies everything the frame points to, publishes the copy and starts the worker. The caller's
// samples, axes and palette may then change or go. A failure before publishing returns 0 without
// touching the scene stored so far.
int CPseudo3dGlSurface::StoreScene(const Frame& f) {
  std::shared_ptr<StoredScene> scene(new (std::nothrow) StoredScene);
  if (!scene) return 0;
  scene->frame = f;
  const size_t bytes = static_cast<size_t>(f.height) * f.stride;
  try {
    scene->samples.assign(f.samples, f.samples + bytes);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // From here on the frame's pointers are aimed one by one at the scene's own copies; a pointer
  // left out would still lead to the caller's data.
  scene->frame.samples = scene->samples.data();
  for (int i = 0; i < 3; ++i) {
    // Cleared first, so that a failed copy never leaves the caller's axis in the stored frame.
    scene->frame.axes[i] = nullptr;
    if (!f.axes[i]) continue;
    scene->axes[i].reset(new (std::nothrow) CDiagramAxis);
    if (!scene->axes[i] || !scene->axes[i]->CopyFrom(*f.axes[i])) return 0;
    scene->frame.axes[i] = scene->axes[i].get();
  }
  if (f.palette) {
    std::memcpy(scene->palette, f.palette, kPaletteBytes);
    scene->frame.palette = scene->palette;
  }
  if (f.properties) {
    scene->properties.reset(new (std::nothrow) CRender3dProperties);
    if (!scene->properties) return 0;
    scene->properties->CopyFrom(*f.properties);
    scene->frame.properties = scene->properties.get();
  }
  {
    // The scene is in place before the worker starts, because the worker fetches it as its first
    // step.
    std::lock_guard<std::mutex> lock(m_sceneLock);
    m_stored = std::move(scene);
  }
  if (!StartRender()) return 0;
  // The lowest priority keeps the full redraw from slowing the interactive thread.
  SetPriority(THREAD_PRIORITY_LOWEST);
  return 1;
}

void CPseudo3dGlSurface::ReleaseScene() {
  // Declared before the lock and so destroyed after it: the samples are freed with the lock
  // already released. A worker still drawing keeps the scene alive through its own reference.
  std::shared_ptr<StoredScene> released;
  std::lock_guard<std::mutex> lock(m_sceneLock);
  released.swap(m_stored);
}

BOOL CPseudo3dGlSurface::HasStoredScene() const {
  std::lock_guard<std::mutex> lock(m_sceneLock);
  return m_stored != nullptr;
}

// Hands out a second reference and leaves the scene stored. It is removed only after a complete
// drawing or by ReleaseScene.
std::shared_ptr<CPseudo3dGlSurface::StoredScene> CPseudo3dGlSurface::TakeStoredScene() const {
  std::lock_guard<std::mutex> lock(m_sceneLock);
  return m_stored;
}

// The worker thread's body: one redraw of the stored scene, then the thread's work is done.
DWORD CPseudo3dGlSurface::Render() {
  RedrawStored();
  return 0;
}

void CPseudo3dGlSurface::RedrawStored() {
  std::shared_ptr<StoredScene> scene = TakeStoredScene();
  if (!scene) return;
  const int drawn = DrawStored(*scene);
  // Drawn whole: the scene is done with unless a new one replaced it.
  std::lock_guard<std::mutex> lock(m_sceneLock);
  // The comparison keeps a newer scene that was stored during the drawing. After a stopped drawing
  // the scene stays as well.
  if (drawn && m_stored == scene) m_stored.reset();
}

int CPseudo3dGlSurface::DrawStored(const StoredScene& scene) {
  // A GL context can be current in only one thread at a time, so the worker takes it for the
  // drawing and gives it back afterwards.
  if (!Window().MakeCurrent()) return 0;
  const int drawn = DrawFrame(nullptr, scene.frame, TRUE);
  Window().ReleaseCurrent();
  return drawn;
}

void CPseudo3dGlSurface::TransformPoint(const double m[16], double p[3]) {
  // Copied first, because the results overwrite the same array.
  const double x = p[0], y = p[1], z = p[2];
  const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
  // A point in the viewer's plane has no finite image; it is sent far outside the viewport instead
  // of being divided by zero.
  if (std::fabs(w) <= 1e-20) {
    p[0] = p[1] = p[2] = 1e20;
    return;
  }
  p[0] = (m[0] * x + m[4] * y + m[8] * z + m[12]) / w;
  p[1] = (m[1] * x + m[5] * y + m[9] * z + m[13]) / w;
  p[2] = (m[2] * x + m[6] * y + m[10] * z + m[14]) / w;
}

// Gauss-Jordan elimination on the matrix with the identity beside it. The work is done in a copy,
// so a singular matrix returns 0 and is left unchanged.
int CPseudo3dGlSurface::InvertMatrix(double matrix[16]) {
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a[r][c] = matrix[c * 4 + r], a[r][c + 4] = r == c ? 1 : 0;
  for (int c = 0; c < 4; ++c) {
    // The largest entry of the column becomes the pivot, which avoids dividing by zero or tiny
    // values and limits rounding errors.
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (std::fabs(a[pivot][c]) < 1e-300) return 0;
    if (pivot != c)
      for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
    // Saved before the loop, which overwrites the pivot with 1 on its way; the factor below is
    // saved for the same reason.
    const double scale = a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] /= scale;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double factor = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= factor * a[c][k];
    }
  }
  // The left half is now the identity and the right half the inverse, written back column by
  // column.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix[c * 4 + r] = a[r][c + 4];
  return 1;
}
