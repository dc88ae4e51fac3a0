/*
 * Provides the shared fixture for bars that list regions, written as a template so that each bar
 * type gets the same surroundings. SetUp builds the image store, reaches it through a link in the
 * host frame, and only then opens the bar and gives it the overlay. Tests draw regions into the
 * overlay, act on the bar through messages as a user would, and read back list lines, table rows
 * and recorded commands. Teardown runs the other way, with the store released after the bar and
 * the frame are gone.
 */
#pragma once
// The region bars' tests: a bar of type Bar in the host frame over a
// two-channel recording (12-bit and 8-bit), its view's overlay, a clean
// region list folder, and scripted answers to the save question and the
// list name dialog.
#include <memory>
#include <string>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/tools/tests/RoiListFixture.h"

// Answers the bar's request for the channel colours from the store. The link passes the address
// for the result as a plain word, which is turned back into a pointer here; with no store set it
// returns 0 and writes nothing.
struct RegionRecordingServer : IImageDataLink {
  CImageDataStore* store = nullptr;
  LinkResult GetChannelColorTable(LinkWord out) override {
    return store ? store->GetChannelColorTable(reinterpret_cast<CChannelColorTable**>(out)) : 0;
  }
};

// Makes one channel per given type and names them Ch1, Ch2 and so on. The caller owns the store
// and must call Release on it.
inline CImageDataStore* MakeRegionStore(std::vector<int> types) {
  auto* store = new CImageDataStore;
  store->Allocate(static_cast<int>(types.size()), 1, 1, 2, 2, types.data(), 0, nullptr);
  CChannelColorTable* table = nullptr;
  store->GetChannelColorTable(&table);
  for (size_t i = 0; i < types.size(); ++i) table->SetChannelName(static_cast<int>(i), ("Ch" + std::to_string(i + 1)).c_str());
  // Gives back the use obtained by GetChannelColorTable above; the names stay in the store's
  // table.
  table->DropUse();
  return store;
}

template <class Bar>
class RegionBarTest : public RoiListTest {
 protected:
  void SetUp() override {
    RoiListTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "RegionBarTest";
    for (const char* key : {"LineWidth", "Color", "ThresholdLowColor", "ThresholdHighColor", "SpotSize"})
      WriteProfileStringValue("RoiEditorFlags", key, nullptr);
    for (const char* key : {"Diagram", "Image", "Mono"}) WriteProfileStringValue("SpectralRoi", key, nullptr);
    store = MakeRegionStore({kImageType12Bit, kImageType8Bit});
    server.store = store;
    host = BarHostFrame::Open(RECT{10, 10, 610, 950});
    ASSERT_NE(host, nullptr);
    // Linked before the bar opens, so the bar can already ask for the channels while it is being
    // set up.
    host->m_imageData.m_linkA = &server;
    overlay = new CVectorOverlay;
    bar = Open();
    ASSERT_NE(bar, nullptr);
    bar->SetOverlay(overlay);
    host->TakeCommands();
  }
  void TearDown() override {
    // The bars go first because they still refer to the overlay and the frame. The store is
    // released last, since the link points at it up to then.
    bars.clear();
    overlay->DropUse();
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    store->Release();
    RoiListTest::TearDown();
  }
  Bar* Open() {
    bars.push_back(std::make_unique<Bar>());
    Bar* made = bars.back().get();
    if (!host->AddBar(made, true, false) || !host->ShowBar(made, TRUE)) return nullptr;
    host->TakeCommands();
    return made;
  }
  // Region i: a rectangle 10 + 2i wide and 20 high with its corner at (10 i, 5), as a view draws it.
  void Draw(int count) {
    for (int i = 0; i < count; ++i) {
      // Numbering goes on from the elements already there, so repeated calls add new regions.
      // Element 1 runs from (10, 5) to (22, 25) and is 12 wide. The bar is told once, after the
      // last one is added.
      const int n = overlay->GetElementCount();
      const OverlayPoint k[] = {{10.0 * n, 5}, {10.0 * n + 10 + 2 * n, 25}};
      overlay->AddElement(kOverlayRectangle, k, 2);
    }
    bar->OnOverlayChanged();
  }
  static void Click(CKqvToolbarControl& toolbar, int id) {
    RECT r{};
    ASSERT_TRUE(toolbar.GetButtonRectById(id, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    toolbar.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
  }
  void Command(int id) { bar->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  void Select(int line) {
    // A list box does not notify its parent when its selection is set by message, so the
    // notification a mouse click would cause is sent by hand.
    bar->m_listBox.SendMessage(LB_SETCURSEL, line, 0);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(kRoiListBox, LBN_SELCHANGE), reinterpret_cast<LPARAM>(bar->m_listBox.m_hWnd));
    Pump();
  }
  int Lines() { return static_cast<int>(bar->m_listBox.SendMessage(LB_GETCOUNT, 0, 0)); }
  std::string Line(int i) {
    char text[128] = {};
    bar->m_listBox.SendMessage(LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    return text;
  }
  int LineOf(const std::string& text) {
    for (int i = 0; i < Lines(); ++i)
      if (Line(i) == text) return i;
    return -1;
  }
  static void Answer(int box, const char* name) { AnswerBoxesAndName(box, name); }
  // Takes the recorded user interface calls and keeps the message boxes. Calls of other kinds are
  // dropped with them, so read those before calling this.
  static std::vector<yrel::platform::UiCall> Boxes() {
    std::vector<yrel::platform::UiCall> boxes;
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (call.kind == yrel::platform::UiKind::Box) boxes.push_back(call);
    return boxes;
  }
  static std::string Text(CWnd& w) {
    char buffer[64] = {};
    ::GetWindowTextA(w.m_hWnd, buffer, sizeof buffer);
    return buffer;
  }
  // A control counts as shown when it is both visible and enabled.
  static bool Shown(CWnd& w) { return ::IsWindowVisible(w.m_hWnd) && ::IsWindowEnabled(w.m_hWnd); }
  std::vector<std::string> RowNumbers() {
    std::vector<std::string> numbers;
    for (int row = 0; row < CRoiTableDialogBar::kRows; ++row)
      if (Shown(bar->m_rowChecks[row])) numbers.push_back(Text(bar->m_rowChecks[row]));
    return numbers;
  }
  // Keeps the ids whatever their notification code is, and empties the frame's record.
  std::vector<int> CommandIds() {
    std::vector<int> ids;
    for (const auto& c : host->TakeCommands()) ids.push_back(c.id);
    return ids;
  }

  RegionRecordingServer server;
  CImageDataStore* store = nullptr;
  BarHostFrame* host = nullptr;
  CVectorOverlay* overlay = nullptr;
  std::vector<std::unique_ptr<Bar>> bars;
  // The bar opened by SetUp, on which the helpers act. Opening another one does not change this
  // pointer.
  Bar* bar = nullptr;
};
