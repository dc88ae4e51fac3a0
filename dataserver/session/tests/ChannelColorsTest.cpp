// Predefined channel colours: the dialog's colour model, the list and its
// settings, the automation object through the session, and the dialog driven
// through its controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/session/ChannelColorDialog.h"
#include "dataserver/session/ChannelColorHsl.h"
#include "dataserver/session/OlePredefinedChannelColors.h"
#include "dataserver/session/PredefinedChannelColorList.h"
#include "platform/com/DispatchCall.h"
#include "platform/registry/Registry.h"
#include "platform/win/SystemMetrics.h"

namespace {

// Checks the predefined channel colours from the colour arithmetic up to the dialog. A list holds
// five fixed colours followed by the user's own, which Load reads from the profile and which
// adding and removing write back at once; the dialog and the automation object both work on that
// same list. The list tests start from a cleared registry branch and call Load before anything
// else. The dialog tests register a script through Respond before the modal call, and the script
// drives the controls by messages, copies out what it sees and returns the code the dialog closes
// with.
TEST(ChannelColorHsl, KnownColoursConvertBothWays) {
  // The hue circle has 240 steps, so red, green and blue lie 80 apart at 0, 80 and 160, and their
  // mixtures halfway between. Full saturation is 241, and a pure colour has the middle luminance
  // of 120.
  struct Case {
    ChannelColorRgb rgb;
    ChannelColorHsl hsl;
  } cases[] = {
      {{255, 0, 0}, {0, 241, 120}},   {{0, 255, 0}, {80, 241, 120}}, {{0, 0, 255}, {160, 241, 120}},
      {{255, 255, 0}, {40, 241, 120}}, {{0, 255, 255}, {120, 241, 120}}, {{255, 0, 255}, {200, 241, 120}},
  };
  for (const Case& c : cases) {
    // Start values that occur in no expected result, so a component the conversion leaves
    // unwritten is noticed.
    ChannelColorHsl hsl{17, 3, 4};
    RgbToHsl(c.rgb, hsl);
    EXPECT_EQ(hsl.hue, c.hsl.hue) << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue;
    EXPECT_EQ(hsl.saturation, c.hsl.saturation) << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue;
    EXPECT_EQ(hsl.luminance, c.hsl.luminance) << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue;
    // Converts the table's values, not those just computed, so each direction is checked on its
    // own.
    const ChannelColorRgb back = HslToRgb(c.hsl);
    EXPECT_EQ(PackRgb(back), PackRgb(c.rgb)) << "hue " << c.hsl.hue;
  }
}

TEST(ChannelColorHsl, GreysKeepTheirHueAndWhiteComesBackAs253) {
  // The second parameter is read as well as written: a grey has no hue of its own, so the caller's
  // 77 stays.
  ChannelColorHsl hsl{77, 100, 100};
  RgbToHsl({255, 255, 255}, hsl);
  EXPECT_EQ(hsl.hue, 77);
  EXPECT_EQ(hsl.saturation, 0);
  EXPECT_EQ(hsl.luminance, 240);
  const ChannelColorRgb back = HslToRgb(hsl);
  // White does not survive the round trip exactly. Integer rounding costs 2 of 255 in each
  // component.
  EXPECT_EQ(back.red, 253);
  EXPECT_EQ(back.green, 253);
  EXPECT_EQ(back.blue, 253);

  // For black only the luminance is written: 60 becomes 0, while 33 and 150 stay as they were
  // passed in.
  ChannelColorHsl dark{33, 150, 60};
  RgbToHsl({0, 0, 0}, dark);
  EXPECT_EQ(dark.hue, 33);
  EXPECT_EQ(dark.luminance, 0);
  EXPECT_EQ(dark.saturation, 150) << "black writes no saturation";
}

TEST(ChannelColorHsl, EveryConvertedColourStaysInRangeAndComesBackClose) {
  int worst = 0;
  // Steps of 15 meet both ends, since 17 * 15 = 255. That gives 18 values a channel and 5832
  // colours.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        ChannelColorHsl hsl;
        RgbToHsl({r, g, b}, hsl);
        ASSERT_GE(hsl.hue, 0);
        // Hue is circular and ends at 239, because 240 would be red again. Saturation and
        // luminance are not, and may reach 241.
        ASSERT_LE(hsl.hue, 239);
        ASSERT_GE(hsl.saturation, 0);
        ASSERT_LE(hsl.saturation, 241);
        ASSERT_GE(hsl.luminance, 0);
        ASSERT_LE(hsl.luminance, 241);
        const ChannelColorRgb back = HslToRgb(hsl);
        // Keeps the largest deviation of any single channel over the whole run, so one bound
        // covers all the colours.
        worst = std::max({worst, std::abs(back.red - r), std::abs(back.green - g), std::abs(back.blue - b)});
      }
  EXPECT_LE(worst, 8) << "integer steps only";
}

class ChannelColorListTest : public ReportingTest {
 protected:
  void SetUp() override {
    // The base class must run first, because the application object used in the next lines comes
    // from it.
    ReportingTest::SetUp();
    app->SetRegistryKey("Gorm Kvist Pelm GmbH");
    app->m_pszProfileName = "Darvo";
    // The path repeats the registry key and profile name set just above. If they differed, colours
    // stored by an earlier test would be loaded again.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Darvo");
  }
  // -99 is neither a possible count nor a colour, so a missing entry cannot pass for a stored one.
  static long Stored(const char* key) { return GetProfileLong("ChannelColors", key, -99, -100, 1 << 30); }
};

TEST_F(ChannelColorListTest, FixedColoursComeFirstAndUserColoursAreWrittenAtOnce) {
  CPredefinedChannelColorList list;
  list.Load();
  EXPECT_EQ(list.Count(), 5);
  // Black, red, green, blue and white as Windows colour values, with red in the lowest byte: 255
  // is red and 16711680, or 0xFF0000, is blue.
  const int fixed[] = {0, 255, 65280, 16711680, 16777215};
  for (int i = 0; i < 5; ++i) {
    int color = -1;
    EXPECT_TRUE(list.GetColor(i, color));
    EXPECT_EQ(color, fixed[i]);
    EXPECT_FALSE(list.IsUserColor(i));
    EXPECT_FALSE(list.RemoveColor(i)) << "fixed colours stay";
    EXPECT_FALSE(list.SetColor(i, 7));
  }
  int color = -1;
  EXPECT_FALSE(list.GetColor(5, color));
  // A failed read sets the colour to 0 and does not leave the caller's value standing.
  EXPECT_EQ(color, 0);
  EXPECT_FALSE(list.GetColor(-1, color));

  // User colours follow the five fixed ones, so these three get the indexes 5, 6 and 7 and are
  // stored as Color1 to Color3.
  ASSERT_TRUE(list.AddColor(0x102030));
  ASSERT_TRUE(list.AddColor(0x405060));
  ASSERT_TRUE(list.AddColor(0x708090));
  EXPECT_EQ(Stored("Count"), 3);
  EXPECT_EQ(Stored("Color3"), 0x708090);
  // Index 5 is Color1, 0x102030. The other two are rewritten one key lower and the count drops to
  // 2.
  ASSERT_TRUE(list.RemoveColor(5));
  EXPECT_EQ(Stored("Count"), 2);
  EXPECT_EQ(Stored("Color1"), 0x405060) << "the colours after the removed one move down";
  EXPECT_EQ(Stored("Color2"), 0x708090);
  EXPECT_EQ(Stored("Color3"), 0x708090) << "left behind, no longer read";

  EXPECT_TRUE(list.SetColor(6, 0xABCDEF));
  // A second list knows only what reached the profile, which separates stored changes from those
  // held in memory.
  CPredefinedChannelColorList again;
  again.Load();
  ASSERT_EQ(again.Count(), 7);
  again.GetColor(6, color);
  EXPECT_EQ(color, 0x708090) << "a replaced colour lives in memory only";
}

TEST_F(ChannelColorListTest, StoredValuesAreReadClamped) {
  WriteProfileLong("ChannelColors", "Count", 5000);
  WriteProfileLong("ChannelColors", "Color1", -4);
  WriteProfileLong("ChannelColors", "Color2", 0x7FFFFFFF);
  CPredefinedChannelColorList list;
  list.Load();
  // The stored count of 5000 is cut to 1000, and the five fixed colours come on top.
  EXPECT_EQ(list.Count(), 1005);
  int color = -1;
  list.GetColor(5, color);
  EXPECT_EQ(color, 0);
  list.GetColor(6, color);
  // 0x7FFFFFFF is cut to 0xFFFFFF, the largest 24-bit colour, just as -4 was raised to 0.
  EXPECT_EQ(color, 16777215);
}

TEST_F(ChannelColorListTest, TheAutomationObjectAnswersForTheListAndNothingAfterIt) {
  // Held by pointer so that the list can be destroyed below while the automation reference lives
  // on.
  auto list = std::make_unique<CPredefinedChannelColorList>();
  list->Load();
  // TRUE asks for a counted reference, which the Release at the end of the test gives back.
  IDispatch* colors = list->GetAutomationObject()->GetIDispatch(TRUE);
  auto call = [&](DISPID id, WORD flags, std::initializer_list<LONG> args) {
    // Room for two arguments, the most any call here passes. A property put gives the index first
    // and the new colour second.
    VARIANT in[2];
    UINT n = 0;
    for (LONG a : args) {
      in[n].vt = VT_I4;
      in[n++].lVal = a;
    }
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(yrel::com::DispatchInvoke(colors, id, flags, in, n, &out), S_OK) << id;
    // Some members answer with a 16-bit value and others with a 32-bit one. Both are widened to
    // LONG so that they compare alike.
    return out.vt == VT_I2 ? LONG(out.iVal) : out.lVal;
  };
  // As used here, id 1 is the count, 2 the colour at an index, 3 adds a colour and 4 removes one,
  // with -1 for done and 0 for refused.
  EXPECT_EQ(call(1, DISPATCH_PROPERTYGET, {}), 5);
  EXPECT_EQ(call(2, DISPATCH_PROPERTYGET, {5}), 0);
  EXPECT_EQ(call(4, DISPATCH_METHOD, {3}), 0) << "a fixed colour is not removed";
  EXPECT_EQ(call(3, DISPATCH_METHOD, {0x00FF80}), 5) << "the new colour's index";
  EXPECT_EQ(call(2, DISPATCH_PROPERTYGET, {5}), 0x00FF80);
  call(2, DISPATCH_PROPERTYPUT, {5, 0x123456});
  EXPECT_EQ(call(2, DISPATCH_PROPERTYGET, {5}), 0x123456);
  EXPECT_EQ(call(1, DISPATCH_PROPERTYGET, {}), 6);
  EXPECT_EQ(call(4, DISPATCH_METHOD, {5}), -1);
  EXPECT_EQ(call(1, DISPATCH_PROPERTYGET, {}), 5);

  // The held reference keeps the automation object alive without its list. It then has to answer
  // as an empty one: count 0, add -1, remove 0.
  list.reset();
  EXPECT_EQ(call(1, DISPATCH_PROPERTYGET, {}), 0);
  EXPECT_EQ(call(3, DISPATCH_METHOD, {0x00FF80}), -1);
  EXPECT_EQ(call(4, DISPATCH_METHOD, {5}), 0);
  colors->Release();
}

class ChannelColorDialogTest : public ChannelColorListTest {
 protected:
  static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
  // A control counts as visible only while its parent windows are visible too, so this has meaning
  // only with the dialog on screen.
  static bool Shown(HWND dialog, int id) { return IsWindowVisible(Item(dialog, id)) != FALSE; }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(Item(dialog, id)) != FALSE; }
  static void Click(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(dialog, id)));
  }
  // The dialog takes a value when the edit loses the focus, so the notice is sent last. The
  // modified flag comes after the text, because setting the text clears it.
  static void Type(HWND dialog, int id, const char* text) {
    SetDlgItemTextA(dialog, id, text);
    SendMessageA(Item(dialog, id), EM_SETMODIFY, TRUE, 0);  // as typed
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(Item(dialog, id)));
  }
  // Text without a leading number reads as 0, and so does an empty field.
  static int Number(HWND dialog, int id) {
    char text[32] = {};
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    return std::atoi(text);
  }
  static int VisibleButtons(HWND dialog) {
    int shown = 0;
    // Relies on the colour buttons having consecutive ids from first to last.
    for (int id = CChannelColorDialog::kFirstColorButton; id <= CChannelColorDialog::kLastColorButton; ++id)
      shown += Shown(dialog, id);
    return shown;
  }
  using D = CChannelColorDialog;
};

TEST_F(ChannelColorDialogTest, AFullListShowsEveryButtonAndRefusesAddingWhileAutomationStillAdds) {
  CPredefinedChannelColorList list;
  list.Load();
  // Twenty different greys with the five fixed colours make 25, two more than the dialog has
  // buttons for.
  for (int i = 0; i < 20; ++i) list.AddColor(0x010101 * (i + 1));
  int buttons = -1;
  bool addEnabled = true;
  // Registered before the dialog opens, because the modal call returns only after the dialog has
  // closed.
  Respond([&](HWND dialog) {
    buttons = VisibleButtons(dialog);
    addEnabled = Enabled(dialog, D::kAddButton);
    // The message goes straight to the dialog and so gets past the disabled button. The handler
    // itself must refuse as well.
    Click(dialog, D::kAddButton);
    return IDOK;
  });
  EXPECT_EQ(list.ShowDialog(), IDOK);
  EXPECT_EQ(buttons, 23);
  EXPECT_FALSE(addEnabled);
  EXPECT_EQ(list.Count(), 25) << "the dialog adds nothing to a full set";
  IDispatch* colors = list.GetAutomationObject()->GetIDispatch(TRUE);
  VARIANT color, index;
  color.vt = VT_I4;
  color.lVal = 0x445566;
  VariantInit(&index);
  ASSERT_EQ(yrel::com::DispatchInvoke(colors, 3, DISPATCH_METHOD, &color, 1, &index), S_OK);
  // The new index equals the count before adding. The limit of 23 belongs to the dialog, not to
  // the list.
  EXPECT_EQ(index.lVal, 25);
  colors->Release();
}

TEST_F(ChannelColorDialogTest, ButtonsSelectColoursAndRemovingTheLastSelectsTheNewLast) {
  CPredefinedChannelColorList list;
  list.Load();
  list.AddColor(0x0000FF);  // index 5
  list.AddColor(0x00FF00);  // index 6
  // What the controls show is copied out, because the checks run after the dialog has closed and
  // its controls are gone.
  struct Seen {
    int red, green, blue, hue;
    bool removeEnabled;
  } onFixed{}, onUser{}, afterRemove{};
  int selectedAfterRemove = 0;
  // Captured by reference: it is still null when the script is registered and is set before the
  // dialog runs.
  CChannelColorDialog* running = nullptr;
  Respond([&](HWND dialog) {
    auto look = [&] {
      return Seen{Number(dialog, D::kRedEdit), Number(dialog, D::kGreenEdit), Number(dialog, D::kBlueEdit),
                  Number(dialog, D::kHueEdit), Enabled(dialog, D::kRemoveButton)};
    };
    // Index 2 is the fixed green, 65280, which has hue 80.
    Click(dialog, D::kFirstColorButton + 2);  // green, fixed
    onFixed = look();
    Click(dialog, D::kFirstColorButton + 6);  // the last user colour
    onUser = look();
    Click(dialog, D::kRemoveButton);
    afterRemove = look();
    selectedAfterRemove = running ? running->SelectedButton() : -1;
    return IDOK;
  });
  CChannelColorDialog dialog(list);
  running = &dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(onFixed.green, 255);
  EXPECT_EQ(onFixed.hue, 80);
  EXPECT_FALSE(onFixed.removeEnabled);
  EXPECT_EQ(onUser.green, 255);
  EXPECT_EQ(onUser.red, 0);
  EXPECT_TRUE(onUser.removeEnabled);
  EXPECT_EQ(list.Count(), 6);
  // Index 6 was the last of seven. After its removal the selection moves to index 5, the remaining
  // user colour.
  EXPECT_EQ(selectedAfterRemove, D::kFirstColorButton + 5) << "the new last button";
  EXPECT_TRUE(afterRemove.removeEnabled) << "the new selection is a user colour";
}

TEST_F(ChannelColorDialogTest, EditsConvertBetweenTheModelsAndClosingKeepsTheColour) {
  CPredefinedChannelColorList list;
  list.Load();
  int hue = -1, saturation = -1, luminance = -1, red = -1, green = -1, blue = -1;
  COLORREF sample = 0;
  CChannelColorDialog* running = nullptr;
  Respond([&](HWND dialog) {
    // Each edit converts at once from all three fields, so only after the third is the colour pure
    // blue, with hue 160, saturation 241 and luminance 120.
    Type(dialog, D::kRedEdit, "0");
    Type(dialog, D::kGreenEdit, "0");
    Type(dialog, D::kBlueEdit, "255");
    hue = Number(dialog, D::kHueEdit);
    saturation = Number(dialog, D::kSaturationEdit);
    luminance = Number(dialog, D::kLuminanceEdit);
    // Saturation and luminance stay at 241 and 120, so moving the hue from 160 to 80 turns pure
    // blue into pure green.
    Type(dialog, D::kHueEdit, "80");
    red = Number(dialog, D::kRedEdit);
    green = Number(dialog, D::kGreenEdit);
    blue = Number(dialog, D::kBlueEdit);
    RECT client;
    GetClientRect(dialog, &client);
    // As large as the client area, so that client coordinates serve as canvas coordinates when the
    // pixel is read.
    DibCanvas canvas(client.right, client.bottom);
    running->DrawSurfaces(canvas.Dc());
    RECT r;
    GetWindowRect(Item(dialog, D::kSample), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    // The middle of the sample, well away from any border.
    sample = canvas.At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return IDOK;
  });
  {
    CChannelColorDialog dialog(list);
    running = &dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }
  EXPECT_EQ(hue, 160);
  EXPECT_EQ(saturation, 241);
  EXPECT_EQ(luminance, 120);
  EXPECT_EQ(red, 0);
  EXPECT_EQ(green, 255);
  EXPECT_EQ(blue, 0);
  EXPECT_EQ(sample, RGB(0, 255, 0));
  // The colour is remembered although nothing was added to the list.
  EXPECT_EQ(Stored("LastEditedColor"), 0x00FF00);
}

TEST_F(ChannelColorDialogTest, TypedValuesBeyondTheRangeTakeTheNearestLimit) {
  CPredefinedChannelColorList list;
  list.Load();
  // The limits follow the colour model: 0 to 255 for red, green and blue, 239 for hue, 241 for
  // saturation and luminance.
  struct Case {
    int edit;
    const char* typed;
    int shown;
  } cases[] = {{D::kRedEdit, "300", 255}, {D::kGreenEdit, "-20", 0}, {D::kBlueEdit, "1000", 255},
               {D::kHueEdit, "240", 239}, {D::kSaturationEdit, "250", 241}, {D::kLuminanceEdit, "999", 241}};
  std::vector<int> shown;
  ChannelColorRgb rgbAfterRed;
  ChannelColorHsl hslAtEnd;
  CChannelColorDialog* running = nullptr;
  Respond([&](HWND dialog) {
    for (const Case& c : cases) {
      Type(dialog, c.edit, c.typed);
      shown.push_back(Number(dialog, c.edit));
      // Read at once, because the later edits of hue, saturation and luminance change the RGB
      // values again.
      if (c.edit == D::kRedEdit) rgbAfterRed = running->CurrentRgb();
    }
    hslAtEnd = running->CurrentHsl();
    return IDOK;
  });
  CChannelColorDialog dialog(list);
  running = &dialog;
  yrel::platform::TakeUiCalls();
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Shows that the script ran to its end. With an empty vector the loop below would check nothing.
  ASSERT_EQ(shown.size(), std::size(cases));
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cases[i].shown) << cases[i].typed;
  EXPECT_EQ(rgbAfterRed.red, 255);
  EXPECT_EQ(hslAtEnd.hue, 239);
  EXPECT_EQ(hslAtEnd.saturation, 241);
  EXPECT_EQ(hslAtEnd.luminance, 241);
  int boxes = 0;
  // The dialog itself is recorded as a UI call, so only calls of another kind count as message
  // boxes.
  for (const yrel::platform::UiCall& call : yrel::platform::TakeUiCalls())
    boxes += call.kind != yrel::platform::UiKind::Dialog;
  EXPECT_EQ(boxes, 0) << "a value is clamped, not refused";
}

TEST_F(ChannelColorDialogTest, ADragKeepsTheCursorOnTheFieldOrTheBarStripUntilReleased) {
  CPredefinedChannelColorList list;
  list.Load();
  RECT fieldOnScreen{}, stripOnScreen{}, clipInField{}, clipInStrip{}, clipAfter{}, screen{};
  Respond([&](HWND dialog) {
    RECT field, bar;
    // The screen rectangle is kept for comparison with the cursor's clip, which is in screen
    // coordinates. The copy is mapped to the client coordinates that mouse messages carry.
    GetWindowRect(Item(dialog, D::kField), &fieldOnScreen);
    field = fieldOnScreen;
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&field), 2);
    GetWindowRect(Item(dialog, D::kLuminanceBar), &bar);
    const LONG width = bar.right - bar.left;
    // The strip that takes the mouse lies directly right of the bar and is as wide as the bar.
    stripOnScreen = RECT{bar.right, bar.top, bar.right + width, bar.bottom};
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bar), 2);
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(field.left + 3, field.top + 3));
    GetClipCursor(&clipInField);
    SendMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(field.left + 3, field.top + 3));
    // One pixel right of the bar is outside the bar's own window but inside the strip.
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.right + 1, bar.top + 1));
    GetClipCursor(&clipInStrip);
    SendMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(bar.right + 1, bar.top + 1));
    GetClipCursor(&clipAfter);
    return IDOK;
  });
  CChannelColorDialog dialog(list);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // A released cursor may move over the whole screen again, so the clip is compared with the
  // screen's size.
  screen = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  EXPECT_TRUE(EqualRect(&clipInField, &fieldOnScreen));
  EXPECT_TRUE(EqualRect(&clipInStrip, &stripOnScreen));
  EXPECT_TRUE(EqualRect(&clipAfter, &screen)) << "released with the button";
}

TEST_F(ChannelColorDialogTest, DraggingInTheFieldAndTheBarSetsHueSaturationAndLuminance) {
  CPredefinedChannelColorList list;
  list.Load();
  ChannelColorHsl afterField, afterBar;
  CChannelColorDialog* running = nullptr;
  Respond([&](HWND dialog) {
    RECT field, bar;
    GetWindowRect(Item(dialog, D::kField), &field);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&field), 2);
    GetWindowRect(Item(dialog, D::kLuminanceBar), &bar);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bar), 2);
    // The middle of the field is hue 120 and saturation about 120.
    const int midX = (field.left + field.right) / 2, midY = (field.top + field.bottom) / 2;
    // The press lands at the left edge, so the hue near 120 can only come from the move that
    // follows.
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(field.left + 1, midY));
    SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(midX, midY));
    SendMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(midX, midY));
    afterField = running->CurrentHsl();
    // Just right of the bar, near its top: high luminance.
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.right + 1, bar.top + 1));
    // The pointer ends 40 pixels above the bar. The drag goes on there and the luminance stops at
    // its limit.
    SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(bar.right + 1, bar.top - 40));
    SendMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(bar.right + 1, bar.top - 40));
    afterBar = running->CurrentHsl();
    return IDOK;
  });
  CChannelColorDialog dialog(list);
  running = &dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The tolerance allows for the field's whole pixels, which do not hit each hue and saturation
  // step exactly.
  EXPECT_NEAR(afterField.hue, 120, 4);
  EXPECT_NEAR(afterField.saturation, 120, 6);
  EXPECT_EQ(afterBar.luminance, 241) << "clamped above the bar";
  EXPECT_EQ(afterBar.hue, afterField.hue);
  // The dialog object outlives the modal call, so its last colour can still be read here.
  const ChannelColorRgb rgb = dialog.CurrentRgb();
  EXPECT_EQ(PackRgb(rgb), PackRgb(HslToRgb(afterBar))) << "the RGB values follow the drag";
}

}  // namespace
