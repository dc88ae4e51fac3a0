// The "3D Rendering" window of a surface view: its shading models in the
// model folder, the bound values with their logarithmic distances, the
// colour buttons and the commands it posts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/render3d/tests/RenderFileTest.h"
#include "dataserver/volume/RenderPropertyDialog.h"
#include "platform/win/UiService.h"

namespace {

// Fixture of these tests. The dialog sits behind a pointer because each test opens it itself,
// after SetUp has made the main frame that becomes its parent and receives its commands.
class RenderPropertyDialogTest : public RenderFileTest {
 protected:
  void SetUp() override {
    RenderFileTest::SetUp();
    MakeMainFrame();
  }
  // The window goes before its C++ object, and both before the base fixture. The handle test
  // covers a dialog whose creation failed, and the pointer test one that was not opened.
  void TearDown() override {
    if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
    dialog.reset();
    RenderFileTest::TearDown();
  }
  // Creating the window may already leave commands in the queue. They are drained here, so that
  // the next Codes() reports just what the test itself caused.
  void Open() {
    dialog = std::make_unique<CRenderPropertyDialog>();
    ASSERT_TRUE(dialog->Create(CWnd::FromHandle(frame)));
    Codes();
  }
  // Empties the thread's message queue and returns the command codes meant for the frame, in the
  // order posted. Reading consumes them, so a second call yields only what came in between.
  // Messages for other windows are dispatched, which keeps the dialog working.
  std::vector<int> Codes() {
    std::vector<int> codes;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Activation notices (1003) come with every modal step; ImageToolDialogTest has them.
      if (msg.hwnd == frame && msg.message == WM_COMMAND) {
        if (LOWORD(msg.wParam) != CImageToolDialog::kActivatedCommand) codes.push_back(LOWORD(msg.wParam));
      } else {
        DispatchMessageA(&msg);
      }
    }
    return codes;
  }
  // Installs a responder that types the text into field 2684 of the next modal dialogs and
  // confirms them with OK; other prompts just get OK. The pointer itself is captured, so the text
  // must live as long as the responder. The tests pass literals.
  void Name(const char* text) {
    yrel::platform::SetUiResponder([text](const yrel::platform::UiCall& call) {
      if (call.kind == yrel::platform::UiKind::Dialog) ::SetDlgItemTextA(call.window, 2684, text);
      yrel::platform::UiAnswer a;
      a.result = IDOK;
      return a;
    });
  }
  std::unique_ptr<CRenderPropertyDialog> dialog;
};

TEST_F(RenderPropertyDialogTest, ModelsAreAddedAndRemovedThroughTheFolder) {
  Open();
  ASSERT_EQ(dialog->GetModelCount(), 1) << "an empty folder: the default model alone";
  EXPECT_STREQ(dialog->GetModel(0)->name, "Default");
  EXPECT_FALSE(dialog->IsControlEnabled(CRenderPropertyDialog::kRemoveButton));
  // Written straight into the record, so that both models added below carry 0.6 and selecting one
  // can be recognised by it.
  dialog->m_record.materialShininess = 0.6;
  Name("Glossy");
  dialog->OnAddToList();
  Name("Glossy");
  dialog->OnAddToList();
  EXPECT_TRUE(std::filesystem::exists(PosixPath("Glossy.rnd")));
  EXPECT_TRUE(std::filesystem::exists(PosixPath("Glossy1.rnd"))) << "the same name once more: a counter";
  // The default model plus the two files.
  ASSERT_EQ(dialog->GetModelCount(), 3);
  EXPECT_EQ(Bytes("Glossy.rnd").back(), '\0') << "the archive text with its zero byte";
  Name("../..");
  dialog->OnAddToList();
  EXPECT_EQ(dialog->GetModelCount(), 3) << "a name of separators is refused";
  const auto messages = Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "Unable to write shading model data.");
  // Index 1 is the first model after the default. Both added models hold the same shininess, so
  // the check does not depend on which file comes first.
  dialog->SelectModel(1);
  EXPECT_DOUBLE_EQ(dialog->m_record.materialShininess, 0.6);
  // The queue was last drained in Open(), so this one code stands for everything still waiting
  // since then: the selection notifies once.
  EXPECT_EQ(Codes(), std::vector<int>{2336});
  EXPECT_TRUE(dialog->IsControlEnabled(CRenderPropertyDialog::kRemoveButton));
  dialog->OnRemove();
  EXPECT_EQ(dialog->GetModelCount(), 2);
  // Each exists() counts as 0 or 1. A sum of 1 means that exactly one file was deleted, whichever
  // of the two stood at the selected place.
  EXPECT_EQ(std::filesystem::exists(PosixPath("Glossy.rnd")) + std::filesystem::exists(PosixPath("Glossy1.rnd")), 1);
  dialog->SelectModel(0);
  dialog->OnRemove();
  EXPECT_EQ(dialog->GetModelCount(), 2) << "the default model cannot be removed";
}

TEST_F(RenderPropertyDialogTest, BoundValuesGoToTheProfileAndTheOwner) {
  Open();
  HWND edit = ::GetDlgItem(dialog->m_hWnd, 1963);
  ::SetWindowTextA(edit, "40");
  ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
  // Text set from code does not count as typing, so the modify flag was set by hand before this
  // loss of focus is reported. The message is sent, not posted, and has been handled when the call
  // returns.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1963, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
  EXPECT_DOUBLE_EQ(dialog->m_record.materialShininess, 0.4) << "shown in percent";
  // The profile holds the record's fraction 0.4, not the 40 of the field. The default of 0 makes a
  // missing entry fail.
  EXPECT_NEAR(GetProfileDouble("Render3D", "MaterialShininess", 0, 0, 100), 0.4, 1e-9);
  EXPECT_EQ(Codes(), std::vector<int>{2336});
  // The light distance's slider is logarithmic both ways.
  for (double v : {0.1, 1.0, 4.0, 10.0})
    EXPECT_NEAR(CRenderPropertyDialog::DistanceAt(CRenderPropertyDialog::DistancePosition(v)), v, 0.01 * v + 0.002) << v;
  const HWND slider = ::GetDlgItem(dialog->m_hWnd, CRenderPropertyDialog::kLightDistanceSlider);
  ::SendMessageA(slider, TBM_SETPOS, TRUE, 7);
  // TBM_SETPOS moves the thumb without telling the parent, hence the scroll message by hand.
  // Position 7 gives 1.2^7 = 3.5832, and the record holds 3.5842 with the 0.001 added.
  dialog->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), reinterpret_cast<LPARAM>(slider));
  EXPECT_NEAR(dialog->m_record.lightDistance, std::pow(1.2, 7) + 0.001, 1e-9);
  char text[32] = {};
  ::GetDlgItemTextA(dialog->m_hWnd, CRenderPropertyDialog::kLightDistanceEdit, text, sizeof text);
  // The tolerance leaves room for a field rounded to one decimal: 3.6 is 0.017 away from 3.5832.
  EXPECT_NEAR(std::stod(text), std::pow(1.2, 7), 0.06);
  // Define shows the values and passes attachment changes on.
  Codes();
  dialog->ToggleDefine();
  EXPECT_TRUE(dialog->IsDefining());
  // The dialog serves as its own attachment, since only the notice matters here. Opening the
  // values and this change together leave two codes.
  dialog->SetAttachment1(dialog.get());
  EXPECT_EQ(Codes(), (std::vector<int>{2336, 2336}));
}

// Define shows the light, material and projection groups, each value in
// its group and the colour buttons beside their rows; Add and Remove stand
// below Define, and a window that would reach below the desktop moves up.
TEST_F(RenderPropertyDialogTest, DefineShowsEachValueInItsGroup) {
  Open();
  const HWND window = dialog->m_hWnd;
  // Screen coordinates, so controls can be compared with each other directly. Against client sizes
  // the window's client origin has to be subtracted first.
  auto rect = [&](int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(window, id), &r);
    return r;
  };
  // Reads the control's own style bit. IsWindowVisible would also ask the parents and report false
  // while the dialog itself is hidden.
  auto shown = [&](int id) { return (GetWindowLong(::GetDlgItem(window, id), GWL_STYLE) & WS_VISIBLE) != 0; };
  auto text = [&](int id) {
    char t[64] = {};
    ::GetDlgItemTextA(window, id, t, sizeof t);
    return std::string(t);
  };
  EXPECT_EQ(text(2009), " Shading Model List");
  EXPECT_FALSE(shown(2010) || shown(1953) || shown(1954)) << "the values only while defining";
  RECT client{};
  ::GetClientRect(window, &client);
  // Kept for the end of the test, where closing the values must bring back exactly this height.
  const int closedHeight = client.bottom;
  // Near the foot of the desktop, so that the taller window has to move up.
  RECT desktop{}, placed{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  ::GetWindowRect(window, &placed);
  ::SetWindowPos(window, nullptr, placed.left, desktop.bottom - (placed.bottom - placed.top) - 4, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CRenderPropertyDialog::kDefineButton, BN_CLICKED), 0);
  ASSERT_TRUE(dialog->IsDefining());
  const struct {
    int group;
    const char* title;
    std::vector<std::pair<int, const char*>> labels;
  } groups[] = {{2010, " Light", {{1939, "Distance :"}, {1933, "Azimuth :"}, {1943, "Elongation :"}, {1937, "Background :"}}},
                {2011, " Material", {{1953, "Ambient :"}, {1966, "Specular :"}, {1962, "Shininess :"}}},
                {2012, " Projection", {{1972, "View angle :"}, {1976, "Distance :"}}}};
  for (const auto& g : groups) {
    EXPECT_TRUE(shown(g.group)) << g.title;
    EXPECT_EQ(text(g.group), g.title);
    const RECT box = rect(g.group);
    for (const auto& [id, label] : g.labels) {
      EXPECT_EQ(text(id), label) << id;
      const RECT r = rect(id);
      EXPECT_TRUE(shown(id) && r.top > box.top && r.bottom < box.bottom) << label << " inside" << g.title;
    }
  }
  // Each colour button beside the row it colours.
  const struct {
    int button, label;
  } colours[] = {{1938, 1937}, {1954, 1953}, {1967, 1966}};
  for (const auto& c : colours) {
    const RECT button = rect(c.button), label = rect(c.label);
    EXPECT_TRUE(shown(c.button)) << c.button;
    EXPECT_LT(button.top, label.bottom) << c.button;
    EXPECT_GT(button.bottom, label.top) << c.button << " on the row of its label";
    char kind[32] = {};
    ::GetClassNameA(::GetDlgItem(window, c.button), kind, sizeof kind);
    EXPECT_STREQ(kind, "Button") << c.button;
  }
  const RECT define = rect(CRenderPropertyDialog::kDefineButton), add = rect(CRenderPropertyDialog::kAddButton),
             remove = rect(CRenderPropertyDialog::kRemoveButton);
  RECT frame{};
  ::GetWindowRect(window, &frame);
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  ::GetClientRect(window, &client);
  // From one button's top to the next: the button's height plus the gap that Define leaves to the
  // right edge. A button 20 high and 6 from the edge would give steps of 26.
  const int step = (define.bottom - define.top) + (origin.x + client.right - define.right);
  EXPECT_EQ(add.top, define.top + step);
  EXPECT_EQ(remove.top, add.top + step);
  // The space above the list group is repeated below the last group, and this fixes the height of
  // the opened window.
  const int margin = rect(2009).top - origin.y;
  EXPECT_EQ(client.bottom, rect(2012).bottom - origin.y + margin) << "ends below the projection group";
  EXPECT_GT(client.bottom, closedHeight);
  EXPECT_LE(frame.bottom, desktop.bottom) << "moved up onto the desktop";
  // The same button closes the values again. Height and visibility must both return, or the window
  // would keep an empty lower part.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CRenderPropertyDialog::kDefineButton, BN_CLICKED), 0);
  ::GetClientRect(window, &client);
  EXPECT_EQ(client.bottom, closedHeight);
  EXPECT_FALSE(shown(2011) || shown(1966) || shown(1967));
}

TEST_F(RenderPropertyDialogTest, WhileTheColourDialogRunsTheAttachmentsAreLeftAlone) {
  Open();
  // All three are set beforehand, so that there is something to lose while the colour dialog runs.
  // Their notices are drained before the step under test.
  dialog->SetAttachment1(dialog.get());
  dialog->SetAttachment2(dialog.get());
  dialog->SetAttachment3(dialog.get());
  Codes();
  CRenderPropertyDialog* d = dialog.get();
  bool visibleDuring = false;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer a;
    if (call.kind == yrel::platform::UiKind::ChooseColor) {
      d->SetAttachment1(nullptr);  // the owner's change while the dialog runs
      // Still set right after the call with null: the change was dropped at once, not merely
      // undone later.
      visibleDuring = d->m_attachment1 != nullptr;
      // Three different bytes, so that a swap of red and blue on the way to the record or the
      // profile would show.
      a.color = 0x00123456;
    }
    a.result = IDOK;
    return a;
  });
  dialog->OnColorButton(CRenderPropertyDialog::kBackgroundButton);
  EXPECT_TRUE(visibleDuring) << "ignored while busy";
  EXPECT_EQ(dialog->m_record.backgroundColor, 0x00123456u);
  EXPECT_EQ(GetProfileLong("Render3D", "BackgroundColor", 0, 0, 0xFFFFFF), 0x123456);
  // One notice for the chosen colour; the ignored attachment change adds none.
  EXPECT_EQ(Codes(), std::vector<int>{2336});
}

}  // namespace
