// The 3D view and its renderer client against the render window stand-in:
// creation and advising, the events, the settings out to the render
// properties and back, the sampling table, the rendering as a job of the
// status bar, the pictures, render series and the renderer choice.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <vector>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/render3d/RenderModule.h"
#include "dataserver/render3d/RendererSelectDialog.h"
#include "dataserver/render3d/windows/RenderWindowFrame.h"
#include "dataserver/render3d/testing/FakeRenderLibrary.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/toolbars/volume/Render3dDialogBar.h"
#include "dataserver/views/modes/RenderView3d.h"
#include "dataserver/views/status/RecordingViewStatusBar.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "dataserver/volume/RenderSeriesDialog.h"
#include "platform/afx/FrameWnd.h"
#include "platform/atl/CComPtr.h"
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/com/Apartment.h"
#include "platform/testing/TestHome.h"
#include "platform/win/Controls.h"
#include "platform/win/gdi/DisplayMetrics.h"

using yrel::testing::FakeRenderProperties;
using yrel::testing::FakeRenderWindow;

namespace {

const double kPi = std::acos(-1.0);

// SelectModes releases exactly these ids, so a mode button missing from this list would stay down
// from one case to the next and could decide the render mode instead of the button under test.
constexpr int kModeIds[] = {kCmdSurfaceBasic,        kCmdSurfaceAdvanced, kCmdSurfaceFullResolution,
                            kCmdTransparencyBasic,   kCmdTransparencyAdvanced, kCmdShadowFront,
                            kCmdShadowBack,          kCmdShadowAnyView};

// Leaves exactly the given mode buttons down.
void SelectModes(CRender3dDialogBar& bar, std::initializer_list<int> down) {
  // Everything is released before anything is pressed, so the result does not depend on the
  // earlier state. Each id goes to all three groups, which saves the caller from knowing which
  // group holds the button.
  for (int id : kModeIds)
    for (CKqvToolbarControl* group : {&bar.m_surface, &bar.m_transparency, &bar.m_shadow}) group->PressButton(id, FALSE);
  for (int id : down)
    for (CKqvToolbarControl* group : {&bar.m_surface, &bar.m_transparency, &bar.m_shadow}) group->PressButton(id, TRUE);
}

TEST(RenderSampling, QualityPositionsGiveBudgetAndSteps) {
  // The d and p values differ between rows so that both steps get exercised. From quality 4 down
  // to 0 the sizes stay at 4096 and 400, both steps are 1, and just the budget grows, from 100000
  // to 1000000. Quality 10 lies past the last position and gets the same result as 0.
  struct Case {
    int quality;
    LONG d, p;
    RenderSampling want;
  } cases[] = {
      {9, 512 + 512, 100, {5000, 4, 3}},  // 1024 / 258 + 1, 100 / 41 + 1
      {8, 1024, 100, {10000, 2, 2}},      {7, 1024, 100, {20000, 2, 1}},  {6, 1540, 151, {30000, 3, 2}},
      {5, 2052, 402, {50000, 3, 3}},      {4, 4096, 400, {100000, 1, 1}}, {3, 4096, 400, {200000, 1, 1}},
      {2, 4096, 400, {300000, 1, 1}},     {1, 4096, 400, {500000, 1, 1}}, {0, 4096, 400, {1000000, 1, 1}},
      {10, 4096, 400, {1000000, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    // SamplingFor is static and takes plain numbers, so this table needs neither a document nor a
    // render window. The fixture test on the bar's quality later compares the properties with the
    // same function.
    const RenderSampling got = CRendererClient::SamplingFor(c.quality, c.d, c.p);
    EXPECT_EQ(got.budget, c.want.budget);
    EXPECT_EQ(got.stepXY, c.want.stepXY);
    EXPECT_EQ(got.stepZ, c.want.stepZ);
  }
}

// Holds a two-channel recording, the two bars and the fake render library. Tests prepare profile
// values, bar state or data first and then call Open, because view_ and window_ are null until
// then. Both are plain pointers to objects owned elsewhere, and TearDown must run while they are
// still alive.
class RenderView3dTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // COM is started before the fake library exists and is closed in TearDown after the library is
    // gone, so the interface objects live entirely inside the apartment.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    library_ = std::make_unique<yrel::testing::FakeRenderLibrary>();
    app_->SetRegistryKey("Yrel");
    app_->m_pszProfileName = "RenderView3dTest";
    // Null values clear what an earlier test or run left in the profile. Without this, a stored
    // renderer number or colour flag would change the settings the view starts with.
    for (const char* key : {"Renderer", "UseChannelColorsMulti", "UseChannelColorsSingle", "NumberChannels"})
      WriteProfileStringValue(CRenderView3d::kSection, key, nullptr);
    // One fixed monitor of 1280 by 1024 keeps window placement independent of the machine that
    // runs the tests.
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    // The recording is filled before any view exists, because the view hands the data to the
    // render window on its first show.
    store_ = FillBytes();
    ASSERT_NE(store_, nullptr);
    ASSERT_TRUE(bar_.CreateToolButtons());
    // Basic surface mode, render mode 6 in the mode table test, is the common start. Tests that
    // need another mode press its button and then apply the settings.
    SelectModes(bar_, {kCmdSurfaceBasic});
    bar_.m_voxelSpeed = 0;  // full sampling
    // The second slider is the time slider in the 3D view. Its range of 0 to 1 covers both time
    // points and lets a test move to time 1.
    slices_.SetSecondSliderRange(0, kTimes - 1);
  }
  void TearDown() override {
    // The view gives up its pointers to the bars before the frame and the view's windows are
    // destroyed. The null check covers tests that ended before a view was stored, or that keep
    // their view in a local variable.
    if (view_) view_->SetTools({});
    // The document is a member of the fixture. With automatic deletion on, closing its last frame
    // would delete an object that was not created with new.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    document_.HandOverScanJobs();
    CImageWindowPart::SetFactory(nullptr);
    // The fake library is destroyed explicitly here, because as a member it would otherwise
    // outlive CoUninitialize.
    library_.reset();
    CoUninitialize();
    RecordingDocumentTest::TearDown();
  }
  // Two 8-bit channels, red and green: sample (c, t, z, y, x) = Value(...).
  static int Value(int c, int t, int z, int y, int x) { return (x * 7 + y * 3 + z * 40 + c * 25 + t * 60) & 0xFF; }
  // Returns null as soon as a step fails, which SetUp checks. The store pointer is kept in store_
  // without being released, so the fixture relies on the document for its lifetime.
  CImageDataStore* FillBytes() {
    CImageDataStore* store = nullptr;
    if (document_.GetMainStore(&store) != 1) return nullptr;
    int types[kChannels] = {kImageType8Bit, kImageType8Bit};
    if (!store->Allocate(kChannels, kTimes, kPlanes, kLines, kSamples, types, 0, nullptr)) return nullptr;
    std::vector<BYTE> line(kSamples);
    for (int c = 0; c < kChannels; ++c)
      for (int t = 0; t < kTimes; ++t)
        for (int z = 0; z < kPlanes; ++z)
          for (int y = 0; y < kLines; ++y) {
            for (int x = 0; x < kSamples; ++x) line[x] = static_cast<BYTE>(Value(c, t, z, y, x));
            store->WriteLine(c, t, z, y, kSamples, kImageType8Bit, line.data());
          }
    // A successful GetChannelColorTable has to be balanced by DropUse. Returning early on failure
    // is right because no table was obtained then.
    CChannelColorTable* colours = nullptr;
    if (!store->GetChannelColorTable(&colours)) return nullptr;
    // Colours are COLORREF values with red in the low byte, so 0x0000FF is red and 0x00FF00 is
    // green.
    colours->SetChannelColor(0, 0x0000FF);
    colours->SetChannelColor(1, 0x00FF00);
    colours->DropUse();
    return store;
  }
  void Open() {
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewMode3d, TRUE, TRUE));
    // The current view of the window is a handle around the mode's view. The 3D view itself has to
    // be fetched from it with GetView.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    view_ = dynamic_cast<CRenderView3d*>(handle->GetView());
    ASSERT_NE(view_, nullptr) << "mode 12 is the 3D view";
    ASSERT_NE(view_->GetClient(), nullptr);
    IRenderWindow* window = nullptr;
    ASSERT_TRUE(view_->GetClient()->GetRenderWindow(&window));
    // GetRenderWindow hands out a reference, which is given back at once. window_ therefore owns
    // nothing and stays valid because the client keeps the window while the view exists.
    window_ = dynamic_cast<FakeRenderWindow*>(window);
    window->Release();
    ASSERT_NE(window_, nullptr);
    // The tools are attached after the window is created, so the first show runs without them.
    // Changes to bar_ or slices_ take effect with the next settings change or ApplyRenderSettings.
    view_->SetTools({&bar_, &slices_, nullptr, nullptr});
  }
  // Returns the live object, not a copy: a test can alter a property behind the view's back and
  // can see what the view wrote. It dereferences window_, so Open must have succeeded.
  FakeRenderProperties& Properties() { return *window_->Properties(); }
  // The maximum over planes and enabled channels at time t, brute force.
  static int Projection(int t, int y, int x, std::initializer_list<int> channels) {
    int best = 0;
    for (int c : channels)
      for (int z = 0; z < kPlanes; ++z) best = std::max(best, Value(c, t, z, y, x));
    return best;
  }

  // The sizes are all different, so a swapped dimension shows up. A 24-bit row takes 16 * 3 = 48
  // bytes, which is already a multiple of four and needs no padding.
  static constexpr int kChannels = 2, kTimes = 2, kPlanes = 3, kLines = 12, kSamples = 16;
  std::unique_ptr<yrel::testing::FakeRenderLibrary> library_;
  SessionDouble session_;
  CRecordingDocument document_;
  CImageDataStore* store_ = nullptr;
  CRender3dDialogBar bar_;
  CSliceDialogBar slices_;
  CRenderView3d* view_ = nullptr;
  FakeRenderWindow* window_ = nullptr;
};

}  // namespace

TEST_F(RenderView3dTest, TheRenderWindowIsAnAdvisedChildThatFollowsTheViewsSize) {
  // The profile entry must be written before Open, since the back-end is taken from it while the
  // view is set up.
  WriteProfileLong(CRenderView3d::kSection, CRenderView3d::kRendererKey, 3);
  Open();
  EXPECT_EQ(::GetParent(window_->Window()), view_->m_hWnd);
  // Exactly one sink shows that the client connected once. A second connection would deliver each
  // event twice.
  EXPECT_EQ(window_->SinkCount(), 1u);
  EXPECT_NE(view_->GetClient()->GetCookie(), CRendererClient::kNotAdvised);
  EXPECT_EQ(Properties().globals.rendererType, 3) << "the profile's back-end";
  ::MoveWindow(view_->m_hWnd, 0, 0, 240, 180, TRUE);
  RECT client{};
  ::GetClientRect(view_->m_hWnd, &client);
  ASSERT_FALSE(window_->placements.empty());
  EXPECT_TRUE(EqualRect(&window_->placements.back(), &client));
  // The view's first show handed the data over and rendered it as new data.
  EXPECT_GE(window_->dataSourcesGiven, 1);
  // The renders list records the argument of each rendering. ResetDisplay must end in 1, which
  // stands for new data, while a mere settings change must end in 0 so that the volume is not
  // handed over again.
  ASSERT_FALSE(window_->renders.empty());
  view_->ResetDisplay();
  EXPECT_EQ(window_->renders.back(), 1);
  view_->ApplyRenderSettings();
  EXPECT_EQ(window_->renders.back(), 0);
}

TEST_F(RenderView3dTest, TheProfilesBackEndIsReadWithinZeroToFour) {
  // Numbers outside the range are pulled to the nearer end: 5 and 9 become 4, and -2 becomes 0.
  // The 2 shows that a valid number passes unchanged.
  const struct {
    long stored, read;
  } cases[] = {{5, 4}, {9, 4}, {-2, 0}, {2, 2}};
  for (const auto& c : cases) {
    WriteProfileLong(CRenderView3d::kSection, CRenderView3d::kRendererKey, c.stored);
    EXPECT_EQ(CRenderView3d::ProfileRendererKind(), c.read) << c.stored;
  }
}

TEST_F(RenderView3dTest, WithoutRenderWindowTheViewReportsAndStaysEmpty) {
  // The failure must be switched on before the image window is created. Open cannot be used here,
  // because it asserts that there is a render window.
  library_->failWindow() = true;
  ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewMode3d, TRUE, TRUE));
  auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
  ASSERT_NE(handle, nullptr);
  auto* view = dynamic_cast<CRenderView3d*>(handle->GetView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not initialize the rendering window."});
  // The client object exists even when its window could not be made. Callers must therefore ask
  // HasRenderWindow and not rely on the client pointer alone.
  ASSERT_NE(view->GetClient(), nullptr);
  EXPECT_FALSE(view->GetClient()->HasRenderWindow());
  EXPECT_EQ(view->RenderToBitmap(TRUE), nullptr);
  EXPECT_FALSE(view->StartRenderSeries());
}

TEST_F(RenderView3dTest, OnlyEventOneReachesTheViewAndOnlyWhileTheViewIsSet) {
  Open();
  const double before = view_->GetParameters().GetGlobals().projectionDistance;
  // Writing straight into the properties raises no event. The view keeps its old distance until an
  // event makes it read again, which lets the test tell the three events apart.
  Properties().globals.projectionDistance = 3.5;
  for (DISPID id : {kDispidRenderStarted, kDispidRenderFinished}) EXPECT_EQ(window_->Fire(id), S_OK);
  EXPECT_DOUBLE_EQ(view_->GetParameters().GetGlobals().projectionDistance, before) << "events 2 and 3 do nothing";
  EXPECT_EQ(window_->Fire(kDispidRenderChanged), S_OK);
  EXPECT_DOUBLE_EQ(view_->GetParameters().GetGlobals().projectionDistance, 3.5);
  // Clearing the view leaves the sink connected, so the event still arrives but has no receiver.
  // The distance staying at 3.5 instead of 7.0 proves that nothing was read.
  view_->GetClient()->SetView(nullptr);
  Properties().globals.projectionDistance = 7.0;
  window_->Fire(kDispidRenderChanged);
  EXPECT_DOUBLE_EQ(view_->GetParameters().GetGlobals().projectionDistance, 3.5);
  view_->GetClient()->SetView(view_);
  // Command 4409 reads the properties back into the set.
  Properties().globals.brightness = 0.42;
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRenderView3d::kCmdReadSettings, 0);
  EXPECT_DOUBLE_EQ(view_->GetParameters().GetGlobals().brightness, 0.42);
}

TEST_F(RenderView3dTest, TheModeOffersItsOwnButtonsAndToolWindows) {
  Open();
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  // The image window's threshold and contrast tool windows exist before the mode is set up again.
  for (int tool : {kToolThreshold, kToolContrast, kToolPalette}) ASSERT_TRUE(view_->ShowToolWindow(tool, TRUE)) << tool;
  // Both tools are enabled on purpose first. Finding them off afterwards is then the work of
  // UpdateControlBarButtons and not just their starting state.
  for (int tool : {kToolContrast, kToolPalette}) bars->EnableToolWindow(tool, TRUE);
  view_->UpdateControlBarButtons();
  CDialogBarSelectDialogBar& select = *bars->Select();
  // The buttons are spread over two toolbars, so a button counts as offered when either toolbar
  // has it enabled.
  auto enabled = [&](int id) { return select.m_tools.IsButtonEnabled(id) || select.m_files.IsButtonEnabled(id); };
  const struct {
    int id;
    bool on;
  } buttons[] = {
      {kCmdShowZoomBar, false},    {kCmdShowOverlayBar, false}, {kCmdContrastDialog, false},
      {kCmdPaletteDialog, false},  {kCmdAnimationDialog, false}, {kCmdCropScanArea, false},
      {kCmdShowChannelsBar, true}, {kCmdShowSliceBar, true},     {kCmdCopyToClipboard, true},
  };
  for (const auto& b : buttons) EXPECT_EQ(enabled(b.id) != FALSE, b.on) << b.id;
  EXPECT_TRUE(bars->Display()->m_toolbar.IsButtonEnabled(kCmdShowInfoBar)) << "the scan information stays offered";
  const struct {
    int tool;
    bool on;
  } tools[] = {{kToolThreshold, true}, {kToolContrast, false}, {kToolPalette, false}};
  // A tool window counts as on when its second attachment is set, and the same field is read again
  // after the mode is left.
  for (const auto& t : tools) EXPECT_EQ(bars->GetToolWindow(t.tool)->m_attachment2 != nullptr, t.on) << t.tool;
  // Leaving the mode takes the threshold window with it.
  view_->HideModeBars();
  EXPECT_EQ(bars->GetToolWindow(kToolThreshold)->m_attachment2, nullptr);
}

TEST_F(RenderView3dTest, TheSliceButtonNeedsMoreThanOneTimePoint) {
  CImageDataStore* store = nullptr;
  ASSERT_EQ(document_.GetMainStore(&store), 1);
  int types[kChannels] = {kImageType8Bit, kImageType8Bit};
  // The store is allocated again before Open with one time point but still three planes. A view
  // that looked at the planes to decide about the slice button would wrongly enable it.
  ASSERT_TRUE(store->Allocate(kChannels, 1, kPlanes, kLines, kSamples, types, 0, nullptr));
  Open();
  view_->UpdateControlBarButtons();
  CDialogBarSelectDialogBar& select = *view_->GetBars()->Select();
  EXPECT_FALSE(select.m_tools.IsButtonEnabled(kCmdShowSliceBar) || select.m_files.IsButtonEnabled(kCmdShowSliceBar))
      << "a stack of one time point has planes, but the 3D view moves through time only";
}

TEST_F(RenderView3dTest, TheModeTableChoosesTheFirstPressedButton) {
  // The rows with one button give the mode number of each button, and no button at all gives 0,
  // the same as the front shadow. The last two rows press two buttons: any-view shadow (2) wins
  // over basic transparency (3), and advanced transparency (4) over advanced surface (7).
  const struct {
    std::initializer_list<int> down;
    LONG mode;
  } cases[] = {
      {{kCmdShadowBack}, 1},
      {{kCmdShadowFront}, 0},
      {{kCmdShadowAnyView}, 2},
      {{kCmdTransparencyBasic}, 3},
      {{kCmdSurfaceBasic}, 6},
      {{kCmdSurfaceFullResolution}, 8},
      {{kCmdTransparencyAdvanced}, 4},
      {{kCmdSurfaceAdvanced}, 7},
      {{}, 0},
      {{kCmdTransparencyBasic, kCmdShadowAnyView}, 2},
      {{kCmdSurfaceAdvanced, kCmdTransparencyAdvanced}, 4},
  };
  Open();
  for (const auto& c : cases) {
    // Pressing buttons from code changes just the bar. The command sent next makes the view read
    // the bar and write the mode to the properties.
    SelectModes(bar_, c.down);
    ::SendMessage(view_->m_hWnd, WM_COMMAND, 1884, 0);  // a settings change
    EXPECT_EQ(Properties().globals.renderMode, c.mode) << "buttons down: " << c.down.size();
  }
}

TEST_F(RenderView3dTest, SettingsGoOutInDegreesAndComeBackInRadians) {
  Open();
  CRenderC3dParameters& set = view_->GetParameters();
  // Time 1 differs from the usual start at 0, so the time index checked below must really come
  // from the slider.
  slices_.SetSecondSliderPos(1);
  const struct {
    int mode;
    double azimuth, elevation;  // radians the properties get
  } cases[] = {{kCmdTransparencyBasic, 0.7, 0.2}, {kCmdShadowAnyView, 1.1, -0.3}};
  // The set stores two pairs of light angles, but the properties have one pair. Which pair goes
  // out, and which one is filled on the way back, depends on the mode: the transparency case uses
  // 0.7 and 0.2, the any-view shadow case 1.1 and -0.3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    RenderC3dGlobals g = set.GetGlobals();
    g.lightAzimut = 0.7, g.lightElongation = 0.2, g.shadowLightAzimut = 1.1, g.shadowLightElongation = -0.3;
    // With useChannelColorsMulti at 0 the material colours are sent. At 1 the colours of the
    // channel table would replace them and the checks below would fail.
    g.projectionAngle = 0.5, g.projectionDistance = 2.0, g.useChannelColorsMulti = 0, g.drawCanvas = 0;
    set.SetGlobals(g);
    for (LONG ch = 0; ch < kChannels; ++ch) {
      RenderC3dChannel values = set.GetChannel(ch);
      values.materialShininess = 0.3;
      // Adding the channel number gives each channel its own colours, so values written to the
      // wrong channel are noticed.
      values.materialDiffuseColor = 0x112233 + static_cast<COLORREF>(ch);
      values.materialAmbientColor = 0x445566 + static_cast<COLORREF>(ch);
      values.materialSpecularColor = 0x778899 + static_cast<COLORREF>(ch);
      values.threshold = 0.4;
      set.SetChannel(ch, values);
    }
    SelectModes(bar_, {c.mode});
    view_->ApplyRenderSettings();
    const auto& out = Properties().globals;
    // For the first case 0.7 rad must arrive as about 40.11 degrees, for the second 1.1 rad as
    // about 63.03. The tolerance allows for rounding in the conversion.
    EXPECT_NEAR(out.lightAzimut, c.azimuth * 180 / kPi, 1e-9);
    EXPECT_NEAR(out.lightElongation, c.elevation * 180 / kPi, 1e-9);
    EXPECT_NEAR(out.viewAngle, 0.5 * 180 / kPi, 1e-9);
    EXPECT_DOUBLE_EQ(out.projectionDistance, 2.0);
    EXPECT_DOUBLE_EQ(out.projectionZoom, 0.5) << "the distance's reciprocal";
    EXPECT_EQ(out.timeIndex, 1) << "the slice bar's time";
    EXPECT_EQ(out.drawBackground, 0);
    ASSERT_EQ(Properties().channels.size(), static_cast<size_t>(kChannels));
    for (LONG ch = 0; ch < kChannels; ++ch) {
      const auto& pc = Properties().channels[static_cast<size_t>(ch)];
      // Shininess is scaled by four on the way out, 0.3 to 1.2, and divided by four when it is
      // read back below.
      EXPECT_DOUBLE_EQ(pc.shininess, 1.2);
      // The three material colours map to differently named properties: diffuse to the channel
      // colour, ambient to the ambient light and specular to the directional light.
      EXPECT_EQ(pc.channelColor, 0x112233u + ch) << "three distinct material colours";
      EXPECT_EQ(pc.ambientLightColor, 0x445566u + ch);
      EXPECT_EQ(pc.directionalLightColor, 0x778899u + ch);
      EXPECT_DOUBLE_EQ(pc.lowerThreshold, 0.4);
      EXPECT_EQ(pc.enabled, VARIANT_TRUE);
    }
    // Spoil the set, then read it back from the properties.
    RenderC3dGlobals spoilt = set.GetGlobals();
    // Zeroing these values first means that the angles found after the reading must have come from
    // the properties and are not left over from the setup.
    spoilt.lightAzimut = spoilt.shadowLightAzimut = spoilt.projectionAngle = 0;
    set.SetGlobals(spoilt);
    for (LONG ch = 0; ch < kChannels; ++ch) {
      RenderC3dChannel s = set.GetChannel(ch);
      s.materialShininess = 0, s.materialDiffuseColor = s.materialAmbientColor = s.materialSpecularColor = 0;
      set.SetChannel(ch, s);
    }
    ASSERT_TRUE(view_->GetClient()->ReadRenderSettings(&set, store_));
    const RenderC3dGlobals back = set.GetGlobals();
    // Just the angle pair that belongs to the mode is compared, because the properties carried no
    // other pair.
    EXPECT_NEAR(c.mode == kCmdShadowAnyView ? back.shadowLightAzimut : back.lightAzimut, c.azimuth, 1e-12);
    EXPECT_NEAR(c.mode == kCmdShadowAnyView ? back.shadowLightElongation : back.lightElongation, c.elevation, 1e-12);
    EXPECT_NEAR(back.projectionAngle, 0.5, 1e-12);
    for (LONG ch = 0; ch < kChannels; ++ch) {
      const RenderC3dChannel r = set.GetChannel(ch);
      EXPECT_NEAR(r.materialShininess, 0.3, 1e-12);
      EXPECT_EQ(r.materialDiffuseColor, 0x112233u + ch);
      EXPECT_EQ(r.materialAmbientColor, 0x445566u + ch);
      EXPECT_EQ(r.materialSpecularColor, 0x778899u + ch);
    }
  }
  // A scalar the properties cannot give stops the reading.
  Properties().failGet = "ViewAngle";
  EXPECT_FALSE(view_->GetClient()->ReadRenderSettings(&set, store_));
}

TEST_F(RenderView3dTest, ChannelColoursAndBlackChannelsReachTheProperties) {
  Open();
  CRenderC3dParameters& set = view_->GetParameters();
  RenderC3dGlobals g = set.GetGlobals();
  g.useChannelColorsMulti = 1;
  set.SetGlobals(g);
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(store_->GetChannelColorTable(&colours));
  // Black is the colour value 0. Changing the table alone sends nothing; ApplyRenderSettings then
  // reads it and switches channel 1 off.
  colours->SetChannelColor(1, 0);
  colours->DropUse();
  view_->ApplyRenderSettings();
  const auto& red = Properties().channels.at(0);
  EXPECT_EQ(red.enabled, VARIANT_TRUE);
  // With channel colours in use, all three colour properties of a channel receive the same table
  // colour.
  EXPECT_EQ(red.channelColor, 0x0000FFu);
  EXPECT_EQ(red.ambientLightColor, 0x0000FFu);
  EXPECT_EQ(red.directionalLightColor, 0x0000FFu);
  EXPECT_EQ(Properties().channels.at(1).enabled, VARIANT_FALSE) << "a black channel is off";
  // The picture leaves the black channel out.
  view_->ResetDisplay();
  HBITMAP dib = view_->RenderToBitmap(TRUE);
  ASSERT_NE(dib, nullptr);
  DIBSECTION section{};
  // GetObject fills a whole DIBSECTION only for a bitmap made as a DIB section, so the returned
  // size also proves that the pixel pointer used next is there.
  ASSERT_EQ(GetObjectA(dib, sizeof section, &section), static_cast<int>(sizeof section));
  const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
  const BYTE* row = bits + static_cast<size_t>(kLines - 1 - 5) * section.dsBm.bmWidthBytes;
  EXPECT_EQ(row[3 * 4], Projection(0, 5, 4, {0}));
  DeleteObject(dib);
}

TEST_F(RenderView3dTest, TheBarsQualityReachesTheSamplingOfTheProperties) {
  Open();
  const struct {
    int speed;
    LONG budget;
  } cases[] = {{9, 5000}, {4, 100000}, {0, 1000000}};
  for (const auto& c : cases) {
    bar_.m_voxelSpeed = c.speed;
    view_->ApplyRenderSettings();
    // The first size is samples plus lines, here 16 + 12 = 28, and the second is the number of
    // planes, 3. At speed 9 this gives 28 / 258 + 1 = 1 and 3 / 41 + 1 = 1, so such a small volume
    // is not thinned out even at the coarsest position.
    const RenderSampling want = CRendererClient::SamplingFor(c.speed, kSamples + kLines, kPlanes);
    EXPECT_EQ(Properties().globals.surfaceDetailLimit, c.budget);
    EXPECT_EQ(Properties().globals.stepX, want.stepXY);
    EXPECT_EQ(Properties().globals.stepY, want.stepXY);
    EXPECT_EQ(Properties().globals.stepZ, want.stepZ);
  }
}

TEST_F(RenderView3dTest, ARunningRenderingIsAJobOfTheStatusBarThatStopCancels) {
  Open();
  // Keeps the fake window rendering, so the job is still running when the test inspects it and
  // presses Stop.
  window_->keepBusy = true;
  window_->statusText = "Rendering 50 %";
  view_->ApplyRenderSettings();
  IBackgroundJob* job = document_.GetCurrentScanJob();
  ASSERT_EQ(job, view_->GetClient()->GetRenderJob());
  EXPECT_FALSE(job->IsFinished());
  EXPECT_TRUE(job->IsStoppable());
  // The tick carries the job's state to the status bar. The bar shows the text as it is and takes
  // the fraction from it, 50 % becoming 0.5.
  view_->OnTick();
  auto* bar = dynamic_cast<CRecordingViewStatusBar*>(
      CWnd::FromHandlePermanent(::GetDlgItem(document_.ViewManager().GetFrameWindow()->m_hWnd, kStatusBarId)));
  ASSERT_NE(bar, nullptr);
  EXPECT_STREQ(bar->GetText(), "Rendering 50 %");
  EXPECT_DOUBLE_EQ(bar->GetFraction(), 0.5);
  HWND stop = ::GetDlgItem(bar->m_hWnd, kStatusStopButton);
  EXPECT_TRUE(::IsWindowVisible(stop));
  ::SendMessageA(bar->m_hWnd, WM_COMMAND, MAKEWPARAM(kStatusStopButton, BN_CLICKED), reinterpret_cast<LPARAM>(stop));
  // Empties the message queue so that anything the click posted has been handled before the
  // results are checked.
  for (MSG msg{}; ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);) ::DispatchMessageA(&msg);
  EXPECT_EQ(window_->cancels, 1);
  EXPECT_TRUE(job->IsFinished());
  // A cancelled rendering must also leave its place as the document's current job, otherwise it
  // would go on being reported as the running one.
  EXPECT_EQ(document_.GetCurrentScanJob(), nullptr);
  // Leaving the mode cancels a rendering too.
  view_->ApplyRenderSettings();
  // A new rendering was started just before, so the cancel count goes from 1 to 2.
  view_->HideModeBars();
  EXPECT_EQ(window_->cancels, 2);
}

TEST_F(RenderView3dTest, ThePictureIsTheProjectionOfTheShownTime) {
  Open();
  slices_.SetSecondSliderPos(1);
  // Moving the slider does not render by itself in this test. This call passes time 1 to the
  // properties before the picture is taken.
  view_->ApplyRenderSettings();
  HBITMAP dib = view_->RenderToBitmap(TRUE);
  ASSERT_NE(dib, nullptr);
  DIBSECTION section{};
  ASSERT_EQ(GetObjectA(dib, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
  EXPECT_EQ(section.dsBm.bmWidth, kSamples);
  EXPECT_EQ(section.dsBm.bmHeight, kLines);
  EXPECT_GT(section.dsBmih.biHeight, 0) << "bottom-up";
  const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
  for (int y : {0, 5, kLines - 1})
    for (int x : {0, 9, kSamples - 1}) {
      // Image line y sits at row 11 - y in memory, and each pixel takes three bytes in the order
      // blue, green, red. The probes include the corners, where an error in row order or row width
      // would show first.
      const BYTE* pixel = bits + static_cast<size_t>(kLines - 1 - y) * section.dsBm.bmWidthBytes + 3 * x;
      EXPECT_EQ(pixel[1], Projection(1, y, x, {0, 1})) << x << "," << y;
    }
  DeleteObject(dib);
  // This variant is checked by size alone, read through a plain BITMAP, since no pixel pointer is
  // expected from it. The caller owns both bitmaps and deletes them.
  HBITMAP plain = view_->RenderToBitmap(FALSE);
  ASSERT_NE(plain, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObjectA(plain, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, kSamples);
  EXPECT_EQ(info.bmHeight, kLines);
  DeleteObject(plain);
  // The full-screen snapshot is drawn fitted.
  ASSERT_TRUE(document_.ViewManager().ShowFullScreen());
  ASSERT_NE(view_->GetFullScreenWindow(), nullptr) << "the full-screen window is open";
  Surface target(kSamples * 2, kLines * 2);
  CDC dc(target.dc());
  const RECT into{0, 0, kSamples * 2, kLines * 2};
  ASSERT_TRUE(view_->DrawImageFitted(&dc, &into));
  EXPECT_EQ(target.Grey(2 * 9, 2 * 5), Projection(1, 5, 9, {0, 1}));
  Surface page(kSamples, kLines);
  const RECT whole{0, 0, kSamples, kLines};
  ASSERT_TRUE(view_->DrawToMetafile(page.dc(), 0, whole));
  EXPECT_EQ(page.Grey(3, 7), Projection(1, 7, 3, {0, 1}));
}

TEST_F(RenderView3dTest, ThePrintLayoutFitsTheImageIntoThePage) {
  Open();
  // The scale is the smaller of the two ratios. On a page of 160 by 240 the 16 by 12 image could
  // grow 10 or 20 times, so 10 is used. It is then 120 high and half of the spare 120 gives the
  // top of 60. The rectangle's right and bottom add the unscaled image size, 60 + 12 = 72.
  const struct {
    int item;
    RECT page;
    BOOL ok;
    double scale;
    RECT rect;
  } cases[] = {
      {0, {0, 0, 160, 240}, TRUE, 10.0, {0, 60, 16, 72}},
      {0, {100, 100, 300, 160}, TRUE, 5.0, {160, 100, 176, 112}},
      {1, {0, 0, 160, 240}, FALSE, 0, {}},
  };
  for (const auto& c : cases) {
    RECT rect{};
    double sx = 0, sy = 0;
    int keep = FALSE, scaled = FALSE;
    ASSERT_EQ(view_->CalcPrintLayout(c.item, &c.page, &rect, &sx, &sy, &keep, &scaled), c.ok) << c.item;
    // For an item that does not exist just the refusal is checked, as the output values carry no
    // meaning then.
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(sx, c.scale);
    EXPECT_DOUBLE_EQ(sy, c.scale);
    EXPECT_TRUE(keep && scaled);
    EXPECT_TRUE(EqualRect(&rect, &c.rect)) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
  }
  RECT extent{};
  double scale = 0;
  DWORD flag = 0;
  ASSERT_TRUE(view_->CalcMetafileExtent(0, &extent, &scale, &flag));
  const RECT image{0, 0, kSamples, kLines};
  EXPECT_TRUE(EqualRect(&extent, &image));
  EXPECT_EQ(flag, 1u);
  EXPECT_FALSE(view_->CalcMetafileExtent(1, &extent, &scale, &flag));
}

TEST_F(RenderView3dTest, TheSeriesWindowStartsAtTheShownViewAndItsFilesKeepEveryChannel) {
  Open();
  CRenderSeriesDialog seriesWindow;
  view_->SetTools({&bar_, &slices_, nullptr, &seriesWindow});
  // Frame 0 of this series is the start position and frame 1 the end position. The pointer belongs
  // to the settings and is not released here.
  IRenderSeries* ends = seriesWindow.GetSettings().GetRenderSeries();
  ASSERT_NE(ends, nullptr);
  // Returns -1 when a frame cannot be fetched, which matches none of the expected angles, so a
  // failure shows up as a wrong angle. The CComPtr releases the frame after its value has been
  // read.
  auto endAngle = [&](LONG i) {
    CComPtr<IDispatch> frame;
    if (FAILED(ends->get_Frame(i, &frame))) return -1.0;
    return dynamic_cast<FakeRenderProperties*>(static_cast<IDispatch*>(frame))->globals.rotationX;
  };
  Properties().globals.rotationX = 30;
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRenderView3d::kCmdRenderSeries, 0);
  EXPECT_DOUBLE_EQ(endAngle(0), 30) << "the start is the view shown";
  EXPECT_DOUBLE_EQ(endAngle(1), 30) << "and so is the end";
  // Turning the view to 50 between the two openings separates a stored end, still 30, from one
  // copied anew from the view.
  Properties().globals.rotationX = 50;
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRenderView3d::kCmdRenderSeries, 0);
  EXPECT_DOUBLE_EQ(endAngle(1), 30) << "a second opening keeps the stored end";

  // A position list saved from the window holds both channels of each position.
  view_->ResetDisplay();
  CRenderSeriesSettings& settings = seriesWindow.GetSettings();
  ASSERT_TRUE(SUCCEEDED(settings.GetPositionSeries()->put_Count(1)));
  settings.mode = CRenderSeriesSettings::kPositionList;
  ASSERT_TRUE(seriesWindow.SaveFile("C:\\channels.r3d"));
  // The drive root used in the file name is mapped to the test's home directory, so the saved file
  // is read from there.
  const std::string path = yrel::testing::TestHome() + "/channels.r3d";
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function instead of a string.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is removed before its text is checked, so a failing expectation leaves nothing
  // behind.
  std::filesystem::remove(path);
  EXPECT_NE(text.find("NumberChannels = 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Channel0"), std::string::npos);
  EXPECT_NE(text.find("Channel1"), std::string::npos);
  EXPECT_EQ(text.find("Channel2"), std::string::npos);
}

TEST_F(RenderView3dTest, RenderSeriesOfEachKindAreBuiltFromTheCurrentProperties) {
  Open();
  CRenderSeriesDialog seriesWindow;
  view_->SetTools({&bar_, &slices_, nullptr, &seriesWindow});
  // Keeps plain copies of what the callback saw, so the checks need no series objects after
  // StartRenderSeries has returned. The frame count starts at -1, which makes a failed count
  // visible.
  struct Run {
    LONG frames = -1;
    std::vector<FakeRenderProperties::Rotation> turns;
    RenderSeriesSettings settings;
    double baseBrightness = 0;
  };
  std::vector<Run> runs;
  // Takes the place of the session's series rendering: StartRenderSeries builds the series and
  // passes it here. Returning the document reports that the series was started.
  session_.renderSeries = [&](IRenderSeries* series, const RenderSeriesSettings& settings) {
    Run run;
    series->get_Count(&run.frames);
    for (LONG i = 0; i < run.frames; ++i) {
      IDispatch* frame = nullptr;
      series->get_Frame(i, &frame);
      auto* fake = dynamic_cast<FakeRenderProperties*>(frame);
      // Just the last rotation of a frame is kept, and a frame without one adds nothing. turns can
      // therefore be shorter than frames, as in the time series below.
      if (fake && !fake->rotations.empty()) run.turns.push_back(fake->rotations.back());
      if (frame) frame->Release();
    }
    // get_Properties hands out a reference, as get_Frame does, so each one is released after
    // reading.
    IDispatch* base = nullptr;
    series->get_Properties(&base);
    if (auto* fake = dynamic_cast<FakeRenderProperties*>(base)) run.baseBrightness = fake->globals.brightness;
    if (base) base->Release();
    run.settings = settings;
    runs.push_back(run);
    return &document_;
  };
  Properties().globals.brightness = 0.66;
  CRenderSeriesSettings& settings = seriesWindow.GetSettings();
  settings.mode = CRenderSeriesSettings::kTurnAroundX;
  // 36 views, 10 degrees apart, run from 0 to 350. The last step back to 360 would repeat the
  // first picture and so is not part of the series.
  settings.numberProjections = 36, settings.firstAngle = 0, settings.differenceAngle = 10;
  ASSERT_TRUE(view_->StartRenderSeries());
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].frames, 36);
  ASSERT_EQ(runs[0].turns.size(), 36u);
  for (size_t i = 0; i < 36; ++i) {
    EXPECT_DOUBLE_EQ(runs[0].turns[i].degrees, 10.0 * static_cast<double>(i));
    EXPECT_EQ(runs[0].turns[i].x, 1);
    EXPECT_EQ(runs[0].turns[i].y + runs[0].turns[i].z, 0);
  }
  EXPECT_DOUBLE_EQ(runs[0].turns.back().degrees + settings.differenceAngle, 360.0) << "a full turn";
  EXPECT_DOUBLE_EQ(runs[0].baseBrightness, 0.66);
  // The document runs it into pictures of the rendering's size, a plane a view.
  EXPECT_EQ(runs[0].settings.kind, CRenderSeriesSettings::kTurnAroundX);
  EXPECT_EQ(runs[0].settings.width, kSamples);
  EXPECT_EQ(runs[0].settings.height, kLines);
  EXPECT_EQ(runs[0].settings.frameCount, 36);

  settings.mode = CRenderSeriesSettings::kTurnAroundY;
  // A negative step turns backwards through 30, 15, 0 and -15, which covers a start other than
  // zero and the change of sign.
  settings.numberProjections = 4, settings.firstAngle = 30, settings.differenceAngle = -15;
  ASSERT_TRUE(view_->StartRenderSeries());
  ASSERT_EQ(runs.back().turns.size(), 4u);
  EXPECT_DOUBLE_EQ(runs.back().turns[3].degrees, -15.0);
  EXPECT_EQ(runs.back().turns[3].y, 1);

  IRenderSeries* positions = settings.GetPositionSeries();
  ASSERT_NE(positions, nullptr);
  // The number of frames follows the number of stored positions, here 5, and not
  // numberProjections, which is still 4 from the run before.
  ASSERT_TRUE(SUCCEEDED(positions->put_Count(5)));
  settings.mode = CRenderSeriesSettings::kPositionList;
  settings.interpolate[CRenderSeriesSettings::kThreshold] = 1;
  ASSERT_TRUE(view_->StartRenderSeries());
  EXPECT_EQ(runs.back().frames, 5);
  EXPECT_EQ(runs.back().settings.options[CRenderSeriesSettings::kThreshold], 1) << "what the frames interpolate";
  EXPECT_EQ(runs.back().settings.options[CRenderSeriesSettings::kLight], 0);

  settings.mode = CRenderSeriesSettings::kTimeSeries;
  ASSERT_TRUE(view_->StartRenderSeries());
  // A time series keeps the view still, so it needs one frame without any rotation.
  EXPECT_EQ(runs.back().frames, 1);
  EXPECT_TRUE(runs.back().turns.empty());
  EXPECT_EQ(runs.back().settings.frameCount, 1);

  // The bar's series button renders at once only in the shadow views.
  size_t before = runs.size();
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRenderView3d::kCmdRenderSeries, 0);
  EXPECT_EQ(runs.size(), before) << "surface mode opens the series window";
  // With a shadow button down the same command starts a series at once, which the one additional
  // run shows.
  SelectModes(bar_, {kCmdShadowBack});
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRenderView3d::kCmdRenderSeries, 0);
  EXPECT_EQ(runs.size(), before + 1);

  // 7 is not a known kind. The refusal must come before the session is called, so the number of
  // runs stays the same.
  settings.mode = 7;
  before = runs.size();
  EXPECT_FALSE(view_->StartRenderSeries());
  EXPECT_EQ(runs.size(), before) << "no series for an unknown kind";
  // A document whose session renders no series starts none.
  settings.mode = CRenderSeriesSettings::kTurnAroundX;
  session_.renderSeries = nullptr;
  EXPECT_FALSE(view_->StartRenderSeries());
}

TEST_F(RenderView3dTest, TheRightButtonsRendererChoiceIsStoredAndHandedOn) {
  Open();
  window_->hardware.displayLists = 1;
  std::vector<yrel::platform::UiKind> asked;
  bool hardwareShown = false;
  int step = 0;
  // Answers the menu and the dialog in place of a user and records their order. The menu always
  // returns the renderer command; the dialog is operated through its real controls.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    asked.push_back(call.kind);
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Menu) {
      answer.result = CRenderView3d::kMenuRenderer;
    } else if (call.kind == yrel::platform::UiKind::Dialog && call.window) {
      // The check box is read before it is clicked, so this tells whether the window's hardware
      // settings were loaded into the dialog.
      hardwareShown = ::SendDlgItemMessageA(call.window, kDisplayListsCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
      ::SendMessageA(::GetDlgItem(call.window, kRendererDirect3dRasterizer), BM_CLICK, 0, 0);
      ::SendMessageA(::GetDlgItem(call.window, kDisplayListsCheck), BM_CLICK, 0, 0);
      // The first dialog is closed with OK and the second with Cancel, so one responder serves
      // both halves of the test.
      answer.result = step++ == 0 ? IDOK : IDCANCEL;
    }
    return answer;
  });
  ::SendMessage(view_->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], yrel::platform::UiKind::Menu);
  EXPECT_TRUE(hardwareShown);
  EXPECT_EQ(GetProfileLong(CRenderView3d::kSection, CRenderView3d::kRendererKey, -1, -1, 9), 3);
  EXPECT_EQ(Properties().globals.rendererType, 3);
  EXPECT_EQ(window_->hardware.displayLists, 0) << "the board settings go back to the window";
  // Cancel changes nothing.
  ::SendMessage(view_->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
  // Menu and dialog came up again, and the display list box was clicked once more. It still reads
  // 0 in the window, because Cancel discards the dialog's changes.
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_EQ(Properties().globals.rendererType, 3);
  EXPECT_EQ(window_->hardware.displayLists, 0);
}

namespace {

// The same view on the library's own render window, registered by the
// render module's start as the data server does it.
class RenderView3dOnLibraryTest : public RenderView3dTest {
 protected:
  void SetUp() override {
    RenderView3dTest::SetUp();
    // The base class has just created the fake library. It must go before the render module
    // starts, so that the view finds the library's own window class and not the fake one.
    library_.reset();
    ASSERT_EQ(InitializeRenderModule(GetModuleHandleA(nullptr)), S_OK);
  }
  void TearDown() override {
    // The test's own window reference is released first, then the base class destroys the frame
    // and closes COM, and the render module is ended last, when no window of it is in use any
    // more.
    TearDownWindow();
    RenderView3dTest::TearDown();
    TerminateRenderModule();
  }
  // Delivers messages until the condition holds or a minute passed.
  static bool PumpUntil(const std::function<bool()>& done) {
    // Rounds are counted, not time: the condition is tested once after each emptying of the queue,
    // so a slow condition such as a full picture copy makes the whole wait longer.
    for (int round = 0; round < 60000; ++round) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (done()) return true;
      Sleep(1);
    }
    return false;
  }
  void OpenOnLibrary() {
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewMode3d, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    view_ = dynamic_cast<CRenderView3d*>(handle->GetView());
    ASSERT_NE(view_, nullptr);
    // Unlike Open, this keeps the reference it receives, and TearDownWindow has to release it.
    // window_ stays null in these tests, so Properties must not be called.
    ASSERT_TRUE(view_->GetClient()->GetRenderWindow(&library_window_));
    EXPECT_EQ(dynamic_cast<FakeRenderWindow*>(library_window_), nullptr) << "the library's window, not the stand-in";
    view_->SetTools({&bar_, &slices_, nullptr, nullptr});
  }
  void TearDownWindow() {
    if (library_window_) library_window_->Release();
    // Clearing the pointer makes a second call harmless.
    library_window_ = nullptr;
  }
  IRenderWindow* library_window_ = nullptr;
};

TEST_F(RenderView3dOnLibraryTest, TheViewShowsTheRecordingInTheLibrarysWindow) {
  OpenOnLibrary();
  // A failed assertion inside OpenOnLibrary ends just that function, so the pointer is checked
  // again before it is used.
  ASSERT_NE(library_window_, nullptr);
  HWND child = nullptr;
  ASSERT_EQ(library_window_->get_Window(&child), S_OK);
  EXPECT_EQ(::GetParent(child), view_->m_hWnd);
  EXPECT_NE(view_->GetClient()->GetCookie(), CRendererClient::kNotAdvised);
  // The window covers the view's client area as the view is sized.
  ::MoveWindow(view_->m_hWnd, 0, 0, 420, 380, TRUE);
  RECT client{}, placed{};
  ::GetClientRect(view_->m_hWnd, &client);
  ::GetWindowRect(child, &placed);
  // The child's rectangle is in screen coordinates and the client rectangle starts at 0, 0, so
  // sizes are compared and not positions.
  EXPECT_EQ(placed.right - placed.left, client.right);
  EXPECT_EQ(placed.bottom - placed.top, client.bottom);

  // The copied picture has the render view's size (which depends on the
  // mode's strips) and shows the volume over the background of its corner.
  view_->ApplyRenderSettings();
  LONG width = 0, height = 0;
  ASSERT_EQ(library_window_->GetViewSize(&width, &height), S_OK);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  // The frame renders on the window's own thread: a copy taken before it is
  // done shows the background, so the copy is taken again until it is.
  int shown = 0, frameWidth = 0, frameHeight = 0;
  DWORD background = 0, middle = 0;
  // Takes a fresh picture on each call and updates the outer variables, so after the wait they
  // describe the last copy. It succeeds when more than one pixel in a hundred differs from the
  // corner; for 400 by 300 that means more than 1200.
  auto copy = [&] {
    HBITMAP dib = view_->RenderToBitmap(TRUE);
    if (!dib) return false;
    DIBSECTION section{};
    if (GetObjectA(dib, sizeof section, &section) != static_cast<int>(sizeof section)) return DeleteObject(dib), false;
    frameWidth = section.dsBm.bmWidth, frameHeight = section.dsBm.bmHeight;
    const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
    auto pixel = [&](int x, int y) {
      // y counts rows as they lie in memory, which is bottom-up. The corner and the counting do
      // not mind, but the comparison with the played metafile further down has to convert the row.
      const BYTE* p = bits + static_cast<size_t>(y) * section.dsBm.bmWidthBytes + 3 * x;
      return static_cast<DWORD>(p[0] | p[1] << 8 | p[2] << 16);
    };
    background = pixel(0, 0), middle = pixel(frameWidth / 2, frameHeight / 2);
    shown = 0;
    for (int y = 0; y < frameHeight; ++y)
      for (int x = 0; x < frameWidth; ++x) shown += pixel(x, y) != background;
    DeleteObject(dib);
    return shown > frameWidth * frameHeight / 100;
  };
  EXPECT_TRUE(PumpUntil(copy)) << "the volume is drawn";
  EXPECT_EQ(frameWidth, width);
  EXPECT_EQ(frameHeight, height);
  EXPECT_NE(middle, background) << "in the middle";
  // The clipboard's metafile is that picture at its size, not the
  // recording's image size.
  int cx = 0, cy = 0, more = 0;
  DWORD flags = 0;
  HENHMETAFILE metafile = view_->CreateEnhancedMetafile(0, &cx, &cy, &flags, &more);
  ASSERT_NE(metafile, nullptr);
  EXPECT_EQ(cx, width);
  EXPECT_EQ(cy, height);
  EXPECT_EQ(flags, 1u);
  Surface played(cx, cy);
  // Played without a rectangle and onto a surface of exactly the reported size, so the pixels can
  // be compared one to one. The metafile belongs to the caller and is deleted afterwards.
  ASSERT_TRUE(PlayEnhMetaFile(played.dc(), metafile, nullptr));
  DeleteEnhMetaFile(metafile);
  // The copy's rows run bottom-up.
  EXPECT_EQ(played.Pixel(cx / 2, cy - 1 - cy / 2), middle) << "the volume in the middle of the played metafile";

  // A user's reset of the view is event 1: the view takes the window's
  // projection distance over.
  view_->GetParameters().SetProjectionDistance(123.0);
  ::SendMessageA(child, WM_COMMAND, MAKEWPARAM(CRenderWindowFrame::kResetButtonId, BN_CLICKED), 0);
  CComPtr<IRenderProperties> properties;
  ASSERT_TRUE(view_->GetClient()->GetRenderProperties(&properties));
  double distance = 0;
  ASSERT_EQ(properties->get_ProjectionDistance(&distance), S_OK);
  // The event reaches the view through the message queue, so the test has to pump before it
  // compares. Exact equality is fine because the value is taken over and not recalculated.
  EXPECT_TRUE(PumpUntil([&] { return view_->GetParameters().GetGlobals().projectionDistance == distance; }));
  // Shows that the planted 123 differs from the window's own distance. Otherwise the wait above
  // would have succeeded without any event.
  EXPECT_NE(distance, 123.0);
}

}  // namespace
