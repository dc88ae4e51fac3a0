// The view manager's region and measurement links between the document and
// the views of a real image window: the region editor's calls reach the
// current XY view and its edits come back; the FCS markers' conversions,
// overlay and moved position; the region clipboard's notices to the views.
#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/tests/ImageWindowViewTest.h"

namespace {

// The region editor's end: counts what comes up the pipe.
struct EditorEnd final : IRoiEditorLink {
  // The comma counts the notice and then answers 1, so the answer doesn't depend on how many came
  // before.
  LinkResult OnViewChanged() override { return ++viewChanged, 1; }
  LinkResult OnMouseModeChanged() override { return ++modeChanged, 1; }
  LinkResult OnOverlayChanged() override { return ++overlayChanged, 1; }
  int viewChanged = 0, modeChanged = 0, overlayChanged = 0;
};

// The FCS markers' end: counts the view's notices and tells the stage's orientation.
struct MarkerEnd final : IFcsPositionLink {
  LinkResult MarkerPositionChanged() override { return ++moved, 1; }
  LinkResult MarkerViewChanged() override { return ++viewChanged, 1; }
  // The words carry the addresses of three BOOLs of the caller, which are filled from orientation.
  // A test changes that array to turn the stage, and the next conversion that asks sees it.
  LinkResult GetStageOrientation(LinkWord swap, LinkWord invertX, LinkWord invertY) override {
    *reinterpret_cast<BOOL*>(swap) = orientation[0];
    *reinterpret_cast<BOOL*>(invertX) = orientation[1];
    *reinterpret_cast<BOOL*>(invertY) = orientation[2];
    return 1;
  }
  BOOL orientation[3] = {FALSE, FALSE, FALSE};
  int moved = 0, viewChanged = 0;
};

// Links pass addresses as integer words. The variable pointed to must live until the call returns.
LinkWord Word(const void* p) { return reinterpret_cast<LinkWord>(p); }

class ViewManagerLinksTest : public ImageWindowViewTest {
 protected:
  void Open(int planes = 3, int type = kImageType16Bit) {
    // Both ends are connected before the view is opened, since the tests count the notice that the
    // opening itself sends.
    document_.m_xRoiEditorLink.m_linkA = &editor_;
    document_.m_xFcsPositionLink.m_linkA = &markers_;
    store_ = Fill(document_, 1, 1, planes, 20, 24, type);
    // The three voxel sizes differ, so a conversion that mixes up its axes gives a wrong number.
    store_->SetVoxelSize(0.5e-6, 0.25e-6, 1e-6);
    view_ = OpenXY();
    ASSERT_NE(view_, nullptr);
    display_ = document_.ViewManager().GetImageDisplay();
  }
  // A stage position through the document's FCS link; its answer.
  LinkResult StageToImage(double x, double y, double z, BOOL crosshair, double pixel[3]) {
    // Each double travels as two link words, so the three coordinates fill six, in the order x, y,
    // z.
    LinkWord w[6] = {};
    LinkWordsOfDouble(x, &w[0], &w[1]);
    LinkWordsOfDouble(y, &w[2], &w[3]);
    LinkWordsOfDouble(z, &w[4], &w[5]);
    return document_.m_xFcsPositionLink.StageToImage(Word(&pixel[0]), Word(&pixel[1]), Word(&pixel[2]), w[0], w[1],
                                                     w[2], w[3], w[4], w[5], crosshair);
  }
  BOOL SwitchTo(int mode) { return document_.ViewManager().SwitchMode(mode, FALSE, TRUE); }

  EditorEnd editor_;
  MarkerEnd markers_;
  CImageDataStore* store_ = nullptr;
  CImageDisplay* display_ = nullptr;
  CRecordingViewXY* view_ = nullptr;
};

}  // namespace

TEST_F(ViewManagerLinksTest, TheRegionEditorReachesTheCurrentXYViewAndHearsOfItsEdits) {
  Open();
  EXPECT_EQ(editor_.viewChanged, 1) << "the shown view is news for the editor";
  // Puts the view on slice 2, the last of the three, so that the answer read below can be neither
  // a default 0 nor the untouched -1.
  view_->SetHotSpot(0, 0, 2, 0, 0);
  IRoiEditorLink& pipe = document_.m_xRoiEditorLink;
  EXPECT_NE(pipe.EnterOverlayMode(), 0);
  EXPECT_EQ(view_->GetMouseMode(), CRecordingViewManager::kRegionEditorMouseMode);
  int slice = -1;
  EXPECT_NE(pipe.GetCurrentSlice(Word(&slice)), 0);
  EXPECT_EQ(slice, 2);

  CVectorOverlay* region = new CVectorOverlay();
  // Holds a reference of its own, so region stays valid for the comparisons and after the pipe
  // lets go of it.
  DisplayOverlayRef held = DisplayOverlayRef::Adopt(region);
  // Rectangle drawing has to be on before the drag, which is what turns the mouse's path into an
  // element.
  region->SetDrawingMode(kOverlayRectangle, TRUE);
  EXPECT_NE(pipe.AttachOverlay(Word(region)), 0);
  EXPECT_EQ(display_->GetToolAOverlay(), region);
  Drag(OverSample(3, 3), OverSample(9, 8));
  EXPECT_EQ(region->GetElementCount(), 1) << "the mouse draws into the editor's regions";
  EXPECT_GE(editor_.overlayChanged, 1) << "and the editor hears of it";
  // A drag may send several notices, so the count is kept and compared instead of expecting a
  // fixed number.
  const int heard = editor_.overlayChanged;
  EXPECT_NE(pipe.RefreshOverlay(), 0);
  EXPECT_EQ(editor_.overlayChanged, heard) << "a repaint without a change tells nobody";

  // The first reset leaves the region editor's mouse mode and is reported. The second starts from
  // another mode and isn't, which leaves the count at 1.
  view_->ResetControlBars(0);
  view_->ResetControlBars(2);
  EXPECT_EQ(editor_.modeChanged, 1) << "only leaving the editor's mouse mode is news";

  // The gallery has no region part: the pipe ends at the manager.
  ASSERT_TRUE(SwitchTo(kViewModeGallery));
  // Only one notice more since the opening, for the switch to the gallery.
  EXPECT_EQ(editor_.viewChanged, 2);
  EXPECT_EQ(pipe.EnterOverlayMode(), 0);
  EXPECT_EQ(pipe.GetCurrentSlice(Word(&slice)), 0);
  ASSERT_TRUE(SwitchTo(kViewModeXY));
  EXPECT_NE(pipe.EnterOverlayMode(), 0) << "the XY view again, as it was left";
  // A null word takes the overlay off the display again.
  pipe.AttachOverlay(0);
  EXPECT_EQ(display_->GetToolAOverlay(), nullptr);
}

TEST_F(ViewManagerLinksTest, VoxelsAndStagePositionsConvertBothWaysUnderEveryOrientation) {
  Open();
  store_->SetOrigin(2e-6, 1e-6, 0);
  store_->SetScanPosition(1e-3, -2e-3, 5e-6);
  // The cases mix rotation, swapped and inverted axes, and conversion with and without the stage
  // position, so that a step undone in the wrong order shows up in the round trip.
  struct Case {
    double degrees;
    BOOL swap, invertX, invertY, withoutStage;
  } cases[] = {{0, FALSE, FALSE, FALSE, FALSE}, {90, FALSE, FALSE, FALSE, FALSE}, {30, TRUE, FALSE, FALSE, TRUE},
               {-45, FALSE, TRUE, FALSE, FALSE}, {180, TRUE, TRUE, TRUE, TRUE}};
  for (const Case& c : cases) {
    store_->SetPositionAndRotation(0, 0, c.degrees);
    markers_.orientation[0] = c.swap, markers_.orientation[1] = c.invertX, markers_.orientation[2] = c.invertY;
    double x = 0, y = 0, z = 0;
    // Sample 30 lies beyond the 24 of the image: the conversion itself isn't limited to the
    // picture.
    ASSERT_EQ(view_->VoxelToStage(&x, &y, &z, 30, 10, 1, c.withoutStage), 1);
    double back[3] = {};
    ASSERT_EQ(view_->StageToVoxelExact(&back[0], &back[1], &back[2], x, y, z, c.withoutStage), 1);
    // Going there and back has to give the voxel it started from. The tolerance is a millionth of
    // a voxel.
    EXPECT_NEAR(back[0], 30, 1e-6) << c.degrees;
    EXPECT_NEAR(back[1], 10, 1e-6) << c.degrees;
    EXPECT_NEAR(back[2], 1, 1e-6) << c.degrees;
  }
  // Unrotated: the offset from the centre in voxels, the origin, the stage.
  store_->SetPositionAndRotation(0, 0, 0);
  markers_.orientation[0] = markers_.orientation[1] = markers_.orientation[2] = FALSE;
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(view_->VoxelToStage(&x, &y, &z, 30, 10, 1, FALSE), 1);
  // The centre of 24 samples is 11.5, so sample 30 is 18.5 * 0.5e-6 = 9.25e-6 to the right. With
  // the origin 2e-6 and the stage 1e-3 that makes 1.01125e-3.
  EXPECT_NEAR(x, (30 - 11.5) * 0.5e-6 + 2e-6 + 1e-3, 1e-12);
  EXPECT_NEAR(y, (9.5 - 10) * 0.25e-6 - 1e-6 - 2e-3, 1e-12);
  // Plane 1 is the middle of three, so its offset is 0 and the scan position's z is left.
  EXPECT_NEAR(z, 0 + 5e-6, 1e-12);
  markers_.orientation[1] = TRUE;
  ASSERT_EQ(view_->VoxelToStage(&x, &y, &z, 30, 10, 1, TRUE), 1);
  // With TRUE the stage position stays out, and the inversion turns the sign of offset and origin
  // together: -(9.25e-6 + 2e-6) = -11.25e-6.
  EXPECT_NEAR(x, -((30 - 11.5) * 0.5e-6 + 2e-6), 1e-12) << "an inverted x stage";
}

TEST_F(ViewManagerLinksTest, TheFcsMarkersFindTheirPixelsOverlayAndMovedPositionInTheXYView) {
  Open(1);
  IFcsPositionLink& link = document_.m_xFcsPositionLink;
  EXPECT_EQ(markers_.viewChanged, 1);
  EXPECT_NE(link.PrepareMarkerView(), 0);
  EXPECT_EQ(view_->GetMouseMode(), CRecordingViewManager::kFcsMarkerMouseMode);

  // A crosshair position is relative to the image; a stage position needs the scan's.
  double stage[3] = {};
  // TRUE leaves the stage position out, which matches the crosshair flag of StageToImage below.
  // The two have to agree for voxel (7, 4) to come back.
  ASSERT_EQ(view_->VoxelToStage(&stage[0], &stage[1], &stage[2], 7, 4, 0, TRUE), 1);
  double pixel[3] = {};
  EXPECT_NE(StageToImage(stage[0], stage[1], stage[2], TRUE, pixel), 0);
  EXPECT_NEAR(pixel[0], 7, 1e-9);
  EXPECT_NEAR(pixel[1], 4, 1e-9);
  // The third value is the width of a voxel and not a plane number, although it is passed in z's
  // place.
  EXPECT_DOUBLE_EQ(pixel[2], 0.5e-6) << "with the voxel width";
  // This test sets no scan position, so the same point is refused as a stage position.
  EXPECT_EQ(StageToImage(stage[0], stage[1], stage[2], FALSE, pixel), 0) << "no scan position";
  // 1e-3 is 2000 voxels of 0.5e-6, far outside the 24 samples.
  EXPECT_EQ(StageToImage(stage[0] + 1e-3, stage[1], stage[2], TRUE, pixel), 0) << "beyond the image";

  // A press moves the marker position, which the markers read back.
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, OverSample(5, 6));
  Mouse(WM_LBUTTONUP, 0, OverSample(5, 6));
  // Press and release at the same sample count as one move.
  EXPECT_EQ(markers_.moved, 1);
  double at[3] = {};
  ASSERT_NE(link.ImageToStage(Word(&at[0]), Word(&at[1]), Word(&at[2]), TRUE), 0);
  double expected[3] = {};
  view_->VoxelToStage(&expected[0], &expected[1], &expected[2], 5, 6, 0, TRUE);
  EXPECT_DOUBLE_EQ(at[0], expected[0]);
  EXPECT_DOUBLE_EQ(at[1], expected[1]);

  CVectorOverlay* marks = new CVectorOverlay();
  DisplayOverlayRef held = DisplayOverlayRef::Adopt(marks);
  const OverlayPoint cross[2] = {{1, 6}, {9, 6}};
  marks->AddElement(kOverlayLine, cross, 2);
  // Showing and burning are separate steps: this puts the marks on the display as an overlay of
  // their own, while BurnMarkers below adds their line to the overlay that belongs to the image.
  link.SetMarkerOverlay(Word(marks));
  EXPECT_EQ(display_->GetToolBOverlay(), marks);
  EXPECT_NE(link.MarkersChanged(), 0);
  link.BurnMarkers(Word(marks));
  DisplayOverlayRef own = display_->GetImageOverlay(store_, FALSE);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->GetElementCount(), 1) << "burnt into the image's own overlay";

  ASSERT_TRUE(SwitchTo(kViewModeGallery));
  EXPECT_EQ(markers_.viewChanged, 2);
  EXPECT_EQ(link.PrepareMarkerView(), 0) << "the gallery shows no markers";
}

TEST_F(ViewManagerLinksTest, TheRegionClipboardsResetAndARefreshedDisplayDropTheFloatingPaste) {
  Open(1, kImageType12Bit);
  const DisplayOverlayPoint box[2] = {{12, 10}, {18, 16}};
  // A negative answer would mean that no element was added, and then there would be no region to
  // copy.
  ASSERT_GE(display_->AddElement(store_, kOverlayRectangle, box, 2), 0);
  view_->ShowBar(kBarSelect, TRUE);
  view_->ShowBar(kBarOverlay, TRUE);
  auto* select = view_->GetBar<CDialogBarSelectDialogBar>(kBarSelect);
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->SetOverlayDown(TRUE));
  // Sends the command as a menu would, with the id in the low word and 0 as notification code, so
  // it runs through the view's own command handling.
  auto command = [&](UINT id) { ::SendMessage(view_->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
  command(CRecordingViewWithOverlay::kCopyRegion);
  CRecordingViewManager& manager = document_.ViewManager();
  ASSERT_TRUE(manager.RegionClipboard().HasContent());
  RECT frame{};
  command(CRecordingViewWithOverlay::kPasteRegion);
  // The paste frame exists as long as the paste floats, so its presence is how the test sees a
  // paste and its absence a dropped one.
  ASSERT_TRUE(display_->GetPasteFrame(&frame, 1.0));
  EXPECT_NE(manager.m_xMeasurementLink.ClipboardReset(), 0);
  EXPECT_FALSE(display_->GetPasteFrame(&frame, 1.0)) << "every view drops its paste frame";

  // The reset took the paste but left the clipboard's content, so the same content can be pasted
  // again.
  command(CRecordingViewWithOverlay::kPasteRegion);
  ASSERT_TRUE(display_->GetPasteFrame(&frame, 1.0));
  ASSERT_TRUE(manager.RegionUndoStore().HasPaste());
  manager.RefreshCurrentDisplay();
  EXPECT_FALSE(display_->GetPasteFrame(&frame, 1.0));
  EXPECT_FALSE(manager.RegionUndoStore().HasPaste()) << "the paste can no longer be undone";

  command(CRecordingViewWithOverlay::kPasteRegion);
  ASSERT_TRUE(display_->GetPasteFrame(&frame, 1.0));
  // Clear is called on the clipboard and not through the link: the views have to hear of it from
  // the clipboard itself.
  manager.RegionClipboard().Clear();
  EXPECT_FALSE(display_->GetPasteFrame(&frame, 1.0)) << "an emptied clipboard resets the views";
}

// A bare document without window or views. The measurement notices still answer TRUE, as there is
// nobody to refuse them, while the region and marker calls answer 0 because they need a view.
TEST(ViewManagerLinks, WithoutViewsTheMeasurementNoticesAreTakenAndTheRegionLinksEnd) {
  CRecordingDocument document;
  CRecordingViewManager& manager = document.ViewManager();
  EXPECT_EQ(manager.m_xMeasurementLink.ClipboardChanged(), TRUE);
  EXPECT_EQ(manager.m_xMeasurementLink.ClipboardReset(), TRUE);
  EXPECT_EQ(document.m_xRoiEditorLink.EnterOverlayMode(), 0);
  EXPECT_EQ(document.m_xFcsPositionLink.PrepareMarkerView(), 0);
}

TEST_F(ViewManagerLinksTest, RedrawImageRepaintsTheCurrentViewFromTheSamplesNow) {
  Open(1);
  // Paints what is still pending, so that the first probe reads the image and not an unpainted
  // window.
  view_->UpdateWindow();
  // Works out the image's place anew on each call and reads one pixel inside it. In a grey picture
  // the low byte stands for all three colours.
  auto grey = [&] {
    RECT image{};
    view_->CalcImageRect(&image);
    return CaptureClient(view_->m_hWnd).At(image.left + 2, image.top + 3) & 0xFF;
  };
  // The pixel must not be black beforehand, or turning black later would prove nothing.
  ASSERT_NE(grey(), 0u);
  std::vector<WORD> line(24, 0);
  // Overwrites all 20 lines with zeros in the store. The window isn't told; that is left to
  // RedrawImage.
  for (int y = 0; y < 20; ++y) store_->WriteLine(0, 0, 0, y, 24, kImageType16Bit, line.data());
  EXPECT_TRUE(document_.ViewManager().RedrawImage());
  // Captured right after the call without handling messages in between, so the repaint has to be
  // finished when RedrawImage returns.
  EXPECT_EQ(grey(), 0u);
  CRecordingDocument alone;
  EXPECT_FALSE(alone.ViewManager().RedrawImage()) << "no view";
}
