// The dialog framework inside the display server's resources: its icon, its
// default bar template and its validation texts come from the module.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/dialogs/DialogFrameworkIds.h"
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "platform/afx/Afx.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace FcsDialogFramework {
namespace {

constexpr int kEdit = 11;

// Recorded UI calls and the answer script live in the platform, not in the fixture. Old calls are
// drained before a test and the script is dropped after it, so the count of one call per refused
// text does not include boxes from an earlier test.
class FcsDialogFrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override { yrel::platform::TakeUiCalls(); }
  void TearDown() override { yrel::platform::ClearUiScript(); }
};

TEST_F(FcsDialogFrameworkTest, TheModulesResourcesCarryTheFrameworksOwnIds) {
  HINSTANCE module = nullptr;
  DialogFrameworkIds ids{};
  {
    // The inner scope ends the life of the module's resources before the last checks, so the
    // handle and the ids are copied out to variables declared outside it.
    CFcsModuleResources resources;
    module = AfxGetResourceHandle();
    ids = CurrentDialogFrameworkIds();
    CSafeString unparsable, range;
    ASSERT_TRUE(unparsable.LoadString(ids.unparsable));
    ASSERT_TRUE(range.LoadString(ids.outOfRange));
    EXPECT_STREQ(unparsable, "Unable to determine the value in the edit field.");
    // Three numbers, each preceded by its precision: the value, then the lower and the upper
    // limit. The test of the typed texts shows the filled form.
    EXPECT_STREQ(range, "%.*lf \n Value is out of range \n (  %.*lf ... %.*lf )");
    EXPECT_NE(yrel::platform::FindDialogResource(module, MAKEINTRESOURCEA(ids.barTemplate)), nullptr);
  }
  struct Case {
    const char* what;
    UINT got, wanted;
  };
  for (const Case& c : {Case{"icon", ids.icon, 5001}, Case{"bar template", ids.barTemplate, 4056},
                        Case{"not a number", ids.unparsable, 102}, Case{"out of range", ids.outOfRange, 28722}})
    EXPECT_EQ(c.got, c.wanted) << c.what;
  // The lookup by module handle still answers after the scope has ended, while the current set has
  // gone back to the data server's.
  EXPECT_EQ(DialogFrameworkIdsOf(module).icon, 5001u) << "registered for the module itself";
  // Outside the module's resources the data server's set holds.
  const DialogFrameworkIds other = CurrentDialogFrameworkIds();
  EXPECT_EQ(other.icon, kProgramIcon);
  EXPECT_EQ(other.barTemplate, kDialogBarTemplate);
}

TEST_F(FcsDialogFrameworkTest, AModelessDialogOfTheModuleShowsTheModulesIcon) {
  CFcsModuleResources resources;
  CExtendedDialog dialog(IDD_FCS_MESSAGE_BOX, nullptr);
  ASSERT_TRUE(dialog.CreateModeless());
  // 0 asks for the small icon and 1 for the big one; both must be the module's.
  for (WPARAM size : {WPARAM{0}, WPARAM{1}}) {
    HICON icon = reinterpret_cast<HICON>(::SendMessageA(dialog.m_hWnd, WM_GETICON, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    // GetIconInfo makes two bitmaps that belong to the caller, so both are deleted below, the
    // colour one after it has been selected out of the context.
    ASSERT_TRUE(::GetIconInfo(icon, &info)) << size;
    ASSERT_NE(info.hbmColor, nullptr);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, info.hbmColor);
    // The module's picture: a correlation curve falling across a white plot
    // on grey, no sign of a box kind.
    EXPECT_EQ(::GetPixel(dc, 16, 16), RGB(200, 0, 0)) << "the module's curve, size " << size;
    EXPECT_EQ(::GetPixel(dc, 10, 20), RGB(255, 255, 255)) << "its plot, size " << size;
    EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(192, 192, 192)) << size;
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
  }
  dialog.DestroyWindow();
}

TEST_F(FcsDialogFrameworkTest, ABarOfTheModuleIsMadeFromItsTemplateAndKeepsItsVisibility) {
  auto* frame = new CFrameWnd;  // deletes itself when destroyed
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  struct Case {
    DWORD style;
    bool visible;
  };
  UINT id = 0xE900;
  for (const Case& c : {Case{WS_CHILD | WS_VISIBLE | CBRS_TOP, true}, Case{WS_CHILD | CBRS_TOP, false}}) {
    // Declared before the bar, so at the end of each round the bar is destroyed first, while the
    // module's resources still hold and the parent frame still exists.
    CFcsModuleResources resources;
    auto bar = std::make_unique<CExtendedDialogBar>();
    ASSERT_TRUE(bar->Create(frame, c.style, ++id)) << c.visible;
    // The style passed to Create decides whether the bar is visible, not the template.
    EXPECT_EQ((bar->GetStyle() & WS_VISIBLE) != 0, c.visible);
    EXPECT_EQ(::GetDlgCtrlID(bar->m_hWnd), static_cast<int>(id));
    EXPECT_EQ(::GetParent(bar->m_hWnd), frame->m_hWnd);
  }
  frame->DestroyWindow();
  MSG msg;
  // Empties the thread's queue so that no message of the destroyed frame reaches a later test. A
  // WM_QUIT is taken out and dropped.
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_QUIT) ::DispatchMessageA(&msg);
}

TEST_F(FcsDialogFrameworkTest, TypedTextsAreRefusedWithTheModulesTexts) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
  ASSERT_NE(::CreateWindowExA(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 5, 5, 100, 20, host.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEdit)), nullptr, nullptr),
            nullptr);
  HWND edit = ::GetDlgItem(host.m_hWnd, kEdit);
  double value = 5;
  CDialogControlHelper helper;
  ASSERT_TRUE(helper.AddDoubleControl(&host, &value, kEdit, 0, 0, 0.1, 1, 0, 10, 0.1, 1));
  struct Case {
    const char* typed;
    const char* shown;
  };
  // 10.3 lies just above the upper limit of 10, and the text prints the value and both limits with
  // one decimal.
  const Case cases[] = {{"abc", "Unable to determine the value in the edit field."},
                        {"10.3", "10.3 \n Value is out of range \n (  0.0 ... 10.0 )"}};
  CFcsModuleResources resources;
  for (const Case& c : cases) {
    // One answer for the one box expected. The modify flag is set by hand below because text set
    // from code does not count as typed.
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDOK}});
    ::SetWindowTextA(edit, c.typed);
    ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    // Losing the focus starts the check. The command is answered TRUE although the text is
    // refused.
    ASSERT_TRUE(helper.OnEditCommand(&host, kEdit, EN_KILLFOCUS));
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u) << c.typed;
    EXPECT_EQ(calls[0].text, c.shown);
    // A refused text leaves the bound variable at its old 5.
    EXPECT_DOUBLE_EQ(value, 5) << c.typed;
  }
  // The helper was given pointers to the host and to the value, so it lets go of them before the
  // window is destroyed.
  helper.Clear();
  host.DestroyWindow();
}

}  // namespace
}  // namespace FcsDialogFramework
