// The root automation object's members of recordings, image documents,
// databases and the data server's dialogs, driven by DISPID as a client
// drives them, logged in and logged out, with their recorded lines.
#include "automation/host/tests/DataFixture.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvModuleState.h"
#include "automation/core/SettingsRegistry.h"
#include "automation/dialogs/ServicePassword.h"
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "automation/tools/LaserDialog.h"
#include "automation/tools/SplashWindow.h"
#include "automation/data/DarvoLaser.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "automation/tools/AOTFSelectDlg.h"
#include "automation/tools/SpectraDialog.h"
#include "automation/tools/StageCldDlg.h"
#include "automation/tools/StageControlDialog.h"
#include "automation/tools/TilescanCldDlg.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "interfaces/automation/IDarvoChannelColors.h"
#include "interfaces/automation/IDarvoFluorescenseDatabase.h"
#include "interfaces/automation/IDarvoMruList.h"
#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IKqv.h"

namespace {

using namespace kqv::testing;

namespace root {
// DISPIDs of the root that several tests share; members used by a few tests only are named as
// local constants there. The enumerators fix the enum to DISPID, so they go into Member() and into
// the case tables without a cast.
enum : DISPID { kActiveDocument = 4, kMruDatabases = 5, kGuidedModeDatabase = 6, kDarvoRecording = 14,
                kOpenRecording = 20, kSaveRecording = 21, kOpenDatabase = 23, kNewDatabase = 24, kOptionsDialog = 26,
                kRecordingDocCount = 30, kImportRecording = 33, kCloseAllImageWindows = 35, kCalculateRatio = 41,
                kInterpolateContrast = 47, kTestGrid = 49, kCreateBackupRecording = 52, kReuseFromGuidedMode = 55,
                kOpenFluorescenceDatabase = 56, kChannelColors = 57, kShowStatusDialog = 60,
                kIsStatusDialogVisible = 61, kCalculateRatioDlg = 78, kMakeNewImageDocument = 95,
                kDarvoRecordingDocObject = 104, kSaveAllDialogsVisible = 124, kRestoreAllDialogsVisible = 125 };
}

// Holds the root as a client gets it, through IDispatch, beside the in-process objects the base
// fixture offers. The tests act through kqv7 and then look at kqv, its tools and its hardware to
// see what the call really did.
class RootData : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    // A fatal assertion in the base SetUp returns from that function only, so without this check
    // the next lines would run with an entry object that may not be there.
    if (HasFatalFailure()) return;
    CComVariant root;
    ASSERT_EQ(Call(entry, 3, DISPATCH_PROPERTYGET, {}, &root), S_OK);
    ASSERT_EQ(root.vt, VT_DISPATCH);
    // The assignment to the CComPtr adds a reference of its own, so the root stays alive when the
    // local variant clears itself at the end of SetUp.
    kqv7 = root.pdispVal;
  }
  void TearDown() override {
    // Given up before the base class takes its own objects down. Left to the destructor, this
    // reference would last until after TearDown.
    kqv7.Release();
    DataObjects::TearDown();
  }
  // A member of the root by DISPID (arguments last first); its answer and HRESULT.
  CComVariant Member(DISPID id, std::vector<CComVariant> args = {}, HRESULT* hr = nullptr,
                     WORD flags = DISPATCH_METHOD) {
    // A result the call leaves alone is VT_EMPTY. Nothing is asserted here: a caller that passes
    // no hr sees a failed call only through the value that comes back, so tests of failure must
    // pass hr or look at vt.
    CComVariant result;
    const HRESULT answer = Call(kqv7, id, flags, args, &result);
    if (hr) *hr = answer;
    return result;
  }
  // True only when the variant holds a non-null object that hands out interface I. Asking by
  // QueryInterface tells the kinds of object apart, which VT_DISPATCH alone cannot; the reference
  // gained is dropped on return.
  template <class I>
  bool Answers(const CComVariant& object) {
    if (object.vt != VT_DISPATCH || !object.pdispVal) return false;
    CComPtr<I> asked;
    return object.pdispVal->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&asked)) == S_OK;
  }
  CComPtr<IDispatch> kqv7;
};

TEST_F(RootData, TheRootHandsOutTheDataServersObjectsWrapped) {
  HRESULT hr = E_FAIL;
  EXPECT_TRUE(Answers<IDarvoRecording>(Member(root::kDarvoRecording, {}, &hr)));
  EXPECT_EQ(hr, S_OK) << "Set Recording = Kqv7.DarvoRecording";
  CComVariant colours = Member(root::kChannelColors, {}, &hr);
  ASSERT_TRUE(Answers<IDarvoChannelColors>(colours));
  CComVariant count;
  ASSERT_EQ(Call(colours.pdispVal, 1, DISPATCH_METHOD, {}, &count), S_OK);
  EXPECT_GE(count.lVal, 5);
  EXPECT_TRUE(Answers<IDarvoMruList>(Member(root::kMruDatabases, {}, &hr, DISPATCH_PROPERTYGET)));
  const std::string path = yrel::testing::TestHome() + "/Dyes.mdb";
  // Arguments stand last first: the path is the first parameter and the query the second, the
  // order in which the recorded line writes them.
  CComVariant dyes = Member(root::kOpenFluorescenceDatabase,
                            {CComVariant("SELECT * FROM [Fluorescence];"), CComVariant(path.c_str())}, &hr);
  ASSERT_TRUE(Answers<IDarvoFluorescenseDatabase>(dyes));
  ASSERT_EQ(Call(dyes.pdispVal, 10, DISPATCH_METHOD, {}, &count), S_OK);
  EXPECT_EQ(count.lVal, 7);
  EXPECT_TRUE(Answers<IDarvoRecording>(Member(root::kCreateBackupRecording, {}, &hr)));

  // New image documents, counted and reached by index.
  const LONG before = Member(root::kRecordingDocCount).lVal;
  // Read backwards, the call is 32, 32, 1, 1, 1, 1 and then the SHORT 0. The order of this list
  // must be kept when a value is changed.
  CComVariant made = Member(root::kMakeNewImageDocument,
                            {CComVariant(SHORT(0)), CComVariant(LONG(1)), CComVariant(LONG(1)), CComVariant(LONG(1)),
                             CComVariant(LONG(1)), CComVariant(LONG(32)), CComVariant(LONG(32))},
                            &hr);
  EXPECT_EQ(hr, S_OK);
  ASSERT_TRUE(Answers<IDarvoRecordingDoc>(made));
  EXPECT_EQ(Member(root::kRecordingDocCount).lVal, before + 1);
  // Starts at -1 so that the 0 expected below proves the member wrote through the reference.
  SHORT success = -1;
  CComVariant byIndex = Member(root::kDarvoRecordingDocObject, {RefI2(&success), CComVariant(LONG(0))}, &hr,
                               DISPATCH_PROPERTYGET);
  EXPECT_TRUE(Answers<IDarvoRecordingDoc>(byIndex));
  EXPECT_EQ(success, 0) << "the result object tells success";
  success = -1;
  Member(root::kDarvoRecordingDocObject, {RefI2(&success), CComVariant(LONG(-1))}, &hr, DISPATCH_PROPERTYGET);
  // An index outside the list is answered with S_FALSE and not with an error. The success value is
  // 0 here too, exactly as for a found document, so it cannot be used to tell the two apart.
  EXPECT_EQ(hr, S_FALSE);
  EXPECT_EQ(success, 0);
  // Each call gives a new object on the same document.
  CComVariant again = Member(root::kDarvoRecordingDocObject, {RefI2(&success), CComVariant(LONG(0))}, &hr,
                             DISPATCH_PROPERTYGET);
  ASSERT_EQ(again.vt, VT_DISPATCH);
  // Comparing addresses is sound because byIndex still holds its object: memory in use cannot be
  // given to a second one.
  EXPECT_NE(again.pdispVal, byIndex.pdispVal);
}

TEST_F(RootData, LoggedOutTheMembersAnswerNothingAndStillRecordTheirLines) {
  // The root reference taken in SetUp is kept across the log-out, as a client would keep it, and
  // all calls below go through it.
  ASSERT_TRUE(kqv->Logout());
  HRESULT hr = S_OK;
  std::vector<std::string> lines;
  // Members that answer with an object. Logged out, each gives S_FALSE and no object, and the
  // arguments are ones whose recorded text needs care: a path with blanks, a comma, single quotes
  // inside a query.
  struct Case {
    DISPID id;
    std::vector<CComVariant> args;
    WORD flags;
    HRESULT expected;
  } objects[] = {
      {root::kActiveDocument, {}, DISPATCH_PROPERTYGET, S_FALSE},
      {root::kMruDatabases, {}, DISPATCH_PROPERTYGET, S_FALSE},
      {root::kGuidedModeDatabase, {}, DISPATCH_PROPERTYGET, S_FALSE},
      {root::kChannelColors, {}, DISPATCH_METHOD, S_FALSE},
      {root::kCreateBackupRecording, {}, DISPATCH_METHOD, S_FALSE},
      {root::kOpenRecording, {CComVariant(LONG(3)), CComVariant("C:\\Data\\My Base.mdb")}, DISPATCH_METHOD, S_FALSE},
      {root::kImportRecording, {CComVariant("/tmp/a.lsm")}, DISPATCH_METHOD, S_FALSE},
      {root::kOpenFluorescenceDatabase,
       {CComVariant("SELECT * FROM [Fluorescence] WHERE [Name] = 'Cy5';"), CComVariant("C:\\Dyes, old.mdb")},
       DISPATCH_METHOD, S_FALSE},
      {root::kCalculateRatioDlg, {}, DISPATCH_METHOD, S_FALSE},
  };
  for (const Case& c : objects) {
    // Document lines share one path: each is recorded in a macro of its own.
    Record();
    CComVariant got = Member(c.id, c.args, &hr, c.flags);
    for (const std::string& line : Recorded()) lines.push_back(line);
    // The application lets go of the recorder before it is released, and the pointer is cleared so
    // that no later step uses the old one. The lines must have been read by then.
    app->SetEngineRecorder(nullptr);
    recorder->Release();
    recorder = nullptr;
    EXPECT_EQ(hr, c.expected) << c.id;
    // No object may come in two forms, an empty variant or a VT_DISPATCH with a null pointer, and
    // both are accepted.
    EXPECT_TRUE(got.vt == VT_EMPTY || (got.vt == VT_DISPATCH && !got.pdispVal)) << c.id;
  }
  // Members that answer with a flag. Unlike the object members they give S_OK even when logged
  // out, so only the value tells the outcome: closing all image windows is the one that still
  // answers true.
  struct Flag {
    DISPID id;
    std::vector<CComVariant> args;
    bool expected;
  } flags[] = {
      {root::kOpenDatabase, {CComVariant("Images \"2\"")}, false},
      {root::kSaveRecording, {}, false},
      {root::kOpenDatabase, {CComVariant(static_cast<BSTR>(nullptr))}, false},
      {root::kReuseFromGuidedMode, {CComVariant(LONG(17))}, false},
      {root::kCloseAllImageWindows, {CComVariant(SHORT(0))}, true},
      {root::kCalculateRatio, {}, false},
      {root::kInterpolateContrast, {}, false},
      {root::kTestGrid, {}, false},
      {root::kShowStatusDialog, {CComVariant(SHORT(0))}, false},
  };
  // One recording serves the whole table. Its lines therefore come out in the order of the table,
  // after those collected from the first loop.
  Record();
  for (const Flag& f : flags) {
    CComVariant got = Member(f.id, f.args, &hr);
    EXPECT_EQ(hr, S_OK) << f.id;
    EXPECT_EQ(got.vt, VT_BOOL) << f.id;
    EXPECT_EQ(got.boolVal == VARIANT_TRUE, f.expected) << f.id;
  }
  EXPECT_EQ(Member(root::kRecordingDocCount).lVal, 0);
  for (const std::string& line : Recorded()) lines.push_back(line);
  // The order and the gaps matter. Members such as MruDatabases, ChannelColors and DISPID 78 leave
  // no line, while DISPID 41 writes CalculateRatioDlg. A quote inside a text is doubled, so Images
  // "2" becomes "Images ""2""". A null string is left out altogether, and SHORT 0 is written as
  // FALSE.
  EXPECT_EQ(lines, (std::vector<std::string>{
                            "Set RecordingDoc = Kqv7.DarvoRecordingActiveDocObject()",
                            "Set RecordingDoc = Kqv7.OpenRecording(\"C:\\Data\\My Base.mdb\", 3)",
                            "Set RecordingDoc = Kqv7.ImportRecording(\"/tmp/a.lsm\")",
                            "Set RecordingDoc = Kqv7.OpenFluorescenceDatabase(\"C:\\Dyes, old.mdb\", "
                            "\"SELECT * FROM [Fluorescence] WHERE [Name] = 'Cy5';\")",
                            "Kqv7.OpenDatabase \"Images \"\"2\"\"\"",
                            "Kqv7.SaveRecording",
                            "Kqv7.OpenDatabase",
                            "Kqv7.ReuseFromGuidedMode 17",
                            "Kqv7.CloseAllImageWindows FALSE",
                            "Kqv7.CalculateRatioDlg",
                            "Kqv7.InterpolateContrast",
                            "Kqv7.TestGrid",
                            "Kqv7.ShowStatusDialog FALSE",
                        }));
}

TEST_F(RootData, TheStatusWindowsVisibilityIsKeptAndBroughtBack) {
  // The value lives beside the last boot mode, in the user-interface section;
  // another section's value of the same name is not the root's.
  KqvSetRegistryDword("UI", "ShowStatusDialog", 1);
  KqvSetRegistryDword("Vobrin\\Settings", "ShowStatusDialog", 0);
  // The stored 1 has no effect by itself: the window stays hidden until the restore reads the
  // value.
  ASSERT_EQ(Member(root::kIsStatusDialogVisible).boolVal, VARIANT_FALSE);
  EXPECT_EQ(Member(root::kRestoreAllDialogsVisible).boolVal, VARIANT_TRUE);
  // Messages are pumped after a show or hide before the visibility is read or saved.
  Pump();
  EXPECT_EQ(Member(root::kIsStatusDialogVisible).boolVal, VARIANT_TRUE) << "the last session left it shown";
  // Hidden and saved: the value saved replaces the one stored, and comes back.
  Member(root::kShowStatusDialog, {CComVariant(SHORT(0))});
  Pump();
  EXPECT_EQ(Member(root::kSaveAllDialogsVisible).boolVal, VARIANT_TRUE);
  EXPECT_EQ(KqvGetRegistryDword("UI", "ShowStatusDialog"), 0u);
  Member(root::kRestoreAllDialogsVisible);
  EXPECT_EQ(Member(root::kIsStatusDialogVisible).boolVal, VARIANT_FALSE);
  // Shown and saved: 1.
  Member(root::kShowStatusDialog, {CComVariant(SHORT(-1))});
  Pump();
  EXPECT_EQ(Member(root::kSaveAllDialogsVisible).boolVal, VARIANT_TRUE);
  EXPECT_EQ(KqvGetRegistryDword("UI", "ShowStatusDialog"), 1u);
  // Leaves the window hidden at the end. Nothing is saved after this, so the stored value remains
  // 1.
  Member(root::kShowStatusDialog, {CComVariant(SHORT(0))});
  Pump();
}

TEST_F(RootData, TheLaserControlWindowListsTheLasersAndIsMadeOnce) {
  constexpr DISPID kShowLaserDialog = 65, kCloseAllDialogs = 98, kDoPasswordCheckDialog = 103;
  // The answer tells whether the window was visible before the call, not whether the call worked.
  // The first show therefore answers false although the window is there right after it.
  EXPECT_EQ(Member(kShowLaserDialog, {CComVariant(true)}).boolVal, VARIANT_FALSE) << "not visible before";
  CLaserDialog* window = kqv->GetTools().GetLaserDialog();
  ASSERT_TRUE(window);
  EXPECT_TRUE(IsWindowVisible(window->m_hWnd));
  char caption[64] = {};
  GetWindowTextA(window->m_hWnd, caption, sizeof caption);
  EXPECT_STREQ(caption, "Laser Control");
  // The list holds the hardware's lasers in their order.
  CKetraLasers& lasers = kqv->GetHardware().Lasers();
  const LONG count = lasers.GetCount();
  ASSERT_EQ(SendDlgItemMessageA(window->m_hWnd, IDC_LASER_LIST, LB_GETCOUNT, 0, 0), count);
  for (LONG i = 0; i < count; ++i) {
    char text[128] = {};
    SendDlgItemMessageA(window->m_hWnd, IDC_LASER_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    // SelectByIndex moves the collection's one current item, and GetName, GetWaveLength and
    // GetMaximumPower speak of that item. The test selects again before each group of reads, since
    // other users of the collection may have moved it.
    ASSERT_TRUE(lasers.SelectByIndex(i));
    EXPECT_EQ(std::string(text), lasers.GetName().str()) << i;
  }
  // The user's choice survives the lasers being read again, with its values.
  ASSERT_GE(count, 2);
  const LONG last = count - 1;
  // LB_SETCURSEL sends no notification to the parent, so the LBN_SELCHANGE that a user's click
  // would cause is sent by hand. Without it the dialog would not learn of the new choice.
  SendDlgItemMessageA(window->m_hWnd, IDC_LASER_LIST, LB_SETCURSEL, last, 0);
  SendMessageA(window->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_LASER_LIST, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(window->m_hWnd, IDC_LASER_LIST)));
  window->Refresh();
  EXPECT_EQ(SendDlgItemMessageA(window->m_hWnd, IDC_LASER_LIST, LB_GETCURSEL, 0, 0), last);
  ASSERT_TRUE(lasers.SelectByIndex(last));
  char wavelength[64] = {};
  GetDlgItemTextA(window->m_hWnd, IDC_LASER_WAVELENGTH, wavelength, sizeof wavelength);
  EXPECT_EQ(std::string(wavelength), std::to_string(lasers.GetWaveLength(0)) + " nm");
  // The radio buttons and the slider set the current recording's entry of
  // the chosen laser: the slider's share of the maximum in the chosen unit.
  ASSERT_TRUE(lasers.SelectByIndex(last));
  const CString name = lasers.GetName();
  const double maximum = lasers.GetMaximumPower();
  ASSERT_GT(maximum, 0.0);
  CDarvoRecording& recording = kqv->GetCurrentRecording();
  // The window's controls act on the recording's entry for the laser, so the entry must exist
  // before the slider is moved.
  if (!recording.LaserExists(name)) ASSERT_TRUE(recording.AddLaser(name));
  window->Refresh();  // shows the entry now listed
  CDarvoLaser entry;
  // Attached once and read after each change below, so the entry has to show the recording's
  // present value and not a copy taken here.
  ASSERT_TRUE(entry.Attach(recording.GetOwner(), recording.GetLaserByName(name)));
  HWND slider = GetDlgItem(window->m_hWnd, IDC_LASER_OUTPUT);
  // The slider's position is a percentage of the maximum, which is in milliwatts. With a maximum
  // of 30, position 40 gives 12 in mW, 0.012 in W and 40 in percent; position 65 gives 19.5 in mW.
  // The last row is in mW because the check after the loop relies on it.
  struct Case {
    int unit, position;
    double power;
  } units[] = {{IDC_LASER_OUTPUT_MW, 40, maximum * 0.4},
               {IDC_LASER_OUTPUT_W, 40, maximum * 0.4 / 1000.0},
               {IDC_LASER_OUTPUT_PERCENT, 40, 40.0},
               {IDC_LASER_OUTPUT_MW, 65, maximum * 0.65}};
  for (const Case& c : units) {
    // TBM_SETPOS moves the thumb without telling the parent, so the WM_HSCROLL that a drag would
    // send follows, with the position in its high word. The power is read only after the unit is
    // clicked, when both choices have taken effect.
    SendMessageA(slider, TBM_SETPOS, TRUE, c.position);
    SendMessageA(window->m_hWnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, c.position), reinterpret_cast<LPARAM>(slider));
    SendDlgItemMessageA(window->m_hWnd, c.unit, BM_CLICK, 0, 0);
    EXPECT_NEAR(entry.GetPower(), c.power, 1e-9) << c.unit << " at " << c.position;
  }
  // The laser chosen again shows its entry's output in the unit chosen.
  window->Refresh();
  // The way back from the stored power to the slider: 0.65 of the maximum in mW is position 65
  // again.
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 65);
  EXPECT_EQ(Member(kShowLaserDialog, {CComVariant(true)}).boolVal, VARIANT_TRUE) << "visible before";
  EXPECT_EQ(kqv->GetTools().GetLaserDialog(), window) << "made once";
  EXPECT_EQ(Member(kShowLaserDialog, {CComVariant(false)}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(kqv->GetTools().GetLaserDialog(), nullptr);
  // Closing every dialog closes it too.
  Member(kShowLaserDialog, {CComVariant(true)});
  Member(kCloseAllDialogs);
  EXPECT_EQ(kqv->GetTools().GetLaserDialog(), nullptr);
  EXPECT_EQ(Member(kDoPasswordCheckDialog).boolVal, VARIANT_FALSE);
}

// The simulated instrument with the laser module of the KALTOR edition.
class KaltorRootData : public RootData {
 protected:
  // The module is changed before the suite's first SetUp runs, so that the hardware is read with
  // the edition in place. This function hides the base class's static one, which must therefore be
  // called explicitly, and first, since it comes before the database is opened.
  static void SetUpTestSuite() {
    RootData::SetUpTestSuite();
    CDaoDatabase database;
    database.Open(DatabasePath().c_str());
    // The statement has no WHERE and so changes every row of the table; the value is bound to the
    // question mark.
    database.Execute("UPDATE [Ketra System] SET [ID Laser Module] = ?", {COleVariant("KALTOR 3 lines")});
    database.Close();
  }
  // The database changed above is a file and outlives the suite, so the instrument is installed
  // again for the suites that run later in the same test home.
  static void TearDownTestSuite() { ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome())); }
};

TEST_F(KaltorRootData, TheEditionsLaserWindowTakesTheLaserWindowsPlace) {
  constexpr DISPID kShowLaserDialog = 65, kCloseAllDialogs = 98;
  // The precondition of the whole test: with another module the same DISPID opens the ordinary
  // window.
  ASSERT_TRUE(kqv->GetHardware().System().IsKaltorLaserModule());
  CTools& tools = kqv->GetTools();
  EXPECT_EQ(Member(kShowLaserDialog, {CComVariant(true)}).boolVal, VARIANT_FALSE) << "not visible before";
  CLaserDialogKaltor* window = tools.GetKaltorLaserDialog();
  ASSERT_TRUE(window);
  EXPECT_EQ(tools.GetLaserDialog(), nullptr) << "no ordinary laser window";
  EXPECT_TRUE(IsWindowVisible(window->m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(window->m_hWnd));
  CKetraLasers& lasers = kqv->GetHardware().Lasers();
  EXPECT_EQ(SendDlgItemMessageA(window->m_hWnd, IDC_LASER_LIST, LB_GETCOUNT, 0, 0), lasers.GetCount());
  // Made once: a disabled window is enabled again and answers that it was visible.
  EnableWindow(window->m_hWnd, FALSE);
  EXPECT_EQ(Member(kShowLaserDialog, {CComVariant(true)}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(tools.GetKaltorLaserDialog(), window);
  EXPECT_TRUE(IsWindowEnabled(window->m_hWnd));
  // Hiding closes only the ordinary window: the edition's stays.
  EXPECT_EQ(Member(kShowLaserDialog, {CComVariant(false)}).boolVal, VARIANT_TRUE);
  ASSERT_EQ(tools.GetKaltorLaserDialog(), window);
  EXPECT_TRUE(IsWindow(window->m_hWnd));
  // Closing every tool window ends it; so does its own closing.
  Member(kCloseAllDialogs);
  EXPECT_EQ(tools.GetKaltorLaserDialog(), nullptr);
  EXPECT_EQ(Member(kShowLaserDialog, {CComVariant(true)}).boolVal, VARIANT_FALSE) << "a new window";
  window = tools.GetKaltorLaserDialog();
  ASSERT_TRUE(window);
  // The local pointer is not used after this; only the tools are asked, and they must have dropped
  // theirs.
  DestroyWindow(window->m_hWnd);
  EXPECT_EQ(tools.GetKaltorLaserDialog(), nullptr) << "forgotten when its window goes";
  // The data server's event that asks for the laser window opens the edition's.
  tools.ShowLaserDialog();
  EXPECT_NE(tools.GetKaltorLaserDialog(), nullptr);
  EXPECT_EQ(tools.GetLaserDialog(), nullptr);
  Member(kCloseAllDialogs);
}

// The window's picture: each line's row holds its text in its own colour
// and no other line's colour.
TEST_F(RootData, TheSpectraLinesAreDrawnInTheirColours) {
  constexpr DISPID kShowSpectraDialog = 106, kSetSpectraDialogDisplayTrack = 107;
  CTools& tools = kqv->GetTools();
  ASSERT_TRUE(tools.ResetRecordData());
  // Every laser line of the first track on, so that lines of several colours are shown.
  CDarvoRecording& recording = kqv->GetCurrentRecording();
  BOOL found = FALSE;
  CDarvoTrack first;
  ASSERT_TRUE(first.Attach(kqv, recording.GetTrackByMultiplexOrder(0, &found)));
  for (LONG i = 0; i < first.GetIlluminationChannelCount(); ++i) {
    CDarvoIlluminationChannel light;
    // A channel that cannot be attached is passed over. The -1 is the automation form of true.
    if (light.Attach(kqv, first.GetIlluminationChannelByIndex(i))) light.SetAcquire(-1);
  }
  ASSERT_EQ(Member(kShowSpectraDialog, {CComVariant(true)}).boolVal, VARIANT_FALSE);
  // No track has the number 99, so this empties the view, and going back to 0 fills it anew from
  // the channels switched on above.
  Member(kSetSpectraDialogDisplayTrack, {CComVariant(LONG(99))});
  Member(kSetSpectraDialogDisplayTrack, {CComVariant(LONG(0))});
  CSpectraDialog* spectra = tools.GetSpectraDialog();
  ASSERT_TRUE(spectra);
  const std::vector<LONG>& colours = spectra->Colours();
  ASSERT_GE(colours.size(), 3u) << "laser lines and a channel";
  // With a single colour the comparison between rows further down would never run and the test
  // would prove little, so at least two are demanded first.
  ASSERT_GT(std::set<LONG>(colours.begin(), colours.end()).size(), 1u) << "of several colours";
  HWND list = GetDlgItem(spectra->m_hWnd, IDC_SPECTRA_LIST);
  // No row may be selected: a selection highlight would bring other colours into the pixels that
  // are counted.
  SendMessageA(list, LB_SETCURSEL, WPARAM(-1), 0);
  // UpdateWindow has a pending WM_PAINT handled at once instead of waiting for the message loop,
  // for the dialog and for its list, so the capture finds both drawn.
  UpdateWindow(spectra->m_hWnd);
  UpdateWindow(list);
  HBITMAP picture = yrel::platform::win::CaptureWindow(spectra->m_hWnd);
  ASSERT_TRUE(picture);
  // Asking with a DIBSECTION yields the size and a pointer to the bitmap's own bits. The pixels
  // are not copied, so they can be read only until the bitmap is deleted.
  DIBSECTION section{};
  GetObjectA(picture, sizeof section, &section);
  const auto* pixels = static_cast<const uint32_t*>(section.dsBm.bmBits);
  // The list's client origin is carried over the screen into the dialog's client coordinates,
  // where the picture is counted. With the list at screen 130, 260 and the dialog's client area at
  // 100, 200, the corner is 30, 60.
  POINT corner{0, 0};
  ClientToScreen(list, &corner);
  ScreenToClient(spectra->m_hWnd, &corner);
  // Pixels of a COLORREF in a row of the list, counted in the picture.
  auto count = [&](const RECT& row, LONG colour) {
    // A COLORREF keeps red in its lowest byte, a 32-bit DIB pixel keeps blue there, so the bytes
    // are put in the other order. Pure red, 0x0000FF as a COLORREF, is looked for as 0xFF0000; the
    // mask below drops the pixel's unused top byte.
    const uint32_t wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    int seen = 0;
    // The loops stop at the picture's lower and right edges, so a row reaching beyond them is
    // counted in part only. Rows of 32-bit pixels need no padding, so the width alone serves as
    // the stride.
    for (int y = corner.y + row.top; y < corner.y + row.bottom && y < section.dsBm.bmHeight; ++y)
      for (int x = corner.x + row.left; x < corner.x + row.right && x < section.dsBm.bmWidth; ++x)
        if ((pixels[size_t(y) * section.dsBm.bmWidth + x] & 0xFFFFFF) == wanted) ++seen;
    return seen;
  };
  for (size_t i = 0; i < colours.size(); ++i) {
    SCOPED_TRACE(spectra->Lines()[i]);
    RECT row{};
    ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&row)), LB_ERR);
    EXPECT_GT(count(row, colours[i]), 10) << "the text in its colour";
    // Colours are compared and not indices, because two lines may rightly share a colour; such a
    // pair is left out.
    for (size_t j = 0; j < colours.size(); ++j)
      if (colours[j] != colours[i]) EXPECT_EQ(count(row, colours[j]), 0) << spectra->Lines()[j];
  }
  // The pixel pointer dies with the bitmap, so this stays behind the last count.
  DeleteObject(picture);
}

TEST_F(RootData, TheSpectraAndLaserLineWindowsAreMadeOnceAndForgottenWhenClosed) {
  constexpr DISPID kShowSpectraDialog = 106, kSetSpectraDialogDisplayTrack = 107, kShowAOTFSelectDialog = 108,
                   kCloseAllDialogs = 98;
  CTools& tools = kqv->GetTools();
  ASSERT_TRUE(tools.ResetRecordData());
  // A hide answers true even when no window exists, so its answer cannot tell whether something
  // was closed.
  EXPECT_EQ(Member(kShowSpectraDialog, {CComVariant(false)}).boolVal, VARIANT_TRUE) << "closing nothing";
  EXPECT_EQ(Member(kSetSpectraDialogDisplayTrack, {CComVariant(LONG(0))}).vt, VT_EMPTY) << "nothing while closed";
  EXPECT_EQ(Member(kShowSpectraDialog, {CComVariant(true)}).boolVal, VARIANT_FALSE) << "made visible now";
  CSpectraDialog* spectra = tools.GetSpectraDialog();
  ASSERT_TRUE(spectra);
  EXPECT_EQ(Member(kShowSpectraDialog, {CComVariant(true)}).boolVal, VARIANT_TRUE) << "visible before";
  EXPECT_EQ(tools.GetSpectraDialog(), spectra) << "made once";
  // The track shown follows the multiplex order handed over; every line has its wavelength's colour.
  CDarvoRecording& recording = kqv->GetCurrentRecording();
  ASSERT_GT(recording.GetTrackCount(), 0);
  Member(kSetSpectraDialogDisplayTrack, {CComVariant(LONG(0))});
  BOOL found = FALSE;
  CDarvoTrack first;
  ASSERT_TRUE(first.Attach(kqv, recording.GetTrackByMultiplexOrder(0, &found)));
  char title[128] = {};
  GetDlgItemTextA(spectra->m_hWnd, IDC_SPECTRA_TRACK, title, sizeof title);
  EXPECT_EQ(std::string(title), first.GetName().str());
  EXPECT_EQ(SendDlgItemMessageA(spectra->m_hWnd, IDC_SPECTRA_LIST, LB_GETCOUNT, 0, 0),
            static_cast<LRESULT>(spectra->Lines().size()));
  // Colour 0 is black, and no line may be shown in it.
  for (size_t i = 0; i < spectra->Lines().size(); ++i) EXPECT_NE(spectra->Colours()[i], 0) << spectra->Lines()[i];
  Member(kSetSpectraDialogDisplayTrack, {CComVariant(LONG(99))});
  GetDlgItemTextA(spectra->m_hWnd, IDC_SPECTRA_TRACK, title, sizeof title);
  EXPECT_EQ(std::string(title), "No track");
  // The number asked for is kept although no track has it; only the title tells that there is
  // nothing to show.
  EXPECT_EQ(spectra->GetDisplayTrack(), 99);
  // Closed by its own window, the pointer is forgotten and the next show makes a new one.
  DestroyWindow(spectra->m_hWnd);
  EXPECT_EQ(tools.GetSpectraDialog(), nullptr);
  EXPECT_EQ(Member(kShowSpectraDialog, {CComVariant(true)}).boolVal, VARIANT_FALSE);
  // Only a non-null pointer is demanded. The new object could lie at the address of the old one,
  // so comparing with the former pointer would prove nothing.
  EXPECT_NE(tools.GetSpectraDialog(), nullptr);

  // The laser-line selection: no parent, one row per channel of several lines.
  EXPECT_EQ(Member(kShowAOTFSelectDialog, {CComVariant(true)}).boolVal, VARIANT_FALSE);
  CAOTFSelectDlg* lines = tools.GetAOTFSelectDialog();
  ASSERT_TRUE(lines);
  // For a popup window GetParent answers the owner, for a child window the parent; null is
  // expected of this one.
  EXPECT_EQ(GetParent(lines->m_hWnd), nullptr);
  CKetraLaserLines& hardware = kqv->GetHardware().LaserLines();
  LONG several = 0;
  // The comparison adds 0 or 1. Channels with 1, 2 and 3 wavelengths would give 2 rows, as a
  // channel with one line leaves nothing to choose.
  for (LONG index = 0; index < hardware.GetCount(); ++index) several += hardware.GetWavelengthsPerIndex(index) > 1;
  EXPECT_EQ(static_cast<LONG>(lines->Rows().size()), several);
  ASSERT_GT(several, 0);
  // A copy, since SwitchRow changes the row's text and a reference would follow the change.
  const std::string before = lines->Rows()[0];
  EXPECT_TRUE(lines->SwitchRow(0));
  EXPECT_NE(lines->Rows()[0], before) << "the channel has its next line";
  // Rows count from 0, so the number of rows is the first index past the end.
  EXPECT_FALSE(lines->SwitchRow(several)) << "no such row";
  Member(kCloseAllDialogs);
  EXPECT_EQ(tools.GetSpectraDialog(), nullptr);
  EXPECT_EQ(tools.GetAOTFSelectDialog(), nullptr);

  // The application's own close, as the log-out's end of the macro session runs it.
  Member(kShowSpectraDialog, {CComVariant(true)});
  Member(kShowAOTFSelectDialog, {CComVariant(true)});
  ASSERT_TRUE(tools.GetSpectraDialog() && tools.GetAOTFSelectDialog());
  // The handles are taken while the objects still exist. With them the test can show that the
  // windows were really destroyed, not merely forgotten by the tools.
  const HWND spectraWindow = tools.GetSpectraDialog()->m_hWnd, linesWindow = tools.GetAOTFSelectDialog()->m_hWnd;
  app->CloseToolWindows();
  EXPECT_EQ(tools.GetSpectraDialog(), nullptr);
  EXPECT_EQ(tools.GetAOTFSelectDialog(), nullptr);
  EXPECT_FALSE(IsWindow(spectraWindow));
  EXPECT_FALSE(IsWindow(linesWindow));
}

TEST_F(RootData, TheScannerCalibrationOpensItsServicePartOnlyThroughThePasswordGate) {
  constexpr DISPID kShowScannerCalibDialog = 101;
  // The count of failed tries and the grant belong to no object of this test, so they would carry
  // over from one test to the next. Both are cleared here and again at the end.
  kqv::ResetServicePasswordTries();
  CTools::ForgetServicePasswordGrant();
  // The button that ends the dialog alone decides the member's result; a refused password does not
  // change it. The wrong entry follows the right one on purpose of the table's order: the question
  // must be put again and the service part stay hidden.
  const struct {
    const char* typed;  // into the password question; null: the service part is not asked for
    int end;
    VARIANT_BOOL result;
    bool serviceShown;
  } cases[] = {{nullptr, IDOK, VARIANT_TRUE, false}, {nullptr, IDCANCEL, VARIANT_FALSE, false},
               {"kestrel", IDOK, VARIANT_TRUE, true}, {"wrong", IDOK, VARIANT_TRUE, false}};
  for (const auto& c : cases) {
    bool serviceShown = false, asked = false;
    // Counts the presses of one case over both dialogs. The first visit to the calibration dialog
    // presses More and makes it 1; the password question raises it to 2; the next visit then finds
    // it above 0 and ends the dialog.
    int presses = 0;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::Dialog && call.caption == "Scanner Calibration") {
        // Written anew at each visit, so the value that counts is the last one, after the password
        // has been dealt with.
        serviceShown = IsWindowVisible(GetDlgItem(call.window, IDC_SCANNERCALIB_SERVICE)) != FALSE;
        answer.result = (c.typed && presses++ == 0) ? IDC_SCANNERCALIB_MORE : c.end;
      } else if (call.kind == yrel::platform::UiKind::Dialog && GetDlgItem(call.window, IDC_INFOMODAL_TEXT)) {
        answer.result = IDOK;  // the error box after a wrong entry
      } else if (call.kind == yrel::platform::UiKind::Dialog) {
        // Any dialog not recognised above is taken for the password question. This branch must
        // therefore stay behind the one for the error box, which is known by its text control.
        asked = true;
        SetDlgItemTextA(call.window, IDC_PASSWORD_TEXT, c.typed ? c.typed : "");
        // A wrong entry is confirmed the first time, when presses is 1. Should the question come
        // again, presses is 2 and it is cancelled; confirming the same wrong entry each time could
        // go on without end.
        answer.result = std::string(c.typed ? c.typed : "") == "wrong" && presses > 1 ? IDC_PASSWORD_CANCEL
                                                                                      : IDC_PASSWORD_OK;
        ++presses;
      } else {
        answer.result = IDOK;
      }
      return answer;
    });
    EXPECT_EQ(Member(kShowScannerCalibDialog).boolVal, c.result) << (c.typed ? c.typed : "-");
    EXPECT_EQ(serviceShown, c.serviceShown) << (c.typed ? c.typed : "-");
    EXPECT_EQ(asked, c.typed != nullptr);
  }
  // The responder refers to locals of the loop body, so it must be replaced once they are gone.
  yrel::platform::AnswerEveryCall(IDOK);
  kqv::ResetServicePasswordTries();  // the wrong entry's failure
  CTools::ForgetServicePasswordGrant();
}

TEST_F(RootData, TheStageControlWindowHoldsTheStageAndTileScanPanels) {
  constexpr DISPID kShowStageControlDialog = 91;
  CKetraStages& stages = kqv->GetHardware().Stages();
  // The panels depend on a selected stage of this name, in any case of letters. The result is used
  // again below as the expected presence of both panels.
  const bool stage = stages.IsItemSelected() && strcasecmp(stages.GetName(), "Stage") == 0;
  EXPECT_TRUE(stage) << "the simulated instrument's motorised stage";
  EXPECT_EQ(Member(kShowStageControlDialog, {CComVariant(true)}).boolVal, VARIANT_FALSE);
  CStageControlDialog* window = kqv->GetTools().GetStageDialog();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->GetStagePanel() != nullptr, stage) << "the panels come with a stage called Stage";
  ASSERT_EQ(window->GetTilescanPanel() != nullptr, stage);
  if (CStageCldDlg* panel = window->GetStagePanel()) {
    // "Current Pos:" has the stage's position beside it, and follows a move.
    const auto position = [&] {
      char text[64] = {};
      GetDlgItemTextA(panel->m_hWnd, IDC_STAGE_POSITION, text, sizeof text);
      return std::string(text);
    };
    double x = -1, y = -1;
    stages.ReadPosition(&x, &y);
    char expected[64];
    // The two bytes are the micro sign in UTF-8. A hex escape takes in every hex digit that
    // follows; the m is none, so the literal need not be split.
    std::snprintf(expected, sizeof expected, "X %.1f  Y %.1f \xC2\xB5m", x, y);
    EXPECT_EQ(position(), expected);
    stages.MoveToPosition(x + 120.0, y - 35.5);
    // Waits at most ten seconds for the stage. Messages are pumped meanwhile, and the deadline
    // turns a stage that never stops into a failure instead of a hang.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); stages.IsBusy();) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "the stage did not stand still";
      Pump();
    }
    // The position text is renewed by a timer. Sending its message directly makes the check
    // independent of when the timer would fire.
    SendMessageA(panel->m_hWnd, WM_TIMER, CStageCldDlg::kPositionTimer, 0);
    std::snprintf(expected, sizeof expected, "X %.1f  Y %.1f \xC2\xB5m", x + 120.0, y - 35.5);
    EXPECT_EQ(position(), expected) << "after a move";
    stages.MoveToPosition(x, y);
    // Kept apart from the lambda below because a fatal assertion needs a function returning void.
    // A failure leaves only this lambda, and its callers go on.
    const auto settle = [&] {
      for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); stages.IsBusy();) {
        ASSERT_LT(std::chrono::steady_clock::now(), end) << "the stage did not stand still";
        Pump();
      }
    };
    const auto at = [&] {
      settle();
      double px = 0, py = 0;
      stages.ReadPosition(&px, &py);
      return std::pair<double, double>(px, py);
    };
    // Called for the waiting alone: the stage must be back at x, y, since the moves below are
    // measured from there.
    at();
    // The slider sets the XY step, kept in the settings.
    HWND slider = GetDlgItem(panel->m_hWnd, IDC_STAGE_STEP);
    SendMessageA(slider, TBM_SETPOS, TRUE, 25);
    SendMessageA(panel->m_hWnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 25), reinterpret_cast<LPARAM>(slider));
    EXPECT_DOUBLE_EQ(stages.GetStepSize(), 25.0);
    // Reads the step back from the settings, so the 25 that follows shows it was stored and not
    // only held in memory.
    stages.LoadStepSize();
    EXPECT_DOUBLE_EQ(stages.GetStepSize(), 25.0) << "as LastXYStepSize";
    // The cross moves the stage by the step.
    const auto click = [&](int button) { SendDlgItemMessageA(panel->m_hWnd, button, BM_CLICK, 0, 0); };
    // The offsets are from the starting point after each click, not single steps. With a step of
    // 25, right gives 25, 0, up gives 25, 25, left gives 0, 25 and down closes the square at 0, 0,
    // so the rows depend on their order.
    struct Move {
      int button;
      double dx, dy;
    } moves[] = {{IDC_STAGE_RIGHT, 25, 0}, {IDC_STAGE_UP, 25, 25}, {IDC_STAGE_LEFT, 0, 25}, {IDC_STAGE_DOWN, 0, 0}};
    for (const Move& m : moves) {
      click(m.button);
      const auto p = at();
      EXPECT_NEAR(p.first, x + m.dx, 1e-6) << m.button;
      EXPECT_NEAR(p.second, y + m.dy, 1e-6) << m.button;
    }
    // "Manual" switches the joystick mode.
    click(IDC_STAGE_MANUAL);
    EXPECT_NE(stages.GetSwitchManual(0), 0);
    click(IDC_STAGE_MANUAL);
    EXPECT_EQ(stages.GetSwitchManual(0), 0);
    // A mark of the present position, moved back to after a move, removed.
    const LONG marks = stages.GetMarkCount();
    click(IDC_STAGE_MARK_ADD);
    ASSERT_EQ(stages.GetMarkCount(), marks + 1);
    EXPECT_EQ(SendDlgItemMessageA(panel->m_hWnd, IDC_STAGE_MARKS, LB_GETCOUNT, 0, 0), marks + 1);
    click(IDC_STAGE_RIGHT);
    EXPECT_NEAR(at().first, x + 25, 1e-6);
    SendDlgItemMessageA(panel->m_hWnd, IDC_STAGE_MARKS, LB_SETCURSEL, marks, 0);
    SendMessageA(panel->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_STAGE_MARKS, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(GetDlgItem(panel->m_hWnd, IDC_STAGE_MARKS)));
    const auto back = at();
    EXPECT_NEAR(back.first, x, 1e-6) << "at the mark again";
    EXPECT_NEAR(back.second, y, 1e-6);
    // The row is selected anew, as the removal acts on the selected mark and the list may have
    // changed since the double click.
    SendDlgItemMessageA(panel->m_hWnd, IDC_STAGE_MARKS, LB_SETCURSEL, marks, 0);
    click(IDC_STAGE_MARK_REMOVE);
    EXPECT_EQ(stages.GetMarkCount(), marks);
    EXPECT_EQ(SendDlgItemMessageA(panel->m_hWnd, IDC_STAGE_MARKS, LB_GETCOUNT, 0, 0), marks);
  }
  if (CTilescanCldDlg* tiles = window->GetTilescanPanel()) {
    EXPECT_EQ(tiles->GetTilesX(), 1);
    EXPECT_EQ(GetDlgItemInt(tiles->m_hWnd, IDC_TILES_Y, nullptr, FALSE), 1u);
    // Both numbers are out of range and are brought to the nearest limit: 40 becomes the maximum
    // and 0 becomes 1.
    tiles->SetTiles(40, 0);
    EXPECT_EQ(tiles->GetTilesX(), CTilescanCldDlg::kMaxTiles);
    EXPECT_EQ(tiles->GetTilesY(), 1);
  }
  EXPECT_EQ(Member(kShowStageControlDialog, {CComVariant(true)}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Member(kShowStageControlDialog, {CComVariant(false)}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(kqv->GetTools().GetStageDialog(), nullptr);
}

TEST_F(RootData, TheSplashWindowIsShownOnceAndNotAgainWhileItIsThere) {
  constexpr DISPID kShowSplashScreen = 117, kIsSplashScreen = 118, kCloseAllDialogs = 98;
  CKqvProxy<IOleOptions> options(kqv->GetDarvo().Document().Options());
  // The option is worded as a refusal, so -1 suppresses the logo and 0 allows it.
  options.put_StartupDontShowLogo(SHORT(-1));
  EXPECT_EQ(Member(kShowSplashScreen, {CComVariant(false)}).boolVal, VARIANT_FALSE) << "the logo is not wanted";
  EXPECT_EQ(Member(kIsSplashScreen).boolVal, VARIANT_FALSE);
  options.put_StartupDontShowLogo(SHORT(0));
  // Here the answer tells whether this call brought up the splash window, unlike the show members
  // of the tool windows, which answer whether theirs was visible before.
  EXPECT_EQ(Member(kShowSplashScreen, {CComVariant(false)}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Member(kIsSplashScreen).boolVal, VARIANT_TRUE);
  // It shows in the middle of the window that owns it.
  CSplashWindow* splash = kqv->GetTools().GetSplashScreen();
  ASSERT_NE(splash, nullptr);
  // It is made from the host's dialog template 150, the logo's picture.
  HRSRC logoTemplate = FindResourceA(KqvInstance(), MAKEINTRESOURCEA(150), RT_DIALOG);
  ASSERT_NE(logoTemplate, nullptr);
  // The template is read as text, with its length taken from the resource and not from a
  // terminator, so that the control's number can be looked up in its decimal form.
  const std::string script(static_cast<const char*>(LockResource(LoadResource(KqvInstance(), logoTemplate))),
                           SizeofResource(KqvInstance(), logoTemplate));
  EXPECT_NE(script.find(std::to_string(IDC_SPLASH_PICTURE)), std::string::npos) << script;
  EXPECT_NE(GetDlgItem(splash->m_hWnd, IDC_SPLASH_PICTURE), nullptr);
  HWND owner = GetWindow(splash->m_hWnd, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  RECT logo{}, around{};
  GetWindowRect(splash->m_hWnd, &logo);
  GetWindowRect(owner, &around);
  EXPECT_GT(logo.left, around.left) << "not at the owner's corner";
  // The sums of opposite edges are twice the centres, which avoids halves. An owner from 0 to 801
  // and a logo from 250 to 550 give 801 and 800: the difference of 1 is the rounding allowed.
  EXPECT_LE(std::abs((logo.left + logo.right) - (around.left + around.right)), 1);
  EXPECT_LE(std::abs((logo.top + logo.bottom) - (around.top + around.bottom)), 1);
  EXPECT_EQ(Member(kShowSplashScreen, {CComVariant(true)}).boolVal, VARIANT_FALSE) << "one is there";
  // Closing the tool windows leaves it: it closes itself, or at a click.
  Member(kCloseAllDialogs);
  EXPECT_EQ(Member(kIsSplashScreen).boolVal, VARIANT_TRUE);
  EXPECT_EQ(kqv->GetTools().GetSplashScreen(), splash);
  // The click ends the window, so the local pointer is not used from here on.
  SendMessageA(splash->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(kqv->GetTools().GetSplashScreen(), nullptr);
  EXPECT_EQ(Member(kIsSplashScreen).boolVal, VARIANT_FALSE);
  // Waiting returns only when the window has closed itself.
  EXPECT_EQ(Member(kShowSplashScreen, {CComVariant(true)}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Member(kIsSplashScreen).boolVal, VARIANT_FALSE);
  EXPECT_EQ(Member(kShowSplashScreen, {CComVariant(false)}).boolVal, VARIANT_TRUE) << "and can come again";
  ASSERT_NE(kqv->GetTools().GetSplashScreen(), nullptr);
  SendMessageA(kqv->GetTools().GetSplashScreen()->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
}

TEST_F(RootData, OnAnFcsSystemTheScannerCalibrationOpensOnlyOnceTheMeasurementHasStopped) {
  constexpr DISPID kShowScannerCalibDialog = 101;
  yrel::fcs::testing::FakeCorvisto* fcs = yrel::fcs::testing::FakeCorvisto::Last();
  ASSERT_NE(fcs, nullptr) << "the simulated instrument's FCS unit joins the data server";
  // An answer of 0 to the stop means the measurement goes on: the dialog must not appear and the
  // member answers false. With -1 it opens, and the OK given to it makes the result true.
  const struct {
    SHORT stopped;  // the FCS display server's answer to the stop
    VARIANT_BOOL result;
    bool shown;
  } cases[] = {{0, VARIANT_FALSE, false}, {-1, VARIANT_TRUE, true}};
  for (const auto& c : cases) {
    fcs->stopAnswer = c.stopped;
    auto stops = [&] {
      const std::vector<std::string> calls = fcs->Calls();
      return std::count(calls.begin(), calls.end(), "StopMeasureAndWait");
    };
    // The fake's list of calls grows over the cases, so the check is on the increase: exactly one
    // request to stop for each call, even for the one that is refused.
    const auto stopsBefore = stops();
    bool shown = false;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::Dialog && call.caption == "Scanner Calibration") shown = true;
      answer.result = IDOK;
      return answer;
    });
    EXPECT_EQ(Member(kShowScannerCalibDialog).boolVal, c.result) << c.stopped;
    EXPECT_EQ(shown, c.shown) << c.stopped;
    EXPECT_EQ(stops(), stopsBefore + 1)
        << "the measurement is asked to stop first";
  }
  // Leaves the fake answering that the measurement has stopped. The responder is replaced as well,
  // since it refers to a local of the loop.
  fcs->stopAnswer = -1;
  yrel::platform::AnswerEveryCall(IDOK);
}

TEST_F(RootData, TheFilterSelectionIsOfferedWhenAnAttenuatorChannelCarriesSeveralLines) {
  constexpr DISPID kCanShowAOTFSelectDialog = 109;
  CKetraLaserLines& lines = kqv->GetHardware().LaserLines();
  ASSERT_TRUE(lines.IsConnected());
  bool several = false;
  for (LONG index = 0; index < lines.GetCount(); ++index) several = several || lines.GetWavelengthsPerIndex(index) > 1;
  // The precondition of the answer that follows: one channel with more than one wavelength is
  // enough.
  ASSERT_TRUE(several) << "the simulated instrument's lines share an attenuator channel";
  EXPECT_EQ(Member(kCanShowAOTFSelectDialog).boolVal, VARIANT_TRUE);
  // Without the hardware's lines nothing is offered.
  kqv->GetHardware().LaserLines().Detach();
  // The same question with the lines detached answers false, so the member depends on the
  // connected hardware and not on an earlier answer.
  EXPECT_EQ(Member(kCanShowAOTFSelectDialog).boolVal, VARIANT_FALSE);
}

TEST_F(RootData, TheGuidedModeDatabaseIsBrowsedThroughTheDataServer) {
  HRESULT hr = E_FAIL;
  CComVariant db = Member(root::kGuidedModeDatabase, {}, &hr, DISPATCH_PROPERTYGET);
  ASSERT_EQ(hr, S_OK);
  ASSERT_EQ(db.vt, VT_DISPATCH);
  // The database object numbers its members itself; these values have nothing to do with the
  // root's DISPIDs of the same number.
  enum : DISPID { kRecordingObject = 1, kIDRecording = 2, kRecordingName = 3, kDatabaseName = 6, kMoveIndex = 7,
                  kMoveID = 8, kPicture = 10 };
  // Every method called through this must answer S_OK, also when it finds nothing, so a failed
  // move shows in its value alone.
  auto method = [&](DISPID id, std::vector<CComVariant> args = {}) {
    CComVariant result;
    EXPECT_EQ(Call(db.pdispVal, id, DISPATCH_METHOD, args, &result), S_OK) << id;
    return result;
  };
  EXPECT_FALSE(Text(Get(db.pdispVal, kDatabaseName)).empty()) << "the database file's path";
  // The shipped guided-mode database holds no recordings.
  EXPECT_EQ(method(kMoveIndex, {CComVariant(LONG(0))}).boolVal, VARIANT_FALSE);
  EXPECT_EQ(method(kMoveID, {CComVariant(LONG(12345))}).boolVal, VARIANT_FALSE);
  // Without a current record the properties still answer, with 0 and an empty text, so a client
  // must go by the result of the move.
  EXPECT_EQ(Get(db.pdispVal, kIDRecording).lVal, 0);
  EXPECT_EQ(Text(Get(db.pdispVal, kRecordingName)), "");
  CComVariant picture = method(kPicture);
  EXPECT_TRUE(picture.vt == VT_EMPTY || (picture.vt == VT_DISPATCH && !picture.pdispVal));
  Get(db.pdispVal, kRecordingObject, {}, &hr);
  EXPECT_EQ(hr, S_FALSE) << "no current record, no recording object";
}

}  // namespace
