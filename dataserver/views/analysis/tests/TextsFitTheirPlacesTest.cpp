// Texts of the analysis windows measured with the font they are drawn in
// against the place they are drawn into: the colocalisation threshold
// window's channel panels and labels, and the wavelength colour bar's
// labels at the widths of narrow and wide image columns. A text fits when its extent lies inside its place and does not
// cover another text of the same control.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/display/DisplayColorBar.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/views/analysis/tests/HistogramViewTest.h"

namespace {

struct Text {
  std::string what;
  RECT extent;  // where the text is drawn, at its measured size
  RECT room;    // what it must stay inside
};

std::string Show(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}
bool Overlap(const RECT& a, const RECT& b) {
  RECT common{};
  return ::IntersectRect(&common, &a, &b) != 0;
}

SIZE Measure(HDC dc, HFONT font, const std::string& text) {
  HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
  SIZE size{};
  ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  if (old) ::SelectObject(dc, old);
  return size;
}

RECT ClientRectOf(HWND dialog, HWND control) {
  RECT r{};
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string TextOf(HWND window) {
  char text[256] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

// Every static label and button of a dialog with its own font, in its own rectangle.
void AddControlTexts(HWND dialog, const char* name, std::vector<Text>* out) {
  HDC dc = ::GetDC(dialog);
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char kind[32] = {};
    ::GetClassNameA(child, kind, sizeof kind);
    const std::string text = TextOf(child);
    if (text.empty() || !::IsWindowVisible(child)) continue;
    if (strcasecmp(kind, "Static") != 0 && strcasecmp(kind, "Button") != 0) continue;
    const bool button = strcasecmp(kind, "Button") == 0;
    std::string shown = text;
    shown.erase(std::remove(shown.begin(), shown.end(), '&'), shown.end());
    const SIZE size = Measure(dc, reinterpret_cast<HFONT>(::SendMessageA(child, WM_GETFONT, 0, 0)), shown);
    const RECT r = ClientRectOf(dialog, child);
    // A button's face keeps its edge of two pixels on every side.
    const int edge = button ? 2 : 0;
    const int left = button ? (r.left + r.right - size.cx) / 2 : r.left;
    const int top = button ? (r.top + r.bottom - size.cy) / 2 : r.top;
    out->push_back({std::string(name) + " \"" + text + "\"", RECT{left, top, left + size.cx, top + size.cy},
                    RECT{r.left + edge, r.top + edge, r.right - edge, r.bottom - edge}});
  }
  ::ReleaseDC(dialog, dc);
}

class TextsFitTheirPlaces : public HistogramViewTest {};

// The channel panels of the threshold window: each title, in the panel
// font, inside its panel above the panel's first row of controls; and every
// label and button in its own rectangle.
TEST_F(TextsFitTheirPlaces, TheColocalisationThresholdWindow) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  CHistogramDialogBar* bar = view_->Bar();
  bar->m_main.PressButton(kCmdHistColocalisation, TRUE);
  Command(kCmdHistColocalisation);
  Command(kCmdHistThreshold);
  CScatterThresholdDialog* dialog = view_->Thresholds();
  ASSERT_TRUE(dialog && dialog->m_hWnd && ::IsWindowVisible(dialog->m_hWnd));
  dialog->SetChannelName(0, "Ch1 FITC");
  dialog->SetChannelName(1, "Ch2 Texas Red");
  std::vector<Text> texts;
  HFONT title = CreateFontByName("Arial Bold", 10);
  HDC dc = ::GetDC(dialog->m_hWnd);
  for (int id : {2009, 2010}) {
    HWND panel = ::GetDlgItem(dialog->m_hWnd, id);
    ASSERT_NE(panel, nullptr);
    const RECT p = ClientRectOf(dialog->m_hWnd, panel);
    // The highest control inside the panel.
    LONG firstRow = p.bottom;
    for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      const RECT r = ClientRectOf(dialog->m_hWnd, child);
      if (child != panel && ::IsWindowVisible(child) && Inside(r, p)) firstRow = std::min(firstRow, r.top);
    }
    const std::string caption = TextOf(panel);
    EXPECT_NE(caption.find(id == 2009 ? "FITC" : "Texas Red"), std::string::npos) << "the channel's name is the title";
    const SIZE size = Measure(dc, title, caption);
    // Drawn from 1 pixel inside the panel's 2-pixel edge.
    const RECT extent{p.left + 3, p.top + 3, p.left + 3 + size.cx, p.top + 3 + size.cy};
    texts.push_back({"panel \"" + caption + "\"", extent, RECT{p.left + 3, p.top + 3, p.right - 3, firstRow}});
  }
  ::ReleaseDC(dialog->m_hWnd, dc);
  ::DeleteObject(title);
  AddControlTexts(dialog->m_hWnd, "threshold window", &texts);
  ASSERT_GE(texts.size(), 6u) << "two panels, two labels, two buttons";
  for (const Text& t : texts) EXPECT_TRUE(Inside(t.extent, t.room)) << t.what << ": " << Show(t.extent) << " in " << Show(t.room);
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(Overlap(texts[i].extent, texts[j].extent)) << texts[i].what << " covers " << texts[j].what;
}

// The colour bar's labels with the font a view's device context draws them
// in, at the widths of narrow and wide image columns (from a little more
// than the title's longest word): inside the band the view reserves for
// that width, none over another.
TEST_F(TextsFitTheirPlaces, TheWavelengthColourBarLabels) {
  BYTE table[768] = {};
  CDisplayColorBar bar;
  bar.Set(table, 480, 640, "Wavelength [nm]");
  HDC dc = ::GetDC(nullptr);
  for (int width : {80, 96, 128, 256, 512}) {
    const int height = bar.GetBandHeight(dc, width);
    const RECT band{10, 20, 10 + width, 20 + height};
    const CDisplayColorBar::Labels labels = bar.LayoutLabels(dc, band);
    const RECT below{band.left, band.top + CDisplayColorBar::kStripHeight, band.right, band.bottom};
    const std::string at = " at " + std::to_string(width);
    EXPECT_TRUE(Inside(labels.first, below)) << "first value" << at;
    EXPECT_TRUE(Inside(labels.last, below)) << "last value" << at;
    EXPECT_TRUE(Inside(labels.title, below)) << "title" << at << ": " << Show(labels.title) << " in " << Show(below);
    EXPECT_FALSE(Overlap(labels.first, labels.last)) << at;
    EXPECT_FALSE(Overlap(labels.first, labels.title)) << at;
    EXPECT_FALSE(Overlap(labels.last, labels.title)) << at;
    // The title's measured extent: on one line where the band is wide enough.
    const SIZE title = Measure(dc, nullptr, "Wavelength [nm]");
    if (title.cx <= width) {
      EXPECT_EQ(labels.title.bottom - labels.title.top, title.cy) << at;
    }
    if (width >= 256) {
      EXPECT_EQ(labels.first.top, labels.last.top) << "both values on one line" << at;
    }
  }
  ::ReleaseDC(nullptr, dc);
}

}  // namespace
