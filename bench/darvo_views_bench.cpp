// The split view following a live scan of four channels at 512 lines/s:
// CPU milliseconds for one second of scan (ten status ticks), against the
// XY view following the same scan ("ratio": split over XY).
//
// The measurement table painter: painting a table of 100000 rows against
// the same columns with 100 rows (only the visible rows are formatted;
// "ratio" large over small), and the text of 100000 x 10 values against
// formatting the same values with snprintf into one buffer ("ratio").
//
// The histogram mode: RecomputeHistograms of 2048 x 2048 x 4 channels of
// 12-bit data at steps 1 and 16, without and with a region mask, against a
// plain counting loop over the same samples in the same run ("ratio"); the
// shared scaling (each channel's histogram once per change) against the
// automatic one ("shared_ratio"). The mask updates of the scatter mode,
// commands 2679 and 2680, at 512, 1024 and 2048 pixels square.
//
// The line-scan view following a scan of 2 channels x 1024 samples from the
// scan's thread at 1000 progress calls per second: microseconds per call
// ("us_per_call", goal: under 50) against reading the same lines
// ("ratio"), and the refreshes drawn per painted frame of the window thread
// ("refreshes_per_frame", goal: at most 1).
//
// The gallery's paint against the XY view's: galleries of 100 and 400 planes
// of 512 x 512 fitted into a 1280 x 1024 window, painted as a window paint
// would ("stall_ms": the user-interface thread's part, the 200 ms budget
// plus one cell; "complete_ms": until the cell painter has drawn every
// queued cell) against the XY view's single-cell redraw at the cell's size
// times the cell count ("ratio": complete over that).
//
// Scrolling: a 4096 x 4096 image at zoom 1 in a 1280 x 1024 window moved by
// one page through the horizontal view bar (4395) and redrawn, against the
// XY view's full redraw of the visible area ("ratio", goal: at most 1.25).
//
// Overlay drawing in a gallery: a mouse move while a rectangle is drawn in
// one cell of a 100-cell gallery of 512 x 512 planes fitted into a 1280 x
// 1024 window, which repaints that cell only ("gallery_ms", goal: under 2),
// against the same move over the XY view's one fitted plane ("ratio",
// goal: at most 1.25).
//
// The animation clock: a stack of 100 planes of 512 x 512 played at 30
// frames per second through the XY view; the intervals between the frames
// the view shows ("jitter_ms": their standard deviation, goal: under 5;
// "worst_ms": the largest deviation from the mean), and after the clock's thread stalled for 50 ms the intervals of
// the frames that follow ("burst_frames": frames closer than half a period,
// goal: 0).
//
// The point-scan sources: a scan of 10^7 samples (10^4 lines of 1000)
// drawn 1000 columns wide as the diagram draws it (the point before, the
// range statistics of every column, the point after), in milliseconds,
// against one pass of the range statistics over the whole scan ("ratio",
// goal: at most 4); random time lookups in microseconds ("lookup_us");
// the full redraw of a diagram of that scan 1000 pixels wide ("redraw_ms",
// goal: under 50; "redraw_ratio" over the one pass, goal: at most 4).
// The point-scan view's hand-over of scan progress: microseconds per report
// from a scan thread while the window thread takes ("us_per_call", goal:
// under 50).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <memory>
#include <mutex>
#include <cmath>
#include <algorithm>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/MeasurementTablePainter.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/testing/ScriptedScanJob.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/display/RowBuffer.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/measure/HistogramDialogBar.h"
#include "dataserver/views/analysis/HistogramScatterView.h"
#include "dataserver/views/analysis/HistogramView.h"
#include "dataserver/views/analysis/LinescanDiagramView.h"
#include "dataserver/views/analysis/PointScanDataSource.h"
#include "dataserver/views/analysis/PointScanTimeSource.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/MillisecondsAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/PointScanFollower.h"
#include "dataserver/views/analysis/RecordingViewLinescan.h"
#include "dataserver/views/jobs/ColocalisationThread.h"
#include "dataserver/views/modes/GalleryCellPainter.h"
#include "dataserver/views/modes/RecordingViewGallery.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/OverlayDialogBar.h"
#include "dataserver/toolbars/window/AnimateDialog.h"
#include "dataserver/views/window/AnimationClock.h"
#include "dataserver/views/window/AnimationSource.h"
#include "dataserver/views/window/ImageWindowManager.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kSide = 512, kWidth = 1280, kHeight = 1024;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

struct Recording {
  explicit Recording(int planes) {
    document.SetAutoDelete(FALSE);
    CImageDataStore* store = nullptr;
    document.GetMainStore(&store);
    const int types[1] = {kImageType8Bit};
    store->Allocate(1, 1, planes, kSide, kSide, types, 0, nullptr);
    std::vector<BYTE> line(kSide);
    for (int z = 0; z < planes; ++z)
      for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) line[x] = static_cast<BYTE>(x + y + z);
        store->WriteLine(0, 0, z, y, kSide, kImageType8Bit, line.data());
      }
  }
  ~Recording() {
    if (CFrameWnd* frame = document.ViewManager().GetFrameWindow()) frame->DestroyWindow();
  }
  CRecordingView* Show(int mode) {
    document.ViewManager().CreateImageWindow(mode, TRUE, TRUE);
    auto* handle = dynamic_cast<CWindowModeView*>(document.ViewManager().GetCurrentView());
    CRecordingView* view = handle ? handle->GetView() : nullptr;
    if (view) {
      ::MoveWindow(view->m_hWnd, 0, 0, kWidth, kHeight, TRUE);
      view->SetFitToWindow(TRUE);
    }
    return view;
  }
  CRecordingDocument document;
};

struct MemoryTarget {
  MemoryTarget(int cx, int cy) {
    HDC screen = ::GetDC(nullptr);
    dc = ::CreateCompatibleDC(screen);
    bitmap = ::CreateCompatibleBitmap(screen, cx, cy);
    old = ::SelectObject(dc, bitmap);
    ::ReleaseDC(nullptr, screen);
  }
  ~MemoryTarget() {
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// Milliseconds per mouse move of a rectangle drawn from `from` over `a` and `b` in turn.
double DragMoves(CRecordingView* view, POINT from, POINT a, POINT b, int moves) {
  auto send = [view](UINT message, WPARAM keys, POINT at) {
    ::SendMessage(view->m_hWnd, message, keys, MAKELPARAM(at.x, at.y));
  };
  ::SendMessage(view->m_hWnd, WM_COMMAND, MAKEWPARAM(kCmdOverlayRectangle, 0), 0);
  send(WM_LBUTTONDOWN, MK_LBUTTON, from);
  send(WM_MOUSEMOVE, MK_LBUTTON, a);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < moves; ++i) send(WM_MOUSEMOVE, MK_LBUTTON, i % 2 ? a : b);
  const double ms = Since(start) / moves;
  send(WM_LBUTTONUP, 0, b);
  return ms;
}

void OverlayDragInGallery(benchmark::State& state) {
  constexpr int kCells = 100, kMoves = 20;
  Recording recording(kCells);
  auto* gallery = dynamic_cast<CRecordingViewGallery*>(recording.Show(kViewModeGallery));
  if (!gallery || !gallery->CalcImageLayout() || gallery->GetCellRects().size() != static_cast<size_t>(kCells)) {
    state.SkipWithError("no gallery");
    return;
  }
  Recording single(1);
  CRecordingView* xy = single.Show(kViewModeXY);
  RECT image{};
  if (!xy || !xy->CalcImageRect(&image)) {
    state.SkipWithError("no xy view");
    return;
  }
  // Every cell painted once, as the window shows them.
  ::UpdateWindow(gallery->m_hWnd);
  for (bool busy = true; busy;) {
    Pump();
    busy = false;
    for (int i = 0; i < kCells && !busy; ++i) busy = gallery->GetCellPainter() && gallery->GetCellPainter()->IsQueued(i);
  }
  ::UpdateWindow(xy->m_hWnd);
  const RECT cell = gallery->GetCellRects()[kCells / 2];
  const LONG w = cell.right - cell.left, h = cell.bottom - cell.top;
  auto inCell = [&](double x, double y) {
    return POINT{cell.left + static_cast<LONG>(x * w), cell.top + static_cast<LONG>(y * h)};
  };
  const LONG iw = image.right - image.left, ih = image.bottom - image.top;
  auto inImage = [&](double x, double y) {
    return POINT{image.left + static_cast<LONG>(x * iw), image.top + static_cast<LONG>(y * ih)};
  };
  double galleryMs = 0, xyMs = 0;
  for (auto _ : state) {
    galleryMs += DragMoves(gallery, inCell(0.1, 0.1), inCell(0.5, 0.5), inCell(0.6, 0.7), kMoves);
    xyMs += DragMoves(xy, inImage(0.1, 0.1), inImage(0.5, 0.5), inImage(0.6, 0.7), kMoves);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["gallery_ms"] = galleryMs / n;
  state.counters["xy_ms"] = xyMs / n;
  state.counters["ratio"] = xyMs > 0 ? galleryMs / xyMs : 0;
}

void GalleryPaint(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  Recording recording(cells);
  auto* gallery = dynamic_cast<CRecordingViewGallery*>(recording.Show(kViewModeGallery));
  if (!gallery || !gallery->CalcImageLayout() || gallery->GetCellRects().size() != static_cast<size_t>(cells)) {
    state.SkipWithError("no gallery");
    return;
  }
  const RECT cell = gallery->GetCellRects().front();
  MemoryTarget window(kWidth, kHeight);
  const RECT client{0, 0, kWidth, kHeight};
  double stall = 0, complete = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    gallery->PaintCells(window.dc, client);
    stall += Since(start);
    // The painter's cells reach the window as posted messages.
    for (bool busy = true; busy;) {
      Pump();
      busy = false;
      for (int i = 0; i < cells && !busy; ++i) busy = gallery->GetCellPainter() && gallery->GetCellPainter()->IsQueued(i);
    }
    Pump();
    complete += Since(start);
  }
  // The peer: the XY view redrawing one plane at the cell's size, times the cells.
  Recording single(1);
  auto* xy = dynamic_cast<CRecordingViewXY*>(single.Show(kViewModeXY));
  MemoryTarget target(cell.right - cell.left, cell.bottom - cell.top);
  const RECT cellRect{0, 0, cell.right - cell.left, cell.bottom - cell.top};
  CDC dc(target.dc);
  constexpr int kRounds = 20;
  const auto start = std::chrono::steady_clock::now();
  CImageDisplay* display = single.document.ViewManager().GetImageDisplay();
  for (int i = 0; i < kRounds && xy && display; ++i) {
    display->InvalidateAllBitmaps(display);  // each cell of the gallery is a new plane too
    xy->DrawImageFitted(&dc, &cellRect);
  }
  const double xyCells = Since(start) / kRounds * cells;
  const double n = static_cast<double>(state.iterations());
  state.counters["stall_ms"] = stall / n;
  state.counters["complete_ms"] = complete / n;
  state.counters["xy_cells_ms"] = xyCells;
  state.counters["ratio"] = xyCells > 0 ? (complete / n) / xyCells : 0;
}

// CPU milliseconds the view spends following one second of a live scan.
double FollowOneSecond(int mode) {
  constexpr int kChannels = 4, kTicksPerSecond = 10;
  Recording recording(1);
  CImageDataStore* store = recording.document.PeekMainStore();
  const int types[kChannels] = {kImageType16Bit, kImageType16Bit, kImageType16Bit, kImageType16Bit};
  store->Allocate(kChannels, 1, 1, kSide, kSide, types, 0, nullptr);
  CRecordingView* view = recording.Show(mode);
  ScriptedScanJob* job = ScriptedScanJob::Create(store, 1, FALSE, [](int c, int, int, int y, int x) {
    return static_cast<WORD>(x + y + 100 * c);
  });
  if (!view || !job) return 0;
  recording.document.AddScanJob(job);
  const int lines = ScriptedScanJob::LinesPerTick(512, 1000 / kTicksPerSecond);
  double cpu = 0;
  for (int tick = 0; tick < kTicksPerSecond; ++tick) {
    job->Advance(lines);
    const std::clock_t start = std::clock();
    view->OnTick();
    cpu += 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  job->Stop(1000);
  job->Release();
  return cpu;
}

void SplitLiveScan(benchmark::State& state) {
  double split = 0, xy = 0;
  for (auto _ : state) {
    split += FollowOneSecond(kViewModeSplitXY);
    xy += FollowOneSecond(kViewModeXY);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["split_cpu_ms_per_s"] = split / n;
  state.counters["xy_cpu_ms_per_s"] = xy / n;
  state.counters["ratio"] = xy > 0 ? split / xy : 0;
}

// A painter of `rows` rows and 10 columns of two-decimal values.
std::unique_ptr<CMeasurementTablePainter> MakeTable(int rows) {
  auto painter = std::make_unique<CMeasurementTablePainter>();
  std::vector<double> values(static_cast<size_t>(rows));
  for (int c = 0; c < 10; ++c) {
    for (int r = 0; r < rows; ++r) values[static_cast<size_t>(r)] = r * 0.37 + c * 1000.0;
    auto* axis = new CDiagramAxis;
    axis->SetTitleText("Intensity");
    axis->SetRange(0, 1e5);
    axis->m_labelDecimals = 2;
    auto* series = new CDiagramSeries;
    series->SetDoubleValues(values.data(), rows, TRUE);
    painter->AddColumn(&series, axis, TRUE);
  }
  return painter;
}

double PaintMilliseconds(CMeasurementTablePainter& painter, DibCanvas& canvas, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) {
    painter.SetTopRow((i * 7) % 50);
    painter.Paint(canvas.Dc(), RECT{0, 0, canvas.Width(), canvas.Height()}, TRUE);
  }
  return Since(start) / repeats;
}

void TablePaint(benchmark::State& state) {
  auto small = MakeTable(100), large = MakeTable(100000);
  DibCanvas canvas(1000, 600, 24);
  double smallMs = 0, largeMs = 0;
  for (auto _ : state) {
    smallMs += PaintMilliseconds(*small, canvas, 20);
    largeMs += PaintMilliseconds(*large, canvas, 20);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["rows100_ms"] = smallMs / n;
  state.counters["rows100000_ms"] = largeMs / n;
  state.counters["ratio"] = smallMs > 0 ? largeMs / smallMs : 0;
}

void TableText(benchmark::State& state) {
  auto table = MakeTable(100000);
  double textMs = 0, plainMs = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    char* text = nullptr;
    table->FormatAsText(&text);
    textMs += Since(start);
    bytes += std::strlen(text);
    StrFree(&text);
    // The peer: the same values with snprintf into one buffer.
    start = std::chrono::steady_clock::now();
    std::vector<char> buffer(100000 * 10 * 16);
    size_t at = 0;
    for (int r = 0; r < 100000; ++r)
      for (int c = 0; c < 10; ++c)
        at += static_cast<size_t>(std::snprintf(buffer.data() + at, buffer.size() - at, "%.2f\t", r * 0.37 + c * 1000.0));
    plainMs += Since(start);
    benchmark::DoNotOptimize(buffer.data());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["text_ms"] = textMs / n;
  state.counters["snprintf_ms"] = plainMs / n;
  state.counters["ratio"] = plainMs > 0 ? textMs / plainMs : 0;
  benchmark::DoNotOptimize(bytes);
}

// A four-channel 12-bit recording of side x side in its histogram mode.
struct HistogramRecording {
  explicit HistogramRecording(int side, int channels = 4) : side(side), channels(channels) {
    document.SetAutoDelete(FALSE);
    document.GetMainStore(&store);
    const int types[4] = {kImageType12Bit, kImageType12Bit, kImageType12Bit, kImageType12Bit};
    store->Allocate(channels, 1, 1, side, side, types, 0, nullptr);
    std::vector<WORD> line(static_cast<size_t>(side));
    for (int c = 0; c < channels; ++c)
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) line[static_cast<size_t>(x)] = static_cast<WORD>((x * 7 + y * 13 + c * 101) & 0xFFF);
        store->WriteLine(c, 0, 0, y, side, kImageType12Bit, line.data());
      }
    document.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE);
    document.ViewManager().SwitchMode(kViewModeHistogram, FALSE, TRUE);
    auto* handle = dynamic_cast<CWindowModeView*>(document.ViewManager().GetCurrentView());
    view = handle ? dynamic_cast<CHistogramView*>(handle->GetView()) : nullptr;
    if (view) {
      for (int c = 0; c < channels; ++c) view->Display()->SetChannelColor(c, RGB(255, 255, 255));
      view->Bar()->m_drawing.PressButton(kCmdHistMask, FALSE);
    }
    Pump();
  }
  ~HistogramRecording() {
    if (CFrameWnd* frame = document.ViewManager().GetFrameWindow()) frame->DestroyWindow();
  }
  // The half of the pixels left of the middle counted.
  void SetMask(bool on) {
    CRowBuffer* mask = view->Display()->GetRowBuffer(0xd0);
    if (!on) {
      mask->Clear();
      return;
    }
    mask->Resize(side, side, 1, TRUE);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) mask->GetRow(y)[x] = x < side / 2 ? 0 : 0xFF;
  }
  // The peer: every sample read by line and counted into bins of `step`.
  double PlainCount(int step, bool masked) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<WORD> line(static_cast<size_t>(side));
    std::vector<DWORD> bins(static_cast<size_t>((4095 + step) / step));
    for (int c = 0; c < channels; ++c) {
      std::fill(bins.begin(), bins.end(), 0);
      for (int y = 0; y < side; ++y) {
        store->ReadLine(c, 0, 0, y, side, kImageType12Bit, line.data());
        const int end = masked ? side / 2 : side;
        for (int x = 0; x < end; ++x) ++bins[static_cast<size_t>((line[static_cast<size_t>(x)] & 0xFFF) / step)];
      }
      benchmark::DoNotOptimize(bins.data());
    }
    return Since(start);
  }
  int side, channels;
  CRecordingDocument document;
  CImageDataStore* store = nullptr;
  CHistogramView* view = nullptr;
};

void HistogramRecompute(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));
  const bool masked = state.range(1) != 0;
  HistogramRecording r(2048);
  if (!r.view) {
    state.SkipWithError("no histogram view");
    return;
  }
  r.view->Bar()->SetStep(step);
  r.SetMask(masked);
  double viewMs = 0, plainMs = 0, sharedMs = 0;
  for (auto _ : state) {
    r.view->SetScaling(CHistogramView::kScalingAuto, 1000);
    auto start = std::chrono::steady_clock::now();
    r.view->RecomputeHistograms(TRUE, -1, -1);
    viewMs += Since(start);
    plainMs += r.PlainCount(step, masked);
    r.view->SetScaling(CHistogramView::kScalingShared, 1000);
    start = std::chrono::steady_clock::now();
    r.view->RecomputeHistograms(TRUE, -1, -1);
    sharedMs += Since(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["view_ms"] = viewMs / n;
  state.counters["plain_ms"] = plainMs / n;
  state.counters["ratio"] = plainMs > 0 ? viewMs / plainMs : 0;
  state.counters["shared_ratio"] = viewMs > 0 ? sharedMs / viewMs : 0;
}

void ScatterMaskUpdates(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  HistogramRecording r(side, 2);
  if (!r.view) {
    state.SkipWithError("no histogram view");
    return;
  }
  r.view->Bar()->m_main.PressButton(kCmdHistColocalisation, TRUE);
  ::SendMessage(r.view->m_hWnd, WM_COMMAND, kCmdHistColocalisation, 0);
  const OverlayPoint scatter[] = {{40, 40}, {200, 220}};
  r.view->GetScatterPane()->GetOverlay()->AddElement(kOverlayRectangle, 2, scatter);
  const OverlayPoint image[] = {{side / 8.0, side / 8.0}, {side / 2.0, side / 2.0}};
  r.view->ImageOverlay()->AddElement(kOverlayRectangle, 2, image);
  double fromScatter = 0, fromImage = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    r.view->UpdateImageMaskFromScatter();
    fromScatter += Since(start);
    start = std::chrono::steady_clock::now();
    r.view->UpdateScatterMaskFromImage();
    fromImage += Since(start);
  }
  if (r.view->GetColocalisationJob()) r.view->GetColocalisationJob()->Stop(5000);
  const double n = static_cast<double>(state.iterations());
  state.counters["cmd2679_ms"] = fromScatter / n;
  state.counters["cmd2680_ms"] = fromImage / n;
}

void LinescanScanProgress(benchmark::State& state) {
  constexpr int kSamples = 1024, kTimes = 3500, kCalls = 1000;
  CRecordingDocument document;
  document.SetAutoDelete(FALSE);
  CImageDataStore* store = nullptr;
  document.GetMainStore(&store);
  const int types[2] = {kImageType12Bit, kImageType12Bit};
  store->Allocate(2, kTimes, 1, 1, kSamples, types, 0, nullptr);
  store->SetImageKind(2);
  document.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE);
  document.ViewManager().SwitchMode(kViewModeLinescan, FALSE, TRUE);
  auto* handle = dynamic_cast<CWindowModeView*>(document.ViewManager().GetCurrentView());
  auto* view = handle ? dynamic_cast<CRecordingViewLinescan*>(handle->GetView()) : nullptr;
  ScriptedScanJob* job = view ? ScriptedScanJob::Create(store, 2, FALSE, [](int c, int t, int, int, int x) {
    return static_cast<WORD>((x * 3 + t * 7 + c * 500) & 0x0FFF);
  }) : nullptr;
  if (!job || !view->GetDiagramPane()) {
    state.SkipWithError("no line-scan view");
    return;
  }
  ::MoveWindow(view->m_hWnd, 0, 0, 800, 600, TRUE);
  double calls = 0, callMs = 0, readMs = 0, frames = 0;
  const int refreshesBefore = view->GetDiagramPane()->GetScanRefreshCount();
  std::vector<WORD> line(kSamples);
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::thread scan([&] {
      auto next = std::chrono::steady_clock::now();
      for (int i = 0; i < kCalls; ++i) {
        job->Advance(1);
        auto start = std::chrono::steady_clock::now();
        view->OnScanProgress(job);
        callMs += Since(start);
        start = std::chrono::steady_clock::now();
        for (int c = 0; c < 2; ++c) store->ReadLine(c, job->GetLinesWritten() - 1, 0, 0, kSamples, kImageType12Bit, line.data());
        readMs += Since(start);
        calls += 1;
        next += std::chrono::milliseconds(1);
        std::this_thread::sleep_until(next);
      }
      done = true;
    });
    // The window thread paints a frame every 16 ms: its messages, then at most one paint.
    auto frame = [&] {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
        if (msg.message == WM_PAINT) break;
      }
      frames += 1;
    };
    while (!done) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    scan.join();
    frame();
  }
  const double refreshes = view->GetDiagramPane()->GetScanRefreshCount() - refreshesBefore;
  state.counters["us_per_call"] = 1000 * callMs / calls;
  state.counters["ratio"] = readMs > 0 ? callMs / readMs : 0;
  state.counters["refreshes_per_frame"] = refreshes / frames;
  state.counters["refreshes_per_call"] = refreshes / calls;
  job->Stop(1000);
  job->Release();
  if (CFrameWnd* frame = document.ViewManager().GetFrameWindow()) frame->DestroyWindow();
}

// An 8-bit image of side x side x planes with a plain pattern.
void FillStack(CRecordingDocument& document, int side, int planes) {
  CImageDataStore* store = nullptr;
  document.GetMainStore(&store);
  const int types[1] = {kImageType8Bit};
  store->Allocate(1, 1, planes, side, side, types, 0, nullptr);
  std::vector<BYTE> line(static_cast<size_t>(side));
  for (int z = 0; z < planes; ++z)
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) line[static_cast<size_t>(x)] = static_cast<BYTE>(x ^ y ^ z);
      store->WriteLine(0, 0, z, y, side, kImageType8Bit, line.data());
    }
}

CRecordingView* ShowXY(CRecordingDocument& document, int cx, int cy) {
  document.SetAutoDelete(FALSE);
  document.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE);
  auto* handle = dynamic_cast<CWindowModeView*>(document.ViewManager().GetCurrentView());
  CRecordingView* view = handle ? handle->GetView() : nullptr;
  if (!view) return nullptr;
  ::MoveWindow(view->m_hWnd, 0, 0, cx, cy, TRUE);
  view->SetFitToWindow(FALSE);
  return view;
}

void ScrollPage(benchmark::State& state) {
  CRecordingDocument document;
  FillStack(document, 4096, 1);
  CRecordingView* view = ShowXY(document, kWidth, kHeight);
  if (!view) {
    state.SkipWithError("no view");
    return;
  }
  view->SetZoomIndex(0);
  ::UpdateWindow(view->m_hWnd);
  CScrollBar* bar = view->GetScrollBarControl(CKqvScrollView::kHorizontalViewId);
  if (!bar) {
    state.SkipWithError("no scroll bar");
    return;
  }
  double scrollMs = 0, fullMs = 0;
  int step = 0;
  for (auto _ : state) {
    // One page on, or back at the end; then the same area drawn in full.
    const int code = (step++ / 3) % 2 ? SB_PAGEUP : SB_PAGEDOWN;
    auto start = std::chrono::steady_clock::now();
    ::SendMessage(view->m_hWnd, WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(bar->m_hWnd));
    ::UpdateWindow(view->m_hWnd);
    scrollMs += Since(start);
    start = std::chrono::steady_clock::now();
    ::RedrawWindow(view->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    fullMs += Since(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["scroll_ms"] = scrollMs / n;
  state.counters["full_redraw_ms"] = fullMs / n;
  state.counters["ratio"] = fullMs > 0 ? scrollMs / fullMs : 0;
  if (CFrameWnd* frame = document.ViewManager().GetFrameWindow()) frame->DestroyWindow();
}

// Steps the clock's schedule with one 50 ms stall, noting when each step came.
class StallingSource final : public IAnimationSource {
 public:
  BOOL IsPlaying() override { return TRUE; }
  double GetFrameRate() override { return 30; }
  BOOL Step() override {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> guard(lock);
    times.push_back(now);
    if (times.size() == 10) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return FALSE;
  }
  void GetPosition(int* plane, int* time) override { *plane = *time = 0; }
  std::mutex lock;
  std::vector<std::chrono::steady_clock::time_point> times;
};

void AnimationClock(benchmark::State& state) {
  CRecordingDocument document;
  FillStack(document, kSide, 100);
  CRecordingView* view = ShowXY(document, kSide + 40, kSide + 40);
  CImageWindowBars* bars = document.ViewManager().GetWindowPart()->GetBars();
  auto* animate = bars ? dynamic_cast<CAnimateDialog*>(bars->GetToolWindow(kToolAnimation)) : nullptr;
  if (!view || !view->OnBarCommand(kCmdAnimationDialog) || !animate) {
    state.SkipWithError("no animation window");
    return;
  }
  animate->SetAttachment2(animate);
  animate->m_slicesPerSecond[0] = 30;
  double jitter = 0, worst = 0, mean = 0;
  int burst = 0;
  for (auto _ : state) {
    // The frames the XY view shows in one second of play.
    std::vector<double> shown;
    animate->Press(CAnimateDialog::kForward);
    Pump();
    const auto start = std::chrono::steady_clock::now();
    auto* xy = dynamic_cast<CRecordingViewXY*>(view);
    int plane = xy ? xy->GetPlanePosition() : 0;
    while (Since(start) < 1000) {
      Pump();
      if (xy && xy->GetPlanePosition() != plane) {
        plane = xy->GetPlanePosition();
        shown.push_back(Since(start));
      }
      std::this_thread::yield();
    }
    animate->Press(CAnimateDialog::kStop);
    Pump();
    double sum = 0;
    for (size_t i = 1; i < shown.size(); ++i) sum += shown[i] - shown[i - 1];
    const double m = shown.size() > 1 ? sum / static_cast<double>(shown.size() - 1) : 0;
    double worstNow = 0, squares = 0;
    for (size_t i = 1; i < shown.size(); ++i) {
      const double d = shown[i] - shown[i - 1] - m;
      worstNow = std::max(worstNow, std::abs(d));
      squares += d * d;
    }
    if (shown.size() > 1) jitter += std::sqrt(squares / static_cast<double>(shown.size() - 1));
    worst = std::max(worst, worstNow);
    mean += m;

    // The clock's own schedule after its thread stalled.
    StallingSource source;
    auto* clock = new CAnimationClock(&source, nullptr);
    clock->Sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    clock->Stop(5000);
    clock->Release();
    std::lock_guard<std::mutex> guard(source.lock);
    for (size_t i = 10; i < source.times.size(); ++i) {
      const double gap = std::chrono::duration<double, std::milli>(source.times[i] - source.times[i - 1]).count();
      if (gap < 1000.0 / 30 / 2) ++burst;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["mean_interval_ms"] = mean / n;
  state.counters["jitter_ms"] = jitter / n;
  state.counters["worst_ms"] = worst;
  state.counters["burst_frames"] = burst / n;
  if (CFrameWnd* frame = document.ViewManager().GetFrameWindow()) frame->DestroyWindow();
}

void PointScanColumns(benchmark::State& state) {
  constexpr int kSamples = 1000, kLines = 10000, kColumns = 1000;
  auto* store = new CImageDataStore;
  const int type = kImageType8Bit;
  store->Allocate(1, kLines, 1, 1, kSamples, &type, 0, nullptr);
  std::vector<BYTE> line(kSamples);
  for (int t = 0; t < kLines; ++t) {
    for (int x = 0; x < kSamples; ++x) line[x] = static_cast<BYTE>((t * 31 + x * 7) % 256);
    store->WriteLine(0, t, 0, 0, kSamples, type, line.data());
  }
  double* stamps = store->GetTimeLine()->AllocateTimeStamps(kLines);
  for (int t = 0; t < kLines; ++t) stamps[t] = 5.0 + 0.001 * t;
  CPointScanDataSource source;
  source.Bind(store, 0, -1, -1, 1);
  const double end = 0.001 * kLines;
  // The diagram a point-scan pane builds of the scan.
  CPointScanDataSource drawn;
  CPointScanTimeSource times;
  drawn.Bind(store, 0, 0, kLines, 1);
  times.Bind(store, 0, kLines, 1);
  CDiagram diagram;
  auto* xAxis = new CMillisecondsAxis;
  xAxis->SetRange(0, end);
  diagram.SetXAxis(xAxis);
  auto* yAxis = new CValueAxis;
  yAxis->SetRange(0, 256);
  diagram.SetYAxis(yAxis);
  auto* x = new CDiagramSeries;
  x->SetDataSource(&times, kSamples * kLines);
  x->SetVisible(TRUE);
  diagram.AddXSeries(x, TRUE);
  auto* y = new CDiagramSeries;
  y->SetDataSource(&drawn, kSamples * kLines);
  y->SetSimpleStyle(RGB(255, 0, 0));
  y->SetVisible(TRUE);
  diagram.AddYSeries(y, TRUE);
  DibCanvas canvas(1000 + 80, 400, 24);
  double columns = 0, pass = 0, lookups = 0, redraw = 0;
  for (auto _ : state) {
    double first = 0, low = 0, high = 0, last = 0, x = 0, y = 0;
    auto start = std::chrono::steady_clock::now();
    source.GetRangeStatistics(0, end, &first, &low, &high, &last);
    pass += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    source.GetSampleBefore(0, &x, &y);
    for (int c = 0; c < kColumns; ++c)
      source.GetRangeStatistics(end * c / kColumns, end * (c + 1) / kColumns, &first, &low, &high, &last);
    source.GetSampleFrom(end, &x, &y);
    columns += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    unsigned seed = 1;
    for (int i = 0; i < 10000; ++i) {
      seed = seed * 1103515245u + 12345u;
      benchmark::DoNotOptimize(source.IndexAtTime(end * (seed % 100000) / 100000.0));
    }
    lookups += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 10000;
    start = std::chrono::steady_clock::now();
    diagram.DrawBuffered(canvas.Dc(), RECT{0, 0, 1000 + 80, 400}, TRUE);
    redraw += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["columns_ms"] = columns / n;
  state.counters["pass_ms"] = pass / n;
  state.counters["ratio"] = pass > 0 ? columns / pass : 0;
  state.counters["lookup_us"] = lookups / n;
  state.counters["redraw_ms"] = redraw / n;
  state.counters["redraw_ratio"] = pass > 0 ? redraw / pass : 0;
  state.counters["plot_width"] = diagram.GetPlotRect().right - diagram.GetPlotRect().left;
  store->Release();
}
BENCHMARK(PointScanColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

void PointScanProgressHandOver(benchmark::State& state) {
  constexpr int kReports = 1000000;
  double perCall = 0;
  for (auto _ : state) {
    CPointScanFollower follower;
    std::atomic<bool> done{false};
    std::thread window([&] {
      while (!done) {
        benchmark::DoNotOptimize(follower.Take());
        std::this_thread::yield();
      }
    });
    const auto start = std::chrono::steady_clock::now();
    for (int a = 1; a <= kReports; ++a) benchmark::DoNotOptimize(follower.Report(a, a & 3, 0));
    perCall += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kReports;
    done = true;
    window.join();
  }
  state.counters["us_per_call"] = perCall / static_cast<double>(state.iterations());
}
BENCHMARK(PointScanProgressHandOver)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK(ScrollPage)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(AnimationClock)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(HistogramRecompute)->Args({1, 0})->Args({16, 0})->Args({1, 1})->Args({16, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScatterMaskUpdates)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TablePaint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TableText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SplitLiveScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OverlayDragInGallery)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GalleryPaint)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LinescanScanProgress)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  CDarvoApp app("Views benchmark");
  InstallDisplayEngine();
  RegisterImageWindowViews();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
