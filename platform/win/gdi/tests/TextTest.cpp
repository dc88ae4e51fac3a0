// Text measured and drawn with the Liberation faces that stand in for the
// Windows ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/gdi/WinGdi.h"

namespace {

// Passes escapement as the orientation too, both in tenths of a degree, so the glyphs turn with
// their base line. The width of 0 lets the mapper choose the face's natural width, and the sign of
// height selects cell or em as CreateFont defines it.
HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL, int escapement = 0) {
  return CreateFontA(height, 0, escapement, escapement, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

// Gives each test its own memory DC on a white 200 by 100 surface of 32 bits. Use selects a font,
// the test draws, and Ink or GetPixel reads the result back.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BITMAPINFO info{};
    // The negative height makes the section top-down, with row 0 at the top.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 200, -100, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    SelectObject(dc_, bitmap_);
    Clear();
  }
  void TearDown() override {
    // The DC goes first: the bitmap and the last font are still selected into it, and GDI does not
    // delete an object that a DC holds.
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    for (HFONT f : fonts_) DeleteObject(f);
  }
  void Clear() {
    RECT all{0, 0, 200, 100};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The font stays selected after this returns, so its handle is kept in fonts_ for TearDown.
  // Metrics and Width answer for the font selected last.
  void Use(const char* face, int height, int weight = FW_NORMAL, int escapement = 0) {
    HFONT f = MakeFont(face, height, weight, escapement);
    fonts_.push_back(f);
    SelectObject(dc_, f);
  }
  TEXTMETRIC Metrics() {
    TEXTMETRIC tm{};
    GetTextMetrics(dc_, &tm);
    return tm;
  }
  int Width(const char* text) {
    SIZE size{};
    GetTextExtentPoint32(dc_, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
  }
  // The bounding box of the non-white pixels.
  RECT Ink() {
    // The box starts inside out, so the first inked pixel sets all four sides; right and bottom
    // are exclusive. A lone pixel at (3, 4) gives {3, 4, 4, 5}, and a blank surface leaves {200,
    // 100, -1, -1}. GetPixel takes logical coordinates, so the DC must be in MM_TEXT here.
    RECT box{200, 100, -1, -1};
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if (GetPixel(dc_, x, y) != RGB(255, 255, 255)) {
          box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  void* bits_ = nullptr;
  std::vector<HFONT> fonts_;
};

// The published metrics of the Windows faces (font units of a 2048 em):
// the Liberation faces match them, so a 2048-pixel em reports them.
struct FaceMetrics {
  const char* face;
  int ascent, descent, average;
};

TEST_F(TextTest, FacesReportTheMetricsOfTheFacesTheyStandFor) {
  for (FaceMetrics m : {FaceMetrics{"Arial", 1854, 434, 904}, FaceMetrics{"MS Sans Serif", 1854, 434, 904},
                        FaceMetrics{"Times New Roman", 1825, 443, 821}, FaceMetrics{"Courier New", 1705, 615, 1229}}) {
    // With an em of 2048 pixels one font unit is one pixel, so the table's numbers compare
    // directly.
    Use(m.face, -2048);
    TEXTMETRIC tm = Metrics();
    EXPECT_NEAR(tm.tmAscent, m.ascent, 1) << m.face;
    EXPECT_NEAR(tm.tmDescent, m.descent, 1) << m.face;
    EXPECT_NEAR(tm.tmAveCharWidth, m.average, 1) << m.face;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // The internal leading is what the cell has beyond the em: for Arial 1854 + 434 - 2048 = 240.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 2048);
  }
}

TEST_F(TextTest, HeightsSelectEmOrCell) {
  for (int height : {11, 13, 16, 24, 40}) {
    Use("Arial", height);
    EXPECT_NEAR(Metrics().tmHeight, height, 1) << "a positive height is the cell";
    Use("Arial", -height);
    TEXTMETRIC tm = Metrics();
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, height) << "a negative height is the em";
  }
}

TEST_F(TextTest, ExtentsAddUpCharacterWidthsWithoutKerning) {
  for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
    Use(face, -13);
    // Both ends of the range are included, 58 characters in all, and the entry of a character is
    // found by subtracting 'A'.
    int widths['z' - 'A' + 1];
    ASSERT_TRUE(GetCharWidth32(dc_, 'A', 'z', widths));
    // A and V are a pair that kerning would draw together, so the sum only holds when none is
    // applied.
    EXPECT_EQ(Width("AV"), widths['A' - 'A'] + widths['V' - 'A']) << face;
    EXPECT_EQ(Width("WAVE"), Width("WA") + Width("VE")) << face;
    SIZE empty{};
    // An empty string has no width but still the height of a line.
    GetTextExtentPoint32(dc_, "", 0, &empty);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, Metrics().tmHeight);
  }
  Use("Courier New", -13);
  EXPECT_EQ(Width("iiii"), Width("WWWW")) << "the fixed face has one width";
  Use("Arial", -13);
  EXPECT_LT(Width("iiii"), Width("WWWW"));
}

// A fixed font given a cell width puts each character in its cell in a
// scaled mapping too (a print preview's table): rounding the device font's
// width must not carry the text over into the next column.
TEST_F(TextTest, AFixedFontsTextInAScaledMappingEndsWhereItsCellsDo) {
  const char* text = "Cross correlation";
  const int cellWidth = 50, cellHeight = 83, length = static_cast<int>(std::strlen(text));
  // The cells come out 6.3, 6.65, 6.85, 7.5 and 10 pixels wide. At 150 the 17 characters should
  // end at 127.5; cells rounded up to 8 pixels would carry them to 136. At 200 they end at 170,
  // still on the surface.
  for (int viewport : {126, 133, 137, 150, 200}) {
    SCOPED_TRACE(viewport);
    Clear();
    // The mode comes before the extents, because MM_TEXT ignores attempts to set them.
    SetMapMode(dc_, MM_ANISOTROPIC);
    SetWindowExtEx(dc_, 1000, 1000, nullptr);
    SetViewportExtEx(dc_, viewport, viewport, nullptr);
    HFONT f = CreateFontA(cellHeight, cellWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                          CLIP_TT_ALWAYS, PROOF_QUALITY, FIXED_PITCH, "Courier New");
    fonts_.push_back(f);
    SelectObject(dc_, f);
    SetBkMode(dc_, TRANSPARENT);
    TextOutA(dc_, 0, 0, text, length);
    // Ink has to read device pixels, and the Clear of the next round has to fill the whole
    // surface, so the scaling is taken off again.
    SetMapMode(dc_, MM_TEXT);
    const double scale = viewport / 1000.0;
    const RECT ink = Ink();
    EXPECT_LE(ink.right, std::lround(length * cellWidth * scale) + 1) << "the text ran past its last cell";
    EXPECT_GT(ink.right, std::lround((length - 1) * cellWidth * scale)) << "the last character is drawn";
  }
}

TEST_F(TextTest, DrawTextMeasuresAndWraps) {
  Use("Arial", -13);
  int line = Metrics().tmHeight;
  RECT r{10, 10, 10, 10};
  EXPECT_EQ(DrawText(dc_, "Pinhole", -1, &r, DT_CALCRECT | DT_SINGLELINE), line);
  EXPECT_EQ(r.right - r.left, Width("Pinhole"));
  RECT two{0, 0, 0, 0};
  EXPECT_EQ(DrawText(dc_, "one\r\ntwo words", -1, &two, DT_CALCRECT), 2 * line);
  EXPECT_EQ(two.right, Width("two words"));
  // One pixel too little for "two words" puts each of the three words on its own line.
  RECT narrow{0, 0, Width("two words") - 1, 0};
  EXPECT_EQ(DrawText(dc_, "two words here", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 3 * line);
  RECT prefix{0, 0, 0, 0};
  DrawText(dc_, "&File", -1, &prefix, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(prefix.right, Width("File"));
}

TEST_F(TextTest, DrawnTextStaysInItsCellAndAlignments) {
  Use("Arial", -20);
  TEXTMETRIC tm = Metrics();
  SetBkMode(dc_, TRANSPARENT);
  TextOut(dc_, 30, 20, "Hxg", 3);
  RECT ink = Ink();
  int width = Width("Hxg");
  EXPECT_GE(ink.left, 30);
  EXPECT_LE(ink.right, 30 + width);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.bottom, 20 + tm.tmHeight);
  EXPECT_GT(ink.bottom, 20 + tm.tmAscent) << "the descender of g reaches below the baseline";

  struct Align {
    UINT align;
    int dx, dy;  // where the cell's top left lies from the reference point
  } cases[] = {{TA_RIGHT | TA_TOP, -width, 0}, {TA_CENTER | TA_BASELINE, -width / 2, -tm.tmAscent},
               {TA_LEFT | TA_BOTTOM, 0, -tm.tmHeight}};
  // Each drawing must show the ink of the first one, moved with its cell. A width of 37 makes the
  // centred dx -18, as the division drops the half, so that cell starts at x = 82 and its ink lies
  // as far from 82 as the first ink lay from 30.
  for (const Align& c : cases) {
    Clear();
    SetTextAlign(dc_, c.align);
    TextOut(dc_, 100, 60, "Hxg", 3);
    RECT moved = Ink();
    EXPECT_EQ(moved.left - (100 + c.dx), ink.left - 30) << c.align;
    EXPECT_EQ(moved.top - (60 + c.dy), ink.top - 20) << c.align;
  }
}

// An access key's "&" underlines the letter after it one pixel below the
// base line, in the text's colour; "&&" draws one "&" and underlines nothing,
// and so do the hidden and the plain prefixes.
TEST_F(TextTest, TheAccessKeysLetterIsUnderlined) {
  Use("Arial", -13);
  const TEXTMETRIC tm = Metrics();
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, RGB(0, 0, 0));
  // No letter of "Save" has a descender, so black pixels in this row belong to the underline.
  const int row = 10 + tm.tmAscent + 1;
  // The inked columns of the underline's row, from x = 10.
  const auto underlined = [&](const char* text, UINT format) {
    Clear();
    RECT r{10, 10, 190, 10 + tm.tmHeight};
    DrawText(dc_, text, -1, &r, format | DT_SINGLELINE | DT_LEFT);
    std::vector<int> columns;
    for (int x = 10; x < 190; ++x)
      if (GetPixel(dc_, x, row) == RGB(0, 0, 0)) columns.push_back(x - 10);
    return columns;
  };
  const std::vector<int> e = underlined("S&ave", 0);
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e.front(), Width("S")) << "under the a, after the S";
  EXPECT_EQ(e.back() + 1, Width("Sa"));
  // Together with the first and last column, the count shows that the underline has no gaps.
  EXPECT_EQ(static_cast<int>(e.size()), Width("a")) << "the whole letter";
  struct Case {
    const char* text;
    UINT format;
  } plain[] = {{"Save", 0}, {"S&&ave", 0}, {"S&ave", DT_HIDEPREFIX}, {"S&ave", DT_NOPREFIX}};
  for (const Case& c : plain) EXPECT_TRUE(underlined(c.text, c.format).empty()) << c.text << " " << c.format;
}

TEST_F(TextTest, OpaqueBackgroundFillsTheCell) {
  Use("Arial", -13);
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(0, 0, 255));
  TextOut(dc_, 5, 5, "ab", 2);
  EXPECT_EQ(GetPixel(dc_, 5, 5), RGB(0, 0, 255));
  // The cell's last pixel is one less than its width and height away; the next column must still
  // be white.
  EXPECT_EQ(GetPixel(dc_, 5 + Width("ab") - 1, 5 + Metrics().tmHeight - 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc_, 5 + Width("ab"), 5), RGB(255, 255, 255));
}

TEST_F(TextTest, EscapementTurnsTextCounterClockwise) {
  // 900 tenths of a degree turn the text upright. The start of the text then lies at the bottom,
  // at y = 90, and the cell's height extends to the right from x = 50; the bounds below allow one
  // pixel of slack.
  Use("Arial", -16, FW_NORMAL, 900);
  SetBkMode(dc_, TRANSPARENT);
  TextOut(dc_, 50, 90, "Long", 4);
  RECT ink = Ink();
  EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left) << "the text runs upwards";
  EXPECT_LE(ink.bottom, 91);
  EXPECT_GE(ink.left, 50 - 1);
}

}  // namespace
