// The overlay's stored block: layout, round trips, scaling, the old record
// form, and refusal of truncated or corrupt blocks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dataserver/overlay/tests/OverlayTestSupport.h"

namespace {

using Bytes = std::vector<BYTE>;

// Values are copied out because they need not be aligned: the first knot of the first record lies
// at 196 + 208 = 404, which is not a multiple of 8.
int32_t Int(const Bytes& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
double Double(const Bytes& b, size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}
void SetInt(Bytes& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
void SetDouble(Bytes& b, size_t at, double v) { std::memcpy(b.data() + at, &v, 8); }

// The block is allocated by SaveToBuffer and freed here. EXPECT does not stop the helper, so a
// null block still reaches the copy; its size may then be -1, and the guard makes the result empty
// instead.
Bytes Save(const CVectorOverlay& overlay) {
  int size = 0;
  BYTE* block = overlay.SaveToBuffer(size);
  EXPECT_NE(block, nullptr);
  EXPECT_EQ(size, overlay.GetSaveSize());
  Bytes bytes(block, block + (block ? size : 0));
  std::free(block);
  return bytes;
}

using overlay_test::Element;
using overlay_test::Overlay;

// The header takes 196 bytes. Behind the records follows a closing word of 4 bytes, so a block is
// 200 bytes plus its records.
constexpr size_t kFirstRecord = 196;

TEST(OverlayBlock, OneLineIsAFourHundredFortyByteBlock) {
  Overlay overlay;
  const OverlayPoint knots[] = {{1.5, 2.5}, {10, 20}};
  ASSERT_EQ(overlay->AddElement(kOverlayLine, knots, 2), 0);
  const Bytes b = Save(*overlay);
  // 196 for the header, 240 for the record and 4 for the closing word. Knots start at 208 in the
  // record and take 16 bytes each, which puts the second knot's y at 232.
  ASSERT_EQ(b.size(), 440u);
  EXPECT_EQ(Int(b, 0), 1);
  EXPECT_EQ(Int(b, 4), 440);
  EXPECT_EQ(Int(b, kFirstRecord), 14) << "line tag";
  EXPECT_EQ(Int(b, kFirstRecord + 4), 240);
  EXPECT_EQ(Int(b, kFirstRecord + 204), 2) << "knot count";
  EXPECT_EQ(Double(b, kFirstRecord + 208), 1.5);
  EXPECT_EQ(Double(b, kFirstRecord + 232), 20.0);
  EXPECT_EQ(Int(b, 436), 0) << "closing word";
  // The face name "Arial" as UTF-16 in the header's font.
  EXPECT_EQ(b[92], 'A');
  EXPECT_EQ(b[93], 0);
  // Two bytes per letter from 92 on: the fifth letter of the face name is at 92 + 4 * 2 = 100.
  EXPECT_EQ(b[100], 'l');
}

TEST(OverlayBlock, RecordSizesFollowTheKind) {
  struct Case {
    int type;
    int knots;
    int tag;
    // Most sizes here are 208 plus 16 for each knot: 240 for two, 256 for three, 272 for four. An
    // ellipse is stored with five knots even when made from two, hence 288. The palette adds 768
    // bytes of table to 240. A cross hair has one knot but fills the space of two, and a region
    // frame is written under the rectangle's tag 18.
    int size;
  } cases[] = {
      {kOverlayLine, 2, 14, 240},          {kOverlayOpenArrow, 2, 16, 240},     {kOverlayClosedArrow, 2, 17, 240},
      {kOverlayRectangle, 2, 18, 240},     {kOverlayEllipse, 2, 19, 288},       {kOverlayCircle, 2, 24, 240},
      {kOverlayClosedPolyLine, 5, 20, 288}, {kOverlayOpenPolyLine, 3, 21, 256}, {kOverlayClosedBezier, 5, 22, 288},
      {kOverlayOpenBezier, 4, 23, 272},    {kOverlayScaleBar, 2, 15, 240},      {kOverlayPalette, 2, 25, 1008},
      {kOverlayArrowPolyLine, 3, 26, 256}, {kOverlayArrowBezier, 4, 27, 272},   {kOverlayAngle, 3, 28, 256},
      {kOverlayThreePointCircle, 3, 29, 256}, {kOverlayHorizontalRange, 2, 30, 240},
      {kOverlayVerticalRange, 2, 31, 240}, {kOverlayCrossHair, 1, 32, 240},    {kOverlayRegionFrame, 2, 18, 240},
  };
  const OverlayPoint knots[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}};
  for (const Case& c : cases) {
    Overlay overlay;
    ASSERT_EQ(overlay->AddElement(c.type, knots, c.knots), 0);
    const Bytes b = Save(*overlay);
    ASSERT_EQ(b.size(), 200u + c.size) << c.type;
    EXPECT_EQ(Int(b, kFirstRecord), c.tag) << c.type;
    EXPECT_EQ(Int(b, kFirstRecord + 4), c.size) << c.type;
  }
  Overlay text;
  const OverlayPoint at{3, 4};
  ASSERT_TRUE(text->AddText(&at, 0, "abc"));
  const Bytes b = Save(*text);
  EXPECT_EQ(Int(b, kFirstRecord), 13);
  // The text starts at 220 and takes two bytes per character: 220 + (3 + 1) * 2 = 228.
  EXPECT_EQ(Int(b, kFirstRecord + 4), 228);
  EXPECT_EQ(b[kFirstRecord + 220], 'a');
  // Four bytes are read at the terminator, and the upper two already belong to the closing word,
  // so they are masked off.
  EXPECT_EQ(Int(b, kFirstRecord + 226) & 0xFFFF, 0) << "terminator";
}

// Every stored field comes back: a block with non-default values in every
// field loads and saves to the same bytes.
TEST(OverlayBlock, ABlockWithEveryFieldSetSavesBackToTheSameBytes) {
  Overlay source;
  const OverlayPoint poly[] = {{0, 0}, {8, 1}, {9, 9}, {1, 7}};
  const OverlayPoint box[] = {{10, 10}, {30, 20}};
  const OverlayPoint at{40.25, 50.5};
  ASSERT_EQ(source->AddElement(kOverlayClosedPolyLine, poly, 4), 0);
  const OverlayPoint axes[] = {{20, 15}, {30, 15}, {20, 20}};
  ASSERT_EQ(source->AddElement(kOverlayEllipse, axes, 3), 1);
  LOGFONTA font = DefaultOverlayTextFont();
  std::strcpy(font.lfFaceName, "Liberation Serif");
  font.lfItalic = 1;
  font.lfWeight = 700;
  // Has to come before AddText: the text element takes over the face that is set at that moment.
  // Its height comes from the 31 passed to AddText, while the overlay's own font keeps its height.
  source->SetTextFont(font);
  ASSERT_TRUE(source->AddText(&at, 31, "Zelle µ"));
  ASSERT_EQ(source->GetElementCount(), 3);
  source->SetElementEnabled(1, FALSE);
  source->SetElementRange(0, 2, 7);
  // With FALSE the colour becomes the overlay's default only. The existing elements stay at 0,
  // which is checked after the load.
  source->SetColor(0x123456, FALSE);
  source->SetMeasureMode(TRUE);
  source->SetSelectionTolerance(9);
  source->SetKnotHandleSize(5);
  // 0x1F7 does not fit the stored byte; 0xF7 is what comes back.
  source->SetKindMeasureFlags(kOverlayOpenBezier, 0x1F7, FALSE);  // group 3
  source->SetElementParameters(2.5, -3, 44);
  Bytes b = Save(*source);
  // Per-element fields that have no overlay setter: measure flags, label
  // position, colour, handle size, tolerance, font height, locked, number.
  const size_t second = kFirstRecord + static_cast<size_t>(Int(b, kFirstRecord + 4));
  SetInt(b, second + 12, 3);
  SetDouble(b, second + 16, 12.5);
  SetDouble(b, second + 24, -4.0);
  SetInt(b, second + 32, 0x00FF00);
  SetInt(b, second + 40, 4);
  SetInt(b, second + 44, 8);
  SetInt(b, second + 48, 17);
  SetInt(b, second + 168, 1);
  SetInt(b, second + 172, 6);

  Overlay loaded;
  std::string error;
  ASSERT_TRUE(loaded->LoadFromBuffer(b.data(), b.size(), 1.0, 1.0, &error)) << error;
  // Saving the loaded overlay again compares the stored fields at once; a field that is read but
  // not written, or the reverse, breaks the equality.
  EXPECT_EQ(Save(*loaded), b);
  ASSERT_EQ(loaded->GetElementCount(), 3);
  OverlayElementInfo e;
  ASSERT_TRUE(loaded->GetElement(1, e));
  EXPECT_FALSE(e.enabled);
  // The word at 168 was set to 1, which loads as not editable.
  EXPECT_FALSE(e.editable);
  EXPECT_EQ(e.number, 6);
  EXPECT_EQ(e.measureFlags, 3);
  EXPECT_EQ(e.colour, 0x00FF00u);
  EXPECT_EQ(e.parameters.value, 2.5) << "every element has the overlay's parameters";
  ASSERT_TRUE(loaded->GetElement(0, e));
  EXPECT_EQ(e.rangeFirst, 2);
  EXPECT_EQ(e.rangeLast, 7);
  EXPECT_EQ(e.colour, 0u) << "elements keep their own colour, not the header's";
  ASSERT_TRUE(loaded->GetElement(2, e));
  EXPECT_EQ(e.text, "Zelle µ");
  EXPECT_STREQ(e.font.lfFaceName, "Liberation Serif");
  EXPECT_EQ(e.font.lfHeight, 31);
  EXPECT_EQ(loaded->GetColor(), 0x123456);
  EXPECT_EQ(loaded->GetSelectionTolerance(), 9);
  EXPECT_EQ(loaded->GetKnotHandleSize(), 5);
  EXPECT_TRUE(loaded->GetMeasureMode());
  EXPECT_EQ(loaded->GetKindMeasureFlags(kOverlayOpenBezier), 0xF7) << "the low byte is kept";
  const OverlayElementParameters p = loaded->GetElementParameters();
  EXPECT_EQ(p.value, 2.5);
  EXPECT_EQ(p.first, -3);
  EXPECT_EQ(p.second, 44);
  LOGFONTA back{};
  loaded->GetTextFont(&back);
  // Compares the whole structure, the bytes behind the end of the face name included.
  EXPECT_EQ(std::memcmp(&back, &font, sizeof font), 0);
}

TEST(OverlayBlock, AStoredEllipseEnclosesTheSamePixels) {
  Overlay source;
  const OverlayPoint axes[] = {{20, 15}, {30, 15}, {20, 20}};
  ASSERT_EQ(source->AddElement(kOverlayEllipse, axes, 3), 0);
  const Bytes b = Save(*source);
  Overlay loaded;
  ASSERT_TRUE(loaded->LoadFromBuffer(b.data(), b.size(), 1.0, 1.0));
  const RECT open{-1000, -1000, 1000, 1000};
  DWORD* mine = nullptr;
  DWORD* theirs = nullptr;
  RECT r1{}, r2{};
  // The masks are compared instead of the knots, because the loaded ellipse has five knots while
  // this one was made from three.
  ASSERT_TRUE(source->MakeRoiMask(&mine, &r1, open, 0, 1.0, FALSE));
  ASSERT_TRUE(loaded->MakeRoiMask(&theirs, &r2, open, 0, 1.0, FALSE));
  // The rectangles must agree first: the word count below comes from r1 alone and is used to read
  // both masks.
  ASSERT_TRUE(r1.left == r2.left && r1.top == r2.top && r1.right == r2.right && r1.bottom == r2.bottom);
  // The mask holds one bit per pixel, with each row filled up to whole 32-bit words. A row of 21
  // pixels takes (21 + 31) / 32 = 1 word.
  const size_t words = static_cast<size_t>((r1.right - r1.left + 31) / 32) * (r1.bottom - r1.top);
  EXPECT_EQ(std::memcmp(mine, theirs, words * 4), 0);
  std::free(mine);
  std::free(theirs);
}

TEST(OverlayBlock, LoadingScalesKnotsLabelsAndFonts) {
  Overlay source;
  const OverlayPoint knots[] = {{10, 10}, {30, 20}};
  ASSERT_EQ(source->AddElement(kOverlayRectangle, knots, 2), 0);
  Bytes b = Save(*source);
  SetDouble(b, kFirstRecord + 16, 8.0);
  SetDouble(b, kFirstRecord + 24, 6.0);
  SetInt(b, kFirstRecord + 48, 21);  // font height
  SetInt(b, kFirstRecord + 52, 5);   // font width
  Overlay loaded;
  // The first factor applies to x and the second to y. Font width follows x, 5 * 2.0 = 10, and
  // font height follows y. Different factors reveal a swapped pair.
  ASSERT_TRUE(loaded->LoadFromBuffer(b.data(), b.size(), 2.0, 0.5));
  OverlayElementInfo e;
  ASSERT_TRUE(loaded->GetElement(0, e));
  ASSERT_EQ(e.knots.size(), 2u);
  EXPECT_EQ(e.knots[0].x, 20.0);
  EXPECT_EQ(e.knots[0].y, 5.0);
  EXPECT_EQ(e.knots[1].x, 60.0);
  EXPECT_EQ(e.knots[1].y, 10.0);
  EXPECT_EQ(e.labelPosition.x, 16.0);
  EXPECT_EQ(e.labelPosition.y, 3.0);
  EXPECT_EQ(e.font.lfHeight, 10) << "21 * 0.5 truncated";
  EXPECT_EQ(e.font.lfWidth, 10);
}

TEST(OverlayBlock, TheStoredLastPlaneIsOnePastTheRange) {
  struct Case {
    int stored;
    int last;
  } cases[] = {{0, 9998}, {10, 9}, {1, 0}, {INT_MAX, INT_MAX - 1}, {INT_MIN, 9998}, {-5, 9998}};
  Overlay source;
  const OverlayPoint knots[] = {{0, 0}, {1, 1}};
  source->AddElement(kOverlayLine, knots, 2);
  Bytes b = Save(*source);
  EXPECT_EQ(Int(b, kFirstRecord + 180), 9999) << "the default last plane, plus one";
  for (const Case& c : cases) {
    SetInt(b, kFirstRecord + 180, c.stored);
    Overlay loaded;
    ASSERT_TRUE(loaded->LoadFromBuffer(b.data(), b.size(), 1.0, 1.0));
    EXPECT_EQ(loaded->GetElementRangeLast(0), c.last) << c.stored;
  }
}

TEST(OverlayBlock, AnEmptyOverlayYieldsNoBlockAndAnEmptyBlockEmptiesTheOverlay) {
  Overlay empty;
  int size = 0;
  EXPECT_EQ(empty->SaveToBuffer(size), nullptr);
  // With nothing to save, the size comes back as -1, while GetSaveSize answers 0 for the same
  // overlay.
  EXPECT_EQ(size, -1);
  EXPECT_EQ(empty->GetSaveSize(), 0);
  BYTE buffer[512] = {};
  EXPECT_FALSE(empty->SaveToMemory(buffer, sizeof buffer));

  Overlay one;
  const OverlayPoint knots[] = {{0, 0}, {1, 1}};
  one->AddElement(kOverlayLine, knots, 2);
  Bytes b = Save(*one);
  EXPECT_FALSE(one->SaveToMemory(buffer, 439)) << "one byte short";
  // Builds a block without records: header and closing word only. After the resize, offset 196
  // still holds the tag of the line that was there, so the closing word has to be cleared.
  b.resize(200);
  SetInt(b, 0, 0);
  SetInt(b, 4, 200);
  SetInt(b, 196, 0);
  // A count of 0 is valid and replaces the line the overlay held; it is not treated as damage.
  ASSERT_TRUE(one->LoadFromBuffer(b.data(), b.size(), 1.0, 1.0));
  EXPECT_EQ(one->GetElementCount(), 0);
}

// Every kind an overlay can hold comes back from its block: the same kind
// (a region frame as the rectangle it is stored as) with the same knots.
TEST(OverlayBlock, EveryKindComesBackFromItsBlock) {
  const OverlayPoint knots[] = {{1, 2}, {30, 4}, {25, 40}, {3, 35}, {12, 12}};
  Overlay source;
  std::vector<int> types;
  for (int type = kOverlayClosedPolyLine; type < kOverlayTypeCount; ++type) {
    // Text is left out because it is added through AddText, and the flood fill because AddElement
    // refuses it.
    if (type == kOverlayText || type == kOverlayFloodFill) continue;
    // Relies on the order of the type constants: the polylines and Beziers form the start of the
    // range, up to kOverlayOpenBezier. A new type placed there would be given four knots.
    const bool chain = type <= kOverlayOpenBezier || type == kOverlayArrowPolyLine || type == kOverlayArrowBezier;
    const bool three = type == kOverlayEllipse || type == kOverlayAngle || type == kOverlayThreePointCircle;
    const int count = type == kOverlayCrossHair ? 1 : three ? 3 : chain ? 4 : 2;
    ASSERT_GE(source->AddElement(type, knots, count), 0) << type;
    types.push_back(type);
  }
  // Set after the elements were added; TRUE carries the size to the existing cross hair, as the
  // check after the load shows.
  source->SetSpotSize(7.5, TRUE);
  source->SetElementParameters(1.25, 7, 8);
  const Bytes b = Save(*source);
  ASSERT_FALSE(b.empty()) << "one kind without a stored form would lose the whole overlay";
  Overlay target;
  std::string error;
  ASSERT_TRUE(target->LoadFromBuffer(b.data(), b.size(), 1.0, 1.0, &error)) << error;
  ASSERT_EQ(target->GetElementCount(), static_cast<int>(types.size()));
  for (size_t i = 0; i < types.size(); ++i) {
    OverlayElementInfo was, is;
    ASSERT_TRUE(source->GetElement(static_cast<int>(i), was));
    ASSERT_TRUE(target->GetElement(static_cast<int>(i), is));
    EXPECT_EQ(is.type, was.type == kOverlayRegionFrame ? kOverlayRectangle : was.type) << was.type;
    EXPECT_EQ(is.complete, was.complete) << was.type;
    // A loaded ellipse has all five of its knots.
    ASSERT_EQ(is.knots.size(), was.type == kOverlayEllipse ? 5u : was.knots.size()) << was.type;
    // Runs over the knots of the source, so for an ellipse any knots that only the loaded one has
    // are not compared.
    for (size_t k = 0; k < was.knots.size(); ++k) {
      EXPECT_EQ(is.knots[k].x, was.knots[k].x) << was.type << " knot " << k;
      EXPECT_EQ(is.knots[k].y, was.knots[k].y) << was.type << " knot " << k;
    }
    if (was.type == kOverlayCrossHair) EXPECT_EQ(is.spotSize, 7.5) << "the spot size";
    EXPECT_EQ(is.parameters.second, 8);
  }
}

TEST(OverlayBlock, APalettesRecordCarriesTheIdentityRampsAndACrossHairItsSpotAndArms) {
  Overlay overlay;
  const OverlayPoint corners[] = {{0, 0}, {20, 5}};
  ASSERT_EQ(overlay->AddElement(kOverlayPalette, corners, 2), 0);
  ASSERT_EQ(overlay->AddElement(kOverlayCrossHair, corners, 1), 1);
  overlay->SetSpotSize(4.0, TRUE);
  const Bytes b = Save(*overlay);
  ASSERT_EQ(b.size(), 200u + 1008 + 240);
  // The table follows the two knots: three planes of 256 bytes, in which entry i holds i. 240 + 3
  // * 256 = 1008 is the whole record.
  const size_t table = kFirstRecord + 240;
  for (int plane = 0; plane < 3; ++plane) {
    EXPECT_EQ(b[table + 256 * plane], 0) << plane;
    EXPECT_EQ(b[table + 256 * plane + 200], 200) << plane;
    EXPECT_EQ(b[table + 256 * plane + 255], 255) << plane;
  }
  // The palette was added first, so the cross hair's record starts right behind its 1008 bytes.
  const size_t cross = kFirstRecord + 1008;
  EXPECT_EQ(Int(b, cross), 32);
  EXPECT_EQ(Int(b, cross + 204), 1) << "placed";
  EXPECT_EQ(Double(b, cross + 208), 0.0);
  // A cross hair has no second knot. The 16 bytes in which a line keeps one carry the spot size
  // and the arm length instead.
  EXPECT_EQ(Double(b, cross + 224), 4.0) << "spot size";
  EXPECT_EQ(Double(b, cross + 232), 20.0) << "arm length";
}

TEST(OverlayBlock, AnEmptyFaceNameIsStoredAsArial) {
  Overlay overlay;
  const OverlayPoint at{1, 1};
  ASSERT_TRUE(overlay->AddText(&at, 0, "x"));
  LOGFONTA noFace = DefaultOverlayTextFont();
  // The load refuses a header without a face name, so an empty name has to be replaced while
  // saving or the block could not be read back. Both the overlay's font and the element's own are
  // emptied, as each is written separately.
  noFace.lfFaceName[0] = 0;
  overlay->SetTextFont(noFace);
  overlay->SetElementTextFont(0, noFace);
  const Bytes b = Save(*overlay);
  ASSERT_FALSE(b.empty()) << "the font does not stop the save";
  EXPECT_EQ(b[92], 'A') << "the header's face";
  EXPECT_EQ(b[kFirstRecord + 100], 'A') << "the element's face";
  Overlay loaded;
  ASSERT_TRUE(loaded->LoadFromBuffer(b.data(), b.size(), 1.0, 1.0));
  EXPECT_STREQ(Element(*loaded, 0).font.lfFaceName, "Arial");

  // The flood fill is a mode of the ink mask, not an element.
  Overlay fill;
  const OverlayPoint knots[] = {{0, 0}, {1, 1}};
  EXPECT_EQ(fill->AddElement(kOverlayFloodFill, knots, 2), -1);
  EXPECT_EQ(fill->GetElementCount(), 0);
}

// An old-form record: 196-byte header, integer label position and knots.
Bytes OldRecord(int tag, std::vector<int32_t> tail) {
  Bytes r(196 + 4 * tail.size(), 0);
  SetInt(r, 0, tag);
  SetInt(r, 4, static_cast<int32_t>(r.size()));
  SetInt(r, 8, 2);       // line width
  SetInt(r, 16, 5);      // label x
  SetInt(r, 20, 7);      // label y
  SetInt(r, 24, 0xFF);   // colour
  SetInt(r, 40, 18);     // font height
  r[92] = 'A';           // face "A"
  for (size_t i = 0; i < tail.size(); ++i) SetInt(r, 196 + 4 * i, tail[i]);
  return r;
}

// Takes a valid header from a saved line, cuts off that line's record and appends the given ones
// with a closing word. Count and total are written last, when the final size is known.
Bytes BlockOf(const std::vector<Bytes>& records) {
  Overlay model;
  const OverlayPoint knots[] = {{0, 0}, {1, 1}};
  model->AddElement(kOverlayLine, knots, 2);
  Bytes b = Save(*model);
  b.resize(kFirstRecord);
  for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
  b.insert(b.end(), 4, 0);
  SetInt(b, 0, static_cast<int32_t>(records.size()));
  SetInt(b, 4, static_cast<int32_t>(b.size()));
  return b;
}

TEST(OverlayBlock, OldFormRecordsAreReadScaledAndDisabled) {
  // Old line: knot count 2, knots (3, 4) and (13, 14); old text: position
  // (10, 20), text "ab".
  Bytes text = OldRecord(1, {10, 20, 0});
  // The third tail word has room for exactly two UTF-16 letters. The record ends right behind "b"
  // without a terminator, and the text must still come back as "ab".
  text[204] = 'a';
  text[206] = 'b';
  const Bytes b = BlockOf({OldRecord(2, {2, 3, 4, 13, 14}), text});
  Overlay loaded;
  std::string error;
  // x doubles and y triples: knot (13, 14) becomes (26, 42), label (5, 7) becomes (10, 21) and
  // font height 18 becomes 54. The line width stays 2, since it is not scaled.
  ASSERT_TRUE(loaded->LoadFromBuffer(b.data(), b.size(), 2.0, 3.0, &error)) << error;
  ASSERT_EQ(loaded->GetElementCount(), 2);
  OverlayElementInfo e;
  ASSERT_TRUE(loaded->GetElement(0, e));
  EXPECT_EQ(e.type, kOverlayLine);
  EXPECT_FALSE(e.enabled);
  ASSERT_EQ(e.knots.size(), 2u);
  EXPECT_EQ(e.knots[1].x, 26.0);
  EXPECT_EQ(e.knots[1].y, 42.0);
  EXPECT_EQ(e.labelPosition.x, 10.0);
  EXPECT_EQ(e.labelPosition.y, 21.0);
  EXPECT_EQ(e.lineWidth, 2);
  EXPECT_EQ(e.font.lfHeight, 54);
  EXPECT_EQ(e.rangeLast, 9998) << "old records keep the default range";
  ASSERT_TRUE(loaded->GetElement(1, e));
  EXPECT_EQ(e.type, kOverlayText);
  EXPECT_EQ(e.text, "ab");
  ASSERT_EQ(e.knots.size(), 1u);
  EXPECT_EQ(e.knots[0].x, 20.0);
  EXPECT_EQ(e.knots[0].y, 60.0);
}

// Faults in a block of two lines. A faulty header leaves the overlay's three
// rectangles; a faulty record leaves the lines read before it.
TEST(OverlayBlock, TruncatedOrCorruptBlocksAreRefusedWithTheReason) {
  Overlay source;
  const OverlayPoint knots[] = {{0, 0}, {1, 1}};
  source->AddElement(kOverlayLine, knots, 2);
  source->AddElement(kOverlayLine, knots, 2);
  const Bytes good = Save(*source);
  // 200 + 2 * 240. The second record starts at 436, so 244 bytes are left from there to the end,
  // closing word included.
  ASSERT_EQ(good.size(), 680u);
  const size_t second = kFirstRecord + 240;
  struct Case {
    const char* name;
    std::function<void(Bytes&)> spoil;
    size_t present;  // bytes handed to the load
    int kept;
    const char* reason;
  } cases[] = {
      {"shorter than the frame", [](Bytes&) {}, 199, 3, "fewer than"},
      {"cut short", [](Bytes&) {}, 679, 3, "truncated"},
      {"negative count", [](Bytes& b) { SetInt(b, 0, -1); }, 680, 3, "negative"},
      {"size below the frame", [](Bytes& b) { SetInt(b, 4, 199); }, 680, 3, "below 200"},
      {"no face name", [](Bytes& b) { b[92] = 0; }, 680, 3, "face name"},
      {"count beyond the records", [](Bytes& b) { SetInt(b, 0, 3); }, 680, 2, "past the block"},
      {"record larger than the rest", [=](Bytes& b) { SetInt(b, second + 4, 245); }, 680, 1, "remain"},
      {"record below its kind's size", [=](Bytes& b) { SetInt(b, second + 4, 230); }, 680, 1, "shorter"},
      {"tag beyond the kinds", [=](Bytes& b) { SetInt(b, second, 33); }, 680, 1, "unknown tag 33"},
      {"tag zero", [=](Bytes& b) { SetInt(b, second, 0); }, 680, 1, "unknown tag 0"},
      {"no knot", [=](Bytes& b) { SetInt(b, second + 204, 0); }, 680, 1, "no knot"},
      {"knot not a number", [=](Bytes& b) { SetDouble(b, second + 208, std::nan("")); }, 680, 1, "not finite"},
      {"knot infinite", [=](Bytes& b) { SetDouble(b, second + 232, -HUGE_VAL); }, 680, 1, "not finite"},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.spoil(b);
    Overlay target;
    // Three rectangles against two lines: count and type together tell whether the overlay kept
    // its old elements or holds those read from the block.
    for (int i = 0; i < 3; ++i) target->AddElement(kOverlayRectangle, knots, 2);
    std::string error;
    EXPECT_FALSE(target->LoadFromBuffer(b.data(), c.present, 1.0, 1.0, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    ASSERT_EQ(target->GetElementCount(), c.kept) << c.name;
    OverlayElementInfo e;
    for (int i = 0; i < c.kept; ++i) {
      ASSERT_TRUE(target->GetElement(i, e));
      EXPECT_EQ(e.type, c.kept == 3 ? kOverlayRectangle : kOverlayLine) << c.name;
    }
  }
}

TEST(OverlayBlock, APolyLineWhoseKnotsRunPastItsRecordIsRefused) {
  Overlay source;
  const OverlayPoint knots[] = {{0, 0}, {1, 1}, {2, 0}};
  source->AddElement(kOverlayOpenPolyLine, knots, 3);
  Bytes b = Save(*source);
  // Four knots need 208 + 64 = 272 bytes, but the record was written for three and has 256. The
  // count must be checked against the record's length before any knot is read.
  SetInt(b, kFirstRecord + 204, 4);
  Overlay target;
  std::string error;
  EXPECT_FALSE(target->LoadFromBuffer(b.data(), b.size(), 1.0, 1.0, &error));
  EXPECT_NE(error.find("past its end"), std::string::npos) << error;
  EXPECT_EQ(target->GetElementCount(), 0);
}

// Every cut and every single flipped bit of a block of several kinds ends
// with an answer: a refusal names its reason.
TEST(OverlayBlock, EveryDamagedBlockEndsWithAnAnswer) {
  Overlay source;
  const OverlayPoint two[] = {{1, 2}, {30, 40}};
  const OverlayPoint poly[] = {{0, 0}, {8, 1}, {9, 9}, {1, 7}};
  const OverlayPoint at{5, 6};
  source->AddElement(kOverlayLine, two, 2);
  source->AddElement(kOverlayClosedBezier, poly, 4);
  source->AddText(&at, 0, "Zelle");
  source->AddElement(kOverlayEllipse, two, 2);
  const Bytes good = Save(*source);
  // Each shorter length is tried, 0 included. The stored total no longer matches, so none of them
  // may load.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    Overlay target;
    std::string error;
    EXPECT_FALSE(target->LoadFromBuffer(good.data(), cut, 1.0, 1.0, &error)) << cut;
    EXPECT_FALSE(error.empty()) << cut;
  }
  int refused = 0;
  for (size_t i = 0; i < good.size(); ++i) {
    Bytes b = good;
    // Flips one bit in each byte, moving to the next bit position with each byte, so eight
    // neighbouring bytes cover all eight positions.
    b[i] ^= static_cast<BYTE>(1u << (i % 8));
    Overlay target;
    std::string error;
    // A flip may hit a colour or a coordinate and still leave a readable block. Loading is
    // therefore allowed, and only a refusal has to give a reason.
    if (!target->LoadFromBuffer(b.data(), b.size(), 1.0, 1.0, &error)) {
      ++refused;
      EXPECT_FALSE(error.empty()) << i;
    }
  }
  // Makes sure the loop met refusals at all; otherwise the check for a reason would pass without
  // having been run.
  EXPECT_GT(refused, 0);
}

}  // namespace
