// Speed of the report document beside its peers, the ratio printed as the
// "ratio" counter: appending 10,000 lines and 500 tables one by one at the
// end against building the same byte stream with std::string appends (goal:
// within 5x, no growth with the document); a full repaint of an 88 x 37
// cell window and a one-row scroll against one BitBlt of the window; and
// laying out and printing 100 pages to the PDF printer (reported).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/report/ReportTable.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The lines differ only in the digits of i and end in CR LF: LineOf(0) is 44 bytes, LineOf(9999)
// is 47.
std::string LineOf(int i) { return "Measurement " + std::to_string(i) + ": count rate 41.2 kHz, N 2.51\r\n"; }

// Both sides build their text with LineOf inside the timed span, so its cost falls on each alike.
// The document is destroyed at the end of the iteration, after both clocks have been read, so its
// teardown counts for neither side.
void BM_AppendLinesAndTables(benchmark::State& state) {
  CReportTable table;
  table.SetSize(2, 3);
  for (int c = 0; c < 3; ++c) table.SetHeading(c, "Head"), table.SetCell(0, c, "1.25"), table.SetCell(1, c, "2.5");
  // One handle serves every inserted table. The descriptor carries it as raw bytes, so it is
  // released only after the loop, when the last document is gone.
  HANDLE data = table.GetData();
  ReportObjectDescriptor descriptor;
  descriptor.width = 18;
  descriptor.height = 3;
  descriptor.kind = kReportTable;
  descriptor.data = data;
  // An object in the stream is a start byte, the raw bytes of the descriptor and an end byte, so
  // record.size() is sizeof descriptor + 2. The descriptor may hold zero bytes, so the append and
  // the later insertions pass an explicit length.
  std::string record(1, kReportObjectStart);
  record.append(reinterpret_cast<const char*>(&descriptor), sizeof descriptor);
  record += kReportObjectEnd;
  double editor = 0, peer = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    CReportEditor document;
    document.NewDocument();
    for (int i = 0; i < 10000; ++i) {
      const std::string line = LineOf(i);
      document.MoveToEnd(nullptr, FALSE);
      document.InsertText(nullptr, line.data(), static_cast<int>(line.size()), FALSE);
      // True for i = 0, 20, ..., 9980, which gives the 500 tables. Each is followed by its own CR
      // LF, so the next line starts on a new row.
      if (i % 20 == 0) {
        document.MoveToEnd(nullptr, FALSE);
        document.InsertText(nullptr, record.data(), static_cast<int>(record.size()), FALSE);
        document.MoveToEnd(nullptr, FALSE);
        document.InsertText(nullptr, "\r\n", 2, FALSE);
      }
    }
    benchmark::DoNotOptimize(document.GetTotalLength());
    editor += Seconds(start);
    start = Clock::now();
    std::string stream;
    for (int i = 0; i < 10000; ++i) {
      stream += LineOf(i);
      // Same order as above: line, object, line break.
      if (i % 20 == 0) stream += record + "\r\n";
    }
    benchmark::DoNotOptimize(stream.data());
    peer += Seconds(start);
  }
  GlobalFree(static_cast<HGLOBAL>(data));
  // Both sums cover the same iterations, so the ratio needs no division by their count; the
  // millisecond counters do.
  state.counters["ratio"] = editor / peer;
  state.counters["editor_ms"] = 1e3 * editor / state.iterations();
  state.counters["string_ms"] = 1e3 * peer / state.iterations();
}
BENCHMARK(BM_AppendLinesAndTables)->Unit(benchmark::kMillisecond);

// A report window of 88 x 37 cells.
struct ReportWindow {
  HWND window = nullptr;
  CReportEditor editor;
  ReportWindow() {
    WNDCLASSA type{};
    type.lpfnWndProc = DefWindowProcA;
    type.lpszClassName = "ReportBenchWindow";
    RegisterClassA(&type);
    // The window's size depends on the cell size, which is read after attaching to a window. A
    // small probe supplies it and is destroyed before the editor is attached to the real one.
    HWND probe = CreateWindowExA(0, "ReportBenchWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    editor.Attach(probe);
    const int cw = editor.GetCellWidth(), ch = editor.GetCellHeight();
    DestroyWindow(probe);
    // A plain popup has no caption or border, so the client area equals the size given: cells of 8
    // x 16 would make it 704 x 592.
    window = CreateWindowExA(0, "ReportBenchWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 88 * cw, 37 * ch, nullptr,
                             nullptr, nullptr, nullptr);
    editor.Attach(window);
    std::string stream;
    // 2,000 lines leave text below the window at every top row the scroll benchmark uses: 999 + 37
    // is still under 2,000.
    for (int i = 0; i < 2000; ++i) stream += LineOf(i);
    editor.SetStream(stream.data(), static_cast<int>(stream.size()));
    RECT client;
    GetClientRect(window, &client);
    editor.SetClientSize(window, client);
  }
  // The window goes first; the editor member is destroyed after this body has run.
  ~ReportWindow() { DestroyWindow(window); }
};

void BM_RepaintAndScroll(benchmark::State& state) {
  ReportWindow view;
  HDC dc = GetDC(view.window);
  RECT client;
  GetClientRect(view.window, &client);
  HDC memory = CreateCompatibleDC(dc);
  // Nothing is drawn into this bitmap: only the cost of copying its area matters.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  double paint = 0, scroll = 0, blit = 0;
  int row = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    view.editor.Paint(view.window, dc);
    paint += Seconds(start);
    start = Clock::now();
    // Runs 1, 2, ..., 999, 0 and round again. The new top row is stored before ScrollCells is
    // called.
    row = (row + 1) % 1000;
    view.editor.m_topRow = row;
    view.editor.ScrollCells(view.window, dc, 0, 1, nullptr);
    scroll += Seconds(start);
    start = Clock::now();
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // GDI may batch calls, so the flush makes the copy happen before the clock is read.
    GdiFlush();
    blit += Seconds(start);
  }
  // A bitmap cannot be deleted while selected into a device context, so the old one is put back
  // first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(view.window, dc);
  state.counters["ratio"] = paint / blit;
  state.counters["scroll_ratio"] = scroll / blit;
  state.counters["paint_ms"] = 1e3 * paint / state.iterations();
  state.counters["scroll_ms"] = 1e3 * scroll / state.iterations();
  state.counters["bitblt_ms"] = 1e3 * blit / state.iterations();
}
BENCHMARK(BM_RepaintAndScroll)->Unit(benchmark::kMillisecond);

void BM_PrintHundredPages(benchmark::State& state) {
  ReportWindow view;
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  view.editor.SetPrinter(view.window, printer);
  std::string stream;
  // The printer must be set before this, as the line count is taken from m_linesPerPage: at 60
  // lines a page the stream would have 6,000 lines.
  for (int i = 0; i < 100 * view.editor.m_linesPerPage; ++i) stream += LineOf(i);
  view.editor.SetStream(stream.data(), static_cast<int>(stream.size()));
  // The process id keeps simultaneous runs from writing to the same file.
  const std::filesystem::path pdf = std::filesystem::temp_directory_path() /
                                    ("report-bench-" + std::to_string(getpid()) + ".pdf");
  view.editor.SetPrintOutput(pdf.string().c_str());
  double print = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    view.editor.PrintAll(view.window, printer, "Cirvexon 2 Report");
    print += Seconds(start);
  }
  std::filesystem::remove(pdf);
  DeleteDC(printer);
  // The editor's own page count is reported, so a layout that does not come to 100 pages shows up
  // here.
  state.counters["pages"] = view.editor.GetPageCount();
  state.counters["print_ms"] = 1e3 * print / state.iterations();
}
// With the iteration count fixed at one, print_ms is a single measurement and not an average.
BENCHMARK(BM_PrintHundredPages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
