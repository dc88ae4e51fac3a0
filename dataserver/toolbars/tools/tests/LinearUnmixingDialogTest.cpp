/*
 * Drives the linear unmixing dialog through its controls and checks the parameters, profile
 * entries, database records and launched operations that result. The fixture builds a fresh dye
 * database with one dye, plus a spectral and a plain recording, and a service object hands the
 * database and the channel colours to the dialog. Tests mostly fill channels directly in the
 * dialog's parameters, click a command and compare what was recorded. Nested dialogs and message
 * boxes are answered by a responder or a script, which has to be installed before the click
 * because the results are read right after it.
 */
#include "dataserver/toolbars/tools/LinearUnmixingDialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dataserver/toolbars/tools/DyeSelectPopup.h"
#include "dataserver/databases/SaveToSpectraDatabaseDialog.h"
#include "dataserver/databases/SpectrumDiagram.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseObject.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseSchema.h"
#include "dataserver/operations/tests/OperationDialogSupport.h"
#include "dataserver/toolbars/tools/UnmixingDiagram.h"
#include "platform/com/Bstr.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/SystemMetrics.h"
#include "platform/base/PathLayer.h"
#include "platform/win/CommonDialogs.h"

namespace {

using namespace linear_unmixing;
using yrel::dyedb::CDyeDatabase;

// Feeds the dialog from plain fields, so a test can take the database away in mid-run by setting
// the pointer to null. The pointer is borrowed; the fixture's smart pointer keeps the object
// alive. The tests rely on channel i starting with colors[i + 1]: channel 0 is red and channel 2
// is blue.
struct Services final : IUnmixingServices {
  IUnknown* GetDyeDatabase() override { return database; }
  std::vector<COLORREF> GetPredefinedChannelColors() override { return colors; }
  IUnknown* database = nullptr;
  std::vector<COLORREF> colors = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
};

// The texts of a list choice dialog, the preselected line, and the line to pick (-1: cancel).
struct ListAnswer {
  std::vector<std::string> texts;
  // LB_GETCURSEL gives -1 when nothing is selected, so a remaining -2 proves that the list dialog
  // did not appear.
  int preselected = -2;
  int pick = 0;
};

class LinearUnmixingDialogTest : public OperationDialogTest {
 protected:
  void SetUp() override {
    OperationDialogTest::SetUp();
    // A null key deletes the whole section, so options stored by an earlier test cannot change the
    // state in which the dialog opens.
    for (const char* section : {"SpectralDcv", "SpectralScan"}) AfxGetApp()->WriteProfileString(section, nullptr, nullptr);
    const std::string path = yrel::dao::testing::NewTestDatabasePath("unmixing");
    yrel::dyedb::CreateDyeDatabase(path);
    CComObject<CDyeDatabase>* object = nullptr;
    ASSERT_EQ(CComObject<CDyeDatabase>::CreateInstance(&object), S_OK);
    // CreateInstance returns an object with a reference count of zero; this assignment takes the
    // first reference and thereby its ownership.
    server = object;
    ASSERT_EQ(server->Open(CComBSTR(path.c_str())), S_OK);
    // Pairs of wavelength in nanometres and intensity, which is why the call below passes 3 for
    // six numbers. The dialog is later expected to hold 519 as 519e-9, in metres.
    double points[] = {500, 0.5, 519, 2.0, 540, 1.0};
    double excitation[] = {488, 488};
    ASSERT_EQ(server->WriteDye(CComBSTR(u"FITC"), CComBSTR(u"Green"), points, 3, excitation, 1, nullptr), S_OK);
    ASSERT_EQ(server->SetMbs(CComBSTR(u"Green"), CComBSTR(u"FITC"), CComBSTR(u"HFT 488")), S_OK);
    services.database = server.p;
    // Eight channels and marked as spectral, while the other recording has three channels and no
    // mark. The difference decides which of them the source list offers in the normal and in the
    // multi-channel mode.
    spectral = ops->AddRecording("Lambda", 8, 1, 1, 4, 4, kImageType8Bit);
    spectral->PeekMainStore()->SetSpectral(TRUE);
    three = ops->AddRecording("Three", 3, 1, 1, 4, 4, kImageType8Bit);
  }
  CLinearUnmixingDialog* Open(CRecordingDocument* source) {
    auto* dialog = new CLinearUnmixingDialog();
    // Services and source are set before the window is created, so the controls can be filled from
    // them as the dialog opens.
    dialog->SetServices(&services);
    dialog->SetSource1(source);
    EXPECT_EQ(dialog->RunModeless(ops.get()), 1);
    // Hands the dialog to the fixture's operations object; tests use the returned pointer but do
    // not delete it.
    ops->AddDialog(dialog);
    return dialog;
  }
  // Channel i with a spectrum of `points` values peaking at `peak`.
  static void Spectrum(CLinearUnmixingDialog& dialog, int i, int points, double peak = 4.0, const char* dye = "D") {
    SpectralDcvChannel& c = *dialog.Parameters().Channel(i);
    c.enabled = TRUE;
    c.dye.Assign(dye);
    // Both vectors are emptied first because tests call this again on the same channel, and they
    // must stay equally long.
    c.intensities.clear();
    c.wavelengths.clear();
    for (int k = 0; k < points; ++k) {
      // The peak sits at index points / 2 and the other values are 1.0. With i = 0, three points
      // and peak 4 this gives 1, 4, 1 at 500, 510 and 520 nm; a higher channel number shifts the
      // wavelengths by 10 nm per channel.
      c.intensities.push_back(k == points / 2 ? peak : 1.0);
      c.wavelengths.push_back((500 + 10 * (k + i)) * 1e-9);
    }
  }
  // List choice dialogs are answered in order; other boxes get OK and are recorded.
  void AnswerLists(std::vector<ListAnswer>* answers, int listId) {
    // The responder keeps the pointer to the answers and writes into them, so the vector has to
    // outlive the clicks that open dialogs.
    yrel::platform::SetUiResponder([this, answers, listId](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer a;
      if (call.kind != yrel::platform::UiKind::Dialog) {
        boxes.push_back(call.text);
        return a;
      }
      // The counter runs on across calls of this method and wraps by the number of answers. A
      // vector with a single entry therefore serves any number of dialogs.
      ListAnswer& answer = (*answers)[asked++ % answers->size()];
      const int count = static_cast<int>(::SendDlgItemMessageA(call.window, listId, LB_GETCOUNT, 0, 0));
      answer.texts.clear();
      for (int i = 0; i < count; ++i) {
        char text[64] = {};
        ::SendDlgItemMessageA(call.window, listId, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        answer.texts.emplace_back(text);
      }
      answer.preselected = static_cast<int>(::SendDlgItemMessageA(call.window, listId, LB_GETCURSEL, 0, 0));
      // LB_SETCURSEL sends no notification to the parent, so LBN_SELCHANGE is sent by hand;
      // otherwise a dialog that tracks the choice in its handler would miss it. A pick of -1
      // leaves the selection alone and answers with Cancel.
      if (answer.pick >= 0) {
        ::SendDlgItemMessageA(call.window, listId, LB_SETCURSEL, answer.pick, 0);
        ::SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(call.window, listId)));
      }
      a.result = answer.pick >= 0 ? IDOK : IDCANCEL;
      return a;
    });
  }

  CComPtr<IDyeDatabase> server;
  Services services;
  CRecordingDocument* spectral = nullptr;
  CRecordingDocument* three = nullptr;
  std::vector<std::string> boxes;
  int asked = 0;
};

constexpr int kBackgroundList = 10074;  // the list of the "Background" dialog
constexpr int kRegionList = 2664;       // the list of the "Save to Spectra Database" choice

}  // namespace

TEST_F(LinearUnmixingDialogTest, ApplyChecksTheChannelsAndTheBackgroundBeforeRunningTheOperation) {
  struct Case {
    const char* name;
    std::vector<int> points;  // per enabled channel 0, 1, ...; 0: disabled
    BOOL askBackground;
    LONG background;
    int pick;                 // the background dialog's answer (-1: cancel)
    int preselected;          // what it offered first
    const char* message;      // nullptr: the operation runs
    LONG launchedBackground;
  } cases[] = {
      {"two dyes", {3, 3}, FALSE, 0, 0, -2, nullptr, 0},
      {"one dye", {3}, FALSE, 0, 0, -2, "Less than two channels activated", 0},
      {"a single value", {3, 3, 1}, FALSE, 0, 0, -2, "No dye specified for channel 3", 0},
      {"a background of two", {3, 3}, TRUE, 1, 1, 2, "Less than two channels activated", 0},
      {"no background", {3, 3}, TRUE, 1, 0, 2, nullptr, -1},
      {"cancelled", {3, 3, 3}, TRUE, 0, -1, 1, nullptr, 0},
      {"background of three", {3, 3, 3}, TRUE, 0, 3, 1, nullptr, 2},
      {"disabled background", {0, 3, 3}, TRUE, 0, 0, 0, nullptr, -1},
  };
  CLinearUnmixingDialog* dialog = Open(spectral);
  for (const Case& c : cases) {
    // The dialog is shared by the cases, so the channels of the previous one have to be switched
    // off first.
    for (int i = 0; i < kChannels; ++i) dialog->Parameters().Channel(i)->enabled = FALSE;
    for (size_t i = 0; i < c.points.size(); ++i)
      if (c.points[i]) Spectrum(*dialog, static_cast<int>(i), c.points[i]);
    dialog->Parameters().SetAskForBackground(c.askBackground);
    dialog->Parameters().SetBackground(c.background);
    std::vector<ListAnswer> answers{{{}, -2, c.pick}};
    AnswerLists(&answers, kBackgroundList);
    boxes.clear();
    // Launches pile up over the cases, so the check below compares against the count before the
    // click.
    const size_t before = ops->launches.size();
    Click(dialog->m_hWnd, kApplyCommand);
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u) << c.name;
      EXPECT_EQ(boxes[0], c.message) << c.name;
    } else {
      EXPECT_TRUE(boxes.empty()) << c.name << ": " << (boxes.empty() ? "" : boxes[0]);
    }
    // In the cases that do not ask, this compares -2 with -2 and so also shows that no list dialog
    // came up.
    EXPECT_EQ(answers[0].preselected, c.preselected) << c.name;
    // Cancelling the background choice ends the command without a message and without a launch.
    // Cases that do not ask have pick 0 and so count as run.
    const bool ran = !c.message && c.pick >= 0;
    ASSERT_EQ(ops->launches.size(), before + (ran ? 1 : 0)) << c.name;
    if (ran) {
      const auto& launch = ops->launches.back();
      EXPECT_EQ(launch.code, FakeCalculationOperations::kLinearUnmixing);
      EXPECT_EQ(launch.values[0], c.launchedBackground) << c.name;
    }
  }
  // The last case runs the operation, so the newest launch is its own and must name the recording
  // the dialog was opened with.
  EXPECT_EQ(ops->launches.back().descriptor.Source1, spectral->GetHandleId());
}

TEST_F(LinearUnmixingDialogTest, MultiChannelUnmixingWantsAsManyChannelsAsDyesAndNoResiduals) {
  CLinearUnmixingDialog* dialog = Open(spectral);
  HWND w = dialog->m_hWnd;
  EXPECT_EQ(Items(w, kSource1Combo), std::vector<std::string>{"Lambda"}) << "spectral recordings only";
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, kDyeCountEdit)));
  // Switched on before the mode changes, so that the launch below can show that the hidden option
  // is ignored while its check mark survives.
  SetChecked(w, kResiduals, true);
  SetChecked(w, kMultiChannel, true);
  EXPECT_EQ(Items(w, kSource1Combo), (std::vector<std::string>{"Lambda", "Three"})) << "more than one channel";
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, kDyeCountEdit)));
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, kEnableCheck[0])));
  EXPECT_FALSE(::IsWindowVisible(dialog->ColorButton(0).m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, kResiduals)));
  // The list has just been refilled; index 1 is the recording with three channels, which sets the
  // limit the dye counts are tried against.
  Select(w, kSource1Combo, 1);
  struct Case {
    const char* dyes;
    const char* message;
  } cases[] = {{"4", "More dyes than source image channels specified"}, {"3", nullptr}, {"2", nullptr}};
  // Four dyes exceed the three channels and are refused. Three is the limit itself and still runs,
  // as does two.
  for (const Case& c : cases) {
    Type(w, kDyeCountEdit, c.dyes);
    const size_t before = ops->launches.size();
    // The comma operator makes the click happen before the messages are collected, and both stay
    // in one const initialisation.
    const auto shown = (Click(w, kApplyCommand), Shown());
    if (c.message) {
      ASSERT_EQ(shown.size(), 1u) << c.dyes;
      EXPECT_EQ(shown[0], c.message);
      EXPECT_EQ(ops->launches.size(), before);
    } else {
      EXPECT_TRUE(shown.empty()) << c.dyes;
      ASSERT_EQ(ops->launches.size(), before + 1) << c.dyes;
      EXPECT_EQ(ops->launches.back().values[1], 0) << "no residuals channel";
      EXPECT_EQ(ops->launches.back().values[5], std::stoi(c.dyes)) << "the dye count";
    }
  }
  EXPECT_TRUE(IsChecked(w, kResiduals)) << "the user's choice stays";
  EXPECT_EQ(GetProfileLong("SpectralDcv", "ACE", 0, 0, 1), 1);
}

TEST_F(LinearUnmixingDialogTest, OptionsWriteTheirKeysAtOnceWithTheSwappedExposureNames) {
  CLinearUnmixingDialog* dialog = Open(spectral);
  // The last two keys are crossed: the overexposed box stores under the underexposed name and the
  // other way round. The keys have to stay like this on both the writing and the reading side, or
  // existing settings would change their meaning.
  struct Case {
    int check;
    const char* key;
  } cases[] = {{kAutoscale, "Autoscale"},
               {kResiduals, "Residuals"},
               {kAdvanced, "IgnoreNeg"},
               {kAskBackground, "AskForBackground"},
               {kIgnoreOverexposed, "MaskUnderexposured"},
               {kIgnoreUnderexposed, "MaskOverexposured"}};
  for (const Case& c : cases)
    for (bool on : {true, false, true}) {
      SetChecked(dialog->m_hWnd, c.check, on);
      // Read while the dialog is still open, since the options do not wait for Apply. The -1
      // differs from both expected values and cannot pass for a stored one.
      EXPECT_EQ(GetProfileLong("SpectralDcv", c.key, -1, -1, 1), on ? 1 : 0) << c.key;
    }
  // The loop above leaves each option on, so a second dialog must come up with these boxes
  // checked, which tests reading through the same keys.
  CLinearUnmixingDialog* again = Open(spectral);
  for (const Case& c : cases) EXPECT_TRUE(IsChecked(again->m_hWnd, c.check)) << c.key;
}

TEST_F(LinearUnmixingDialogTest, DyesComeFromTheDatabaseAndAnEmptyNameShowsDye) {
  CLinearUnmixingDialog* dialog = Open(spectral);
  CToolbarButton* button = dialog->DyeButton(1).GetButton(0);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetText(), "Dye...");
  // SendMessage returns after the handler has run, so the popup can be inspected at once. The row
  // of the pressed button is remembered and decides which channel receives the dye.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kDyeButton[1], BN_CLICKED), 0);
  CDyeSelectPopup* popup = dialog->GetDyePopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsWindowVisible());
  EXPECT_EQ(dialog->GetPopupRow(), 1);
  CKqvDyeTreeControl* tree = popup->Tree();
  CDyeTreeNode* fitc = tree->FindNode("Green\\FITC");
  ASSERT_NE(fitc, nullptr);
  // The folder is opened first so that the dye has a row in the tree; the selection goes by row,
  // not by node.
  fitc->parent->expanded = TRUE;
  tree->SelectRow(tree->GetRowOfNode(fitc));
  Pump();
  popup->OnSelect();
  Pump();
  const SpectralDcvChannel& channel = *dialog->Parameters().Channel(1);
  EXPECT_EQ(std::string(channel.dye), "FITC");
  // The beam splitter comes from the database entry made in the setup, so choosing a dye fills
  // more than its name and spectrum.
  EXPECT_EQ(std::string(channel.beamSplitter), "HFT 488");
  ASSERT_EQ(channel.wavelengths.size(), 3u);
  EXPECT_NEAR(channel.wavelengths[1], 519e-9, 1e-15);
  // The intensities arrive as stored, with the peak still 2.0; scaling to 1 is left to the
  // diagram.
  EXPECT_EQ(channel.intensities, (std::vector<double>{0.5, 2.0, 1.0}));
  EXPECT_EQ(button->GetText(), "FITC");
  services.database = nullptr;
  // Hidden first, because the popup is still the one from the earlier click and would otherwise be
  // visible whatever the second click does.
  popup->ShowWindow(SW_HIDE);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kDyeButton[2], BN_CLICKED), 0);
  EXPECT_FALSE(popup->IsWindowVisible()) << "no dye database: nothing opens";
}

TEST_F(LinearUnmixingDialogTest, TheColourPaletteOffersThePredefinedColoursButTheFirst) {
  CLinearUnmixingDialog* dialog = Open(spectral);
  CKqvToolbarControl& colors = dialog->ColorButton(2);
  CKqvToolbarPopup* palette = colors.GetPopup(kColorButton[2]);
  ASSERT_NE(palette, nullptr);
  // Five predefined colours less the first one, white. Palette index 3 is therefore colors[4],
  // yellow.
  EXPECT_EQ(palette->GetItemCount(), 4);
  EXPECT_EQ(colors.GetPopupSelectedValue(kColorButton[2]), static_cast<int>(RGB(0, 0, 255))) << "channel 2's colour";
  ASSERT_TRUE(colors.SelectPopupItemByIndex(kColorButton[2], 3));
  // The chosen colour is announced by hand, as the palette would do it. The window handle in
  // lParam is what ties the message to row 2, since the command carries no row number.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kColorChosen, 0), reinterpret_cast<LPARAM>(colors.m_hWnd));
  EXPECT_EQ(dialog->GetPopupRow(), 2);
  EXPECT_EQ(dialog->Parameters().Channel(2)->color, RGB(255, 255, 0));
  // The profile numbers the slots from 1.
  EXPECT_EQ(GetProfileLong("SpectralDcv", "Color3", 0, 0, 0xFFFFFF), static_cast<long>(RGB(255, 255, 0)));
}

TEST_F(LinearUnmixingDialogTest, TheDiagramShowsEveryQualifyingChannelNormalisedInHalfItsColour) {
  CLinearUnmixingDialog* dialog = Open(spectral);
  for (int i = 0; i < kChannels; ++i) dialog->Parameters().Channel(i)->enabled = FALSE;
  dialog->RefreshAllControls();
  EXPECT_EQ(dialog->GetDiagram(), nullptr) << "no channel: no diagram";
  Spectrum(*dialog, 0, 3, 4.0);
  Spectrum(*dialog, 2, 2, 0.0005);  // too small a peak to normalise
  Spectrum(*dialog, 3, 4, 8.0);
  // Channel 3 has a full spectrum from 530 to 560 nm but is disabled, so it must add no curve and
  // must not widen the axis.
  dialog->Parameters().Channel(3)->enabled = FALSE;
  struct Case {
    BOOL spline;
    size_t points0;
  } cases[] = {{FALSE, 3}, {TRUE, 17}};
  for (const Case& c : cases) {
    const auto curves = UnmixingCurves(dialog->Parameters(), c.spline);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].x.size(), c.points0);
    EXPECT_EQ(curves[0].color, RGB(127, 0, 0));
    // Halving shifts the whole colour at once, so the mask has to drop bits that slide into the
    // neighbouring byte: 0xFF0000 becomes 0x7F8000 and then 0x7F0000.
    EXPECT_EQ(curves[1].color, (RGB(0, 0, 255) >> 1) & 0x7F7F7F);
    EXPECT_DOUBLE_EQ(curves[0].y[c.spline ? 8 : 1], 1.0) << "the peak";
    // A neighbour of the peak: 1.0 divided by the peak of 4.0.
    EXPECT_DOUBLE_EQ(curves[0].y[0], 0.25);
    EXPECT_DOUBLE_EQ(curves[1].y[0], 1.0) << "left as it is";
  }
  dialog->RefreshAllControls();
  const CDiagram* diagram = dialog->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->GetFullMinimum(), 500e-9);
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->GetFullMaximum(), 530e-9) << "channel 2 ends last";
  // The right-click menu toggles the curve style and stores it.
  const BOOL before = dialog->IsSplineDiagram();
  yrel::platform::UiAnswer choose;
  choose.result = 1;
  // Result 1 picks the menu's entry and 0 dismisses the menu. The script is set again before the
  // second call, as it holds a single answer.
  yrel::platform::SetUiScript({choose});
  dialog->OnDiagramMenu();
  EXPECT_NE(dialog->IsSplineDiagram(), before);
  EXPECT_EQ(GetSplineDiagramSetting(), dialog->IsSplineDiagram() ? 1 : 0);
  choose.result = 0;
  yrel::platform::SetUiScript({choose});
  dialog->OnDiagramMenu();
  EXPECT_NE(dialog->IsSplineDiagram(), before) << "dismissed: unchanged";
}

TEST_F(LinearUnmixingDialogTest, LoadFromImageTakesTheParametersTheImageCarries) {
  CSpectralDcvParameters attached;
  for (int i = 0; i < 2; ++i) {
    SpectralDcvChannel& c = *attached.Channel(i);
    c.enabled = TRUE;
    c.dye.Format("Dye %d", i + 1);
    c.intensities = {0.2, 1.0};
    c.wavelengths = {510e-9, 530e-9};
  }
  attached.SetAutoscale(TRUE);
  CParameterArchive archive;
  // The parameters are written in the archive's binary form, which is the form the recording
  // carries as its block.
  archive.SetTextForm(FALSE);
  archive.StartWriting();
  ASSERT_TRUE(attached.Serialize(archive));
  DWORD length = 0;
  BYTE* bytes = archive.CopyBuffer(&length);
  ASSERT_NE(bytes, nullptr);
  const std::vector<BYTE> block(bytes, bytes + length);
  // CopyBuffer hands over memory that the caller has to free; the bytes are copied into a vector
  // first.
  free(bytes);
  // Clears the section again so that the dialog below opens without autoscale. The check that a
  // failed load keeps the present set depends on that starting value.
  AfxGetApp()->WriteProfileString("SpectralDcv", nullptr, nullptr);

  CRecordingDocument* unmixed = ops->AddRecording("Unmixed", 2, 1, 1, 4, 4, kImageType8Bit);
  const int right = ::GetSystemMetrics(SM_CXSCREEN), bottom = ::GetSystemMetrics(SM_CYSCREEN);
  CFrameWnd* frame = ops->ShowInWindow(unmixed, RECT{right - 220, bottom - 220, right - 20, bottom - 20});
  ASSERT_NE(frame, nullptr);
  // The middle of the recording's window, in screen coordinates. The window sits in the bottom
  // right corner and the dialog is moved to the top left, so that the dialog does not cover this
  // point.
  const POINT inside{right - 120, bottom - 120};
  CLinearUnmixingDialog* dialog = Open(spectral);
  ::SetWindowPos(dialog->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // No block, half a block and the whole block. The good one comes last because it turns autoscale
  // on, which the failing cases expect to be off.
  struct Case {
    std::vector<BYTE> block;
    const char* message;
  } cases[] = {{{}, "There are no linear unmix parameters attached to the image!"},
               {std::vector<BYTE>(block.begin(), block.begin() + static_cast<long>(block.size() / 2)),
                "There are no linear unmix parameters attached to the image!"},
               {block, nullptr}};
  for (const Case& c : cases) {
    unmixed->PeekMainStore()->SetUnmixingBlock(c.block);
    Click(dialog->m_hWnd, kLoadFromImage);
    EXPECT_EQ(dialog->GetPickMode(), kLoadFromImage);
    // Ends the pick directly with a point instead of a real mouse click.
    dialog->OnLoadFromImageDone(inside);
    const auto shown = Shown();
    if (c.message) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], c.message);
      EXPECT_FALSE(dialog->Parameters().GetAutoscale()) << "the set stays";
    } else {
      EXPECT_TRUE(shown.empty());
    }
  }
  EXPECT_TRUE(dialog->Parameters().GetAutoscale());
  EXPECT_TRUE(IsChecked(dialog->m_hWnd, kAutoscale));
  EXPECT_EQ(dialog->Parameters().GetEnabledCount(), 2);
  EXPECT_EQ(dialog->DyeButton(1).GetButton(0)->GetText(), "Dye 2");
  // A point without a recording ends silently, unlike a recording that has no parameters.
  dialog->OnLoadFromImageDone(POINT{5, 5});  // no recording there
  EXPECT_TRUE(Shown().empty());
}

TEST_F(LinearUnmixingDialogTest, WriteToDbFilesTheChosenChannelsSpectrum) {
  CLinearUnmixingDialog* dialog = Open(spectral);
  for (int i = 0; i < kChannels; ++i) dialog->Parameters().Channel(i)->enabled = FALSE;
  Spectrum(*dialog, 0, 3, 4.0, "Alpha");
  Spectrum(*dialog, 4, 2, 2.0, "Beta");
  dialog->Parameters().Channel(4)->beamSplitter.Assign("HFT 561");
  // Made before the click, because the responder looks this folder up in the tree of the saving
  // dialog.
  ASSERT_EQ(server->CreateFolder(CComBSTR(u"Measured")), S_OK);
  std::vector<std::string> listed;
  int step = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer a;
    if (call.kind != yrel::platform::UiKind::Dialog) return a;
    // Counts dialogs but not message boxes, which have returned above. The first dialog is the
    // channel choice and later ones are taken for the database dialog.
    if (step++ == 0) {  // which channel
      const int count = static_cast<int>(::SendDlgItemMessageA(call.window, kRegionList, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char text[64] = {};
        ::SendDlgItemMessageA(call.window, kRegionList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        listed.emplace_back(text);
      }
      ::SendDlgItemMessageA(call.window, kRegionList, LB_SETCURSEL, 1, 0);
      ::SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(kRegionList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(::GetDlgItem(call.window, kRegionList)));
      a.result = IDOK;
      return a;
    }
    // the spectra database dialog: a folder and a name
    auto* saving = dynamic_cast<CSaveToSpectraDatabaseDialog*>(CWnd::FromHandlePermanent(call.window));
    if (!saving) return a;
    saving->Tree()->ClearSelection();
    saving->Tree()->SetCurrentNode(saving->Tree()->FindNode("Measured\\"));
    ::SetDlgItemTextA(call.window, 2650, "Beta measured");
    return a;
  });
  Click(dialog->m_hWnd, kWriteToDatabase);
  EXPECT_EQ(listed, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(step, 2) << "the channel choice, then the database dialog";
  CComBSTR mbs;
  ASSERT_EQ(server->GetMbs(CComBSTR(u"Measured"), CComBSTR(u"Beta measured"), &mbs), S_OK) << "stored";
  EXPECT_EQ(yrel::com::BstrToUtf8(mbs), "HFT 561") << "the second channel's";
  LONG count = 0;
  ASSERT_EQ(server->GetEmissionCount(CComBSTR(u"Measured"), CComBSTR(u"Beta measured"), &count), S_OK);
  // Channel 4 was given two points and channel 0 three, so the count tells which spectrum was
  // stored.
  EXPECT_EQ(count, 2);
  services.database = nullptr;
  // The responder is still installed and refers to this counter, so a value of 0 after the click
  // proves that no dialog opened.
  step = 0;
  Click(dialog->m_hWnd, kWriteToDatabase);
  EXPECT_EQ(step, 0) << "no dye database: nothing is asked";
}

TEST_F(LinearUnmixingDialogTest, SaveAndLoadGoThroughUnmixingFilesAndRefreshTheControls) {
  std::string root;
  // Translates the Windows root into the real directory behind it, so that the folder can be made
  // and the file checked with the standard library.
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\", root));
  std::filesystem::create_directories(std::filesystem::path(root) / "UMX");
  CLinearUnmixingDialog* dialog = Open(spectral);
  for (int i = 0; i < kChannels; ++i) dialog->Parameters().Channel(i)->enabled = FALSE;
  // Channels 3 and 6 are used, with gaps around them, so that the renumbering on loading can be
  // seen: they come back as 0 and 1.
  Spectrum(*dialog, 3, 3, 4.0, "Cy3");
  Spectrum(*dialog, 6, 3, 4.0, "Cy5");
  dialog->Parameters().Channel(6)->color = RGB(0, 255, 0);
  yrel::platform::UiAnswer file;
  file.result = 1;
  file.text = "C:\\UMX\\pair.umx";
  yrel::platform::SetUiScript({file});
  Click(dialog->m_hWnd, kSave);
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(root) / "UMX" / "pair.umx"));
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::SaveFile);
  // The save dialog itself has to ask before replacing a file, so the flag is checked in the
  // recorded call.
  EXPECT_NE(calls[0].style & OFN_OVERWRITEPROMPT, 0u);

  CLinearUnmixingDialog* other = Open(spectral);
  // The script serves one file choice, so it is set again for the load.
  yrel::platform::SetUiScript({file});
  Click(other->m_hWnd, kLoad);
  // The file renumbers its channels: they come first and the rest is disabled.
  EXPECT_EQ(other->Parameters().GetEnabledCount(), 2);
  EXPECT_TRUE(IsChecked(other->m_hWnd, kEnableCheck[1]));
  EXPECT_FALSE(IsChecked(other->m_hWnd, kEnableCheck[2]));
  EXPECT_EQ(other->DyeButton(0).GetButton(0)->GetText(), "Cy3");
  EXPECT_EQ(other->DyeButton(1).GetButton(0)->GetText(), "Cy5");
  EXPECT_EQ(other->ColorButton(1).GetPopupSelectedValue(kColorButton[1]), static_cast<int>(RGB(0, 255, 0)))
      << "the palette follows the loaded colour";
  yrel::platform::UiAnswer cancel;
  cancel.result = 0;
  yrel::platform::SetUiScript({cancel});
  Click(other->m_hWnd, kLoad);
  EXPECT_EQ(other->Parameters().GetEnabledCount(), 2) << "a cancelled choice changes nothing";
}
