/*
 * Drives the 3D rendering window through its controls, mouse handlers and public methods, and
 * checks rows, stored values, previews and notices to the owner. A change goes from a field,
 * slider or drag into the parameter set and the "RenderC3D" profile section, and a WM_COMMAND code
 * is posted to the owner frame. PumpDialog moves those codes from the queue into `posted`, and
 * Codes() hands them over and empties the list, so each expectation covers just the codes since
 * the previous call. Open() has to run before a test uses `dialog`.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/volume/RenderC3dDialog.h"
#include "platform/testing/TestHome.h"
#include "platform/win/Controls.h"
#include "platform/win/VirtualKeys.h"

namespace {

constexpr double kPi = std::numbers::pi;

class RenderDialog : public ReportingTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because the next lines already use `app`. The key and profile
    // name are set before the profile writes below, so that these go to this test's own profile.
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "RenderDialogTest";
    // A model file left over from an earlier run would appear in the model list and upset the
    // tests that count it: the default model alone makes 1, and one file makes 2.
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    // The dialog starts in Define mode; outside it the edit rows are hidden, and the tests of rows
    // and fields would find nothing to work on.
    WriteProfileLong("RenderC3D", "Define", 1);
    WriteProfileLong("RenderC3D", "NumberChannels", 0);
    MakeMainFrame();
  }
  void TearDown() override {
    // A test may have destroyed the window itself or never opened one, so both the object and its
    // handle are checked. The window goes before the object that owns it.
    if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
    dialog.reset();
    std::filesystem::remove_all(Folder());
    ReportingTest::TearDown();
  }
  // The same folder that the dialog and the parameter files know as C:\GLRENDER.
  static std::string Folder() { return yrel::testing::TestHome() + "/GLRENDER"; }
  // Can be called repeatedly in one test, as the channel button test does, provided the previous
  // window was destroyed first. The ASSERT leaves only this function, not the calling test.
  void Open(int channels) {
    dialog = std::make_unique<CRenderC3dDialog>();
    dialog->SetChannelCount(channels);
    ASSERT_TRUE(dialog->Create(CWnd::FromHandle(frame)));
    dialog->SetAttachment1(dialog.get());
    dialog->SetAttachment2(dialog.get());
    dialog->SetAttachment3(dialog.get());
    // Discards the codes posted while the window was being set up, so that a test's first Codes()
    // holds only its own changes.
    Codes();
  }
  // The change codes posted to the owner since the last call.
  std::vector<int> Codes() {
    PumpDialog();
    std::vector<int> codes;
    codes.swap(posted);
    return codes;
  }
  // Enters a value as a user would: the text is set, the field is marked as modified because
  // WM_SETTEXT clears that flag, and Enter commits it. The queue is then run, so the resulting
  // code is already in `posted` on return.
  void Type(int editId, const char* text) {
    HWND edit = ::GetDlgItem(dialog->m_hWnd, editId);
    ::SetWindowTextA(edit, text);
    ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    ::SendMessageA(edit, WM_CHAR, VK_RETURN, 0);
    PumpDialog();
  }
  // Runs the queue; the codes posted to the owner are kept for Codes().
  void PumpDialog() {
    MSG msg;
    // Messages for the frame with WM_COMMAND are recorded and not dispatched; everything else is
    // delivered normally. Only posted messages can be seen here, since PeekMessage does not return
    // sent ones.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Activation notices (1003) come with every modal step; ImageToolDialogTest has them.
      if (msg.hwnd == frame && msg.message == WM_COMMAND) {
        if (LOWORD(msg.wParam) != CImageToolDialog::kActivatedCommand) posted.push_back(LOWORD(msg.wParam));
      } else {
        DispatchMessageA(&msg);
      }
    }
  }
  std::string Text(int id) {
    char text[64] = {};
    ::GetDlgItemTextA(dialog->m_hWnd, id, text, sizeof text);
    return text;
  }
  bool Shown(int id) { return dialog->IsControlShown(id) != FALSE; }

  std::unique_ptr<CRenderC3dDialog> dialog;
  std::vector<int> posted;
};

// Stored form is a line, ascent * x + offset, cut off at the maximum; the ramp form is threshold,
// width and maximum. Threshold is -offset / ascent and width is maximum / ascent: for 4, -1 and
// 0.5 that gives 0.25 and 0.125. The way back uses maximum / width and -threshold * ascent.
TEST(RenderDialogConversions, TheRampAndTheLogarithmicSlidersConvertBothWays) {
  struct Ramp {
    double ascent, offset, maximum, t, r, m;
  };
  for (const Ramp& c : {Ramp{2.0, -0.25, 1.0, 0.125, 0.5, 1.0}, Ramp{4.0, -1.0, 0.5, 0.25, 0.125, 0.5}}) {
    double t = 0, r = 0, m = 0, a = 0, o = 0, mx = 0;
    CRenderC3dDialog::StoredToRamp(c.ascent, c.offset, c.maximum, t, r, m);
    EXPECT_DOUBLE_EQ(t, c.t);
    EXPECT_DOUBLE_EQ(r, c.r);
    EXPECT_DOUBLE_EQ(m, c.m);
    CRenderC3dDialog::RampToStored(t, r, m, a, o, mx);
    EXPECT_DOUBLE_EQ(a, c.ascent);
    EXPECT_DOUBLE_EQ(o, c.offset);
    EXPECT_DOUBLE_EQ(mx, c.maximum);
  }
  // Nearly flat or nearly zero-width ramps would divide by almost nothing, so fixed values are
  // expected. An ascent of 0.00001 reads as threshold 0 and width 1, and a width of 0.00001 is
  // stored as ascent 1, offset 0 and maximum 0. The -1 start values show that each output really
  // is written.
  double t = -1, r = -1, m = -1, a = -1, o = -1, mx = -1;
  CRenderC3dDialog::StoredToRamp(0.00001, 5, 0.7, t, r, m);
  EXPECT_DOUBLE_EQ(t, 0);
  EXPECT_DOUBLE_EQ(r, 1.0);
  CRenderC3dDialog::RampToStored(0.3, 0.00001, 0.7, a, o, mx);
  EXPECT_DOUBLE_EQ(a, 1.0);
  EXPECT_DOUBLE_EQ(o, 0);
  EXPECT_DOUBLE_EQ(mx, 0);
  // The position carries a small extra of 0.001, which is taken off before converting back.
  for (double v : {0.1, 1.0, 4.5, 10.0}) {
    EXPECT_NEAR(CRenderC3dDialog::LightDistanceAt(CRenderC3dDialog::LightDistancePosition(v) - 0.001), v, 1e-3) << v;
  }
  // Light steps multiply the distance by 1.2, starting near 0.1: 1.2 to the power 12.63 is about
  // 10, times 0.1 gives 1.0. The background slider needs 100 steps for a factor of 5, so position
  // 100 gives (5 + 0.001) * 0.1 = 0.5001.
  EXPECT_NEAR(CRenderC3dDialog::LightDistancePosition(1.0), 12.63, 0.01);
  EXPECT_NEAR(CRenderC3dDialog::BackgroundDistancePosition(0.5), 100.1, 1e-9);
  EXPECT_NEAR(CRenderC3dDialog::BackgroundDistanceAt(100), 0.5001, 1e-9);
}

TEST_F(RenderDialog, FeatureSetsChooseTheRows) {
  Open(1);
  struct Case {
    void (CRenderC3dDialog::*features)();
    std::vector<int> shown, hidden;
  };
  const Case cases[] = {
      {&CRenderC3dDialog::ShowFeaturesShadow,
       {kBrightnessEdit, kShadowAzimuthEdit, kShadowElongationEdit, kRampThresholdEdit, kRampEdit, kRampMaximumEdit,
        kRoughnessEdit, kShadowCheck, kBackgroundDistanceEdit},
       {kLightDistanceEdit, kLightAzimuthEdit, kMaterialAmbientEdit, kSpecularEdit, kViewAngleEdit,
        kSurfaceThresholdEdit, kLightAmbientEdit, kLightDirectionalEdit}},
      {&CRenderC3dDialog::ShowFeaturesSurface,
       {kLightDistanceEdit, kLightAzimuthEdit, kLightElongationEdit, kMaterialAmbientEdit, kSpecularEdit,
        kShininessEdit, kViewAngleEdit, kSurfaceThresholdEdit},
       {kBrightnessEdit, kShadowAzimuthEdit, kRampEdit, kRoughnessEdit, kShadowCheck, kBackgroundDistanceEdit}},
      {&CRenderC3dDialog::ShowFeaturesTransparencyVoxels,
       {kBrightnessEdit, kRampThresholdEdit, kRampEdit, kRampMaximumEdit},
       {kLightAzimuthEdit, kShadowAzimuthEdit, kViewAngleEdit, kMaterialAmbientEdit, kRoughnessEdit}},
  };
  // The sets are applied in turn to the same window, so each one must also hide the rows that its
  // predecessor showed.
  for (const Case& c : cases) {
    ((*dialog).*c.features)();
    for (int id : c.shown) EXPECT_TRUE(Shown(id)) << id;
    for (int id : c.hidden) EXPECT_FALSE(Shown(id)) << id;
  }
  EXPECT_FALSE(Shown(kChannelLabel)) << "one channel: no channel buttons";
  EXPECT_FALSE(Shown(kAllChannelsButton));
  EXPECT_FALSE(Shown(kFirstChannelButton));
  // Outside Define mode only the list and the buttons Close and Define stay.
  dialog->ToggleDefine();
  // Leaving Define mode is remembered in the profile at once; the default of 9 would show that
  // nothing had been stored.
  EXPECT_EQ(GetProfileLong("RenderC3D", "Define", -1, -1, 9), 0);
  for (int id : {kViewAngleEdit, kMaterialAmbientEdit, kAddToListButton, kRemoveButton, kUseChannelColorsCheck})
    EXPECT_FALSE(Shown(id)) << id;
  for (int id : {int(kShadingModelList), int(kDefineButton), int(IDCANCEL)}) EXPECT_TRUE(Shown(id)) << id;
}

TEST_F(RenderDialog, ChannelButtonsFormRowsOfAtMostFour) {
  struct Case {
    int channels;
    std::vector<int> rowLengths;
  };
  // Rows are filled evenly, not greedily: 5 buttons give 3 and 2, not 4 and 1.
  for (const Case& c : {Case{5, {3, 2}}, Case{32, {4, 4, 4, 4, 4, 4, 4, 4}}, Case{2, {2}}}) {
    Open(c.channels);
    dialog->ShowFeaturesSurface();
    std::vector<int> rows;
    int lastTop = -1;
    for (int i = 0; i < c.channels; ++i) {
      const RECT r = dialog->GetChannelButtonRect(i);
      ASSERT_FALSE(IsRectEmpty(&r)) << i;
      EXPECT_TRUE(Shown(kFirstChannelButton + i));
      // Buttons are visited in index order, and a change of the top edge starts a new row. This
      // works only while the indices run along a row before going down to the next.
      if (r.top != lastTop) rows.push_back(0), lastTop = r.top;
      ++rows.back();
    }
    EXPECT_EQ(rows, c.rowLengths) << c.channels;
    const RECT all = dialog->GetAllButtonRect();
    EXPECT_EQ(all.top, dialog->GetChannelButtonRect(0).top) << "All spans every row";
    EXPECT_GE(all.bottom, dialog->GetChannelButtonRect(c.channels - 1).bottom - 2);
    EXPECT_GE(all.left, dialog->GetChannelButtonRect(0).right);
    EXPECT_TRUE(Shown(kChannelLabel));
    // At the maximum there is no further channel button whose id could be checked.
    if (c.channels < CRenderC3dDialog::kMaxChannelButtons) {
      EXPECT_FALSE(Shown(kFirstChannelButton + c.channels));
    }
    dialog->DestroyWindow();
  }
}

TEST_F(RenderDialog, AllShowsMeansAndStoresIntoEveryChannel) {
  Open(3);
  dialog->ShowFeaturesSurface();
  CRenderC3dParameters& set = dialog->GetParameters();
  for (LONG c = 0; c < 3; ++c) {
    RenderC3dChannel ch = set.GetChannel(c);
    // Shininess becomes 0.1, 0.2 and 0.3, with mean 0.2, shown as the percentage "20". Specular
    // becomes 0.5, 0.6 and 0.7, with mean 0.6.
    ch.materialShininess = 0.1 * (c + 1);
    ch.materialSpecular = 0.5 + 0.1 * c;
    set.SetChannel(c, ch);
  }
  // -1 selects All. From here an edit stores the whole set of shown values, so the specular mean
  // also replaces the channels' differing values although only shininess was typed.
  dialog->SelectChannel(-1);
  EXPECT_EQ(Text(kShininessEdit), "20");
  Type(kShininessEdit, "70");
  for (LONG c = 0; c < 3; ++c) {
    EXPECT_NEAR(set.GetChannel(c).materialShininess, 0.7, 1e-9) << c;
    EXPECT_NEAR(set.GetChannel(c).materialSpecular, 0.6, 1e-9) << "the mean went to every channel too";
  }
  // Three channels changed, but the owner hears of it once.
  EXPECT_EQ(Codes(), std::vector<int>{kCodeMaterial});
  // With a single channel selected the same field writes to that channel alone.
  dialog->SelectChannel(1);
  Type(kShininessEdit, "40");
  EXPECT_NEAR(set.GetChannel(1).materialShininess, 0.4, 1e-9);
  EXPECT_NEAR(set.GetChannel(0).materialShininess, 0.7, 1e-9);
}

TEST_F(RenderDialog, AChangeIsInTheProfileBeforeItsCodeIsPosted) {
  Open(2);
  dialog->ShowFeaturesSurface();
  dialog->SelectChannel(0);
  Type(kSurfaceThresholdEdit, "35");
  // The field is in percent and the profile holds the fraction; the key ends in the channel
  // number.
  EXPECT_NEAR(GetProfileDouble("RenderC3D", "Threshold0", 0, 0, 1), 0.35, 1e-6);
  EXPECT_EQ(Codes(), std::vector<int>{kCodeSurfaceThreshold});
  Type(kViewAngleEdit, "30");
  // Degrees in the field, radians in the profile: 30 becomes about 0.5236.
  EXPECT_NEAR(GetProfileDouble("RenderC3D", "ProjectionAngle", 0, 0, 2), 30 * kPi / 180, 1e-3);
  Type(kRampEdit, "25");
  EXPECT_EQ(Codes(), (std::vector<int>{kCodeViewAngle, kCodeTransparency}));
  // The ramp field holds a width, but the ascent is stored: with the default maximum of 1 a width
  // of 25 percent gives 1 / 0.25 = 4.
  EXPECT_NEAR(GetProfileDouble("RenderC3D", "TransparencyAscent0", 0, 0, 1000), 4.0, 1e-3);
}

// The light and background distance sliders are logarithmic: moving one
// sets its distance, shown in its field and stored.
TEST_F(RenderDialog, TheDistanceSlidersSetTheirDistances) {
  Open(1);
  const HWND w = dialog->m_hWnd;
  // TBM_SETPOS moves the thumb without notifying the parent, so the WM_HSCROLL that a drag would
  // cause is sent separately to the dialog.
  const HWND light = ::GetDlgItem(w, kLightDistanceSlider), back = ::GetDlgItem(w, kBackgroundDistanceSlider);
  ::SendMessageA(light, TBM_SETPOS, TRUE, 20);
  ::SendMessageA(w, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), reinterpret_cast<LPARAM>(light));
  // 1.2 to the power 20 is about 38.34, so the distance is about 3.834 and the field shows "3.8".
  EXPECT_NEAR(dialog->m_values.lightDistance, (std::pow(1.2, 20) + 0.001) * 0.1, 1e-9);
  char text[32] = {};
  ::GetDlgItemTextA(w, kLightDistanceEdit, text, sizeof text);
  EXPECT_STREQ(text, "3.8");
  ::SendMessageA(back, TBM_SETPOS, TRUE, 150);
  ::SendMessageA(w, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 150), reinterpret_cast<LPARAM>(back));
  // Position 150 means 5 to the power 1.5, about 11.18, hence a distance of about 1.118.
  EXPECT_NEAR(dialog->m_values.backgroundDistance, (std::pow(5.0, 1.5) + 0.001) * 0.1, 1e-9);
}

TEST_F(RenderDialog, TheColourChooserIsModalAndKeepsCustomColours) {
  Open(2);
  dialog->ShowFeaturesSurface();
  dialog->SelectChannel(1);
  WriteProfileLong("Render3D", "CustomColor3", 0x123456);
  bool keptShown = false;
  std::string preselected;
  // The responder is called while OnColorButton is still waiting for the chooser, which makes it
  // the place to test what the window does during that time.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer a;
    if (call.kind == yrel::platform::UiKind::ChooseColor) {
      preselected = call.text;
      // The image window hides its tool windows while the chooser runs: ignored.
      EXPECT_TRUE(dialog->SetAttachment1(nullptr));
      // Both requests report success but leave the window visible; `keptShown` is taken here
      // because afterwards such requests take effect again.
      EXPECT_TRUE(dialog->SetAttachment3(nullptr));
      keptShown = ::IsWindowVisible(dialog->m_hWnd) != FALSE;
      a.color = RGB(10, 20, 30);
    }
    return a;
  });
  dialog->OnColorButton(kMaterialAmbientColorButton);
  EXPECT_TRUE(keptShown);
  // The chooser receives the channel's current colour as a decimal number, here white, 16777215.
  EXPECT_EQ(preselected, std::to_string(0xFFFFFF));
  EXPECT_EQ(dialog->GetParameters().GetChannel(1).materialAmbientColor, RGB(10, 20, 30));
  EXPECT_EQ(dialog->GetParameters().GetChannel(0).materialAmbientColor, 0xFFFFFFu);
  // The colour goes to the selected channel's own key, while the chooser's custom colours live in
  // the separate section "Render3D" and must come through unchanged.
  EXPECT_EQ(GetProfileLong("RenderC3D", "MaterialAmbientColor1", 0, 0, 0xFFFFFF), static_cast<long>(RGB(10, 20, 30)));
  EXPECT_EQ(GetProfileLong("Render3D", "CustomColor3", 0, 0, 0xFFFFFF), 0x123456);
  EXPECT_EQ(GetProfileLong("Render3D", "CustomColor15", 0, 0, 0xFFFFFF), 0xFFFFFF);
  EXPECT_EQ(Codes(), std::vector<int>{kCodeMaterial});
  // After the chooser the show requests work again.
  dialog->SetAttachment1(nullptr);
  EXPECT_FALSE(::IsWindowVisible(dialog->m_hWnd));
  yrel::platform::AnswerEveryCall(0);  // cancelled
  dialog->OnColorButton(kBackgroundColorButton);
  // A cancelled chooser changes nothing and so posts nothing.
  EXPECT_TRUE(Codes().empty());
}

TEST_F(RenderDialog, RampDragsStayInsideThePreview) {
  Open(1);
  dialog->ShowFeaturesTransparencyVoxels();
  dialog->SelectChannel(0);
  const RECT r = dialog->m_rampRect;
  ASSERT_FALSE(IsRectEmpty(&r));
  // The usable area lies one pixel inside the preview's rectangle; across it the threshold and
  // width run from 0 to 1, and from bottom to top the maximum does.
  const int L = r.left + 1, T = r.top + 1, R = r.right - 1, B = r.bottom - 1;
  // Threshold 0.125, ramp 0.5, maximum 1 (the defaults): grab the maximum's line.
  dialog->MouseDown(POINT{L + (R - L) * 3 / 4, T + 1});
  dialog->MouseMove(POINT{R + 50, T + (B - T) / 2});
  // The threshold stays at 0.125 while the mouse is 50 pixels past the right end, so the width
  // stops at 0.875. Half the height gives the maximum of 0.5.
  EXPECT_NEAR(dialog->m_rampThreshold + dialog->m_ramp, 1.0, 1e-9) << "no further than the right end";
  EXPECT_NEAR(dialog->m_rampMaximum, 0.5, 0.02);
  dialog->MouseMove(POINT{L, T + (B - T) / 2});
  EXPECT_DOUBLE_EQ(dialog->m_ramp, 0) << "left of the threshold: no ramp";
  dialog->MouseUp();
  // A ramp of 0 is stored as ascent 1, offset 0 and maximum 0.
  EXPECT_DOUBLE_EQ(GetProfileDouble("RenderC3D", "TransparencyMaximum0", -1, -1, 1), 0.0);
  EXPECT_DOUBLE_EQ(GetProfileDouble("RenderC3D", "TransparencyAscent0", -1, -1, 1000), 1.0);
  // Grab the threshold near the bottom line.
  dialog->MouseDown(POINT{L + 2, B - 1});
  dialog->MouseMove(POINT{L + (R - L) / 2, B});
  EXPECT_NEAR(dialog->m_rampThreshold, 0.5, 0.02);
  dialog->MouseUp();
  const std::vector<int> codes = Codes();
  // The two drags contain three moves, and three codes are expected in all.
  EXPECT_EQ(codes.size(), 3u);
  for (int code : codes) EXPECT_EQ(code, kCodeTransparency);
}

TEST_F(RenderDialog, AClickOutsideTheLightDiscLaysTheLightFlat) {
  Open(1);
  dialog->ShowFeaturesSurface();
  const RECT r = dialog->m_lightRect;
  ASSERT_FALSE(IsRectEmpty(&r));
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // A point outside the disc is treated as lying on its rim: azimuth 0 is flat, and the elongation
  // gives the direction around the disc.
  dialog->MouseDown(POINT{r.left + 1, cy});  // outside the disc on the left
  dialog->MouseUp();
  EXPECT_DOUBLE_EQ(dialog->GetParameters().GetGlobals().lightAzimut, 0);
  // Left is both pi and -pi, so the sign is dropped before comparing.
  EXPECT_NEAR(std::fabs(dialog->GetParameters().GetGlobals().lightElongation), kPi, 0.05);
  dialog->MouseDown(POINT{cx, cy});  // the centre: straight above
  dialog->MouseUp();
  // An azimuth of pi / 2 is overhead. The tolerance is wide because the integer centre can miss
  // the disc's true centre by a pixel.
  EXPECT_NEAR(dialog->GetParameters().GetGlobals().lightAzimut, kPi / 2, 0.1);
  EXPECT_EQ(Codes(), (std::vector<int>{kCodeLight, kCodeLight}));
}

TEST_F(RenderDialog, ChoosingAModelKeepsTheViewAngle) {
  CRenderC3dParameters model;
  model.SetName("Glossy");
  RenderC3dGlobals g = model.GetGlobals();
  g.roughness = 0.9, g.projectionAngle = 0.3;
  model.SetGlobals(g);
  // The file has to be there before Open(), which is when this test expects the list to pick it
  // up: the default model at index 0 and "Glossy" at index 1.
  ASSERT_TRUE(model.SaveToFile("C:\\GLRENDER\\glossy.rnd", FALSE));
  Open(1);
  ASSERT_EQ(dialog->GetModels().GetCount(), 2);
  RenderC3dGlobals before = dialog->GetParameters().GetGlobals();
  dialog->SelectShadingModel(1);
  const RenderC3dGlobals after = dialog->GetParameters().GetGlobals();
  EXPECT_NEAR(after.roughness, 0.9, 1e-3);
  // The model carries an angle of 0.3, yet the user's present view angle stays; only the rendering
  // values such as roughness are taken over.
  EXPECT_DOUBLE_EQ(after.projectionAngle, before.projectionAngle);
  EXPECT_STREQ(dialog->GetParameters().GetName(), "Glossy");
  EXPECT_EQ(Codes(), std::vector<int>{kCodeShadingModel});
  EXPECT_TRUE(dialog->IsControlEnabled(kRemoveButton));
  dialog->SelectShadingModel(0);
  EXPECT_FALSE(dialog->IsControlEnabled(kRemoveButton)) << "the default model cannot be removed";
}

TEST_F(RenderDialog, AddingAndRemovingModelsGoesThroughTheFolder) {
  Open(1);
  // Answers the modal name dialog: the name is typed into its field and OK closes it. The name
  // becomes the file name, with .rnd added.
  Respond([](HWND d) {
    ::SetDlgItemTextA(d, 2684, "Mine");
    return IDOK;
  });
  dialog->OnAddToList();
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/Mine.rnd"));
  ASSERT_EQ(dialog->GetModels().GetCount(), 2);
  // Index 1 is the added model; index 0 is the default, which has no Remove.
  dialog->SelectShadingModel(1);
  dialog->OnRemove();
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/Mine.rnd"));
  EXPECT_EQ(dialog->GetModels().GetCount(), 1);
}

TEST_F(RenderDialog, ThePreviewsDrawTheRampAndTheLight) {
  Open(1);
  dialog->ShowFeaturesSurface();
  DibCanvas canvas(100, 60);
  // On 100 by 60 pixels the line runs along the bottom to x = 20, rises until x = 70 and then
  // stays at half height. At x = 45 it is half way up the rise, 0.25 of the height, so row 59 -
  // 0.25 * 59 is about 44; the maximum of 0.5 lies at row 29.
  dialog->m_rampThreshold = 0.2, dialog->m_ramp = 0.5, dialog->m_rampMaximum = 0.5;
  dialog->DrawTransparencyPreview(canvas.Dc(), RECT{0, 0, 100, 60});
  const COLORREF black = RGB(0, 0, 0);
  EXPECT_EQ(canvas.At(10, 59), black) << "the bottom line up to the threshold";
  EXPECT_EQ(canvas.At(45, 44), black) << "the rising part";
  EXPECT_EQ(canvas.At(85, 29), black) << "the maximum line to the right end";
  EXPECT_NE(canvas.At(45, 20), black);
  DibCanvas light(80, 80);
  RenderC3dGlobals g = dialog->GetParameters().GetGlobals();
  dialog->m_values.lightAzimut = 0, dialog->m_values.lightElongation = 0;  // flat, to the right
  dialog->DrawLightPreview(light.Dc(), RECT{0, 0, 80, 80});
  // The disc of 68 pixels centred at 40, 40: the dot at its right edge.
  EXPECT_EQ(light.At(72, 40), RGB(255, 255, 255));
  EXPECT_EQ(light.At(40, 6), black) << "the disc's top";
  (void)g;
}

// Without a link to the recording's colour table a channel button is a bare
// button face: no name and no colour bar.
TEST_F(RenderDialog, AChannelButtonWithoutAColourTableShowsNoNameAndNoColour) {
  Open(3);
  dialog->ShowFeaturesSurface();
  const int width = 60, height = 30;
  DibCanvas canvas(width, height);
  // The draw request is built by hand with the canvas as its device context, so the picture can be
  // read without capturing the screen. The item state stays 0: neither pressed nor focused.
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = kFirstChannelButton;
  item.hwndItem = ::GetDlgItem(dialog->m_hWnd, kFirstChannelButton);
  item.hDC = canvas.Dc();
  item.rcItem = RECT{0, 0, width, height};
  ::SendMessageA(dialog->m_hWnd, WM_DRAWITEM, kFirstChannelButton, reinterpret_cast<LPARAM>(&item));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The outer 3 pixels are left out because the button's frame is drawn there; any other colour
  // further in would be text or a colour bar.
  int others = 0;
  for (int y = 3; y < height - 3; ++y)
    for (int x = 3; x < width - 3; ++x)
      if (canvas.At(x, y) != face) ++others;
  EXPECT_EQ(others, 0) << "inside the frame only the button face";
}

}  // namespace
