// Drags through the process's own windows, driven by queued pointer paths,
// and the clipboard reached through data objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/com/UnknownImpl.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DragDrop.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

using yrel::platform::DragFinish;
using yrel::platform::InjectDrag;

// Offers byte blocks in global memory under their formats.
class BlockData final : public yrel::com::UnknownImpl<IDataObject> {
 public:
  // Blocks keep the order they were added in. EnumFormatEtc lists them in that order, and GetData
  // serves the first one that matches.
  void Add(UINT format, std::string bytes) { blocks_.push_back({format, std::move(bytes)}); }
  // Each call hands out a fresh copy of the bytes. The cleared medium has no release object, so
  // the block belongs to the caller, who frees it with ReleaseStgMedium.
  STDMETHODIMP GetData(FORMATETC* f, STGMEDIUM* m) override {
    for (const auto& [format, bytes] : blocks_)
      if (format == f->cfFormat && (f->tymed & TYMED_HGLOBAL)) {
        // A moveable block is known by a handle, not an address, so it has to be locked before the
        // bytes can be copied in.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        *m = STGMEDIUM{};
        m->tymed = TYMED_HGLOBAL;
        m->hGlobal = block;
        return S_OK;
      }
    return DV_E_FORMATETC;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
    std::vector<FORMATETC> list;
    for (const auto& b : blocks_) list.push_back({static_cast<CLIPFORMAT>(b.first), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return yrel::com::CreateFormatEtcEnum(list.data(), static_cast<ULONG>(list.size()), out);
  }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  // Reads the reference count without changing it: Release returns what is left after the extra
  // AddRef is undone.
  ULONG Count() { AddRef(); return Release(); }

 private:
  std::vector<std::pair<UINT, std::string>> blocks_;
};

// The usual rule: Escape cancels, releasing the button drops.
class Source final : public yrel::com::UnknownImpl<IDropSource> {
 public:
  // Escape is tested first, so it cancels even when the button is already up. Both ending codes
  // are success codes, so callers must compare them by value; SUCCEEDED does not tell them from
  // S_OK.
  STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return keys & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
  }
  STDMETHODIMP GiveFeedback(DWORD effect) override {
    // One entry for each call, so the size of the list tells how many steps the drag made.
    feedback.push_back(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  std::vector<DWORD> feedback;
};

// Records its calls as "enter x,y", "over x,y", "leave", "drop x,y" in the
// client coordinates of its window; answers copy with Ctrl, else `effect`.
class Target final : public yrel::com::UnknownImpl<IDropTarget> {
 public:
  explicit Target(HWND window, DWORD effect = DROPEFFECT_MOVE) : window_(window), effect_(effect) {}
  STDMETHODIMP DragEnter(IDataObject*, DWORD keys, POINTL p, DWORD* effect) override {
    return Answer("enter", keys, p, effect);
  }
  STDMETHODIMP DragOver(DWORD keys, POINTL p, DWORD* effect) override { return Answer("over", keys, p, effect); }
  STDMETHODIMP DragLeave() override {
    calls.push_back("leave");
    return S_OK;
  }
  STDMETHODIMP Drop(IDataObject*, DWORD keys, POINTL p, DWORD* effect) override { return Answer("drop", keys, p, effect); }
  std::vector<std::string> calls;

 private:
  // On entry `*effect` holds the effects the source allows, and the answer only masks it. With
  // copy (1) allowed and a target that wants move (2), 1 & 2 leaves 0, DROPEFFECT_NONE. With copy
  // and move (3) allowed and Ctrl held, 3 & 1 leaves copy.
  HRESULT Answer(const char* what, DWORD keys, POINTL p, DWORD* effect) {
    POINT c{p.x, p.y};
    ScreenToClient(window_, &c);
    calls.push_back(std::string(what) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    *effect &= keys & MK_CONTROL ? DROPEFFECT_COPY : effect_;
    return S_OK;
  }
  HWND window_;
  DWORD effect_;
};

class DragDropTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // The two windows lie apart, with source_ ending at x 310 and over_ starting at 400. A client
    // x of -200 in over_ therefore falls on source_, where no target is registered.
    source_ = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 20, 310, 220});
    over_ = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{400, 20, 700, 320});
    DrainQueue();
  }
  HWND source_ = nullptr;
  HWND over_ = nullptr;
};

TEST_F(DragDropTest, ADragFollowsItsPathOverTheRegisteredWindow) {
  struct Case {
    const char* name;
    // The first point gives "enter" and later ones inside the window give "over". The finish then
    // adds "drop" or "leave" without another "over".
    std::vector<POINT> path;  // client points of the target window
    WPARAM keys;
    DragFinish finish;
    DWORD allowed;
    DWORD targetEffect;
    // DoDragDrop still returns DRAGDROP_S_DROP when the button is released over nothing or over a
    // refusing target. Only the effect, DROPEFFECT_NONE, shows that nothing was dropped.
    HRESULT result;
    DWORD effect;
    std::vector<std::string> calls;
  } cases[] = {
      {"move", {{5, 5}, {50, 40}}, 0, DragFinish::Drop, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE,
       DRAGDROP_S_DROP, DROPEFFECT_MOVE, {"enter 5,5", "over 50,40", "drop 50,40"}},
      {"copy with Ctrl", {{5, 5}}, MK_CONTROL, DragFinish::Drop, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE,
       DRAGDROP_S_DROP, DROPEFFECT_COPY, {"enter 5,5", "drop 5,5"}},
      {"cancelled", {{5, 5}, {6, 6}}, 0, DragFinish::Cancel, DROPEFFECT_MOVE, DROPEFFECT_MOVE, DRAGDROP_S_CANCEL,
       DROPEFFECT_NONE, {"enter 5,5", "over 6,6", "leave"}},
      {"left before the drop", {{5, 5}, {-200, 5}}, 0, DragFinish::Drop, DROPEFFECT_MOVE, DROPEFFECT_MOVE,
       DRAGDROP_S_DROP, DROPEFFECT_NONE, {"enter 5,5", "leave"}},
      {"an effect the source does not allow", {{5, 5}}, 0, DragFinish::Drop, DROPEFFECT_COPY, DROPEFFECT_MOVE,
       DRAGDROP_S_DROP, DROPEFFECT_NONE, {"enter 5,5", "leave"}},
      {"a target that refuses", {{5, 5}}, 0, DragFinish::Drop, DROPEFFECT_MOVE, DROPEFFECT_NONE, DRAGDROP_S_DROP,
       DROPEFFECT_NONE, {"enter 5,5", "leave"}},
  };
  for (const Case& c : cases) {
    auto* data = new BlockData;
    auto* source = new Source;
    auto* target = new Target(over_, c.targetEffect);
    ASSERT_EQ(RegisterDragDrop(over_, target), S_OK) << c.name;
    // The whole path is queued beforehand because DoDragDrop does not return until the drag has
    // ended.
    InjectDrag(over_, c.path, c.keys, c.finish);
    // A value that is no valid result, so the check below proves DoDragDrop wrote the effect, also
    // when it is DROPEFFECT_NONE.
    DWORD effect = 12345;
    EXPECT_EQ(DoDragDrop(data, source, c.allowed, &effect), c.result) << c.name;
    EXPECT_EQ(effect, c.effect) << c.name;
    EXPECT_EQ(target->calls, c.calls) << c.name;
    // Feedback is asked for once per path point, even for a point outside the target, and not
    // again for the finish.
    EXPECT_EQ(source->feedback.size(), c.path.size()) << c.name;
    EXPECT_EQ(RevokeDragDrop(over_), S_OK);
    // Registration holds a reference of its own. Release can reach zero here only because
    // RevokeDragDrop has given that one back.
    EXPECT_EQ(target->Release(), 0u) << "revoking lets the target go";
    source->Release();
    data->Release();
  }
}

TEST_F(DragDropTest, AChildWindowIsServedByItsRegisteredAncestor) {
  // The child is not registered itself, so the search for a target has to climb to over_.
  HWND child = Make(over_, WS_CHILD | WS_VISIBLE, RECT{20, 20, 120, 120});
  auto* target = new Target(over_);
  ASSERT_EQ(RegisterDragDrop(over_, target), S_OK);
  InjectDrag(child, {{10, 10}});
  auto* data = new BlockData;
  auto* source = new Source;
  DWORD effect = 0;
  EXPECT_EQ(DoDragDrop(data, source, DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  // The path is given in the child's client points, but the target records points of over_. The
  // expected text is mapped through the screen: with the child at 20,20, the point 10,10 becomes
  // 30,30.
  POINT p{10, 10};
  ClientToScreen(child, &p);
  ScreenToClient(over_, &p);
  const std::string at = std::to_string(p.x) + "," + std::to_string(p.y);
  EXPECT_EQ(target->calls, (std::vector<std::string>{"enter " + at, "drop " + at}));
  RevokeDragDrop(over_);
  target->Release();
  source->Release();
  data->Release();
}

TEST_F(DragDropTest, WithoutQueuedInputAHeadlessDragIsCancelledAtOnce) {
  auto* data = new BlockData;
  auto* source = new Source;
  // Neither DROPEFFECT_NONE nor the allowed copy, so a call that left the effect alone would be
  // noticed.
  DWORD effect = 7;
  EXPECT_EQ(DoDragDrop(data, source, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(DoDragDrop(nullptr, source, DROPEFFECT_COPY, &effect), E_INVALIDARG);
  source->Release();
  data->Release();
}

TEST_F(DragDropTest, RegistrationIsOnePerLiveWindow) {
  auto* target = new Target(over_);
  EXPECT_EQ(RegisterDragDrop(over_, target), S_OK);
  // The refused second registration must not keep a reference, or the final Release would not
  // return zero.
  EXPECT_EQ(RegisterDragDrop(over_, target), DRAGDROP_E_ALREADYREGISTERED);
  // A handle that names no window, as opposed to a live window with a null target in the next
  // check.
  EXPECT_EQ(RegisterDragDrop(reinterpret_cast<HWND>(0x7777), target), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RegisterDragDrop(source_, nullptr), E_INVALIDARG);
  EXPECT_EQ(RevokeDragDrop(over_), S_OK);
  EXPECT_EQ(RevokeDragDrop(over_), DRAGDROP_E_NOTREGISTERED);
  EXPECT_EQ(target->Release(), 0u);
}

// Takes the length from the block's size instead of stopping at a zero byte, so binary data comes
// back whole. The block stays the caller's to free.
std::string BlockText(HGLOBAL block) {
  std::string text(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalUnlock(block);
  return text;
}

TEST_F(DragDropTest, ADataObjectOnTheClipboardIsRenderedAndReadBack) {
  const UINT own = RegisterClipboardFormatA("Test Image Items");
  auto* data = new BlockData;
  // Six bytes, because CF_TEXT data carries its terminating zero.
  data->Add(CF_TEXT, std::string("hello", 6));
  // The length is given because the data has a zero byte in the middle; without it the string
  // would end after two bytes.
  data->Add(own, std::string("\x01\x02\x00\x03", 4));
  ASSERT_EQ(OleSetClipboard(data), S_OK);
  EXPECT_EQ(OleIsCurrentClipboard(data), S_OK);
  EXPECT_TRUE(IsClipboardFormatAvailable(own));

  IDataObject* clip = nullptr;
  ASSERT_EQ(OleGetClipboard(&clip), S_OK);
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(clip->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  std::vector<UINT> seen;
  FORMATETC f;
  while (formats->Next(1, &f, nullptr) == S_OK) seen.push_back(f.cfFormat);
  formats->Release();
  // The formats must come back in the order they were added, with nothing extra listed.
  EXPECT_EQ(seen, (std::vector<UINT>{CF_TEXT, own}));
  FORMATETC want{static_cast<CLIPFORMAT>(own), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  ASSERT_EQ(clip->GetData(&want, &medium), S_OK);
  EXPECT_EQ(BlockText(medium.hGlobal), std::string("\x01\x02\x00\x03", 4));
  ReleaseStgMedium(&medium);
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
  want.tymed = TYMED_ISTREAM;
  // A format that is present but asked for in the wrong medium gets its own error. BlockData would
  // answer DV_E_FORMATETC here, so the clipboard's object does not merely pass on its reply.
  EXPECT_EQ(clip->GetData(&want, &medium), DV_E_TYMED);
  want.cfFormat = CF_DIB;
  want.tymed = TYMED_HGLOBAL;
  EXPECT_EQ(clip->QueryGetData(&want), DV_E_FORMATETC);
  clip->Release();

  // Another writer replaces the contents: the object is no longer current,
  // and setting null does not take the other writer's data away.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 2);
  // A successful SetClipboardData gives the block to the system, so the test must not free it.
  SetClipboardData(CF_TEXT, other);
  CloseClipboard();
  EXPECT_EQ(OleIsCurrentClipboard(data), S_FALSE);
  EXPECT_EQ(OleSetClipboard(nullptr), S_OK);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  // A count of one is the test's own reference, so neither the clipboard nor the released `clip`
  // still holds the object.
  EXPECT_EQ(data->Count(), 1u) << "the clipboard let the object go";
  data->Release();
  // The clipboard outlives the test, so it is emptied again for whatever runs next.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(DragDropTest, AMediumWithAReleaseObjectReleasesItInsteadOfFreeing) {
  auto* owner = new BlockData;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = block;
  medium.pUnkForRelease = owner;
  // This reference belongs to the medium. ReleaseStgMedium gives it back, taking the count from
  // two to one.
  owner->AddRef();
  ReleaseStgMedium(&medium);
  EXPECT_EQ(owner->Count(), 1u);
  EXPECT_EQ(GlobalSize(block), 4u) << "the block still lives";
  // With a release object set, the block's lifetime is the owner's business, so it has to be freed
  // here by hand.
  GlobalFree(block);
  owner->Release();
}

}  // namespace
