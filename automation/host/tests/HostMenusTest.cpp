// The host's menus and keys as a user reaches them: the menu resources read
// back item by item, the accelerator tables key by key, the main frame's
// menu following the active project, and keys and menu commands sent to the
// frame doing their work.
#include "automation/host/tests/ProjectFixture.h"

#include <set>
#include <tuple>

#include "automation/VobrinResource.h"
#include "automation/host/MainFrame.h"
#include "automation/host/ProjectWindows.h"
#include "platform/afx/PreviewView.h"
#include "platform/afx/View.h"
#include "platform/win/Accelerators.h"
#include "platform/win/InputState.h"
#include "platform/win/Menus.h"
#include "platform/win/VirtualKeys.h"


namespace host_menus {

using namespace kqv::testing;

// One item of a menu bar: the pop-up's title, the item's text ("-" for a
// separator), its command and whether it is grayed.
using Item = std::tuple<std::string, std::string, UINT, bool>;

// The buffer starts zeroed, so an item without text gives "". Texts longer than 127 characters
// would be cut.
std::string Text(HMENU menu, UINT position) {
  char text[128] = {};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// Flattens a menu bar into one list in menu order, each entry carrying the title of its pop-up, so
// that two menus can be compared with a plain ==.
std::vector<Item> Items(HMENU bar) {
  std::vector<Item> items;
  for (int p = 0; p < GetMenuItemCount(bar); ++p) {
    HMENU popup = GetSubMenu(bar, p);
    const std::string title = Text(bar, static_cast<UINT>(p));
    // A bar entry that opens no pop-up is a command itself. It is listed once with an empty item
    // text, so it cannot be mistaken for a pop-up's item.
    if (!popup) {
      items.emplace_back(title, "", GetMenuItemID(bar, p), false);
      continue;
    }
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
      const bool separator = state & MF_SEPARATOR;
      // A separator is reduced to "-" and command 0, whatever ID the resource gives it, so that it
      // equals kSeparator.
      items.emplace_back(title, separator ? "-" : Text(popup, static_cast<UINT>(i)),
                         separator ? 0 : GetMenuItemID(popup, i), (state & MF_GRAYED) != 0);
    }
  }
  return items;
}

// The loaded menu belongs to no window and must be destroyed here; Items has copied the texts by
// then. A missing resource records a failure and gives an empty list.
std::vector<Item> Loaded(UINT id) {
  HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCE(id));
  EXPECT_TRUE(menu) << "menu " << id;
  if (!menu) return {};
  std::vector<Item> items = Items(menu);
  DestroyMenu(menu);
  return items;
}

// Runs of items the menus share.
std::vector<Item> Join(std::initializer_list<std::vector<Item>> parts) {
  std::vector<Item> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
// The pop-up title is left empty for In to fill. This constant must stand before the lists built
// from it, because namespace variables of one source file are initialized in the order of their
// definition.
const Item kSeparator{"", "-", 0, false};
// Takes the items by value: a shared run such as kBars is stamped with a title in the copy and can
// be used again under another menu.
std::vector<Item> In(const std::string& popup, std::vector<Item> items) {
  for (Item& item : items) std::get<0>(item) = popup;
  return items;
}
// Builds enabled items without a pop-up title; grayed items and separators have to be written out
// as full Items.
std::vector<Item> Row(std::initializer_list<std::pair<const char*, UINT>> entries) {
  std::vector<Item> items;
  for (const auto& [text, id] : entries)
    items.emplace_back("", text, id, false);
  return items;
}
const std::vector<Item> kNewOpen = Row({{"&New\tCtrl+N", ID_FILE_NEW}, {"&Open...\tCtrl+O", ID_FILE_OPEN}});
// Begins with its own separator, so it can follow kPrint directly. The recent-file entry is a
// grayed placeholder in the resource, which the running frame replaces once there are recent
// files.
const std::vector<Item> kRecentExit = {kSeparator, {"", "Recent File", ID_FILE_MRU_FILE1, true}, kSeparator,
                                       {"", "E&xit", ID_APP_EXIT, false}};
const std::vector<Item> kPrint = Row({{"&Print...\tCtrl+P", ID_FILE_PRINT},
                                      {"Print Pre&view", ID_FILE_PRINT_PREVIEW},
                                      {"P&rint Setup...", ID_FILE_PRINT_SETUP}});
// Ends with a separator, unlike kPrint. The File menu of 129 thus joins 2 + 4 + 3 + 4 entries into
// 13, with no separator doubled.
const std::vector<Item> kCloseSave = Join({Row({{"&Close", ID_FILE_CLOSE},
                                                {"&Save\tCtrl+S", ID_FILE_SAVE},
                                                {"Save &As...", ID_FILE_SAVE_AS}}),
                                           {kSeparator}});
const std::vector<Item> kEdit = Join({Row({{"&Undo\tCtrl+Z", ID_EDIT_UNDO}}), {kSeparator},
                                      Row({{"Cu&t\tCtrl+X", ID_EDIT_CUT},
                                           {"&Copy\tCtrl+C", ID_EDIT_COPY},
                                           {"&Paste\tCtrl+V", ID_EDIT_PASTE},
                                           {"Paste &Special...", ID_EDIT_PASTE_SPECIAL}})});
// Objects are inserted into an open project; links and verbs stay grayed.
const std::vector<Item> kObjects = {kSeparator,
                                    {"", "Insert &New Object...", ID_OLE_INSERT_NEW, false},
                                    {"", "Lin&ks...", ID_OLE_EDIT_LINKS, true},
                                    {"", "<<OLE VERBS GO HERE>>", ID_OLE_VERB_FIRST, true}};
// A project embedded in another program's window has no insertion of its own.
const std::vector<Item> kEmbeddedObjects = {kSeparator,
                                            {"", "Insert &New Object...", ID_OLE_INSERT_NEW, true},
                                            {"", "Lin&ks...", ID_OLE_EDIT_LINKS, true},
                                            {"", "<<OLE VERBS GO HERE>>", ID_OLE_VERB_FIRST, true}};
const std::vector<Item> kBars = Row({{"&Toolbar", ID_VIEW_TOOLBAR}, {"&Status Bar", ID_VIEW_STATUS_BAR}});
const std::vector<Item> kTools = In("&Tools", Row({{"Boot &Hardware", 32780}, {"Boot &Dummy", 32781}}));
const std::vector<Item> kWindow = In("&Window", Row({{"&New Window", ID_WINDOW_NEW},
                                                     {"&Cascade", ID_WINDOW_CASCADE},
                                                     {"&Tile", ID_WINDOW_TILE_HORZ},
                                                     {"&Arrange Icons", ID_WINDOW_ARRANGE}}));
const std::vector<Item> kHelp = In("&Help", Row({{"&About Vobrin...", 57664}}));

TEST(HostMenus, EveryMenuResourceHoldsItsPopupsItemsAndCommands) {
  struct Case {
    UINT id;
    std::vector<Item> items;
  };
  // The lists are compared in order, so an item moved within its menu fails just as a missing one
  // does. Mnemonics and the key text after the tab count as part of the text.
  const Case cases[] = {
      {128, Join({In("&File", Join({kNewOpen, {kSeparator}, Row({{"P&rint Setup...", ID_FILE_PRINT_SETUP}}),
                                    kRecentExit})),
                  In("&View", kBars), kTools, kHelp})},
      {129, Join({In("&File", Join({kNewOpen, kCloseSave, kPrint, kRecentExit})),
                  In("&Edit", Join({kEdit, kObjects})),
                  In("&View", Join({kBars, {kSeparator},
                                    Row({{"Properties Window F4", 32775},
                                         {"Visual Basic Editor", 32771},
                                         {"&Design Mode", 32777}})})),
                  kTools,
                  In("&Macros", Row({{"Record Macro", 32778},
                                     {"Pause Recording", 32779},
                                     {"Resume Recording", 32782},
                                     {"Stop Recording", 32783}})),
                  kWindow, kHelp})},
      {4, Join({In("&Edit", kEdit), In("&View", Row({{"&Toolbar", ID_VIEW_TOOLBAR}})), kHelp})},
      {5, Join({In("&File", Join({kNewOpen,
                                  Row({{"&Close", ID_FILE_CLOSE},
                                       {"&Update\tCtrl+S", ID_FILE_UPDATE},
                                       {"Save Copy &As...", ID_FILE_SAVE_COPY_AS}}),
                                  {kSeparator}, kPrint, kRecentExit})),
                In("&Edit", Join({kEdit, kEmbeddedObjects})), In("&View", kBars), kWindow, kHelp})},
      {6, Join({In("&File", Join({kNewOpen, kCloseSave, kPrint, kRecentExit})), kWindow})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Loaded(c.id), c.items) << "menu " << c.id;
  }
  // Guards the other direction: no menu resource stands under the next number after the project's.
  EXPECT_FALSE(LoadMenuA(nullptr, MAKEINTRESOURCE(130)));
}

using Key = std::tuple<int, WORD, WORD>;  // the held keys, the key, the command

// Reads an accelerator table into a set, so the order of its entries does not matter to the
// comparison.
std::set<Key> Keys(UINT id) {
  HACCEL table = LoadAcceleratorsA(nullptr, MAKEINTRESOURCE(id));
  EXPECT_TRUE(table) << "keys " << id;
  if (!table) return {};
  // With a null buffer CopyAcceleratorTable returns the number of entries; the second call then
  // fills the vector made to that size.
  std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTable(table, nullptr, 0)));
  CopyAcceleratorTable(table, entries.data(), static_cast<int>(entries.size()));
  DestroyAcceleratorTable(table);
  std::set<Key> keys;
  for (const ACCEL& e : entries) {
    // Without FVIRTKEY the key would be a character code instead of a virtual key, and the
    // comparison with VK_ values would mean nothing.
    EXPECT_TRUE(e.fVirt & FVIRTKEY) << "keys " << id << ": " << e.key;
    // The FVIRTKEY bit is masked off after its check, which leaves Ctrl, Shift and Alt; a key with
    // no modifier is stored with 0.
    keys.emplace(e.fVirt & (FCONTROL | FSHIFT | FALT), e.key, e.cmd);
  }
  // The set silently drops a repeated entry, so a duplicate in the table shows only as a
  // difference between the two sizes.
  EXPECT_EQ(keys.size(), entries.size()) << "keys " << id << " holds no entry twice";
  return keys;
}

std::set<Key> Union(std::initializer_list<std::set<Key>> parts) {
  std::set<Key> all;
  for (const auto& part : parts) all.insert(part.begin(), part.end());
  return all;
}

TEST(HostMenus, EveryAcceleratorTableBindsItsKeysToTheirCommands) {
  // Ctrl+S is the one file key that differs between the tables: ID_FILE_UPDATE in table 5,
  // ID_FILE_SAVE in 128 and 6.
  auto fileKeys = [](WORD save) {
    return std::set<Key>{{FCONTROL, 'N', ID_FILE_NEW}, {FCONTROL, 'O', ID_FILE_OPEN}, {FCONTROL, 'S', save},
                         {FCONTROL, 'P', ID_FILE_PRINT}};
  };
  // Each of the four edit commands has two bindings, the letter with Ctrl and an older one such as
  // Alt+Backspace for undo, eight entries in all.
  const std::set<Key> editKeys = {{FCONTROL, 'Z', ID_EDIT_UNDO},      {FCONTROL, 'X', ID_EDIT_CUT},
                                  {FCONTROL, 'C', ID_EDIT_COPY},      {FCONTROL, 'V', ID_EDIT_PASTE},
                                  {FALT, VK_BACK, ID_EDIT_UNDO},      {FSHIFT, VK_DELETE, ID_EDIT_CUT},
                                  {FCONTROL, VK_INSERT, ID_EDIT_COPY}, {FSHIFT, VK_INSERT, ID_EDIT_PASTE}};
  const std::set<Key> panes = {{0, VK_F6, ID_NEXT_PANE}, {FSHIFT, VK_F6, ID_PREV_PANE}};
  const std::set<Key> escape = {{0, VK_ESCAPE, 32768}};
  // That makes 4 + 8 + 2 + 1 = 15 distinct keys. Table 6 leaves out the edit keys and has 7.
  EXPECT_EQ(Keys(128), Union({fileKeys(ID_FILE_SAVE), editKeys, panes, escape}));
  EXPECT_EQ(Keys(5), Union({fileKeys(ID_FILE_UPDATE), editKeys, panes, escape}));
  // This table has its own Escape command, 32769 where the others send 32768, so `escape` cannot
  // be reused here.
  EXPECT_EQ(Keys(4), Union({editKeys, {{0, VK_ESCAPE, 32769}}}));
  EXPECT_EQ(Keys(6), Union({fileKeys(ID_FILE_SAVE), panes, escape}));
  EXPECT_FALSE(LoadAcceleratorsA(nullptr, MAKEINTRESOURCE(129))) << "the project's frame uses the main frame's keys";
}

// Drives the running main frame with the messages a user's menu choices cause. SendMessage returns
// after the command has been handled, so the tests check its effect at once without pumping.
class HostFrameMenus : public MacroProject {
 protected:
  HWND Frame() const { return app->GetMainFrame()->m_hWnd; }
  // The titles of the main frame's menu bar.
  std::vector<std::string> Bar() const {
    // Read from the window at every call, since the frame changes its menu with the active
    // project. A frame without a menu gives an empty list.
    std::vector<std::string> titles;
    HMENU bar = GetMenu(Frame());
    for (int p = 0; bar && p < GetMenuItemCount(bar); ++p) titles.push_back(Text(bar, static_cast<UINT>(p)));
    return titles;
  }
  // Gives the window of the first view in the project's list; a second frame's view has to be
  // reached by walking the list.
  static HWND ViewOf(CKqvVbaDoc* doc) {
    POSITION at = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(at);
    return view ? view->m_hWnd : nullptr;
  }
  static CFrameWnd* ViewFrame(CKqvVbaDoc* doc) {
    POSITION at = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(at);
    return view ? view->GetParentFrame() : nullptr;
  }
  // Throws the waiting messages away without dispatching them, unlike Pump, so an injected key
  // press does not reach a window as a second input.
  static void Drain() {
    MSG drained;
    while (PeekMessageA(&drained, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // A key pressed in a window, with Ctrl held or not, through the host's pre-translation.
  BOOL Press(HWND window, WPARAM key, bool control) {
    // The key message carries no sign of Ctrl: accelerators are matched against the thread's key
    // state. Win32 updates that state as key messages are taken off the queue, hence the drain
    // after the injection.
    if (control) yrel::platform::InjectKey(WM_KEYDOWN, VK_CONTROL, window);
    Drain();
    // Built by hand and not queued, so the result of PreTranslateMessage tells whether the host
    // took this very key.
    MSG message{window, WM_KEYDOWN, key, 0, 0, {}};
    const BOOL taken = app->PreTranslateMessage(&message);
    // Ctrl must be released and drained too, or the next plain key would still count as pressed
    // with it.
    if (control) yrel::platform::InjectKey(WM_KEYUP, VK_CONTROL, window);
    Drain();
    return taken;
  }
  const std::vector<std::string> kMain = {"&File", "&View", "&Tools", "&Help"};
  const std::vector<std::string> kProject = {"&File", "&Edit", "&View", "&Tools", "&Macros", "&Window", "&Help"};
};

TEST_F(HostFrameMenus, TheMainFramesMenuIsTheProjectMenuWhileAProjectIsOpen) {
  EXPECT_EQ(Bar(), kMain);
  CKqvVbaDoc* first = NewProject();
  ASSERT_TRUE(first);
  EXPECT_EQ(Bar(), kProject);
  CKqvVbaDoc* second = NewProject();
  ASSERT_TRUE(second);
  EXPECT_EQ(Bar(), kProject);
  // A modified document asks whether to save it when it closes; with the flags cleared the two
  // closes below go through without a question.
  first->SetModifiedFlag(FALSE);
  second->SetModifiedFlag(FALSE);
  SendMessageA(Frame(), WM_COMMAND, ID_FILE_CLOSE, 0);
  EXPECT_EQ(app->Projects().size(), 1u) << "the active project closes";
  EXPECT_EQ(Bar(), kProject) << "the other project keeps the project menu";
  SendMessageA(Frame(), WM_COMMAND, ID_FILE_CLOSE, 0);
  EXPECT_TRUE(app->Projects().empty());
  EXPECT_EQ(Bar(), kMain);
}

TEST_F(HostFrameMenus, TheFileCommandsMakeCloseAndSaveProjectsThroughTheFrame) {
  SendMessageA(Frame(), WM_COMMAND, ID_FILE_NEW, 0);
  ASSERT_EQ(app->Projects().size(), 1u);
  CKqvVbaDoc* doc = app->Projects().back();
  const std::string path = File("Menus.qvb");
  // The scripted answer supplies the path to the Save As question. Afterwards every box is
  // answered with a plain OK again.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, path}});
  SendMessageA(Frame(), WM_COMMAND, ID_FILE_SAVE_AS, 0);
  yrel::platform::AnswerEveryCall(IDOK);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(doc->IsModified());
  // With the file removed and the project marked modified, the file's return can come only from
  // the Save command below.
  std::filesystem::remove(path);
  doc->SetModifiedFlag(TRUE);
  SendMessageA(Frame(), WM_COMMAND, ID_FILE_SAVE, 0);
  EXPECT_TRUE(std::filesystem::exists(path)) << "saved again to its path";
  EXPECT_FALSE(doc->IsModified());

  // While this flag is set neither the close nor the exit command may take effect. It has to be
  // cleared again before the close that is meant to work.
  yrel::vba::SetMacroRunning(true);
  SendMessageA(Frame(), WM_COMMAND, ID_FILE_CLOSE, 0);
  EXPECT_TRUE(app->IsOpenProject(doc)) << "the engine keeps a project open while a macro runs";
  SendMessageA(Frame(), WM_COMMAND, ID_APP_EXIT, 0);
  EXPECT_TRUE(IsWindow(Frame())) << "and the main frame";
  yrel::vba::SetMacroRunning(false);
  SendMessageA(Frame(), WM_COMMAND, ID_FILE_CLOSE, 0);
  EXPECT_TRUE(app->Projects().empty());

  // The project was closed just before, so finding it by its path afterwards shows that Open
  // loaded it from the file.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, path}});
  SendMessageA(Frame(), WM_COMMAND, ID_FILE_OPEN, 0);
  yrel::platform::AnswerEveryCall(IDOK);
  EXPECT_TRUE(app->FindProjectByPath(path.c_str())) << "opened from the chosen file";
}

TEST_F(HostFrameMenus, KeysInAProjectsViewBecomeTheMainFramesCommands) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  HWND view = ViewOf(doc);
  ASSERT_TRUE(view);
  // The same key message as in the next press, but without Ctrl: it must be left to the view and
  // make no project.
  EXPECT_FALSE(Press(view, 'N', false)) << "N alone is no key of the table";
  EXPECT_EQ(app->Projects().size(), 1u);
  EXPECT_TRUE(Press(view, 'N', true));
  ASSERT_EQ(app->Projects().size(), 2u) << "Ctrl+N makes a new project";

  // A new project is added at the end of the list, so back() is the one Ctrl+N made.
  CKqvVbaDoc* made = app->Projects().back();
  // Saving once gives the project a path, so Ctrl+S has no name to ask for. The file is then
  // deleted so that its existence proves the second save.
  ASSERT_TRUE(SaveAs(made, File("Keys.qvb")));
  std::filesystem::remove(File("Keys.qvb"));
  made->SetModifiedFlag(TRUE);
  EXPECT_TRUE(Press(ViewOf(made), 'S', true));
  EXPECT_TRUE(std::filesystem::exists(File("Keys.qvb"))) << "Ctrl+S saves the active project";
  EXPECT_FALSE(made->IsModified());
}

// The print commands reach the active project's view: the framework prints
// it (one empty page: the view draws nothing) or shows it in a preview.
TEST_F(HostFrameMenus, ThePrintCommandsPrintAndPreviewTheActiveProjectsView) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  // Sanitized, the leak checker falls over the thread data of the print
  // plugin that printing loads: the pages are printed in the plain build.
#if !defined(__SANITIZE_ADDRESS__)
  for (UINT command : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT}) {
    // Each command prints to a file of its own, so the second cannot pass on the output of the
    // first.
    const std::string path = File(command == ID_FILE_PRINT ? "printed.pdf" : "direct.pdf");
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDOK, path}});
    SendMessageA(Frame(), WM_COMMAND, command, 0);
    yrel::platform::AnswerEveryCall(IDOK);
    ASSERT_TRUE(std::filesystem::exists(path)) << command;
    // rfind with position 0 matches at the start alone: the file must begin with the PDF
    // signature.
    EXPECT_EQ(Bytes(path).rfind("%PDF", 0), 0u) << command;
  }
#endif
  // Fetched before the preview opens, and used on both sides of it: the same frame has the preview
  // as its active view first and the project's view after Close.
  CFrameWnd* frame = ViewFrame(doc);
  ASSERT_TRUE(frame);
  SendMessageA(Frame(), WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
  auto* preview = DYNAMIC_DOWNCAST(CPreviewView, frame->GetActiveView());
  ASSERT_TRUE(preview) << "the preview takes the view's place";
  preview->Close();
  EXPECT_TRUE(DYNAMIC_DOWNCAST(CKqvVbaView, frame->GetActiveView()));
}

// Cascade sets the project frames off one from the other; tile lays them side by side.
TEST_F(HostFrameMenus, TheWindowCommandsCascadeAndTileTheProjectFrames) {
  CKqvVbaDoc* first = NewProject();
  CKqvVbaDoc* second = NewProject();
  ASSERT_TRUE(first && second);
  HWND a = ViewFrame(first)->m_hWnd, b = ViewFrame(second)->m_hWnd;
  auto place = [](HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  };
  SendMessageA(Frame(), WM_COMMAND, ID_WINDOW_TILE_HORZ, 0);
  // Both rectangles must be taken again after each command, as they are copies and do not follow
  // the windows.
  RECT ra = place(a), rb = place(b);
  // Horizontal tiling puts one frame above the other, and either may be the upper. Touching edges
  // pass: 0 to 300 and 300 to 600 do not overlap.
  EXPECT_TRUE(ra.bottom <= rb.top || rb.bottom <= ra.top) << "tiled frames do not overlap";
  SendMessageA(Frame(), WM_COMMAND, ID_WINDOW_CASCADE, 0);
  ra = place(a), rb = place(b);
  EXPECT_NE(ra.left, rb.left);
  EXPECT_NE(ra.top, rb.top);
  // Shifted frames must still share some height: 0 to 300 and 20 to 320 pass, as 300 > 20 and 320
  // > 0.
  EXPECT_TRUE(ra.bottom > rb.top && rb.bottom > ra.top) << "cascaded frames overlap";
}

// A pop-up opened from the project menu shows its items enabled, grayed and
// checked as the recorder and the project's mode are.
TEST_F(HostFrameMenus, AnOpenedPopupShowsTheRecorderAndDesignModeStates) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  HMENU bar = GetMenu(Frame());
  // Stops the test unless the bar has the seven pop-ups of kProject, because the positions used
  // next, 2 for View and 4 for Macros, count on them.
  ASSERT_EQ(GetMenuItemCount(bar), 7);
  HMENU view = GetSubMenu(bar, 2), macros = GetSubMenu(bar, 4);
  auto states = [&](HMENU popup, int index, std::initializer_list<UINT> ids) {
    // The frame updates the items when a pop-up is about to open. Without this message the states
    // read below would be those of the last opening.
    SendMessageA(Frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), index);
    std::vector<std::string> shown;
    for (UINT id : ids) {
      // For an ID the pop-up does not hold, GetMenuState returns all bits set. That reads as
      // "grayed checked", which no expectation here contains.
      const UINT state = GetMenuState(popup, id, MF_BYCOMMAND);
      shown.push_back(std::string(state & MF_GRAYED ? "grayed" : "enabled") + (state & MF_CHECKED ? " checked" : ""));
    }
    return shown;
  };
  using Shown = std::vector<std::string>;
  // The casts give all entries one type, so that `auto` deduces an initializer_list<UINT>. Its
  // array lives as long as this variable, which lets the list be passed several times.
  const auto recorder = {UINT{ID_RECORD_MACRO}, UINT{ID_PAUSE_RECORDING}, UINT{ID_RESUME_RECORDING},
                         UINT{ID_STOP_RECORDING}};
  EXPECT_EQ(states(macros, 4, recorder), (Shown{"enabled", "grayed", "grayed", "grayed"}));
  SendMessageA(Frame(), WM_COMMAND, ID_RECORD_MACRO, 0);
  ASSERT_TRUE(app->IsMacroRecording());
  // Pause and Resume are both enabled during a recording, whether or not it is paused; Record
  // alone is grayed.
  EXPECT_EQ(states(macros, 4, recorder), (Shown{"grayed", "enabled", "enabled", "enabled"}));
  SendMessageA(Frame(), WM_COMMAND, ID_STOP_RECORDING, 0);
  EXPECT_EQ(states(macros, 4, recorder), (Shown{"enabled", "grayed", "grayed", "grayed"}));

  // Puts the project in run mode, so that Design Mode starts unchecked and the command has a
  // change to show.
  doc->GetEngineProject()->put_Mode(APC_MODE_RUN);
  const auto editor = {UINT{ID_PROPERTIES_WINDOW}, UINT{ID_VBA_EDITOR}, UINT{ID_DESIGN_MODE}};
  EXPECT_EQ(states(view, 2, editor), (Shown{"enabled", "enabled", "enabled"}));
  SendMessageA(Frame(), WM_COMMAND, ID_DESIGN_MODE, 0);
  EXPECT_EQ(states(view, 2, editor), (Shown{"enabled", "enabled", "enabled checked"}));
  // The command toggles: this second one takes the project out of design mode again before the
  // fixture is torn down.
  SendMessageA(Frame(), WM_COMMAND, ID_DESIGN_MODE, 0);
}

// Opened projects join the File menu's recent files, newest first, kept in
// the profile; choosing one opens it, and one whose file is gone leaves the list.
TEST_F(HostFrameMenus, OpenedProjectsAreTheRecentFilesOfTheFileMenu) {
  // Opens the File menu as a user would, so the list is refreshed, and returns what its first four
  // recent-file slots show.
  auto recent = [&] {
    HMENU file = GetSubMenu(GetMenu(Frame()), 0);
    SendMessageA(Frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    std::vector<std::string> shown;
    for (UINT id = ID_FILE_MRU_FILE1; id < ID_FILE_MRU_FILE1 + 4; ++id) {
      char text[128] = {};
      // An unused slot has no menu item and yields no text; it is skipped, so the result's length
      // is the number of entries shown.
      if (!GetMenuStringA(file, id, text, sizeof text, MF_BYCOMMAND)) continue;
      std::string entry = text;
      if (GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED) entry += " (grayed)";
      // The shown name ends with the file's name.
      const size_t slash = entry.find_last_of("/\\");
      // Keeps the three characters of the number and drops the folders: "&1 /dir/Second.qvb"
      // becomes "&1 Second.qvb". The placeholder does not begin with "&" and stays whole.
      if (entry.rfind("&", 0) == 0 && slash != std::string::npos) entry = entry.substr(0, 3) + entry.substr(slash + 1);
      shown.push_back(entry);
    }
    return shown;
  };
  using Shown = std::vector<std::string>;
  EXPECT_EQ(recent(), Shown{"Recent File (grayed)"});
  for (const char* name : {"First.qvb", "Second.qvb"}) {
    CKqvVbaDoc* made = NewProject();
    ASSERT_TRUE(made && SaveAs(made, File(name)));
    made->SetModifiedFlag(FALSE);
    // Closes the project just saved, so that Load opens the file itself while no project of that
    // path is open.
    app->ProjectCloseAll();
    ASSERT_TRUE(Load(File(name))) << name;
    app->ProjectCloseAll();
  }
  // Second.qvb was loaded last and therefore stands first.
  EXPECT_EQ(recent(), (Shown{"&1 Second.qvb", "&2 First.qvb"}));
  // The profile holds the full path, although the comparison of the menu looks at the file name
  // alone.
  EXPECT_EQ(std::string(app->GetProfileString("Recent File List", "File1")), File("Second.qvb"));

  // The second slot holds First.qvb at this point. Opening it moves it to the front, and
  // Second.qvb slides to the second slot.
  SendMessageA(Frame(), WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
  EXPECT_TRUE(app->FindProjectByPath(File("First.qvb").c_str())) << "the second entry opens";
  EXPECT_EQ(recent(), (Shown{"&1 First.qvb", "&2 Second.qvb"}));
  app->ProjectCloseAll();

  // The file disappears while its entry is still in the second slot, so the same command now meets
  // a path it cannot open.
  std::filesystem::remove(File("Second.qvb"));
  SendMessageA(Frame(), WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
  EXPECT_TRUE(app->Projects().empty());
  EXPECT_EQ(recent(), Shown{"&1 First.qvb"}) << "a file that is gone leaves the list";
  // The entry must go from the profile as well, or the next start would bring it back.
  EXPECT_TRUE(std::string(app->GetProfileString("Recent File List", "File2")).empty());
}

// A new window shows the active project in a second frame; closing one of
// the two leaves the project open, closing the last closes it.
TEST_F(HostFrameMenus, ANewWindowIsASecondFrameOfTheActiveProject) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  doc->SetModifiedFlag(FALSE);
  // Taken while the project has one view, so it is surely the original frame when both are closed
  // below.
  CFrameWnd* first = ViewFrame(doc);
  ASSERT_TRUE(first);
  SendMessageA(Frame(), WM_COMMAND, ID_WINDOW_NEW, 0);
  std::vector<CFrameWnd*> frames;
  // GetNextView moves `at` on and sets it to null after the last view, which ends the loop.
  for (POSITION at = doc->GetFirstViewPosition(); at;)
    if (CView* view = doc->GetNextView(at)) frames.push_back(view->GetParentFrame());
  // Stops the test here on any other count, since both elements are indexed next.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_TRUE(dynamic_cast<CChildFrame*>(frames[1]));
  EXPECT_EQ(Bar(), kProject);
  SendMessageA(frames[1]->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(app->IsOpenProject(doc)) << "the project keeps its other frame";
  // Closing the last frame closes the project; its modified flag was cleared above, so no save
  // question comes up.
  SendMessageA(first->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(app->Projects().empty());
  EXPECT_EQ(Bar(), kMain);
}

}  // namespace host_menus
