// The editor's context menu as a user opens it: a right click posted to a
// dialog and taken by the main loop's share of the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main/configuration/tests/ManagerFixture.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowStyles.h"

namespace {

using yrel::testing::Manager;

class EditorMenu : public Manager {
 protected:
  // Right-clicks the frame of dialog `index` at a client point and picks
  // `choice` (0: none); the listing of the menu shown, empty when none was.
  std::string RightClick(int index, POINT at, int choice) {
    std::string listing;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::Menu) {
        listing = call.text;
        answer.result = choice;
      } else {
        answer.result = IDYES;
      }
      return answer;
    });
    HWND frame = FrameWindow(index);
    PostMessage(frame, WM_RBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
    Pump();
    yrel::platform::ClearUiScript();
    return listing;
  }
  HWND FrameWindow(int index) const { return GetWindow(manager->GetDialogWindow(index), GW_CHILD); }
  static std::vector<HWND> Children(HWND window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      children.push_back(child);
    return children;
  }
  static void SetLocked(CYrelDialog* dialog, bool locked) {
    dialog->put_Locked(locked ? VARIANT_TRUE : VARIANT_FALSE);
  }
  static bool Locked(CYrelDialog* dialog) {
    VARIANT_BOOL locked = VARIANT_FALSE;
    dialog->get_Locked(&locked);
    return locked != VARIANT_FALSE;
  }
};

const std::string kDeveloperItems =
    "&Lock=148|&User Interface Editor=149|&Main Dialog=150|&Delete Dialog=152|&New Dialog=151|"
    "Load Configuration=157|Save Configuration=156|&Insert=";

TEST_F(EditorMenu, TheItemsFollowTheLockAndTheDeveloperMode) {
  struct Case {
    bool developer, locked;
    std::string starts;  // the listing's beginning; empty: no menu
  };
  const Case cases[] = {
      {false, true, ""},
      {false, false, "&TabOrder=124|&Delete=123"},
      {true, true, kDeveloperItems},
      {true, false, "&TabOrder=124|&Delete=123|" + kDeveloperItems},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.developer ? "developer" : "user") + (c.locked ? ", locked" : ", unlocked"));
    Dispose();
    manager = NewManager();
    if (c.developer) {
      ASSERT_EQ(S_OK, manager->StartUp("Developer"));
    } else {
      Attach();
    }
    const int index = AddNamedDialog("Scan");
    SetLocked(manager->GetDialog(index), c.locked);
    const std::string listing = RightClick(index, {20, 20}, 0);
    EXPECT_EQ(c.starts, listing.substr(0, c.starts.size()));
    if (c.starts.empty()) EXPECT_EQ("", listing);
    if (!c.developer) EXPECT_EQ(c.starts, listing);  // nothing more outside developer mode
    EXPECT_EQ(index + 1, manager->GetDialogCount());
  }
}

TEST_F(EditorMenu, AnInsertedControlIsCentredOnTheClick) {
  struct Case {
    int choice;
    SIZE size;
  };
  const Case cases[] = {{128, {200, 200}}, {126, {50, 50}}, {133, {200, 30}}, {135, {60, 30}}};
  ASSERT_EQ(S_OK, manager->StartUp("Developer"));
  const int index = AddNamedDialog("Scan");
  HWND dialog = manager->GetDialogWindow(index);
  MoveWindow(dialog, 100, 100, 700, 600, TRUE);
  HWND frame = FrameWindow(index);
  RECT framePlace = {};
  GetWindowRect(frame, &framePlace);
  POINT frameOrigin = {framePlace.left, framePlace.top};
  ScreenToClient(dialog, &frameOrigin);
  ASSERT_EQ(0, frameOrigin.x);  // the frame fills the dialog's client area
  ASSERT_EQ(0, frameOrigin.y);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    const std::vector<HWND> before = Children(frame);
    const POINT click = {320, 250};
    RightClick(index, click, c.choice);
    const std::vector<HWND> after = Children(frame);
    ASSERT_EQ(before.size() + 1, after.size());
    HWND added = nullptr;
    for (HWND child : after)
      if (std::find(before.begin(), before.end(), child) == before.end()) added = child;
    ASSERT_NE(nullptr, added);
    RECT place = {};
    GetWindowRect(added, &place);
    POINT corner = {place.left, place.top};
    ScreenToClient(frame, &corner);
    EXPECT_EQ(click.x - c.size.cx / 2, corner.x);
    EXPECT_EQ(click.y - c.size.cy / 2, corner.y);
    EXPECT_EQ(c.size.cx, place.right - place.left);
    EXPECT_EQ(c.size.cy, place.bottom - place.top);
  }
}

TEST_F(EditorMenu, TheDevelopersItemsChangeTheDialog) {
  ASSERT_EQ(S_OK, manager->StartUp("Developer"));
  const int index = AddNamedDialog("Scan");
  CYrelDialog* dialog = manager->GetDialog(index);
  SetLocked(dialog, true);
  RightClick(index, {20, 20}, 148);  // &Lock
  EXPECT_FALSE(Locked(dialog));
  RightClick(index, {20, 20}, 148);
  EXPECT_TRUE(Locked(dialog));
  RightClick(index, {20, 20}, 150);  // &Main Dialog
  EXPECT_EQ(Main, manager->GetEntry(index)->kind);
  RightClick(index, {20, 20}, 150);  // nobody else takes the role: refused
  EXPECT_EQ(Main, manager->GetEntry(index)->kind);
  const int count = manager->GetDialogCount();
  RightClick(index, {20, 20}, 151);  // &New Dialog
  ASSERT_EQ(count + 1, manager->GetDialogCount());
  EXPECT_TRUE(manager->IsDialogOpen(count));
  RightClick(index, {20, 20}, 152);  // &Delete Dialog, agreed
  Pump();
  EXPECT_EQ(-1, manager->FindDialogByName("Scan"));
}

TEST_F(EditorMenu, ItemsThatTheMenuDoesNotOfferDoNothing) {
  Attach();
  const int index = AddNamedDialog("Scan");
  CYrelDialog* dialog = manager->GetDialog(index);
  SetLocked(dialog, false);
  const size_t controls = Children(FrameWindow(index)).size();
  RightClick(index, {20, 20}, 148);  // &Lock is a developer's item
  EXPECT_FALSE(Locked(dialog));
  RightClick(index, {20, 20}, 128);  // so is &Insert
  EXPECT_EQ(controls, Children(FrameWindow(index)).size());
  RightClick(index, {20, 20}, 151);
  EXPECT_EQ(index + 1, manager->GetDialogCount());
}

}  // namespace
