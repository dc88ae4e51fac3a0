// The framework's drag and drop: a view that drags its data from a data
// source and is its own drop target, driven by queued pointer paths; data
// sources on the clipboard read back through data objects.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/Afx.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DragDrop.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/UiService.h"

namespace {

using yrel::platform::DragFinish;

// Drives a view that is both drag source and drop target along queued pointer paths, and puts data
// sources on the clipboard to read them back through COleDataObject. A left press fills a source
// and runs DoDragDrop, which calls the same view's drag methods before it returns; these record
// what the tests compare. The format registered here travels as a cached block, while CF_TEXT is
// mostly promised and rendered on request. Registering the same name again yields the same id, so
// calling this repeatedly is fine.
UINT OwnFormat() { return RegisterClipboardFormatA("Drag Test Items"); }

// Copies the bytes without a terminating null, so the block's size is the text's length. A movable
// block's handle is no pointer and must be locked for the copy. The caller gets the handle and
// passes it on.
HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

std::string Text(HGLOBAL block) {
  if (!block) return "<none>";
  std::string text(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalUnlock(block);
  return text;
}

// Renders CF_TEXT only when asked; counts its deletion.
class TextSource : public COleDataSource {
 public:
  explicit TextSource(int* deleted = nullptr) : deleted_(deleted) {}
  ~TextSource() override {
    // The counter is optional, as the source made for a drag passes none. A counter that is given
    // must outlive the source.
    if (deleted_) ++*deleted_;
  }
  BOOL OnRenderGlobalData(LPFORMATETC format, HGLOBAL* block) override {
    // FALSE tells the framework that this format cannot be rendered, and the block is left
    // untouched.
    if (format->cfFormat != CF_TEXT) return FALSE;
    ++renders;
    *block = Block("rendered");
    return TRUE;
  }
  int renders = 0;

 private:
  int* deleted_;
};

class DragDoc : public CDocument {
  DECLARE_DYNCREATE(DragDoc)
};
IMPLEMENT_DYNCREATE(DragDoc, CDocument)

// Drags its items on a left press; as a drop target it copies with Ctrl,
// else moves, and records what reaches it.
class DragView : public CView {
  DECLARE_DYNCREATE(DragView)
 public:
  void OnDraw(CDC*) override {}
  // A drop target is registered for a window, so this has to wait for WM_CREATE. If registration
  // fails, -1 makes the view's creation fail as well.
  int OnCreate(LPCREATESTRUCTA) { return target.Register(this) ? 0 : -1; }
  void OnLButtonDown(UINT, CPoint) {
    // The source can live on the stack because DoDragDrop returns only when the drag is over.
    TextSource source;
    source.CacheGlobalData(static_cast<CLIPFORMAT>(OwnFormat()), Block("items"));
    // Only promises the text. OnRenderGlobalData runs if a target asks for it, which the render
    // count makes visible.
    source.DelayRenderData(CF_TEXT);
    result = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // The count is copied out because the source dies with this handler.
    renders = source.renders;
    source.Empty();
    FORMATETC any{static_cast<CLIPFORMAT>(OwnFormat()), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // After Empty the source must deny a format it held a moment ago.
    emptied = source.GetDataObject()->QueryGetData(&any) == DV_E_FORMATETC;
  }
  DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keys, CPoint p) override {
    calls.push_back("enter " + At(p));
    return Choose(data, keys);
  }
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keys, CPoint p) override {
    calls.push_back("over " + At(p));
    return Choose(data, keys);
  }
  void OnDragLeave() override { calls.push_back("leave"); }
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint p) override {
    // Any effect other than copy is recorded as a move.
    calls.push_back("drop " + At(p) + (effect == DROPEFFECT_COPY ? " copy" : " move"));
    dropped = Text(data->GetGlobalData(static_cast<CLIPFORMAT>(OwnFormat())));
    droppedText = Text(data->GetGlobalData(CF_TEXT));
    return TRUE;
  }

  COleDropTarget target;
  // 99 and -1 are values no test expects, so a press that never reached the handler cannot pass
  // for a finished drag.
  DROPEFFECT result = 99;
  int renders = -1;
  bool emptied = false;
  std::vector<std::string> calls;
  std::string dropped, droppedText;

 private:
  static std::string At(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  // Runs on entering and on each move, so the effect follows the Ctrl key as it is at that moment:
  // without it the answer is a move, with MK_CONTROL a copy. Data without the registered format is
  // refused whatever the keys.
  static DROPEFFECT Choose(COleDataObject* data, DWORD keys) {
    if (!data->IsDataAvailable(static_cast<CLIPFORMAT>(OwnFormat()))) return DROPEFFECT_NONE;
    return keys & MK_CONTROL ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(DragView, CView)
BEGIN_MESSAGE_MAP(DragView, CView)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class DragFrame : public CFrameWnd {
  DECLARE_DYNCREATE(DragFrame)
};
IMPLEMENT_DYNCREATE(DragFrame, CFrameWnd)

class OleDragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<CWinApp>("Drag test");
    app_->AddDocTemplate(new CSingleDocTemplate(1, RUNTIME_CLASS(DragDoc), RUNTIME_CLASS(DragFrame), RUNTIME_CLASS(DragView)));
    // Creates the document, frame and view in one go; the view is then found as the frame's active
    // view.
    app_->OnFileNew();
    ASSERT_TRUE(app_->m_pMainWnd);
    view_ = DYNAMIC_DOWNCAST(DragView, static_cast<CFrameWnd*>(app_->m_pMainWnd)->GetActiveView());
    ASSERT_TRUE(view_);
    Drain();
  }
  // The window goes first, while the app still exists, and the messages this causes are drained
  // before the app is reset. The script and the clipboard outlive a test, so both are emptied to
  // keep them from reaching the next one.
  void TearDown() override {
    if (app_->m_pMainWnd) app_->m_pMainWnd->DestroyWindow();
    Drain();
    yrel::platform::ClearUiScript();
    app_.reset();
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }
  // Runs until the queue is empty, including messages posted by the handlers it dispatches.
  // WM_QUIT is swallowed.
  static void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message != WM_QUIT) DispatchMessageA(&msg);
  }
  std::unique_ptr<CWinApp> app_;
  DragView* view_ = nullptr;
};

TEST_F(OleDragDropTest, AViewDragsItsDataOntoItselfThroughItsDropTarget) {
  struct Case {
    const char* name;
    WPARAM keys;
    DragFinish finish;
    DROPEFFECT result;
    std::vector<std::string> calls;
    std::string dropped;
  } cases[] = {
      {"move", 0, DragFinish::Drop, DROPEFFECT_MOVE, {"enter 20,30", "over 40,50", "drop 40,50 move"}, "items"},
      {"copy with Ctrl", MK_CONTROL, DragFinish::Drop, DROPEFFECT_COPY,
       {"enter 20,30", "over 40,50", "drop 40,50 copy"}, "items"},
      {"cancelled with Escape", 0, DragFinish::Cancel, DROPEFFECT_NONE, {"enter 20,30", "over 40,50", "leave"}, ""},
  };
  for (const Case& c : cases) {
    view_->calls.clear();
    view_->dropped.clear();
    view_->droppedText.clear();
    // Posted, so nothing happens until Drain. That leaves time to queue the pointer path, which
    // DoDragDrop then consumes from inside the dispatched press.
    view_->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
    // The first point gives "enter 20,30" and the second "over 40,50"; the drop happens at the
    // last point. A cancelled drag ends in "leave" instead.
    yrel::platform::InjectDrag(view_->m_hWnd, {{20, 30}, {40, 50}}, c.keys, c.finish);
    Drain();
    EXPECT_EQ(view_->result, c.result) << c.name;
    EXPECT_EQ(view_->calls, c.calls) << c.name;
    EXPECT_EQ(view_->dropped, c.dropped) << c.name;
    EXPECT_EQ(view_->droppedText, c.dropped.empty() ? "" : "rendered") << c.name;
    // The target asks for the text once in OnDrop, so a drop renders once and a cancelled drag not
    // at all.
    EXPECT_EQ(view_->renders, c.dropped.empty() ? 0 : 1) << c.name << ": delayed data is rendered when asked";
    EXPECT_TRUE(view_->emptied) << c.name;
  }
}

TEST_F(OleDragDropTest, ARevokedTargetHearsNoDrag) {
  view_->target.Revoke();
  view_->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
  yrel::platform::InjectDrag(view_->m_hWnd, {{20, 30}});
  Drain();
  // With no registered target under the pointer the drag still runs to its end, but yields no
  // effect.
  EXPECT_EQ(view_->result, DROPEFFECT_NONE);
  EXPECT_TRUE(view_->calls.empty());
  // Revoking leaves the target object usable for a new registration.
  EXPECT_TRUE(view_->target.Register(view_));
  EXPECT_FALSE(view_->target.Register(view_)) << "one registration at a time";
}

TEST_F(OleDragDropTest, ADataSourceOnTheClipboardIsReadBackAndReleasedWhenReplaced) {
  int deleted = 0;
  // Made with new because the clipboard takes it over: the test never deletes it and follows its
  // end through the counter.
  auto* first = new TextSource(&deleted);
  first->CacheGlobalData(static_cast<CLIPFORMAT>(OwnFormat()), Block("first items"));
  first->DelayRenderData(CF_TEXT);
  first->SetClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), first);
  EXPECT_EQ(deleted, 0) << "the clipboard keeps it";

  COleDataObject clip;
  ASSERT_TRUE(clip.AttachClipboard());
  EXPECT_TRUE(clip.IsDataAvailable(static_cast<CLIPFORMAT>(OwnFormat())));
  EXPECT_TRUE(clip.IsDataAvailable(CF_TEXT));
  EXPECT_FALSE(clip.IsDataAvailable(CF_DIB));
  HGLOBAL items = clip.GetGlobalData(static_cast<CLIPFORMAT>(OwnFormat()));
  EXPECT_EQ(Text(items), "first items");
  // Each block obtained from the data object belongs to the caller.
  GlobalFree(items);
  HGLOBAL text = clip.GetGlobalData(CF_TEXT);
  EXPECT_EQ(Text(text), "rendered");
  GlobalFree(text);
  EXPECT_EQ(clip.GetGlobalData(CF_DIB), nullptr);
  clip.BeginEnumFormats();
  std::vector<UINT> formats;
  FORMATETC f;
  while (clip.GetNextFormat(&f)) formats.push_back(f.cfFormat);
  // Formats are listed in the order they were added, the promised one included.
  EXPECT_EQ(formats, (std::vector<UINT>{OwnFormat(), CF_TEXT}));
  // Lets go before the replacement, so that the deletion below hangs on the clipboard alone.
  clip.Release();

  auto* second = new TextSource(&deleted);
  second->CacheGlobalData(CF_TEXT, Block("second"));
  second->SetClipboard();
  EXPECT_EQ(deleted, 1) << "the first source was let go";
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), second);
  EXPECT_FALSE(IsClipboardFormatAvailable(OwnFormat()));
  // Flushing leaves the data on the clipboard without its source, so the second source is deleted,
  // there is no owner any more, and the text can still be read.
  COleDataSource::FlushClipboard();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
  ASSERT_TRUE(clip.AttachClipboard());
  HGLOBAL kept = clip.GetGlobalData(CF_TEXT);
  EXPECT_EQ(Text(kept), "second") << "flushing keeps the data";
  GlobalFree(kept);
}

TEST_F(OleDragDropTest, ADataSourceHandsOutCopiesAndRefusesWhatItDoesNotHold) {
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, Block("one"));
  source.CacheGlobalData(CF_TEXT, Block("two"));  // replaces the first
  COleDataObject data;
  // FALSE means that the data object does not take over the reference, which stays with the source
  // on the stack.
  data.Attach(source.GetDataObject(), FALSE);
  HGLOBAL a = data.GetGlobalData(CF_TEXT);
  HGLOBAL b = data.GetGlobalData(CF_TEXT);
  EXPECT_NE(a, b);
  EXPECT_EQ(Text(a), "two");
  EXPECT_EQ(Text(b), "two");
  GlobalFree(a);
  GlobalFree(b);
  FORMATETC wanted{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
  // The format is held in both queries, so the errors name what does not fit: first the medium,
  // then the aspect.
  EXPECT_EQ(source.GetDataObject()->QueryGetData(&wanted), DV_E_TYMED);
  wanted = FORMATETC{CF_TEXT, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL};
  EXPECT_EQ(source.GetDataObject()->QueryGetData(&wanted), DV_E_DVASPECT);
  source.DelayRenderData(CF_DIB);
  // A promised format passes the lookup but still needs a renderer, and a plain COleDataSource has
  // none.
  EXPECT_EQ(data.GetGlobalData(CF_DIB), nullptr) << "the base renders nothing";
  IUnknown* unknown = nullptr;
  ASSERT_EQ(source.GetDataObject()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  unknown->Release();
  // QueryInterface added a reference and Release took it back, so only the initial one is left.
  EXPECT_EQ(source.m_dwRef, 1);
}

}  // namespace
