// A sphere-cap Z-stack shown in its image window's topography mode with the
// filled surface, the profile diagram and the table. The program grabs the
// screen and checks it: the surface pane in height colours, the profile
// pane's curve in black inside its plot, the table below with its distance
// and height columns. Exit code 0 when all hold.
//
//   darvo_topography_demo [--screenshot <file.png>]
#include <cstdio>
#include <string>
#include <vector>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/render3d/OpenGlSurface.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/compute/TopographyWorker.h"
#include "dataserver/topography/gl/Pseudo3dGlSurface.h"
#include "dataserver/topography/testing/SyntheticZStack.h"
#include "dataserver/topography/views/TopographyProfileView.h"
#include "dataserver/topography/views/TopographyPseudo3dView.h"
#include "dataserver/topography/views/TopographyTableView.h"
#include "dataserver/topography/views/TopographyView.h"
#include "dataserver/views/analysis/demo/AnalysisDemo.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Clock.h"
#include "platform/win/WindowCapture.h"

namespace {

constexpr int kSamples = 96, kLines = 80, kPlanes = 25;

// Prints the reason and returns 1, so that main can end with it as its exit code in one statement.
int Fail(const char* what) {
  std::fprintf(stderr, "darvo_topography_demo: %s\n", what);
  return 1;
}

// SendMessage returns only after the view has handled the command; the pump afterwards delivers
// messages posted meanwhile.
void Send(CTopographyView* view, UINT command) {
  ::SendMessage(view->m_hWnd, WM_COMMAND, command, 0);
  demo::Pump(5);
}

}  // namespace

// Runs as one sequence in which each stage needs the state left by the one before: recording,
// window, bar settings, computation, then the screen checks. The first check that fails ends the
// run.
int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  demo::AnalysisDemo start("Topography demo");
  if (const char* failed = start.Start()) return Fail(failed);
  CRecordingDocument& document = start.Document();
  CImageDataStore* store = start.Store();
  SyntheticStackOptions o;
  o.samples = kSamples, o.lines = kLines, o.planes = kPlanes;
  CImageDataStore* stack = MakeSyntheticZStack(o, SphereCap(48, 40, kPlanes - 3, 90, 1.0));
  const int types[1] = {o.type};
  if (!stack || !store->Allocate(1, 1, kPlanes, kLines, kSamples, types, 0, nullptr)) return Fail("no image memory");
  std::vector<WORD> line(kSamples);
  // Copies the stack into the document's recording through one buffer of 96 words, 25 * 80 = 2000
  // lines in all. The store was allocated with the same dimensions, so source and target indices
  // are the same.
  for (int z = 0; z < kPlanes; ++z)
    for (int y = 0; y < kLines; ++y) {
      stack->ReadLine(0, 0, z, y, kSamples, kImageType12Bit, line.data());
      store->WriteLine(0, 0, z, y, kSamples, kImageType12Bit, line.data());
    }
  // The line copy carries pixel values only, so the voxel size has to be set separately.
  store->SetVoxelSize(o.voxelX, o.voxelY, o.voxelZ);
  store->SetImageKind(1);
  stack->Release();
  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeTopography, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = manager.GetFrameWindow();
  // The manager's current view is a wrapper; the topography view is the one inside it. A failed
  // cast at either step leaves view null and is reported below.
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  auto* view = handle ? dynamic_cast<CTopographyView*>(handle->GetView()) : nullptr;
  if (!frame || !view || !view->Bar() || !view->GetBars()) return Fail("no topography view with its bar");
  // The checks read pixels from the screen, where a tool window lying over a pane would be counted
  // as its content.
  for (int tool : {kToolIntensityThreshold, kToolZThreshold, kToolFftFilter}) view->GetBars()->ShowToolWindow(tool, FALSE);
  ::ShowWindow(frame->m_hWnd, SW_SHOW);
  ::MoveWindow(frame->m_hWnd, 0, 0, 1000, 950, TRUE);
  CTopographyDialogBar* bar = view->Bar();
  // The bar is set up before any command is sent, because the view fills its parameter record from
  // the bar's state.
  bar->m_display.PressButton(kCmdTopo3d, TRUE);
  bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoProfileDiagram);
  bar->UpdateControls();
  bar->m_table.PressButton(kCmdTopoShowTable, TRUE);
  bar->m_profile.PressButton(kCmdTopoHorizontal, TRUE);
  bar->m_position = kSamples / 2;
  Send(view, kCmdTopoDiagram);
  Send(view, kCmdTopoMaximum);
  CTopographyWorker* worker = view->GetWorker();
  if (!worker) return Fail("no computation started");
  // Waits at most 600 rounds of 10 ms sleep, so 6 seconds plus the pumping. Messages are pumped in
  // each round because the window belongs to this thread and would otherwise stand still.
  for (int i = 0; i < 600 && !worker->IsFinished(); ++i) demo::Pump(1), ::Sleep(10);
  // The worker announces the end of a run by a posted message. The pump after Stop lets the view
  // receive it before the height map is read.
  worker->Stop(5000);
  demo::Pump(20);
  if (!view->GetHeightMap() || !view->GetHeightMap()->HasData()) return Fail("no height map");
  Send(view, kCmdTopoHorizontal);
  ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  demo::Pump(30);

  // The picture is taken from the screen, so the redraw and the pump have to come first.
  ScreenPicture picture;
  if (!picture.ok()) return Fail("no screen grab");
  CTopographyPseudo3dView* surface = view->GetPseudo3dPane();
  if (!surface || !::IsWindowVisible(surface->m_hWnd)) return Fail("the surface pane is not shown");
  RECT client{};
  ::GetClientRect(surface->m_hWnd, &client);
  int coloured = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      const COLORREF c = picture.At(surface->m_hWnd, x, y);
      // A pixel counts when its three channels are not all equal: (200, 40, 40) adds 1, the grey
      // (128, 128, 128) adds 0. Black, white and grey areas therefore never help to reach the
      // limit.
      coloured += GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c);
    }
  std::printf("surface: %d pixels in height colours\n", coloured);
  if (coloured < 1000) return Fail("the surface is not drawn in height colours");
  CTopographyProfileView* profile = view->GetProfilePane();
  if (!profile || !::IsWindowVisible(profile->m_hWnd) || !profile->GetDiagram()) return Fail("no profile diagram");
  const RECT plot = profile->GetDiagram()->GetPlotRect();
  int black = 0;
  // Stays inside the plot's edge so that its border is not taken for the curve: a plot from 10 to
  // 110 is scanned from 11 to 108. Only exact black counts.
  for (int y = plot.top + 1; y < plot.bottom - 1; ++y)
    for (int x = plot.left + 1; x < plot.right - 1; ++x) black += picture.At(profile->m_hWnd, x, y) == RGB(0, 0, 0);
  std::printf("profile: %d black pixels of the curve\n", black);
  if (black < 50) return Fail("the profile curve is not drawn");
  CTopographyTableView* table = view->GetTablePane();
  if (!table || !::IsWindowVisible(table->m_hWnd) || !table->GetPainter()) return Fail("no table shown");
  if (table->GetPainter()->GetColumnCount() != 2) return Fail("the table has not its distance and height columns");
  RECT profileRect{}, tableRect{};
  ::GetWindowRect(profile->m_hWnd, &profileRect);
  ::GetWindowRect(table->m_hWnd, &tableRect);
  // Both rectangles are in screen coordinates and can be compared directly. Edges that just touch
  // pass.
  if (tableRect.top < profileRect.bottom) return Fail("the table does not lie below the profile");
  // The lit surface: the pane's OpenGL window in height colours.
  bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoShaded);
  bar->UpdateControls();
  Send(view, kCmdTopo3d);
  demo::Pump(20);
  COpenGlSurface* lit = surface->GetOpenGlWindow();
  // Waits for the surface before the redraw and again after it, since repainting can call for
  // another picture; the grab follows the second wait.
  if (surface->GetGlSurface()) surface->GetGlSurface()->WaitUntilIdle(5000);
  ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  demo::Pump(30);
  if (surface->GetGlSurface()) surface->GetGlSurface()->WaitUntilIdle(5000);
  if (!lit || !::IsWindowVisible(lit->GetSafeHwnd())) return Fail("the lit surface's window is not shown");
  // A second grab is needed, as the first still holds the filled surface.
  ScreenPicture shaded;
  if (!shaded.ok()) return Fail("no screen grab");
  RECT litClient{};
  ::GetClientRect(lit->GetSafeHwnd(), &litClient);
  int litColoured = 0;
  for (int y = 0; y < litClient.bottom; ++y)
    for (int x = 0; x < litClient.right; ++x) {
      const COLORREF c = shaded.At(lit->GetSafeHwnd(), x, y);
      litColoured += GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c);
    }
  std::printf("lit surface: %d pixels in height colours\n", litColoured);
  if (litColoured < 1000) return Fail("the lit surface is not drawn in height colours");
  // Reached only after all pixel checks, so a run that fails one of them writes no screenshot.
  if (!screenshot.empty()) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  // The frame is destroyed and its messages are pumped while the start object, and with it the
  // document, still exists.
  frame->DestroyWindow();
  demo::Pump(10);
  std::printf("darvo_topography_demo: surface, profile and table shown\n");
  return 0;
}
