// Texts drawn with their kept masks against the same texts each rendered
// afresh, and kept extents against the sums of the advances: a change of
// face, size, weight, slant, turn, string or colour between two texts must
// never bring back the mask or extent of another.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/gdi/FontEngine.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/gdi/tests/PatternedCanvas.h"

namespace TextCachesTests {
namespace {

using yrel::platform::gdi::CachedTextMask;
using yrel::platform::gdi::CharAdvances;
using yrel::platform::gdi::ClearTextCaches;
using yrel::platform::gdi::FontMetrics;
using yrel::platform::gdi::RenderText;
using yrel::platform::gdi::TextMask;
using yrel::platform::gdi::TextExtent;
using yrel::platform::gdi::testing::PatternedCanvas;

constexpr int kWidth = 420, kHeight = 260;

struct Step {
  const char* face;
  int height, weight;
  bool italic;
  int escapement;
  const char* text;
  int length;  // -1: all of it
  COLORREF colour;
  bool spaced;  // one advance given per character
};

const Step kSteps[] = {
    {"Arial", 14, FW_NORMAL, false, 0, "0.5", -1, RGB(0, 0, 0), false},
    {"Arial", 14, FW_NORMAL, false, 0, "0.5", -1, RGB(200, 0, 0), false},
    {"Arial", 15, FW_NORMAL, false, 0, "0.5", -1, RGB(0, 0, 0), false},
    {"Arial", -14, FW_NORMAL, false, 0, "0.5", -1, RGB(0, 0, 0), false},
    {"Arial", 14, FW_BOLD, false, 0, "0.5", -1, RGB(0, 0, 0), false},
    {"Arial", 14, FW_NORMAL, true, 0, "0.5", -1, RGB(0, 0, 0), false},
    {"Times New Roman", 14, FW_NORMAL, false, 0, "0.5", -1, RGB(0, 0, 0), false},
    {"Courier New", 14, FW_NORMAL, false, 0, "0.5", -1, RGB(0, 0, 200), false},
    {"arial", 14, FW_NORMAL, false, 0, "0.5", -1, RGB(0, 120, 0), false},
    {"Arial", 14, FW_NORMAL, false, 0, "0.50", -1, RGB(0, 0, 0), false},
    {"Arial", 14, FW_NORMAL, false, 0, "0.50", 2, RGB(0, 0, 0), false},
    {"Arial", 14, FW_NORMAL, false, 900, "0.5", -1, RGB(0, 0, 0), false},
    {"Arial", 14, FW_NORMAL, false, 450, "0.5", -1, RGB(90, 0, 90), false},
    {"Arial", 14, FW_NORMAL, false, 0, "1e-3", -1, RGB(0, 0, 0), true},
    {"Arial", 14, FW_NORMAL, false, 0, "1e-3", -1, RGB(0, 90, 90), false},
    {"Arial", 22, FW_NORMAL, false, 0, "Time [s]", -1, RGB(0, 0, 0), false},
    {"Arial", 14, FW_NORMAL, false, 0, "0.5", -1, RGB(0, 0, 0), false},
};

void Draw(HDC dc, const Step& s, int at) {
  HFONT font = CreateFontA(s.height, 0, s.escapement, s.escapement, s.weight, s.italic, 0, 0, ANSI_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, s.face);
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, s.colour);
  SetBkMode(dc, TRANSPARENT);
  const int x = 10 + (at % 4) * 100, y = 30 + (at / 4) * 45;
  const std::string text(s.text);
  const int length = s.length < 0 ? static_cast<int>(text.size()) : s.length;
  const std::vector<INT> advances(text.size(), 9);
  ExtTextOutA(dc, x, y, 0, nullptr, text.data(), length, s.spaced ? advances.data() : nullptr);
  SelectObject(dc, old);
  DeleteObject(font);
}

TEST(TextCachesTest, KeptMasksDrawWhatFreshOnesDraw) {
  PatternedCanvas kept(kWidth, kHeight, 32), fresh(kWidth, kHeight, 32), untouched(kWidth, kHeight, 32);
  const int count = static_cast<int>(std::size(kSteps));
  ClearTextCaches();
  // Twice over, so that the second round finds every mask kept.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < count; ++i) Draw(kept.dc(), kSteps[i], i);
  for (int i = 0; i < count; ++i) {
    ClearTextCaches();
    Draw(fresh.dc(), kSteps[i], i);
  }
  EXPECT_GT(fresh.Differing(untouched), 20 * count);
  EXPECT_EQ(kept.Differing(fresh), 0);
}

// Each step alone on one spot draws another picture than the step before
// it, so a mask or colour kept from the one before would show above.
TEST(TextCachesTest, EachStepDrawsAnotherPictureThanTheOneBefore) {
  ClearTextCaches();
  for (int i = 1; i < static_cast<int>(std::size(kSteps)); ++i) {
    PatternedCanvas before(kWidth, kHeight, 32), after(kWidth, kHeight, 32);
    Draw(before.dc(), kSteps[i - 1], 0);
    Draw(after.dc(), kSteps[i], 0);
    EXPECT_GT(after.Differing(before), 0) << "step " << i;
  }
}

// The ink of a mask about its reference point.
std::set<std::pair<int, int>> Ink(const TextMask& mask) {
  std::set<std::pair<int, int>> ink;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (mask.At(x, y)) ink.insert({x - mask.originX, y - mask.originY});
  return ink;
}

// A kept mask is cut to its ink: the same ink about the same point as the
// mask rendered whole, and nothing but ink on its edges.
TEST(TextCachesTest, KeptMasksHoldTheInkOfTheRenderedOnes) {
  ClearTextCaches();
  for (const Step& s : kSteps)
    for (const char* text : {s.text, " ", ".", "Wg"}) {
      LOGFONTA font{};
      font.lfHeight = s.height, font.lfWeight = s.weight, font.lfItalic = s.italic;
      font.lfEscapement = font.lfOrientation = s.escapement;
      std::strncpy(font.lfFaceName, s.face, LF_FACESIZE - 1);
      const TextMask whole = RenderText(font, text);
      const TextMask& kept = *CachedTextMask(font, text);
      SCOPED_TRACE(testing::Message() << s.face << " " << s.height << " '" << text << "'");
      EXPECT_EQ(Ink(kept), Ink(whole));
      if (kept.width == 0) continue;
      bool left = false, right = false, top = false, bottom = false;
      for (int y = 0; y < kept.height; ++y) left |= kept.At(0, y), right |= kept.At(kept.width - 1, y);
      for (int x = 0; x < kept.width; ++x) top |= kept.At(x, 0), bottom |= kept.At(x, kept.height - 1);
      EXPECT_TRUE(left && right && top && bottom);
    }
}

// Measured twice over in turn: every extent, kept or not, is the sum of
// the text's advances by the font's height.
TEST(TextCachesTest, KeptExtentsAreTheSumsOfTheAdvances) {
  ClearTextCaches();
  std::set<std::pair<LONG, LONG>> extents;
  for (int round = 0; round < 2; ++round)
    for (const Step& s : kSteps)
      for (const char* text : {s.text, "Wavelength [nm]", "Wg"}) {
        LOGFONTA font{};
        font.lfHeight = s.height, font.lfWeight = s.weight, font.lfItalic = s.italic;
        font.lfEscapement = font.lfOrientation = s.escapement;
        std::strncpy(font.lfFaceName, s.face, LF_FACESIZE - 1);
        const SIZE extent = TextExtent(font, text);
        int width = 0;
        for (int advance : CharAdvances(font, text)) width += advance;
        EXPECT_EQ(extent.cx, width) << s.face << " " << s.height << " " << s.weight << " " << text;
        EXPECT_EQ(extent.cy, FontMetrics(font).tmHeight) << s.face << " " << s.height << " " << text;
        extents.insert({extent.cx, extent.cy});
      }
  // Faces, sizes and weights measure differently, so one extent kept for all would show.
  EXPECT_GT(extents.size(), 12u);
}

}  // namespace
}  // namespace TextCachesTests
