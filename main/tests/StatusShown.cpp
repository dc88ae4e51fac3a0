// yrel_status_shown <grab.ppm> [<label>=<value>...] [clock=<text>[|<text>]] [date=<text>]:
// whether a grab of the "Scan and System Information" window (its default
// rows) shows each named row's label and the given value, and the clock and
// the date, as the window draws cells: each cell of the grab is compared
// pixel for pixel with the cell drawn with that text, and the text must be
// whole in it (drawn with room to spare it reaches no further). A value or
// clock text of several choices (separated by "|") matches when one does;
// a value "*" leaves the row's value unchecked.
// Prints each cell; exit code 0 only when all match.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/toolbars/tools/StatusCells.h"
#include "dataserver/toolbars/tools/StatusLayout.h"
#include "platform/testing/PpmPicture.h"

namespace {

// The cell as drawn alone on a canvas of the grab's size.
DibCanvas* Drawn(const StatusCellSpec& cell, int width, int height) {
  auto* canvas = new DibCanvas(width, height);
  CStatusCells cells;
  cells.Take({cell});
  cells.Paint(canvas->Dc());
  canvas->FreeDc();
  return canvas;
}

bool Shows(const yrel::testing::PpmPicture& grab, const StatusCellSpec& cell) {
  DibCanvas* drawn = Drawn(cell, grab.width, grab.height);
  bool same = cell.rect.right <= grab.width && cell.rect.bottom <= grab.height;
  for (int y = cell.rect.top; same && y < cell.rect.bottom; ++y)
    for (int x = cell.rect.left; same && x < cell.rect.right; ++x) {
      const unsigned char* p = &grab.rgb[(std::size_t(y) * grab.width + x) * 3];
      same = drawn->At(x, y) == RGB(p[0], p[1], p[2]);
    }
  delete drawn;
  return same;
}

// Whether the text drawn with room to spare stays inside the cell.
bool Whole(const StatusCellSpec& cell, int width, int height) {
  StatusCellSpec wide = cell;
  wide.rect.right += 300;
  DibCanvas* drawn = Drawn(wide, width + 300, height);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  bool whole = true;
  for (int y = cell.rect.top + 2; whole && y < cell.rect.bottom - 2; ++y)
    for (int x = cell.rect.right - 2; whole && x < wide.rect.right - 2; ++x) whole = drawn->At(x, y) == face;
  delete drawn;
  return whole;
}

std::vector<std::string> Choices(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
    out.push_back(text.substr(start, bar - start));
  out.push_back(text.substr(start));
  return out;
}

// Compares the cell with each text choice; prints the outcome.
bool Check(const yrel::testing::PpmPicture& grab, StatusCellSpec cell, const std::string& texts, const char* what) {
  for (const std::string& text : Choices(texts)) {
    cell.text = text;
    if (!Shows(grab, cell)) continue;
    const bool whole = Whole(cell, grab.width, grab.height);
    std::printf("%s \"%s\": shown%s\n", what, text.c_str(), whole ? "" : ", but cut");
    return whole;
  }
  std::printf("%s: not \"%s\"\n", what, texts.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  yrel::testing::PpmPicture grab;
  if (argc < 2 || !yrel::testing::ReadPpm(argv[1], grab)) {
    std::fprintf(stderr, "usage: yrel_status_shown <grab.ppm> [<label>=<value>...] [clock=..] [date=..]\n");
    return 2;
  }
  // The default rows; the memory selector's height is the one that gives the grab's height.
  const StatusOptions options;
  StatusFigures figures;
  std::vector<StatusCellSpec> cells;
  for (int selector = 0; selector < 200; ++selector) {
    RECT client{};
    cells = LayoutStatusCells(options, figures, SIZE{60, selector}, &client);
    if (client.bottom == grab.height && client.right == grab.width) break;
    cells.clear();
  }
  if (cells.empty()) {
    std::printf("the grab (%d x %d) is not the window's default rows\n", grab.width, grab.height);
    return 1;
  }
  bool ok = true;
  std::vector<StatusCellSpec> clocks;
  for (const StatusCellSpec& c : cells)
    if (c.kind == StatusCellKind::kClock) clocks.push_back(c);
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t equals = arg.find('=');
    if (equals == std::string::npos) return 2;
    const std::string name = arg.substr(0, equals), value = arg.substr(equals + 1);
    if ((name == "date" || name == "clock") && clocks.size() == 2) {
      ok = Check(grab, clocks[name == "date" ? 0 : 1], value, name.c_str()) && ok;
      continue;
    }
    bool found = false;
    for (size_t k = 0; k + 1 < cells.size(); ++k)
      if (cells[k].kind == StatusCellKind::kLabel && cells[k].text == name) {
        ok = Check(grab, cells[k], name, "label") && (value == "*" || Check(grab, cells[k + 1], value, name.c_str())) &&
             ok;
        found = true;
        break;
      }
    if (!found) {
      std::printf("no row \"%s\"\n", name.c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
