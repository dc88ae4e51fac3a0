/*
 * Drives the dye tree control with real window messages inside a recording parent window and
 * checks rows, current node, selection, notifications and painted pixels. The tests load one small
 * tree, send clicks or keys at positions computed from the control's own row height and cell
 * width, and then ask the control for its state. Notifications are read from the parent's message
 * log, which is emptied on every read, so a test first discards what its setup caused. The current
 * node and the selected nodes are separate things throughout.
 */
#include "dataserver/databases/KqvDyeTreeControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/InputState.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/testing/MessageRecorder.h"

namespace {

using yrel::testing::MessageRecorder;

// Dispatches what has been posted so far, so that posted notifications reach the parent before the
// log is read. A WM_QUIT is taken off the queue and dropped.
void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_QUIT) DispatchMessageA(&msg);
}

// Green\ (Old\ (Fluorescein), FITC, EGFP), Red\ (Cy5), DAPI
void Build(CDyeTreeNode& root) {
  CDyeTreeNode* green = root.AppendChild("Green", FALSE);
  green->AppendChild("FITC", TRUE);
  green->AppendChild("EGFP", TRUE);
  // "Old" is appended after the two dyes, yet the tests find it in the row above FITC: within a
  // branch, folders come before dyes.
  green->AppendChild("Old", FALSE)->AppendChild("Fluorescein", TRUE);
  root.AppendChild("Red", FALSE)->AppendChild("Cy5", TRUE);
  root.AppendChild("DAPI", TRUE);
}

class KqvDyeTreeControlTest : public ::testing::Test {
 protected:
  // Draining and clearing come last in the window setup, so that messages from creating the
  // windows do not count as notifications. The metrics are read from the control because the click
  // positions and pixel checks are derived from them.
  void SetUp() override {
    parentWindow = MessageRecorder::Create(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 400});
    ASSERT_NE(parentWindow, nullptr);
    ASSERT_TRUE(control.Create(CWnd::FromHandle(parentWindow), RECT{0, 0, 240, 200}));
    Drain();
    MessageRecorder::Instance().Clear();
    rowHeight = control.RowHeight();
    cell = control.CellWidth();
    ASSERT_GT(rowHeight, 0);
  }
  void TearDown() override {
    control.DestroyWindow();
    DestroyWindow(parentWindow);
    Drain();
    MessageRecorder::Instance().Clear();
  }
  // The tree lives only during this call. Tests must fetch nodes through the control, by FindNode
  // or GetRoot, and not keep pointers into the tree they built.
  void Load() {
    CDyeTreeNode tree;
    Build(tree);
    ASSERT_TRUE(control.SetTree(tree));
    Drain();
  }
  // The notification codes the parent received since the last call.
  std::vector<UINT> Notifications() {
    Drain();
    std::vector<UINT> codes;
    for (const auto& m : MessageRecorder::Instance().Log())
      if (m.hwnd == parentWindow && m.message == WM_COMMAND && LOWORD(m.wParam) == kDyeTreeControlId &&
          reinterpret_cast<HWND>(m.lParam) == control.m_hWnd)
        codes.push_back(HIWORD(m.wParam));
    MessageRecorder::Instance().Clear();
    return codes;
  }
  // With cell 16 and row height 16, row 3 at depth 2 has its text at x = 4 + 16 + 32 + 3 = 55 and
  // y = 48 + 8 = 56. At depth 0 the first term is one cell to the left, so the root's symbol falls
  // into the first column and the root has no expander position.
  LPARAM At(int row, int depth, int part) {  // part 0 expander, 1 symbol, 2 text
    const int x = 4 + (depth - 1) * cell + part * cell + (part == 2 ? 3 : cell / 2);
    return MAKELPARAM(x, row * rowHeight + rowHeight / 2);
  }
  void Click(int row, int depth, int part, WPARAM keys = 0) {
    control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, At(row, depth, part));
  }
  void Key(UINT key) { control.SendMessage(WM_KEYDOWN, key, 0); }
  // A WM_KEYDOWN for the main key carries no modifier state, so Shift and Ctrl are injected as key
  // state instead. Each press needs its release, or the modifier stays down for the next chord.
  void Hold(int key, bool down) {
    yrel::platform::InjectKey(down ? WM_KEYDOWN : WM_KEYUP, key, control.m_hWnd);
    Drain();
  }
  // The root has an empty path, so "" means the root is current, while "none" means no node is.
  // Folder paths end in a backslash, dye paths do not.
  std::string Current() {
    CSafeString path;
    if (!control.GetCurrentNode() || !control.GetCurrentNode()->GetFullPath(path)) return "none";
    return static_cast<const char*>(path);
  }
  // Walks the whole tree rather than the visible rows, so the result comes in tree order whatever
  // the order of the clicks.
  std::vector<std::string> Selected() {
    std::vector<std::string> paths;
    CDyeTreeIterator all;
    all.BeginAll(control.GetRoot());
    while (CDyeTreeNode* node = all.Next()) {
      CSafeString path;
      node->GetFullPath(path);
      if (node->selected) paths.push_back(static_cast<const char*>(path));
    }
    return paths;
  }

  HWND parentWindow = nullptr;
  CKqvDyeTreeControl control;
  int rowHeight = 0, cell = 0;
};

TEST_F(KqvDyeTreeControlTest, AnEmptyTreeShowsOnlyTheRootAndKeepsItCurrent) {
  CDyeTreeNode empty;
  ASSERT_TRUE(control.SetTree(empty));
  EXPECT_EQ(control.GetVisibleRowCount(), 1);
  for (UINT key : {VK_HOME, VK_END, VK_UP, VK_DOWN, VK_NEXT, VK_PRIOR}) {
    Key(key);
    EXPECT_EQ(control.GetCurrentRow(), 0) << key;
  }
  EXPECT_EQ(control.SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS);
}

// The steps build on each other. Closed, the tree shows four rows: root, Green, Red and DAPI.
// Opening Green adds Old, FITC and EGFP, which makes seven; Fluorescein stays hidden because Old
// is still closed. VK_BACK goes from Red to its parent, the root.
TEST_F(KqvDyeTreeControlTest, KeysMoveThroughTheRowsAndOpenAndCloseFolders) {
  Load();
  struct Step {
    UINT key;
    const char* current;
    int rows;
  } steps[] = {
      {VK_DOWN, "Green\\", 4},    {VK_ADD, "Green\\", 7},   {VK_DOWN, "Green\\Old\\", 7},
      {VK_DOWN, "Green\\FITC", 7}, {VK_END, "DAPI", 7},     {VK_UP, "Red\\", 7},
      {VK_HOME, "", 7},           {VK_DOWN, "Green\\", 7}, {VK_SUBTRACT, "Green\\", 4},
      {VK_DOWN, "Red\\", 4},      {VK_BACK, "", 4},
  };
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Current(), s.current) << s.key;
    EXPECT_EQ(control.GetVisibleRowCount(), s.rows) << s.key;
  }
}

TEST_F(KqvDyeTreeControlTest, ClicksOpenFoldersAndSelect) {
  Load();
  // Once Green is open the rows are 0 root, 1 Green, 2 Old, 3 FITC, 4 EGFP, 5 Red, 6 DAPI; the
  // clicks below rely on these numbers until Green is closed again.
  Click(1, 1, 0);  // the plus box of Green
  EXPECT_EQ(control.GetVisibleRowCount(), 7);
  EXPECT_EQ(Current(), "") << "a click on the box does not move the current node";
  Click(3, 2, 2);  // FITC
  EXPECT_EQ(Current(), "Green\\FITC");
  EXPECT_TRUE(Selected().empty());
  // FITC is current but not selected. The first Ctrl click takes it into the selection together
  // with the clicked node, hence two entries.
  Click(5, 1, 1, MK_CONTROL);  // Red, with nothing selected yet
  EXPECT_EQ(Selected(), (std::vector<std::string>{"Green\\FITC", "Red\\"}));
  Click(4, 2, 2);  // EGFP alone
  EXPECT_TRUE(Selected().empty());
  // The range runs from the current row 4 to the clicked row 6, across the border between the
  // Green branch and the top level.
  Click(6, 1, 2, MK_SHIFT);  // EGFP to DAPI
  EXPECT_EQ(Selected(), (std::vector<std::string>{"Green\\EGFP", "Red\\", "DAPI"}));
  Click(0, 0, 2);  // the root alone
  Click(3, 2, 2, MK_SHIFT);
  EXPECT_TRUE(Selected().empty()) << "nothing is selected from the root";
  // The current node may not sit in a hidden row, so closing its folder moves it up to that
  // folder.
  Click(1, 1, 0);  // closing Green while FITC is current
  EXPECT_EQ(Current(), "Green\\");
  EXPECT_EQ(control.GetVisibleRowCount(), 4);
}

TEST_F(KqvDyeTreeControlTest, UserActionsReachTheParentAsNotifications) {
  Load();
  // Discards whatever loading the tree has sent.
  Notifications();
  Key(VK_DOWN);
  EXPECT_EQ(Notifications(), (std::vector<UINT>{kDyeTreeChanged}));
  Key(VK_DELETE);
  EXPECT_EQ(Notifications(), (std::vector<UINT>{kDyeTreeDelete}));
  struct Chord {
    int modifier;
    UINT key;
    UINT code;
  } chords[] = {{VK_SHIFT, VK_DELETE, kDyeTreeCut}, {VK_CONTROL, 'C', kDyeTreeCopy},
                {VK_CONTROL, 'V', kDyeTreePaste}, {VK_CONTROL, 'X', kDyeTreeCut},
                {VK_CONTROL, VK_INSERT, kDyeTreeCopy}, {VK_SHIFT, VK_INSERT, kDyeTreePaste}};
  for (const Chord& c : chords) {
    Hold(c.modifier, true);
    // Pressing the modifier also leaves messages in the log; clearing them here means the next
    // read holds just what the chord itself caused.
    Notifications();
    Key(c.key);
    Hold(c.modifier, false);
    EXPECT_EQ(Notifications(), (std::vector<UINT>{c.code})) << c.key;
  }
  Key('C');
  EXPECT_TRUE(Notifications().empty()) << "a letter alone does nothing";
  // Green is closed in this test, so row 2 is Red. The right click also makes the clicked node
  // current, which is why a change is announced as well.
  control.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(2, 1, 2));
  EXPECT_EQ(Current(), "Red\\");
  EXPECT_EQ(Notifications(), (std::vector<UINT>{kDyeTreeContextMenu, kDyeTreeChanged}))
      << "the context menu request is sent at once, the change posted";
}

TEST_F(KqvDyeTreeControlTest, ANewTreeKeepsOpenFoldersSelectionAndPosition) {
  Load();
  Key(VK_DOWN);
  Key(VK_ADD);
  Key(VK_DOWN);
  Key(VK_ADD);  // Old open
  Key(VK_DOWN);  // Fluorescein
  ASSERT_EQ(Current(), "Green\\Old\\Fluorescein");
  // Selected by path while another node is current, so that the two states can be seen to survive
  // separately.
  control.FindNode("Red\\")->SetSelected(TRUE);
  CDyeTreeNode tree;
  Build(tree);
  // The new tree lacks Fluorescein, so the current path no longer resolves in full; the nearest
  // folder that remains, Old, is expected to become current.
  tree.FindPath("Green\\Old\\")->SetChildCount(0);  // the current dye is gone
  tree.AppendChild("Blue", FALSE);
  Notifications();
  ASSERT_TRUE(control.SetTree(tree));
  // The row taken again and the new tree are each announced.
  EXPECT_EQ(Notifications(), (std::vector<UINT>{kDyeTreeChanged, kDyeTreeChanged}));
  EXPECT_EQ(Current(), "Green\\Old\\");
  EXPECT_TRUE(control.FindNode("Green\\")->expanded);
  EXPECT_FALSE(control.FindNode("Blue\\")->expanded);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"Red\\"}));
  // Exactly one node may carry the focus flag after the old state has been transferred; a second
  // one would mean that the old and the new current node were both marked.
  int focused = 0;
  CDyeTreeIterator all;
  all.BeginAll(control.GetRoot());
  while (CDyeTreeNode* node = all.Next()) focused += node->focus ? 1 : 0;
  EXPECT_EQ(focused, 1);
}

// A selected folder counts with everything below it. Green gives 5 entries: itself, Old,
// Fluorescein, FITC and EGFP; with Red and Cy5 it becomes 7. With nothing selected the current
// node is used instead, except for the root, which yields no entries and leaves the description as
// it was.
TEST_F(KqvDyeTreeControlTest, TheSelectionIsListedAndDescribed) {
  Load();
  struct Case {
    std::vector<const char*> selected;
    const char* current;
    size_t entries;
    const char* description;
  } cases[] = {
      {{"Green\\"}, "", 5, "Folder \"Green\" with one sub folder and 3 dyes"},
      {{"Green\\", "Red\\"}, "", 7, "2 folders with one sub folder and 4 dyes"},
      {{"Red\\", "DAPI"}, "", 3, "Folder \"Red\" with one dye and one dye in an other folder"},
      {{"Green\\FITC"}, "", 1, "Dye \"FITC\" in folder \"Green\""},
      {{"Green\\FITC", "DAPI"}, "", 2, "2 dyes"},
      {{}, "Red\\", 2, "Folder \"Red\" with one dye"},
      {{}, "", 0, "unchanged"},
  };
  for (const Case& c : cases) {
    control.ClearSelection();
    for (const char* path : c.selected) control.FindNode(path)->SetSelected(TRUE);
    control.SetCurrentNode(control.FindNode(c.current));
    std::vector<CSafeString> folders, relative, names;
    CSafeString description;
    // Preset so that the root case can tell an untouched description from an emptied one.
    description.Assign("unchanged");
    ASSERT_TRUE(control.GetSelection(folders, relative, names, description));
    EXPECT_EQ(folders.size(), c.entries) << c.description;
    EXPECT_EQ(names.size(), c.entries);
    EXPECT_EQ(relative.size(), c.entries);
    EXPECT_STREQ(description, c.description);
  }
  // Entries of a selected branch: each in its folder, relative to the branch's top.
  control.ClearSelection();
  control.FindNode("Green\\")->SetSelected(TRUE);
  std::vector<CSafeString> folders, relative, names;
  CSafeString description;
  ASSERT_TRUE(control.GetSelection(folders, relative, names, description));
  std::vector<std::string> entries;
  for (size_t i = 0; i < folders.size(); ++i)
    entries.push_back(std::string(folders[i]) + "|" + static_cast<const char*>(relative[i]) + "|" +
                      static_cast<const char*>(names[i]));
  // Each entry reads folder, path relative to the branch, name. A folder has an empty name, and a
  // dye repeats the paths of the folder it is in.
  EXPECT_EQ(entries, (std::vector<std::string>{"Green|Green|", "Green\\Old|Green\\Old|", "Green\\Old|Green\\Old|Fluorescein",
                                               "Green|Green|FITC", "Green|Green|EGFP"}));
}

TEST_F(KqvDyeTreeControlTest, RowsArePaintedWithTheirSymbolsAndTheCurrentNodeHighlighted) {
  Load();
  Key(VK_DOWN);  // Green current
  control.UpdateWindow();
  HBITMAP picture = yrel::platform::win::CaptureWindow(control.m_hWnd);
  ASSERT_NE(picture, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  auto pixel = [&](int x, int y) { return GetPixel(dc, x, y); };
  const int rootSymbolX = 4 + cell / 2, rootY = rowHeight / 2;
  EXPECT_EQ(pixel(rootSymbolX, rootY), RGB(0, 128, 128)) << "the database symbol of the root";
  const int greenY = rowHeight + rowHeight / 2;
  // The middle of a 9 pixel box centred in its cell and row: with cell 16, x = 4 + 3 + 4 = 11. Two
  // pixels straight up or left of it lie on the plus, two pixels diagonally lie on the white
  // inside.
  const int crossX = 4 + (cell - 9) / 2 + 4, crossY = rowHeight + (rowHeight - 9) / 2 + 4;
  EXPECT_EQ(pixel(crossX, crossY - 2), RGB(0, 0, 0)) << "the plus box's upright";
  EXPECT_EQ(pixel(crossX - 2, crossY), RGB(0, 0, 0)) << "the plus box's bar";
  EXPECT_EQ(pixel(crossX - 2, crossY - 2), RGB(255, 255, 255)) << "the plus box's inside";
  EXPECT_EQ(pixel(4 + cell + cell / 2, greenY), RGB(255, 255, 0)) << "the closed folder";
  EXPECT_EQ(pixel(4 + 2 * cell + 1, greenY), GetSysColor(COLOR_HIGHLIGHT)) << "the current node's text box";
  const int redY = 2 * rowHeight + rowHeight / 2;
  EXPECT_EQ(pixel(4 + 2 * cell + 1, redY), GetSysColor(COLOR_WINDOW));
  const int lineX = 4 + cell / 2, belowRed = redY + rowHeight / 2;
  // A dotted line sets every other pixel, and which of two neighbours is set depends on the row
  // height, so either one may be grey. The check that they differ then rules out a solid line.
  EXPECT_TRUE(pixel(lineX, belowRed) == RGB(127, 127, 127) || pixel(lineX, belowRed + 1) == RGB(127, 127, 127))
      << "the dotted line down to DAPI";
  EXPECT_NE(pixel(lineX, belowRed), pixel(lineX, belowRed + 1));
  // The picture must be deselected before it is deleted, since GDI does not delete a bitmap that
  // is still selected into a device context.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
}

}  // namespace
