// A document's report in the notes view's screen display: text rows, a page
// break, a diagram picture and a result table, read back from the screen
// (on a desktop) or from the window's picture (headless) and checked
// against the document: the text cells hold ink, the page break's row is
// dashed across, the picture's cells show its black frame, the table's
// heading row holds ink and the rows below the document are blank.
//
//   corvisto_report_demo [--screenshot <file.png>]
#include <cstdio>
#include <cstring>
#include <string>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/report/ReportTable.h"
#include "fcs/display/ui/demo/DemoWindows.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "corvisto_report_demo: %s\n", what);
  return 1;
}

CReportEditor* g_report = nullptr;

LRESULT CALLBACK ReportWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && g_report) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    g_report->Paint(window, dc);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Pixels in a rectangle that are not white.
int Ink(HBITMAP picture, RECT r) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += (GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = fcs_demo::ScreenshotPath(argc, argv);
  CDarvoApp app("Report demo");
  WNDCLASSA type{};
  type.lpfnWndProc = ReportWindowProc;
  type.lpszClassName = "CorvistoReportDemo";
  RegisterClassA(&type);
  HWND window = CreateWindowExA(0, "CorvistoReportDemo", "Report", WS_POPUP | WS_VISIBLE, 40, 40, 600, 420, nullptr,
                                nullptr, nullptr, nullptr);
  if (!window) return Fail("no window");
  CReportEditor report;
  if (report.Attach(window) != kReportOk) return Fail("the report does not attach");
  g_report = &report;
  // The report builder's appends.
  const char* lines[] = {"Measurement  R1\r\n", "Count rate   41.2 kHz\r\n", "\f"};
  for (const char* line : lines) {
    report.MoveToEnd(window, FALSE);
    report.InsertText(window, line, static_cast<int>(std::strlen(line)), FALSE);
  }
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  Rectangle(recorder, 0, 0, 300, 100);
  MoveToEx(recorder, 0, 100, nullptr);
  LineTo(recorder, 300, 0);
  HENHMETAFILE picture = CloseEnhMetaFile(recorder);
  report.MoveToEnd(window, FALSE);
  report.InsertPicture(window, 40, 8, picture, FALSE);
  DeleteEnhMetaFile(picture);
  report.MoveToEnd(window, FALSE);
  report.InsertText(window, "\r\n\r\n", 4, FALSE);
  CReportTable table;
  table.SetSize(2, 3);
  const char* headings[] = {"Position", "N", "Tau [us]"};
  for (int c = 0; c < 3; ++c) table.SetHeading(c, headings[c]);
  table.SetCell(0, 0, "1"), table.SetCell(0, 1, "2.51"), table.SetCell(0, 2, "48");
  table.SetCell(1, 0, "2"), table.SetCell(1, 1, "2.47"), table.SetCell(1, 2, "51");
  report.MoveToEnd(window, FALSE);
  report.InsertTable(window, &table, FALSE);
  RECT client;
  GetClientRect(window, &client);
  report.SetClientSize(window, client);
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  fcs_demo::Pump(20);
  const bool headless = yrel::platform::IsHeadless();
  HBITMAP shown = headless ? yrel::platform::win::CaptureWindow(window) : yrel::platform::win::GrabScreen();
  if (!shown) return Fail("no picture of the window");
  POINT origin{0, 0};
  if (!headless) ClientToScreen(window, &origin);
  const int cw = report.GetCellWidth(), ch = report.GetCellHeight();
  auto cells = [&](int column, int row, int columns, int rows) {
    return RECT{origin.x + column * cw, origin.y + row * ch, origin.x + (column + columns) * cw,
                origin.y + (row + rows) * ch};
  };
  // Rows: 0, 1 text, 2 the page break, 3-10 the picture, 11 empty, 12-14 the table.
  struct Check {
    const char* what;
    RECT where;
    bool ink;
  } checks[] = {
      {"the first text row", cells(0, 0, 12, 1), true},
      {"the page break", cells(0, 2, 40, 1), true},
      {"the picture", cells(0, 3, 40, 8), true},
      {"right of the picture", cells(41, 3, 20, 8), false},
      {"the empty row", cells(0, 11, 40, 1), false},
      {"the table's heading", cells(0, 12, 10, 1), true},
      {"below the document", cells(0, 16, 40, 3), false},
  };
  int failures = 0;
  for (const Check& check : checks) {
    const int ink = Ink(shown, check.where);
    if ((ink > 0) != check.ink) {
      std::fprintf(stderr, "%s: %d pixels of ink\n", check.what, ink);
      ++failures;
    }
  }
  DeleteObject(shown);
  if (!screenshot.empty() && !headless) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  g_report = nullptr;
  DestroyWindow(window);
  if (failures) return Fail("the window does not show the report");
  std::printf("corvisto_report_demo: %d rows, %d objects shown (%s)\n", report.GetRowCount(), report.GetObjectCount(),
              headless ? "headless" : "screen");
  return 0;
}
