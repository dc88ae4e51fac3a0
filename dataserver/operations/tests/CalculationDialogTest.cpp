// The calculation dialog base, driven through the ratio, add and copy
// dialogs over recordings built in the test.
#include "dataserver/operations/tests/OperationDialogSupport.h"

#include "dataserver/operations/ArithAddDialog.h"
#include "dataserver/operations/CalculateCopyDialog.h"
#include "dataserver/operations/OfflineRatioDialog.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/EventObject.h"

namespace {

using CalculationDialogTest = OperationDialogTest;

// The source boxes stay empty, while the channel boxes still carry their fixed entry: "All" for a
// source, "New" for the destination. Opening in this state must not raise a message, which the
// last check covers.
TEST_F(CalculationDialogTest, WithNoRecordingOpenOnlyTheNewEntriesAreOffered) {
  auto* dialog = OpenModeless<COfflineRatioDialog>(nullptr, nullptr, nullptr);
  HWND w = dialog->m_hWnd;
  EXPECT_TRUE(Items(w, kSource1Combo).empty());
  EXPECT_TRUE(Items(w, kSource2Combo).empty());
  EXPECT_EQ(Items(w, kDestinationCombo), (std::vector<std::string>{"New Image 8-bit", "New Image 12-bit"}));
  EXPECT_EQ(Selected(w, kDestinationCombo), "New Image 8-bit");
  EXPECT_EQ(Items(w, kSource1ChannelCombo), std::vector<std::string>{"All"});
  EXPECT_EQ(Items(w, kDestinationChannelCombo), std::vector<std::string>{"New"});
  // The descriptor carries 1023 for "All", not the entry's index in the box, which would be 0
  // here.
  EXPECT_EQ(dialog->Descriptor().Source1Channel, kAllChannels);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(CalculationDialogTest, TheListsOfferOpenRecordingsInOrderButNoPreviewOnes) {
  CRecordingDocument* a = ops->AddRecording("A", 2, 1, 1, 4, 4, kImageType8Bit);
  // The preview recording is opened between the two others, so leaving it out has to close the
  // gap: B is the third recording opened but the second entry in the boxes.
  CRecordingDocument* preview = ops->AddRecording("Preview", 1, 1, 1, 4, 4, kImageType8Bit);
  preview->SetPreviewRecording(TRUE);
  CRecordingDocument* b = ops->AddRecording("B", 3, 1, 1, 4, 4, kImageType12Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(b, a, b, kDestinationExisting);
  HWND w = dialog->m_hWnd;
  EXPECT_EQ(Items(w, kSource1Combo), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Selected(w, kSource1Combo), "B");
  EXPECT_EQ(Selected(w, kSource2Combo), "A");
  EXPECT_EQ(Items(w, kDestinationCombo), (std::vector<std::string>{"A", "B", "New Image 8-bit", "New Image 12-bit"}));
  EXPECT_EQ(Selected(w, kDestinationCombo), "B");
  // The channel boxes: the channel names, "All"; the destination's "New".
  EXPECT_EQ(Items(w, kSource1ChannelCombo), (std::vector<std::string>{"Ch1", "Ch2", "Ch3", "All"}));
  EXPECT_EQ(Items(w, kDestinationChannelCombo), (std::vector<std::string>{"Ch1", "Ch2", "Ch3", "New"}));
  EXPECT_EQ(Selected(w, kDestinationChannelCombo), "New");
  EXPECT_EQ(dialog->Descriptor().DestinationKind, kDestinationExisting);
  // "New" is stored as the index one past the last channel. B has channels 0 to 2, so 3 asks for a
  // new one.
  EXPECT_EQ(dialog->Descriptor().DestinationChannel, 3);
}

TEST_F(CalculationDialogTest, TheCopyDialogOffersNeitherAllNorSpectralRecordingsNorAPreview) {
  CRecordingDocument* a = ops->AddRecording("A", 2, 1, 1, 4, 4, kImageType8Bit);
  // The spectral mark sits on the main store and is set before the dialog opens, because the
  // source box is already checked right after opening.
  ops->AddRecording("Spectral", 1, 1, 1, 4, 4, kImageType8Bit)->PeekMainStore()->SetSpectral(TRUE);
  auto* dialog = OpenModeless<CCalculateCopyDialog>(a, nullptr, nullptr);
  HWND w = dialog->m_hWnd;
  EXPECT_EQ(Items(w, kSource1Combo), std::vector<std::string>{"A"});
  EXPECT_EQ(Items(w, kSource1ChannelCombo), (std::vector<std::string>{"Ch1", "Ch2"}));
  EXPECT_EQ(::GetDlgItem(w, kPreviewCheck), nullptr);
  EXPECT_EQ(::GetDlgItem(w, kSource2Combo), nullptr);
  // With no "All" entry to start from, the choice begins at the first channel instead of 1023.
  EXPECT_EQ(dialog->Descriptor().Source1Channel, 0);
  Click(w, kApplyCommand);
  ASSERT_EQ(ops->launches.size(), 1u);
  EXPECT_EQ(ops->launches[0].code, FakeCalculationOperations::kCopy);
  EXPECT_EQ(ops->launches[0].descriptor.IsPreview, 0);
}

// The limit of 500 includes the closing entry: of 600 channels 499 names fit, and the last place
// stays free for "All" or "New". Cutting the names at 500 instead would either lose that entry or
// give 501 items.
TEST_F(CalculationDialogTest, AChannelBoxNeverHoldsMoreThanFiveHundredItems) {
  CRecordingDocument* wide = ops->AddRecording("Wide", 600, 1, 1, 1, 1, kImageType8Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(wide, wide, wide, kDestinationExisting);
  HWND w = dialog->m_hWnd;
  const auto source = Items(w, kSource1ChannelCombo);
  ASSERT_EQ(source.size(), 500u);
  EXPECT_EQ(source.back(), "All");
  const auto destination = Items(w, kDestinationChannelCombo);
  ASSERT_EQ(destination.size(), 500u);
  EXPECT_EQ(destination.back(), "New");
}

TEST_F(CalculationDialogTest, ChannelsAreClampedToTheNewSourceUnlessAllIsChosen) {
  CRecordingDocument* three = ops->AddRecording("Three", 3, 1, 1, 4, 4, kImageType8Bit);
  CRecordingDocument* one = ops->AddRecording("One", 1, 1, 1, 4, 4, kImageType8Bit);
  // Without "All": the last channel of the new source.
  auto* copy = OpenModeless<CCalculateCopyDialog>(three, nullptr, nullptr);
  Select(copy->m_hWnd, kSource1ChannelCombo, 2);
  EXPECT_EQ(copy->Descriptor().Source1Channel, 2);
  // Channel 2 is valid in Three but One has channel 0 only, so the change of source has to lower
  // the descriptor's channel from 2 to 0 as well as refill the box.
  Select(copy->m_hWnd, kSource1Combo, 1);
  EXPECT_EQ(copy->GetSource1(), one);
  EXPECT_EQ(copy->Descriptor().Source1Channel, 0);
  EXPECT_EQ(Items(copy->m_hWnd, kSource1ChannelCombo), std::vector<std::string>{"Ch1"});
  // With "All": 1023 survives a change of the source.
  auto* ratio = OpenModeless<COfflineRatioDialog>(three, three, nullptr);
  EXPECT_EQ(Selected(ratio->m_hWnd, kSource1ChannelCombo), "All");
  // Treated as a plain index, 1023 would be clamped to 0 here and "All" would silently turn into
  // the first channel of One.
  Select(ratio->m_hWnd, kSource1Combo, 1);
  EXPECT_EQ(ratio->Descriptor().Source1Channel, kAllChannels);
  EXPECT_EQ(Selected(ratio->m_hWnd, kSource1ChannelCombo), "All");
  Select(ratio->m_hWnd, kSource1ChannelCombo, 0);
  EXPECT_EQ(ratio->Descriptor().Source1Channel, 0);
}

TEST_F(CalculationDialogTest, DestinationKindsFollowTheChoice) {
  CRecordingDocument* a = ops->AddRecording("A", 2, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, a, a, kDestinationExisting);
  HWND w = dialog->m_hWnd;
  struct Case {
    const char* action;
    int kind;
    bool hasDestination;
    int channel;
  } cases[] = {{"new 8-bit", kDestinationNew8Bit, false, 0},
               {"new 12-bit", kDestinationNew12Bit, false, 0},
               {"recording", kDestinationExisting, true, 0},
               {"recording channel", kDestinationExisting, true, 1}};
  // The cases run on one dialog and build on each other, so their order matters: the third leaves
  // the "new" kinds by choosing A, and the fourth picks a channel of that recording. Each name in
  // the table selects exactly one of the actions below.
  for (const Case& c : cases) {
    const std::string action = c.action;
    if (action == "new 8-bit") Click(w, kNew8BitButton);
    if (action == "new 12-bit") Click(w, kNew12BitButton);
    if (action == "recording") Select(w, kDestinationCombo, 0);
    if (action == "recording channel") Select(w, kDestinationChannelCombo, 1);
    EXPECT_EQ(dialog->Descriptor().DestinationKind, c.kind) << c.action;
    EXPECT_EQ(dialog->GetDestination() != nullptr, c.hasDestination) << c.action;
    EXPECT_EQ(dialog->Descriptor().DestinationChannel, c.channel) << c.action;
  }
  // A refresh sends the result to a new channel again.
  dialog->OnRecordingsChanged();
  // The last case chose channel 1, and the refresh gives that choice up. A has channels 0 and 1,
  // so 2 means "New".
  EXPECT_EQ(dialog->Descriptor().DestinationChannel, 2);
}

TEST_F(CalculationDialogTest, AClosedRecordingReadsAsNoneAndTheDestinationFallsBackToTheLastEntry) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  CRecordingDocument* b = ops->AddRecording("B", 1, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, a, b, kDestinationExisting);
  // The id is read while B is still open, since b must not be used once the recording is closed.
  const std::uint32_t staleId = b->GetHandleId();
  ops->CloseRecording(b);
  EXPECT_EQ(CRecordingDocument::FromHandleId(staleId), nullptr);
  // Another kind of handle is no recording either.
  HANDLE event = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Win32 handles keep their meaning in the low 32 bits, so the cast passes on a real, open
  // handle. The lookup has to tell the kind of object apart, not just whether the handle exists.
  EXPECT_EQ(CRecordingDocument::FromHandleId(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(event))), nullptr);
  ::CloseHandle(event);
  // This is read before the refresh below, so the getter itself has to notice that the chosen
  // recording is gone.
  EXPECT_EQ(dialog->GetDestination(), nullptr);
  dialog->OnRecordingsChanged();
  // The box went from A, B and two new entries to A and two new entries. Keeping the old index 1
  // would land on "New Image 8-bit"; the selection goes to the last entry instead, and the
  // destination kind has to follow it.
  EXPECT_EQ(Selected(dialog->m_hWnd, kDestinationCombo), "New Image 12-bit");
  EXPECT_EQ(dialog->Descriptor().DestinationKind, kDestinationNew12Bit);
  EXPECT_EQ(Items(dialog->m_hWnd, kSource1Combo), std::vector<std::string>{"A"});
}

TEST_F(CalculationDialogTest, AClickIntoARecordingsWindowPicksIt) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  CRecordingDocument* b = ops->AddRecording("B", 1, 1, 1, 4, 4, kImageType8Bit);
  // The frame covers x 400 to 600 and y 300 to 450 on the screen. The dialog is moved to the
  // corner and the frame raised, so that the point (500, 400) used below meets the view of B.
  CFrameWnd* frame = ops->ShowInWindow(b, RECT{400, 300, 600, 450});
  ASSERT_NE(frame, nullptr);
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, a, nullptr);
  HWND w = dialog->m_hWnd;
  ::SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::BringWindowToTop(frame->m_hWnd);
  // WM_LBUTTONUP carries client coordinates, so the screen point is converted to the dialog's own
  // system first. The message goes to the dialog wherever the point lies, as it would while the
  // dialog holds the capture.
  auto releaseAt = [w](POINT screen) {
    ::ScreenToClient(w, &screen);
    ::SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(screen.x, screen.y));
  };
  // Over no recording window: the pick ends, nothing changes and the
  // dialog no longer holds the mouse.
  Click(w, kPickSource2Button);
  // The pick mode is the id of the button that started the pick, and 0 when none is running. The
  // capture is what brings a click outside the dialog back to it.
  EXPECT_EQ(dialog->GetPickMode(), kPickSource2Button);
  EXPECT_EQ(::GetCapture(), w);
  RECT own{};
  ::GetWindowRect(w, &own);
  // Five pixels inside the dialog's own corner is over the dialog, not a recording, so source 2
  // keeps its value A.
  releaseAt(POINT{own.left + 5, own.top + 5});
  EXPECT_EQ(dialog->GetSource2(), a);
  EXPECT_EQ(dialog->GetPickMode(), 0);
  EXPECT_NE(::GetCapture(), w);
  // Escape ends a pick and leaves the dialog open.
  Click(w, kPickSource2Button);
  ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
  // The same IDCANCEL would close the dialog if no pick were running, so the pick has to be tested
  // for first.
  EXPECT_EQ(dialog->GetPickMode(), 0);
  EXPECT_NE(::GetCapture(), w);
  ASSERT_TRUE(::IsWindow(w));
  // Over the view of B, deep inside its frame.
  Click(w, kPickSource2Button);
  releaseAt(POINT{500, 400});
  EXPECT_EQ(dialog->GetSource2(), b);
  EXPECT_EQ(Selected(w, kSource2Combo), "B");
  EXPECT_EQ(dialog->GetPickMode(), 0);
  // The destination box takes a pick the same way.
  Click(w, kPickDestinationButton);
  releaseAt(POINT{500, 400});
  EXPECT_EQ(dialog->GetDestination(), b);
  EXPECT_EQ(dialog->Descriptor().DestinationKind, kDestinationExisting);
  // Destroying the frame also ends recording B, so b must not be used after this line.
  frame->DestroyWindow();
}

TEST_F(CalculationDialogTest, ThePreviewReusesOneRecordingReformedAfterTheDestination) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 3, 2, 4, 4, kImageType8Bit);
  CRecordingDocument* twelve = ops->AddRecording("Twelve", 1, 3, 2, 4, 4, kImageType12Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, a, twelve, kDestinationExisting);
  HWND w = dialog->m_hWnd;
  SetChecked(w, kPreviewCheck, true);
  ASSERT_EQ(ops->launches.size(), 1u);
  // The destination is a 12-bit recording, yet the first preview is made as a new 8-bit one. The
  // destination's type takes effect when the preview recording is re-used.
  EXPECT_EQ(ops->launches[0].descriptor.DestinationKind, kDestinationNew8Bit);
  EXPECT_EQ(ops->launches[0].descriptor.IsPreview, 1);
  CRecordingDocument* preview = dialog->GetPreviewRecording();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->IsPreviewRecording());
  EXPECT_EQ(LargestType(preview), kImageType8Bit);
  // The next changes re-use it, re-formed as 12-bit, on the chosen plane and time.
  Type(w, kPreviewPlaneEdit, "3");
  Type(w, kPreviewTimeEdit, "2");
  // Checking the box gave the first launch, and each of the two edits gives one more.
  ASSERT_EQ(ops->launches.size(), 3u);
  const auto& last = ops->launches.back();
  EXPECT_EQ(last.descriptor.DestinationKind, kDestinationReuse12Bit);
  // Handing over the preview's own id as destination is what makes the launch write into the same
  // recording, so the count of recordings made stays at 1 and the pointer taken above remains
  // valid.
  EXPECT_EQ(last.descriptor.Destination, preview->GetHandleId());
  EXPECT_EQ(last.descriptor.DestinationChannel, 0);
  // The fields count from 1 and the set from 0: plane 3 becomes 2, time 2 becomes 1.
  EXPECT_EQ(last.previewPlane, 2);
  EXPECT_EQ(last.previewTime, 1);
  EXPECT_EQ(dialog->GetPreviewRecording(), preview);
  EXPECT_EQ(ops->recordingsMade, 1);
  EXPECT_EQ(LargestType(preview), kImageType12Bit);
  // The ratio's operation code is 3, so the double writes 4 at the computed plane and time.
  EXPECT_EQ(Sample(preview, 0, 1, 2), FakeCalculationOperations::ResultValue(FakeCalculationOperations::kRatio));
  // The preview never shows up as a source.
  dialog->OnRecordingsChanged();
  EXPECT_EQ(Items(w, kSource1Combo), (std::vector<std::string>{"A", "Twelve"}));
  // A destination whose kind says "new" shows the new entry: the opening
  // request's recording is then not the destination.
  auto* other = OpenModeless<CArithAddDialog>(a, a, twelve, kDestinationNew8Bit);
  EXPECT_EQ(Selected(other->m_hWnd, kDestinationCombo), "New Image 8-bit");
  EXPECT_EQ(other->GetDestination(), nullptr);
  // Unchecking closes it.
  SetChecked(w, kPreviewCheck, false);
  EXPECT_EQ(dialog->GetPreviewRecording(), nullptr);
  // A and Twelve are left; the preview recording has been closed, not just forgotten by the
  // dialog.
  EXPECT_EQ(ops->RecordingCount(), 2);
}

TEST_F(CalculationDialogTest, ANewDestinationPreviewsIntoItsKindAndSourcesThatDifferGiveNoPreview) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  CRecordingDocument* small = ops->AddRecording("Small", 1, 1, 1, 2, 2, kImageType8Bit);
  auto* dialog = OpenModeless<CArithAddDialog>(a, a, nullptr, kDestinationNew12Bit);
  HWND w = dialog->m_hWnd;
  SetChecked(w, kPreviewCheck, true);
  ASSERT_EQ(ops->launches.size(), 1u);
  // For a "new" destination the first preview already takes the chosen kind, unlike for an
  // existing recording, where it starts as 8-bit.
  EXPECT_EQ(ops->launches[0].descriptor.DestinationKind, kDestinationNew12Bit);
  ASSERT_NE(dialog->GetPreviewRecording(), nullptr);
  // Any change of a coefficient renews the preview, now into the recording that the first launch
  // made.
  Type(w, 1333, "2");
  EXPECT_EQ(ops->launches.back().descriptor.DestinationKind, kDestinationReuse12Bit);
  // Source 2 of another size: no preview, and the preview recording goes.
  const size_t before = ops->launches.size();
  // Entry 1 is Small with 2 x 2 samples against 4 x 4 in A. The dialog compares the sources
  // itself, so no launch is recorded; the old preview is closed because it no longer matches the
  // choice.
  Select(w, kSource2Combo, 1);
  EXPECT_EQ(ops->launches.size(), before);
  EXPECT_EQ(dialog->GetPreviewRecording(), nullptr);
  EXPECT_EQ(ops->RecordingCount(), 2);
  (void)small;
}

TEST_F(CalculationDialogTest, ClosingThePreviewWindowUnchecksPreview) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, a, nullptr);
  HWND w = dialog->m_hWnd;
  SetChecked(w, kPreviewCheck, true);
  CRecordingDocument* preview = dialog->GetPreviewRecording();
  ASSERT_NE(preview, nullptr);
  ops->CloseRecording(preview);
  const size_t before = ops->launches.size();
  // The coefficient change would normally renew the preview. Here it finds the preview recording
  // gone, and instead of making another one it switches the preview off and hides the plane field.
  Type(w, COfflineRatioDialog::kCoefficientEdit[0], "3");
  EXPECT_FALSE(IsChecked(w, kPreviewCheck));
  EXPECT_FALSE(dialog->IsPreviewOn());
  EXPECT_EQ(ops->launches.size(), before);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, kPreviewPlaneEdit)));
}

TEST_F(CalculationDialogTest, NoSecondPreviewStartsWhileOneRuns) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, a, nullptr);
  HWND w = dialog->m_hWnd;
  int reentries = 0;
  ops->duringLaunch = [&] {
    // The edit arrives in the middle of a launch. The counter limits the nesting to three, so that
    // a missing guard shows up as a wrong launch count and not as endless recursion.
    if (reentries++ < 3) Type(w, COfflineRatioDialog::kCoefficientEdit[1], "5");
  };
  SetChecked(w, kPreviewCheck, true);
  EXPECT_EQ(ops->launches.size(), 1u);
  // The value typed during the launch is still taken into the parameters, although it started no
  // preview.
  EXPECT_EQ(dialog->Parameters().Coefficients()[1], 5.0);
}

TEST_F(CalculationDialogTest, ApplyHandsTheChoiceOverAndTheResultJoinsTheLists) {
  CRecordingDocument* a = ops->AddRecording("A", 2, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, a, nullptr);
  HWND w = dialog->m_hWnd;
  Select(w, kSource2ChannelCombo, 1);
  Click(w, kApplyCommand);
  ASSERT_EQ(ops->launches.size(), 1u);
  const CCalculationDescriptor& d = ops->launches[0].descriptor;
  EXPECT_EQ(d.Source1, a->GetHandleId());
  EXPECT_EQ(d.Source2, a->GetHandleId());
  EXPECT_EQ(d.Source1Channel, kAllChannels);
  EXPECT_EQ(d.Source2Channel, 1);
  EXPECT_EQ(d.DestinationKind, kDestinationNew8Bit);
  EXPECT_EQ(d.IsPreview, 0);
  // The test calls no refresh here: Apply itself has to bring the new recording into the boxes.
  EXPECT_EQ(Items(w, kSource1Combo), (std::vector<std::string>{"A", "Result"}));
  // An invalid field stops Apply before anything is handed over.
  Type(w, COfflineRatioDialog::kCoefficientEdit[0], "5000");
  // Typing 5000 has already been answered with a message. Shown() takes it away, so that the last
  // check sees only what Apply reports. The text is then set directly and marked as modified,
  // because setting the text clears that flag in an edit control.
  Shown();
  ::SetWindowTextA(::GetDlgItem(w, COfflineRatioDialog::kCoefficientEdit[0]), "5000");
  ::SendDlgItemMessageA(w, COfflineRatioDialog::kCoefficientEdit[0], EM_SETMODIFY, TRUE, 0);
  Click(w, kApplyCommand);
  EXPECT_EQ(ops->launches.size(), 1u);
  EXPECT_FALSE(Shown().empty());
}

TEST_F(CalculationDialogTest, CloseSavesTheSettingsAndReleasesTheDialog) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<CArithAddDialog>(a, a, nullptr);
  Type(dialog->m_hWnd, 1333, "7.5");
  Click(dialog->m_hWnd, kCloseButton);
  EXPECT_EQ(ops->DialogCount(), 0);
  EXPECT_EQ(ops->log, std::vector<std::string>{"release"});
  // The default of 0 differs from 7.5, so the value can only have come from the settings. The
  // dialog has been released by now, and its pointer must not be used.
  EXPECT_DOUBLE_EQ(GetProfileDouble("ArithAdd", "Coeff1", 0, -4096, 4096), 7.5);
}

TEST_F(CalculationDialogTest, CancelReleasesTheDialogWithoutSaving) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<CArithAddDialog>(a, a, nullptr);
  Type(dialog->m_hWnd, 1333, "7.5");
  Click(dialog->m_hWnd, IDCANCEL);
  EXPECT_EQ(ops->DialogCount(), 0);
  // The default -1 is a value the test never types; getting it back shows that nothing was
  // written.
  EXPECT_DOUBLE_EQ(GetProfileDouble("ArithAdd", "Coeff1", -1, -4096, 4096), -1);
}

// A dialog that notes when its Cancel handling has returned.
class LoggingRatioDialog : public COfflineRatioDialog {
 public:
  // The log is the one the fake writes "release" to, so both entries land in a single sequence and
  // their order can be compared.
  explicit LoggingRatioDialog(std::vector<std::string>& log) : m_log(log) {}
  void OnCancel() override {
    COfflineRatioDialog::OnCancel();
    m_log.push_back(m_name + " cancel handled");  // the object must still be alive here
  }

 private:
  std::vector<std::string>& m_log;
  // A member string, read after the base handler returns, makes the entry depend on the object
  // itself: had it been deleted inside the handler, this text would be gone.
  std::string m_name = "ratio";
};

TEST_F(CalculationDialogTest, ADialogReleasedFromItsOwnCancelIsDeletedAfterTheHandlerReturned) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = new LoggingRatioDialog(ops->log);
  dialog->SetSource1(a);
  ASSERT_EQ(dialog->RunModeless(ops.get()), 1);
  // The dialog joins the list only after it has opened; from here on the fake releases it, so the
  // test does not delete it.
  ops->AddDialog(dialog);
  HWND w = dialog->m_hWnd;
  Click(w, IDCANCEL);
  EXPECT_EQ(ops->log, (std::vector<std::string>{"ratio cancel handled", "release"}));
  EXPECT_FALSE(::IsWindow(w));
  EXPECT_EQ(ops->DialogCount(), 0);
}

TEST_F(CalculationDialogTest, TheModalFormHasNoPreviewAndSavesWhateverTheUserChose) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  for (int button : {IDOK, IDCANCEL}) {
    // Null for the entry removes the whole section, so the second round cannot pass on the 3.25
    // saved by the first.
    AfxGetApp()->WriteProfileString("ArithAdd", nullptr, nullptr);
    CArithAddDialog dialog;
    dialog.SetSource1(a);
    dialog.SetSource2(a);
    // Starting at true makes the check below fail if the dialog never opened and the answer never
    // ran.
    bool previewShown = true;
    std::string caption;
    Respond([&](HWND w) {
      previewShown = ::GetDlgItem(w, kPreviewCheck) != nullptr;
      char text[64] = {};
      ::GetWindowTextA(::GetDlgItem(w, IDOK), text, sizeof text);
      caption = text;
      Type(w, 1334, "3.25");
      return button;
    });
    EXPECT_EQ(dialog.RunModal(ops.get()), button == IDOK ? 1 : 0);
    EXPECT_FALSE(previewShown);
    EXPECT_EQ(caption, "&OK");
    EXPECT_FALSE(dialog.IsSessionDialog());
    // Cancel saves here too, unlike in the modeless form, where it discards the settings. The
    // button shows only in the return value.
    EXPECT_DOUBLE_EQ(GetProfileDouble("ArithAdd", "Coeff2", 0, -4096, 4096), 3.25) << button;
    EXPECT_EQ(dialog.Descriptor().Source1, a->GetHandleId());
  }
  // The modal form launches nothing itself; the caller reads the choice from the descriptor, which
  // outlives the window.
  EXPECT_TRUE(ops->launches.empty());
}

// Both forms report failure with 0 before any window is created.
TEST_F(CalculationDialogTest, RunningWithoutASessionFails) {
  COfflineRatioDialog dialog;
  EXPECT_EQ(dialog.RunModeless(nullptr), 0);
  EXPECT_EQ(dialog.RunModal(nullptr), 0);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(CalculationDialogTest, WithoutADocumentListTheDialogIsNotMade) {
  ops->hasSession = false;
  auto* dialog = new COfflineRatioDialog;
  // No list is an empty one: only the New entries.
  EXPECT_EQ(dialog->RunModeless(ops.get()), 1);
  EXPECT_EQ(Items(dialog->m_hWnd, kDestinationCombo).size(), 2u);
  // This dialog was not added to the fake's list, so nothing else ends it: the test destroys the
  // window first and then deletes the object.
  dialog->DestroyWindow();
  delete dialog;
}

}  // namespace
