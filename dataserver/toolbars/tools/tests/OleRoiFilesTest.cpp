#include <string>
#include <vector>

#include "dataserver/document/tests/DispatchCalls.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/tools/OleRoiFiles.h"
#include "dataserver/toolbars/tools/tests/RoiListFixture.h"

namespace {

// The session's end of the overlay-edit pipe: records what it is told.
struct PipeEnd final : IOverlayEditPipe {
  LinkResult OnOverlayChanged() override {
    calls.push_back("changed");
    // The answer steers the loader: with 1 it goes on to refresh and attach, with 0 it stops after
    // this call.
    return editorOpen ? 1 : 0;
  }
  LinkResult RefreshOverlay() override {
    calls.push_back("refresh");
    return 1;
  }
  LinkResult AttachOverlay(LinkWord overlay) override {
    calls.push_back("attach");
    // The overlay travels as a plain integer and is turned back into a pointer for comparison; no
    // reference is taken.
    attached = reinterpret_cast<CVectorOverlay*>(overlay);
    return 1;
  }
  bool editorOpen = true;
  std::vector<std::string> calls;
  CVectorOverlay* attached = nullptr;
};

struct Session final : IRoiFilesOwner {
  COleRecording* GetScanRecording() override { return recording; }
  IOverlayEditPipe* GetOverlayEditPipe() override { return &pipe; }
  // Null until a test sets it, which gives the case of an owner without a scan recording.
  COleRecording* recording = nullptr;
  PipeEnd pipe;
};

class OleRoiFilesTest : public RoiListTest {
 protected:
  void SetUp() override {
    RoiListTest::SetUp();
    CVectorOverlay* two = Regions(2);
    CVectorOverlay* three = Regions(3);
    // The file names fix the order: a.rls becomes index 0 and b.rls index 1.
    Put("a.rls", FileBytes("two regions", Block(*two)));
    Put("b.rls", FileBytes("three regions", Block(*three)));
    // The overlays were needed for their bytes alone, which are now in the files, so the fixture's
    // references are dropped.
    two->DropUse();
    three->DropUse();
    session.recording = new COleRecording;
  }
  void TearDown() override {
    session.recording->Release();
    RoiListTest::TearDown();
  }
  // The results are checked for their exact variant type. A wrong type yields -99 here and 99
  // below, values that no test expects.
  static LONG Long(VARIANT v) { return V_VT(&v) == VT_I4 ? V_I4(&v) : -99; }
  static SHORT Bool(VARIANT v) { return V_VT(&v) == VT_I2 ? V_I2(&v) : SHORT(99); }
  static std::string Text(VARIANT v) {
    // The variant owns its string, so it is cleared once the text is copied. The marker keeps a
    // missing string apart from an empty one, which is the valid answer for a bad index.
    std::string text = V_VT(&v) == VT_BSTR ? yrel::com::BstrToUtf8(V_BSTR(&v)) : "<none>";
    VariantClear(&v);
    return text;
  }
  Session session;
};

TEST_F(OleRoiFilesTest, MacrosListTheRegionListsByDispid) {
  auto* files = new COleRoiFiles;
  // FALSE asks for the interface without an added reference, so it is not released separately and
  // must not be used after ExternalRelease.
  IDispatch* dispatch = files->GetIDispatch(FALSE);
  EXPECT_EQ(Long(Call(dispatch, 1)), 2);
  EXPECT_EQ(Text(Call(dispatch, 2, {I4(0)})), "two regions");
  EXPECT_EQ(Text(Call(dispatch, 2, {I4(1)})), "three regions");
  EXPECT_EQ(Text(Call(dispatch, 2, {I4(-1)})), "");
  EXPECT_EQ(Text(Call(dispatch, 2, {I4(2)})), "");
  files->ExternalRelease();
}

TEST_F(OleRoiFilesTest, AListLoadsIntoTheScanOrBleachRegionsAndTellsTheViews) {
  auto* files = new COleRoiFiles;
  files->SetOwner(&session);
  IDispatch* dispatch = files->GetIDispatch(FALSE);
  CVectorOverlay* scan = session.recording->GetRoiOverlay();
  CVectorOverlay* bleach = session.recording->GetBleachOverlay();
  // Numbers 3 and 4 load into the scan and the bleach regions. Index 1 is the list with three
  // regions, so the element counts show both the right list and the right target.
  EXPECT_EQ(Bool(Call(dispatch, 3, {I4(1)})), VARIANT_TRUE);
  EXPECT_EQ(scan->GetElementCount(), 3);
  EXPECT_EQ(bleach->GetElementCount(), 0);
  EXPECT_EQ(session.pipe.calls, (std::vector<std::string>{"changed", "refresh", "attach"}));
  EXPECT_EQ(session.pipe.attached, scan);

  session.pipe.calls.clear();
  session.pipe.editorOpen = false;
  EXPECT_EQ(Bool(Call(dispatch, 4, {I4(0)})), VARIANT_TRUE);
  EXPECT_EQ(bleach->GetElementCount(), 2);
  EXPECT_EQ(scan->GetElementCount(), 3);
  EXPECT_EQ(session.pipe.calls, std::vector<std::string>{"changed"}) << "no editor: the views are not asked";

  session.pipe.calls.clear();
  // Just below and just above the valid range of 0 to 1. A refused index must not reach the pipe
  // either.
  for (LONG index : {-1, 2}) {
    EXPECT_EQ(Bool(Call(dispatch, 3, {I4(index)})), VARIANT_FALSE) << index;
    EXPECT_EQ(Bool(Call(dispatch, 4, {I4(index)})), VARIANT_FALSE) << index;
  }
  EXPECT_TRUE(session.pipe.calls.empty());
  files->ExternalRelease();
}

TEST_F(OleRoiFilesTest, LoadingNeedsAnOwnerWithAScanRecording) {
  auto* files = new COleRoiFiles;
  IDispatch* dispatch = files->GetIDispatch(FALSE);
  EXPECT_EQ(Bool(Call(dispatch, 3, {I4(0)})), VARIANT_FALSE) << "no owner";
  Session empty;
  files->SetOwner(&empty);
  EXPECT_EQ(Bool(Call(dispatch, 3, {I4(0)})), VARIANT_FALSE) << "no scan recording";
  files->ExternalRelease();
}

TEST_F(OleRoiFilesTest, ADamagedBlockStillLoadsAndLeavesTheOverlayWhole) {
  CVectorOverlay* one = Regions(1);
  std::string block = Block(*one);
  one->DropUse();
  block[200] = 77;  // the first element's kind
  // Removes the two lists from the setup, so that the damaged one is the single entry and has
  // index 0.
  std::filesystem::remove_all(folder);
  Put("bad.rls", FileBytes("bad", block));
  auto* files = new COleRoiFiles;
  files->SetOwner(&session);
  IDispatch* dispatch = files->GetIDispatch(FALSE);
  ASSERT_EQ(Long(Call(dispatch, 1)), 1);
  CVectorOverlay* scan = session.recording->GetRoiOverlay();
  EXPECT_EQ(Bool(Call(dispatch, 3, {I4(0)})), VARIANT_TRUE) << "the load's outcome is not the answer";
  EXPECT_EQ(scan->GetElementCount(), 0) << "the damaged element is not taken";
  // The pipe is told even though no element was taken, since the overlay's content may have
  // changed.
  EXPECT_EQ(session.pipe.calls, (std::vector<std::string>{"changed", "refresh", "attach"}));
  EXPECT_EQ(Contents("bad.rls"), FileBytes("bad", block)) << "the list itself is left as it was";
  // The overlay still takes a sound block afterwards.
  CVectorOverlay* two = Regions(2);
  const std::string sound = Block(*two);
  two->DropUse();
  EXPECT_TRUE(scan->LoadFromBuffer(reinterpret_cast<const BYTE*>(sound.data()), sound.size(), 1.0, 1.0));
  EXPECT_EQ(scan->GetElementCount(), 2);
  files->ExternalRelease();
}

TEST_F(OleRoiFilesTest, TheCatalogueStaysAsBuiltUntilReload) {
  auto* files = new COleRoiFiles;
  files->SetOwner(&session);
  IDispatch* dispatch = files->GetIDispatch(FALSE);
  CVectorOverlay* four = Regions(4);
  // Written after the object exists, so it must not show up before the reload.
  Put("c.rls", FileBytes("four regions", Block(*four)));
  four->DropUse();
  EXPECT_EQ(Long(Call(dispatch, 1)), 2);
  std::filesystem::remove(folder / "b.rls");
  EXPECT_EQ(Bool(Call(dispatch, 3, {I4(1)})), VARIANT_TRUE) << "the block was read when the catalogue was built";
  EXPECT_EQ(Bool(Call(dispatch, 5)), VARIANT_TRUE);
  // One file was added and one removed, so the count is 2 before and after. The title at index 1
  // is what proves the reload.
  EXPECT_EQ(Long(Call(dispatch, 1)), 2);
  EXPECT_EQ(Text(Call(dispatch, 2, {I4(1)})), "four regions");
  files->ExternalRelease();
}

}  // namespace
