// The stage step slider of the dialogs that move the stage, over the outside
// slider and the FCS display server double: the range in whole micrometres,
// the step shown as it is kept, and written back unchanged.
#include <memory>

#include "fcs/display/testing/FakeCorvisto.h"
#include "fcs/methodui/dialogs/StageControls.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/OleControlSite.h"
#include "platform/win/Dialogs.h"

namespace stage_controls_test {
namespace {

using namespace fluxpanel::testing;
using yrel::fcs::testing::FakeCorvisto;

// Fills the step slider from the server double and writes it back, checking the conversion between
// the server's metres and the slider's micrometres. SetUp registers the control library and the
// double's class factory first, since both the dialog's control and the server are created by
// class identifier. Each test then sets the double's range directly and reads the slider's
// properties.
constexpr int kStep = 1233;
const char* const kScript = R"(
961 DIALOGEX 0, 0, 200, 60
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Stage"
FONT 8, "MS Sans Serif"
BEGIN
  CONTROL "", 1233, "{FD7002D3-7FA7-11D0-A302-0020AF394243}", WS_VISIBLE, 10, 10, 180, 14
END
)";

class StageControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // S_FALSE would mean that COM was already initialised on this thread, so it fails here too.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    ASSERT_EQ(FakeCorvisto::RegisterFactory(&m_cookie), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_Corvisto, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&corvisto)),
              S_OK);
    // The double just created, reached directly to set its fields. This pointer owns nothing; the
    // reference in corvisto keeps the object alive.
    server = FakeCorvisto::Last();
    ASSERT_NE(server, nullptr);
    static bool added = yrel::platform::AddDialogScript(nullptr, kScript);
    ASSERT_TRUE(added);
    AfxEnableControlContainer();
    ASSERT_TRUE(dialog.CreateIndirect(yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(961)), nullptr));
    ASSERT_TRUE(slider.Attach(GetDlgItem(dialog.m_hWnd, kStep)));
    link = std::make_unique<CFcsServerLink>();
    corvisto.p->AddRef();
    link->corvisto.AttachDispatch(corvisto.p);
  }
  void TearDown() override {
    // The order matters: the slider lets go before its window is destroyed, and the link and the
    // server reference are released before the factory is revoked and COM is closed.
    slider.Detach();
    if (dialog.m_hWnd) dialog.DestroyWindow();
    link.reset();
    corvisto.Release();
    FakeCorvisto::RevokeFactory(m_cookie);
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  double Property(DISPID dispid) {
    // None of the expected values is -1, so a property that was not read shows up as a failure.
    double value = -1;
    slider.GetProperty(dispid, VT_R8, &value);
    return value;
  }

  CComPtr<IDispatch> corvisto;
  FakeCorvisto* server = nullptr;
  CDialog dialog;
  CBSlider slider;
  std::unique_ptr<CFcsServerLink> link;

 private:
  DWORD m_cookie = 0;
};

TEST_F(StageControlsTest, TheRangeIsRoundedToWholeMicrometresAndTheStepIsShownAndKeptAsTheServerHasIt) {
  // Limits go to the nearest whole micrometre: 0.4 to 0, 4000.6 to 4001, 1.5 to 2 and 20.49 to 20.
  // The increment of 0.25 stays as it is.
  const struct {
    double minimum, maximum, resolution;  // metres
    double lowest, highest, increment;    // micrometres
  } ranges[] = {{0.4e-6, 4000.6e-6, 0.25e-6, 0, 4001, 0.25}, {1.5e-6, 20.49e-6, 1e-6, 2, 20, 1}};
  for (const auto& c : ranges) {
    server->stageStepRange[0] = c.minimum, server->stageStepRange[1] = c.maximum, server->stageStepRange[2] = c.resolution;
    FillStageStepSlider(slider, link.get());
    EXPECT_EQ(Property(outside::kSliderMinimum), c.lowest) << c.minimum;
    EXPECT_EQ(Property(outside::kSliderMaximum), c.highest) << c.maximum;
    EXPECT_DOUBLE_EQ(Property(outside::kSliderIncrement), c.increment) << "the resolution is not rounded";
  }
  // Steps whose product with 10^6 falls just below the whole number.
  server->stageStepRange[0] = 0, server->stageStepRange[1] = 0.004, server->stageStepRange[2] = 1e-6;
  // Cutting such a product to a whole number would show 14 for a step of 15.
  for (double micrometres : {15.0, 19.0, 57.0, 7.0}) {
    link->corvisto.SetStageStep(micrometres * 1e-6);
    FillStageStepSlider(slider, link.get());
    EXPECT_NEAR(slider.GetValue(), micrometres, 1e-9);
    // Nothing was moved in between, so writing back must return the same step and not drift each
    // time a dialog is opened and closed.
    WriteStageStep(slider, link.get());
    EXPECT_NEAR(link->corvisto.GetStageStep(), micrometres * 1e-6, 1e-15) << "closing keeps the step";
  }
}

}  // namespace
}  // namespace stage_controls_test
