// The channel extraction strip of the spectral-region mode: band ranges
// packed into tracks, the configuration handed to the session for the next
// scan, the channel count and ranges kept in the profile and in the
// diagrams' markers, the spectra unmixing and the spectra database take,
// and the extraction options written as they are chosen.
#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/databases/SaveToSpectraDatabaseDialog.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseObject.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseSchema.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonTooltips.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/views/analysis/tests/SpectralRoiViewTest.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/UiService.h"

namespace {

using yrel::document::testing::RecordingTreeBuilder;

// Fixture for driving the strip without a user. A test opens a stack, sets up the recording and
// ranges, installs its answers with Answer and then sends a command. The answers must be in place
// first, because the command opens its dialogs and boxes while it runs.
class SpectralRoiExtractTest : public SpectralRoiViewTest {
 protected:
  // Asked of the view at each call rather than kept, since a test may reset the fixture and open
  // another view.
  CSpectralRoiExtractView* Strip() { return view_->GetExtractPane(); }
  // A button of the strip pressed.
  void StripCommand(UINT id) {
    ::SendMessage(Strip()->m_hWnd, WM_COMMAND, id, 0);
    // Settling before returning lets a test check the command's outcome on its next line.
    Settle();
  }
  // Writes the ranges straight into the strip's parameters, past the sliders. A range holds its
  // start band but not its end band, so {0, 5} is bands 0 to 4 and {5, 8} does not overlap it.
  void SetRanges(const std::vector<BandRange>& ranges) {
    CSpectralRoiParameters* p = Strip()->GetParameters();
    // The count is set before the ranges, so that index k belongs to the set when it is written.
    ASSERT_TRUE(p->SetRegionCount(static_cast<int>(ranges.size())));
    for (size_t k = 0; k < ranges.size(); ++k) {
      p->SetStart(static_cast<int>(k), ranges[k].start);
      p->SetEnd(static_cast<int>(k), ranges[k].end);
      // Each channel gets its own red, 10 for channel 0 and 30 for channel 2, so a mixed-up order
      // shows in the colours later.
      p->SetColor(static_cast<int>(k), static_cast<int>(RGB(10 * (k + 1), 0, 0)));
    }
  }
  // Answers dialogs with `dialog` and records the boxes' texts.
  void Answer(std::function<int(HWND)> dialog) {
    // `dialog` is copied into the responder and outlives this call, while `this` and whatever a
    // test's lambda captures by reference must still exist when a dialog opens.
    yrel::platform::SetUiResponder([this, dialog](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::Dialog) {
        // The callback works on the open dialog's window, and what it returns becomes the dialog's
        // result, such as IDOK.
        answer.result = dialog(call.window);
      } else {
        // Anything that is not a dialog is recorded and answered with OK, so no test waits for a
        // user.
        boxes_.push_back(call.text);
        answer.result = IDOK;
      }
      return answer;
    });
  }
  // A recording whose second track holds the acquired spectral detector.
  void GiveScanParameters() {
    // The first track has only an ordinary channel, so finding the spectral one means looking past
    // it.
    COleTrack* plain = tree_.Track(1, {{"Ch1", true}}, {{"Ch1", true}});
    (void)plain;
    COleTrack* spectral = tree_.Track(2, {{"ChS", true}}, {{"ChS", true}});
    // The dye name marks this detector: a channel that later carries it must have been copied from
    // here.
    static_cast<COleDetectionChannel*>(spectral->DetectionChannels()->GetItemAt(0))->SetDyeName("Alexa");
    store_->SetRecording(tree_.recording);
  }
  // Sends the dialog the notification of a click. The button itself gets no message, so its check
  // mark does not change through this.
  static void Click(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
  }

  RecordingTreeBuilder tree_;
  // Message box texts in the order they came. A test that runs several cases clears them in
  // between.
  std::vector<std::string> boxes_;
};

// Packing goes through the channels in order and tries only the latest track. In the second case
// {6, 10} would fit beside {0, 5}, but the latest track holds {3, 8}, which shares bands 6 and 7,
// so a third track is opened.
TEST(SpectralTrackPacking, ChannelsArePackedInOrderWithoutABandTwiceInATrack) {
  struct Case {
    std::vector<BandRange> ranges;
    // Expected channel indices per track. In the first case {0, 5} and {5, 8} only touch and share
    // track 0, while {3, 6} overlaps both and opens track 1.
    std::vector<std::vector<int>> tracks;
  } const cases[] = {
      {{{0, 5}, {5, 8}, {3, 6}}, {{0, 1}, {2}}},
      {{{0, 5}, {3, 8}, {6, 10}}, {{0}, {1}, {2}}},
      {{{0, 4}, {2, 2}, {4, 9}}, {{0, 1, 2}}},  // an empty range keeps its place
      {{{3, 3}, {7, 7}}, {}},                   // nothing to scan: no track
      {{{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}}, {{0}, {1}, {2}, {3}, {4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ranges.size());
    EXPECT_EQ(PackChannelsIntoTracks(c.ranges, 12), c.tracks);
  }
}

// Runs the whole way from ranges to session: the three ranges pack into two tracks, and the kept
// configuration must hold copies of the recording's spectral channel with new names, colours and
// wavelengths.
TEST_F(SpectralRoiExtractTest, ApplyToHardwareHandsTheSessionOneTrackPerRangeSet) {
  ASSERT_NO_FATAL_FAILURE(Open(12));
  GiveScanParameters();
  SetRanges({{0, 5}, {5, 8}, {3, 6}});
  Answer([](HWND) { return IDOK; });
  StripCommand(CSpectralRoiExtractView::kCmdApplyToHardware);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  ASSERT_NE(session_.kept, nullptr);
  COleTracks* tracks = session_.kept->GetTrackList();
  ASSERT_EQ(tracks->GetCount(), 2);
  // Channel names count on across the tracks: the second track starts with ChS3, not with ChS1
  // again. Multiplex orders start at 1.
  struct Want {
    long order;
    std::vector<std::string> names;
  } const wants[] = {{1, {"ChS1", "ChS2"}}, {2, {"ChS3"}}};
  const BandRange ranges[] = {{0, 5}, {5, 8}, {3, 6}};
  for (const Want& w : wants) {
    COleTrack* track = session_.kept->GetTrackByMultiplexOrder(w.order);
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->DetectionChannels()->GetCount(), static_cast<long>(w.names.size()));
    ASSERT_EQ(track->DataChannels()->GetCount(), static_cast<long>(w.names.size()));
    for (size_t i = 0; i < w.names.size(); ++i) {
      auto* detection = static_cast<COleDetectionChannel*>(track->DetectionChannels()->GetItemAt(static_cast<long>(i)));
      auto* data = static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(static_cast<long>(i)));
      EXPECT_EQ(std::string(static_cast<const char*>(detection->GetName())), w.names[i]);
      EXPECT_EQ(std::string(static_cast<const char*>(data->GetName())), w.names[i]);
      EXPECT_EQ(std::string(static_cast<const char*>(detection->GetDyeName())), "Alexa") << "a copy of ChS";
      // The digit at the end of the name leads back to the range: "ChS3" gives k = 2, thus range
      // {3, 6} and red 30.
      const int k = w.names[i].back() - '1';
      EXPECT_EQ(data->GetColorRef(), static_cast<long>(RGB(10 * (k + 1), 0, 0)));
      // The factor 1e9 turns metres into nanometres. The start is the lower edge of the first
      // band.
      EXPECT_NEAR(detection->GetZovWavelengthStart1(), (kFirstBand + ranges[k].start * kBandWidth) * 1e9, 1e-6);
      // The end index is exclusive, so its lower edge is the upper edge of the last band taken:
      // end 6 stops where band 5 stops.
      EXPECT_NEAR(detection->GetZovWavelengthEnd1(), (kFirstBand + ranges[k].end * kBandWidth) * 1e9, 1e-6);
    }
  }
}

// Every refusal must show exactly one box and leave the session without a configuration.
TEST_F(SpectralRoiExtractTest, ApplyToHardwareStopsAfterItsMessageAndHandsNothingOver) {
  struct Case {
    std::vector<BandRange> ranges;
    bool scanParameters, accepted;
    const char* message;
  } const cases[] = {
      {{{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}}, true, true, "Too many overlapping regions!"},
      {{{0, 4}}, false, true, "No scan parameter infomation."},  // the recording has no tracks
      {{{0, 4}}, true, false, "No scan parameter infomation."},
  };
  // The first case has five ranges that all contain band 5, so each needs a track of its own. The
  // other two give the same message for different reasons: a recording without tracks, and a
  // session that does not accept the request.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ranges.size());
    // One fixture serves all cases, so view, recording tree, session and box texts are emptied
    // before each. Otherwise an earlier case's message would be counted again.
    Reset();
    tree_.Reset();
    session_.Clear();
    boxes_.clear();
    session_.acceptsRequest = c.accepted;
    ASSERT_NO_FATAL_FAILURE(Open(12));
    if (c.scanParameters) GiveScanParameters();
    SetRanges(c.ranges);
    Answer([](HWND) { return IDOK; });
    StripCommand(CSpectralRoiExtractView::kCmdApplyToHardware);
    EXPECT_EQ(session_.kept, nullptr);
    if (c.message) {
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0], c.message);
    } else {
      EXPECT_TRUE(boxes_.empty());
    }
  }
  // A recording without the spectral detector has nothing to apply.
  Reset();
  tree_.Reset();
  boxes_.clear();
  // The last case above left this false. It must be true here, so that the missing spectral
  // detector is the only reason to refuse.
  session_.acceptsRequest = TRUE;
  ASSERT_NO_FATAL_FAILURE(Open(12));
  // This recording does have a track, but only with Ch1, unlike the case without any tracks.
  tree_.Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  store_->SetRecording(tree_.recording);
  Answer([](HWND) { return IDOK; });
  StripCommand(CSpectralRoiExtractView::kCmdApplyToHardware);
  EXPECT_EQ(session_.kept, nullptr);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "No scan parameter infomation.");
}

TEST_F(SpectralRoiExtractTest, ChannelsComeAndGoWithinOneToEightAndTheirRangesReachTheDiagrams) {
  ASSERT_NO_FATAL_FAILURE(Open(10));
  CSpectralRoiParameters* p = Strip()->GetParameters();
  // Starting from one channel makes the removal below hit the lower limit at once.
  ASSERT_TRUE(p->SetRegionCount(1));
  StripCommand(CSpectralRoiExtractView::kCmdRemoveChannel);
  EXPECT_EQ(Strip()->GetChannelCount(), 1) << "one channel stays";
  // Nine additions to one channel would make ten, so the last two must have no effect.
  for (int i = 0; i < 9; ++i) StripCommand(CSpectralRoiExtractView::kCmdAddChannel);
  EXPECT_EQ(Strip()->GetChannelCount(), 8) << "eight at most";
  // A newly built parameter object shows what the profile holds, independently of the strip's own
  // object.
  EXPECT_EQ(CSpectralRoiParameters().GetRegionCount(), 8) << "kept in the profile";
  StripCommand(CSpectralRoiExtractView::kCmdRemoveChannel);
  EXPECT_EQ(Strip()->GetChannelCount(), 7);
  // A slider's new range goes to the set, the profile and every diagram.
  Strip()->Slider(2).SetLeft(3);
  // The range is set by code, so the message that reports a slider's change is sent by hand below,
  // with the slider's window in lParam to tell which one it was.
  Strip()->Slider(2).SetRight(6);
  ::SendMessage(Strip()->m_hWnd, WM_COMMAND, CSpectralRoiExtractView::kCmdRangeSlider,
                reinterpret_cast<LPARAM>(Strip()->Slider(2).m_hWnd));
  Settle();
  EXPECT_EQ(p->GetStart(2), 3);
  EXPECT_EQ(p->GetEnd(2), 6);
  EXPECT_EQ(CSpectralRoiParameters().GetEnd(2), 6);
  CSpectralRoiDiagramView* pane = view_->GetDiagramPane(0);
  // The diagram has followed the channel count too: eight, less the one removed.
  ASSERT_EQ(pane->GetChannelCount(), 7);
  EXPECT_EQ(pane->GetChannelStart(2), 3);
  EXPECT_EQ(pane->GetChannelEnd(2), 6);
  // The diagrams' plot lines up with the strip's wavelength scale.
  POINT left{Strip()->GetScaleLeft(), 0};
  ::MapWindowPoints(Strip()->m_hWnd, pane->m_hWnd, &left, 1);
  // Strip and diagram are separate windows with their own origins, so the scale's left edge is
  // converted to the diagram's coordinates before comparing.
  EXPECT_EQ(pane->GetPlotLeft(), left.x);
}

// The add and remove buttons are pictures only; each action shows its
// picture above its two-line label of the module's strings.
TEST_F(SpectralRoiExtractTest, TheButtonsShowTheirPicturesAndTheActionsTheirLabels) {
  const ScopedButtonPictures pictures;
  // The pictures are in place before the view opens and builds its bars, and without them the
  // checks below would mean nothing.
  ASSERT_TRUE(pictures.Added());
  ASSERT_NO_FATAL_FAILURE(Open(10));
  CKqvToolbarControl& addRemove = Strip()->AddRemoveBar();
  CKqvToolbarControl& actions = Strip()->ActionBar();
  ExpectPicturesOnEveryButton("Spectral strip", {&addRemove, &actions}, true);
  ASSERT_EQ(addRemove.GetButtonCount(), 2);
  EXPECT_EQ(addRemove.GetButton(0)->m_commandId, static_cast<int>(CSpectralRoiExtractView::kCmdAddChannel));
  EXPECT_EQ(addRemove.GetButton(1)->m_commandId, static_cast<int>(CSpectralRoiExtractView::kCmdRemoveChannel));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(addRemove.GetButton(i)->GetText(), "") << "a picture only";
  const struct {
    UINT id;
    const char* label;
  } labels[] = {{CSpectralRoiExtractView::kCmdExtract, "Extract\nchannels"},
                {CSpectralRoiExtractView::kCmdUnmix, "Linear\nUnmixing"},
                {CSpectralRoiExtractView::kCmdApplyToHardware, "Apply to\nhardware"},
                {CSpectralRoiExtractView::kCmdSaveToDatabase, "Save to\nSpectra DB"}};
  ASSERT_EQ(actions.GetButtonCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(labels[i].id);
    // Position and command are checked together, so the table above also fixes the order of the
    // buttons.
    EXPECT_EQ(actions.GetButton(i)->m_commandId, static_cast<int>(labels[i].id)) << "in this order";
    EXPECT_EQ(actions.GetButton(i)->GetText(), labels[i].label);
  }
}

// Hovering a button of the strip shows its tooltip title, the text after
// the line break of the string numbered like its command.
TEST_F(SpectralRoiExtractTest, HoveringAButtonOfTheStripShowsWhatItDoes) {
  ASSERT_NO_FATAL_FAILURE(Open(10));
  // The number of channels at opening is not assumed: eight additions reach the maximum of eight
  // from any start, and surplus ones change nothing. Channel button 7 exists only then.
  for (int i = 0; i < 8; ++i) StripCommand(CSpectralRoiExtractView::kCmdAddChannel);
  ASSERT_EQ(Strip()->GetChannelCount(), 8);
  const struct {
    CKqvToolbarControl* bar;
    int index;
    const char* title;
  } cases[] = {{&Strip()->AddRemoveBar(), 0, "Add channel"},
               {&Strip()->AddRemoveBar(), 1, "Remove channel"},
               {&Strip()->ParametersBar(), 0, "Parameters"},
               {&Strip()->ActionBar(), 0, "Extract channels"},
               {&Strip()->ActionBar(), 1, "Linear unmixing"},
               {&Strip()->ActionBar(), 2, "Apply to hardware"},
               {&Strip()->ActionBar(), 3, "Save to spectra database"},
               {&Strip()->ChannelButton(0), 0, "Color of channel ChS1"},
               {&Strip()->ChannelButton(3), 0, "Color of channel ChS4"},
               {&Strip()->ChannelButton(7), 0, "Color of channel ChS8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_GT(c.bar->GetButtonCount(), c.index);
    EXPECT_EQ(HoverTooltip(*c.bar, c.index), c.title);
  }
  // The status line's text is the part before the break.
  CSafeString text;
  // One string holds both texts: the status line's before the line break and the tooltip title
  // after it.
  ASSERT_TRUE(LoadModuleString(CSpectralRoiExtractView::kCmdAddChannel, text));
  EXPECT_STREQ(text, "Adds a channel with its own wavelength range\nAdd channel");
}

TEST_F(SpectralRoiExtractTest, DraggingAMarkerMovesTheRangeAndAnEndBelowItsStartTakesTheStartAlong) {
  ASSERT_NO_FATAL_FAILURE(Open(10));
  CSpectralRoiParameters* p = Strip()->GetParameters();
  ASSERT_TRUE(p->SetRegionCount(1));
  p->SetStart(0, 4);
  p->SetEnd(0, 7);
  // The range was written directly to the parameters, so the display is rebuilt from them before
  // the diagram is measured.
  Strip()->ResetDisplay();
  Settle();
  CSpectralRoiDiagramView* pane = view_->GetDiagramPane(0);
  ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const RECT area = pane->GetDiagramArea();
  const int y = (area.top + area.bottom) / 2;
  // The mouse goes down two pixels beside this boundary, so a marker must also be caught when it
  // is not hit exactly.
  const int end = pane->BoundaryX(7);
  ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(end + 2, y));
  ASSERT_EQ(pane->GetDraggedMarker(), 2) << "the end of channel 0";
  ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pane->BoundaryX(2), y));
  ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pane->BoundaryX(2), y));
  // The end is dragged from 7 to 2, past the start at 4. The start follows to 2, which leaves an
  // empty range and never one whose end lies below its start.
  EXPECT_EQ(pane->GetChannelEnd(0), 2);
  EXPECT_EQ(pane->GetChannelStart(0), 2) << "the start moved along";
  EXPECT_EQ(p->GetEnd(0), 2) << "the strip took the range";
  EXPECT_EQ(p->GetStart(0), 2);
  EXPECT_EQ(Strip()->Slider(0).GetRight(), 2);
}

// Sum and autoscale exclude each other, and the third choice clears both. It comes last, after
// autoscale was stored, so it has something to clear.
TEST_F(SpectralRoiExtractTest, TheExtractionChoiceIsWrittenWhenChosen) {
  ASSERT_NO_FATAL_FAILURE(Open(6));
  struct Case {
    int radio, sum, autoscale;
  } const cases[] = {{10072, 1, 0}, {10073, 0, 1}, {10071, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    Answer([&](HWND dialog) {
      Click(dialog, c.radio);
      return IDOK;
    });
    StripCommand(CSpectralRoiExtractView::kCmdParameters);
    // Built anew in each pass to read the profile; an object made before the loop would keep old
    // values.
    const CSpectralRoiParameters stored;  // as the profile has it now
    EXPECT_EQ(stored.GetExtractSum(), c.sum);
    EXPECT_EQ(stored.GetExtractAutoScale(), c.autoscale);
  }
}

TEST_F(SpectralRoiExtractTest, UnmixingTakesTheSpectraOfRegionsAndCrossHairsInOverlayOrder) {
  ASSERT_NO_FATAL_FAILURE(Open(6));
  // Region, cross hair, region: ROI 1, ACE 2, ROI 3 with indices 0, 0 and 1.
  const DisplayOverlayPoint spot[2] = {{3.5, 3.5}, {3.5, 3.5}};
  // Taking out the second region leaves one region. The cross hair and a new rectangle are then
  // added behind it, which gives the mixed order wanted.
  view_->Overlay()->RemoveElement(1);
  ASSERT_GE(Display()->AddElement(store_, kOverlayCrossHair, spot, 2), 0);
  const DisplayOverlayPoint corners[2] = {{38.0, 10}, {50.0, 30}};
  ASSERT_GE(Display()->AddElement(store_, kOverlayRectangle, corners, 2), 0);
  Command(CSpectralRoiView::kCmdElementsChanged);
  std::vector<SpectraListEntry> list;
  ASSERT_TRUE(Strip()->BuildSpectraList(&list));
  ASSERT_EQ(list.size(), 3u);
  const char* names[] = {"ROI 1", "ACE 2", "ROI 3"};
  // The number in a name is the place in the overlay, while the index counts within the element's
  // own kind: "ROI 3" is the third element but the second region, hence 1.
  const int indices[] = {0, 0, 1};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::string(static_cast<const char*>(list[i].name)), names[i]);
    EXPECT_EQ(list[i].index, indices[i]);
  }
  // Asking for the background: "None" chosen stores -1.
  CSpectralDcvParameters options;
  options.SetAskForBackground(TRUE);
  // The option is saved to the profile because this local object is not handed to the strip.
  options.SaveToProfile();
  std::vector<std::string> offered;
  Answer([&](HWND dialog) {
    // The list is read while the dialog is open, as its window is gone afterwards. Selecting a row
    // by message sends no LBN_SELCHANGE, so that is sent by hand too.
    const int n = static_cast<int>(::SendDlgItemMessageA(dialog, 10074, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[64] = {};
      ::SendDlgItemMessageA(dialog, 10074, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      offered.push_back(text);
    }
    ::SendDlgItemMessageA(dialog, 10074, LB_SETCURSEL, 0, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(10074, LBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 10074)));
    return IDOK;
  });
  StripCommand(CSpectralRoiExtractView::kCmdUnmix);
  ASSERT_NE(session_.unmixed, nullptr);
  const CSpectralDcvParameters& set = *session_.unmixed;
  // "None" stands in row 0 ahead of the spectra, so a row's spectrum index is one less than the
  // row, and "None" becomes -1.
  EXPECT_EQ(offered, (std::vector<std::string>{"None", "ROI 1", "ACE 2", "ROI 3"}));
  EXPECT_EQ(set.GetBackground(), -1);
  EXPECT_FALSE(set.GetAce());
  // The cross hair counts as enabled although its intensities are still empty.
  EXPECT_EQ(set.GetEnabledCount(), 3);
  for (int i = 3; i < CSpectralDcvParameters::kMaxChannels; ++i) EXPECT_FALSE(set.Channel(i)->enabled);
  const SpectralDcvChannel& third = *set.Channel(2);
  ASSERT_EQ(third.intensities.size(), 6u);
  // Intensities are shares of the 8-bit range: a value of 64 is passed on as 64 / 256 = 0.25.
  for (int b = 0; b < 6; ++b) EXPECT_DOUBLE_EQ(third.intensities[b], SpectrumValue(1, b) / 256.0);
  ASSERT_EQ(third.wavelengths.size(), 6u);
  // A band is represented by its centre, half a band width above its lower edge, in the unit of
  // kFirstBand and not in nanometres.
  EXPECT_DOUBLE_EQ(third.wavelengths[0], kFirstBand + kBandWidth / 2);
  EXPECT_TRUE(set.Channel(1)->intensities.empty()) << "the cross hair has no component spectrum yet";
}

TEST_F(SpectralRoiExtractTest, TwelveBitSpectraAreUnmixedAsShares4096) {
  ASSERT_NO_FATAL_FAILURE(Open(6, kImageType12Bit));
  Answer([](HWND) { return IDOK; });
  StripCommand(CSpectralRoiExtractView::kCmdUnmix);
  ASSERT_NE(session_.unmixed, nullptr);
  const SpectralDcvChannel& second = *session_.unmixed->Channel(1);
  ASSERT_EQ(second.intensities.size(), 6u);
  // The 12-bit values are 16 times the 8-bit ones and the range is too, so the shares agree: 64
  // becomes 1024, and 1024 / 4096 is again 0.25.
  for (int b = 0; b < 6; ++b) EXPECT_DOUBLE_EQ(second.intensities[b], SpectrumValue(1, b) * 16 / 4096.0);
  EXPECT_EQ(session_.unmixed->GetEnabledCount(), kStackRegions);
}

// Goes through both dialogs of the save command and then reads the spectrum back through the
// database's own interface, not from the strip.
TEST_F(SpectralRoiExtractTest, ASpectrumIsFiledInTheSpectraDatabaseAndReadsBack) {
  const std::string path = yrel::dao::testing::NewTestDatabasePath("spectralroi");
  yrel::dyedb::CreateDyeDatabase(path);
  CComObject<yrel::dyedb::CDyeDatabase>* object = nullptr;
  ASSERT_EQ(CComObject<yrel::dyedb::CDyeDatabase>::CreateInstance(&object), S_OK);
  // CreateInstance hands out the object with a reference count of zero. This assignment takes the
  // first reference and keeps it alive.
  CComPtr<IDyeDatabase> server = object;
  ASSERT_EQ(server->Open(CComBSTR(path.c_str())), S_OK);
  // The folder must exist before the save dialog opens, as the dialog's tree is searched for it.
  ASSERT_EQ(server->CreateFolder(CComBSTR(u"Measured")), S_OK);
  session_.database = server.p;
  // The last argument switches band 4 off, which leaves five of the six bands.
  ASSERT_NO_FATAL_FAILURE(Open(6, kImageType8Bit, 1, {4}));
  int dialogs = 0;
  Answer([&](HWND dialog) {
    // The command asks twice, first for the region and then for the place to save, and the counter
    // tells the two dialogs apart.
    if (dialogs++ == 0) {  // which region: the second
      ::SendDlgItemMessageA(dialog, 2664, LB_SETCURSEL, 1, 0);
      ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(2664, LBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 2664)));
      return IDOK;
    }
    // The save dialog: into the folder, under a name.
    auto* save = dynamic_cast<CSaveToSpectraDatabaseDialog*>(CWnd::FromHandlePermanent(dialog));
    if (save && save->Tree()) {
      save->Tree()->ClearSelection();
      // The node is looked up by its path, in which a folder ends with a backslash.
      if (CDyeTreeNode* node = save->Tree()->FindNode("Measured\\")) save->Tree()->SetCurrentNode(node);
    }
    ::SetDlgItemTextA(dialog, 2650, "Region two");
    return IDOK;
  });
  StripCommand(CSpectralRoiExtractView::kCmdSaveToDatabase);
  session_.database = nullptr;
  EXPECT_EQ(dialogs, 2);
  LONG count = 0;
  ASSERT_EQ(server->GetEmissionCount(CComBSTR(u"Measured"), CComBSTR(u"Region two"), &count), S_OK);
  ASSERT_EQ(count, 5) << "the switched-off band is left out";
  // Each point takes two doubles, wavelength then intensity, so five points need ten. GetEmission
  // is given the number of points, not of doubles.
  std::vector<double> points(static_cast<size_t>(2 * count));
  ASSERT_EQ(server->GetEmission(CComBSTR(u"Measured"), CComBSTR(u"Region two"), points.data(), count), S_OK);
  // Band 4 is missing, so the last point belongs to band 5 and its wavelength lies 5.5 band widths
  // above kFirstBand.
  const int bands[] = {0, 1, 2, 3, 5};
  for (int i = 0; i < 5; ++i) {
    // The database holds nanometres, hence the factor 1e9, which the wavelengths for unmixing do
    // not have.
    EXPECT_NEAR(points[2 * i], (kFirstBand + (bands[i] + 0.5) * kBandWidth) * 1e9, 1e-6) << i;
    EXPECT_NEAR(points[2 * i + 1], SpectrumValue(1, bands[i]) / 256.0, 1e-9) << i;
  }
}

}  // namespace

namespace {

// The strip is visible with its controls, yet its picture must have the client area's width and
// not a single pixel that is not white.
TEST_F(SpectralRoiExtractTest, APictureOfTheStripIsPlainWhite) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  CSpectralRoiExtractView* strip = view_->GetExtractPane();
  ASSERT_TRUE(Shown(strip));
  HBITMAP bitmap = strip->RenderToBitmap(TRUE);
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_TRUE(::GetObject(bitmap, sizeof info, &info));
  // The bitmap is copied into a canvas of known format, whose pixels can be counted.
  DibCanvas pixels(info.bmWidth, info.bmHeight, 24);
  // Magenta beforehand makes any pixel the copy does not reach count as wrong.
  pixels.Fill(RGB(255, 0, 255));
  HDC memory = ::CreateCompatibleDC(nullptr);
  // The previous bitmap is kept to be selected back, because a bitmap still selected into a device
  // context cannot be deleted.
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(pixels.Dc(), 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::DeleteObject(bitmap);
  RECT client{};
  ::GetClientRect(strip->m_hWnd, &client);
  EXPECT_EQ(info.bmWidth, client.right);
  EXPECT_EQ(pixels.Count(0, 0, info.bmWidth, info.bmHeight, RGB(255, 255, 255)), info.bmWidth * info.bmHeight);
}

}  // namespace
