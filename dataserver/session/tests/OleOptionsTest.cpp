// The options automation object: every flag, text and choice by DISPID over
// the session's store, the spellings clients bind by name, auto-save rules,
// the object handed out by the session and a client holding it after the end.
#include "dataserver/session/tests/SessionTestSupport.h"
#include "dataserver/session/OleOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/registry/Registry.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

using yrel::com::DispatchInvoke;

// Gives each test a running application with one open session. Tests write through the automation
// object and compare with the session's own option store, or the other way round, so a conversion
// that is wrong in both directions still shows.
class OleOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops the UI calls recorded before this test; the result is ignored on purpose.
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    // Must come before InitInstance, so that options stored by an earlier test are not there to be
    // loaded.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Darvo");
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    StartSession();
  }
  void TearDown() override {
    // The session was made from the application, so it ends before the application exits.
    EndSession();
    app->ExitInstance();
    app.reset();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  // Kept apart from SetUp so that a test can open a second session on the same application, with
  // the stored profile left in place.
  void StartSession() {
    darvo = NewSessionRoot(*app);
    ASSERT_NE(darvo, nullptr);
    // A second, typed pointer to the same object. It holds no reference of its own and is cleared
    // together with darvo.
    root = static_cast<CDarvoSessionRoot*>(darvo);
    ASSERT_EQ(darvo->Options(&options), S_OK);
    ASSERT_NE(options, nullptr);
  }
  // Each pointer is cleared after its release, so the call from TearDown does nothing twice when a
  // test has already ended the session.
  void EndSession() {
    if (options) options->Release();
    options = nullptr;
    if (darvo) darvo->Release();
    darvo = nullptr;
    root = nullptr;
    // Dispatches what is still queued after the release, so that no message is left over for the
    // next session or test.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // The caller owns the result and must clear it when it holds a string. Starting from an empty
  // variant keeps the type defined if the call fails.
  VARIANT Get(DISPID dispid) {
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(DispatchInvoke(options, dispid, DISPATCH_PROPERTYGET, nullptr, 0, &result), S_OK) << dispid;
    return result;
  }
  // Flags cross as VT_I2 with -1 for on and 0 for off, not as VT_BOOL, so the type is checked as
  // well as the value.
  SHORT GetFlag(DISPID dispid) {
    VARIANT v = Get(dispid);
    EXPECT_EQ(v.vt, VT_I2) << dispid;
    return v.iVal;
  }
  // The value stays the caller's: a string passed in is still freed by the test afterwards.
  void Put(DISPID dispid, const VARIANT& value) {
    EXPECT_EQ(DispatchInvoke(options, dispid, DISPATCH_PROPERTYPUT, &value, 1, nullptr), S_OK) << dispid;
  }
  void PutFlag(DISPID dispid, SHORT value) {
    VARIANT v;
    v.vt = VT_I2;
    v.iVal = value;
    Put(dispid, v);
  }
  // 1234 marks a method that left its result empty. The methods tested here answer -1 or 0 when
  // they answer at all, so the marker cannot be mistaken for an answer.
  SHORT Call(DISPID dispid) {
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(DispatchInvoke(options, dispid, DISPATCH_METHOD, nullptr, 0, &result), S_OK) << dispid;
    return result.vt == VT_I2 ? result.iVal : SHORT(1234);
  }
  // A failed lookup leaves DISPID_UNKNOWN, which is -1 and matches none of the expected ids.
  DISPID IdOf(const char16_t* name) {
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(yrel::com::DispatchIdOfName(options, name, &id), S_OK);
    return id;
  }

  std::unique_ptr<CDarvoSessionApp> app;
  // Holds one reference, released by EndSession.
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
  // Holds one reference of its own, apart from the session's, so the object can be kept beyond the
  // session.
  IDispatch* options = nullptr;
};

struct FlagCase {
  DISPID dispid;
  CUserOptions::IntegerOption option;
};
// Pairs each plain flag's DISPID with the store option behind it. The numbers skip members that
// behave differently and have their own tests: 76 to 78, 81, 82 and 95 are texts, 79 is a count,
// 80 stands for a mode, 96 and 97 are session flags, and 98 to 116 are methods.
const FlagCase kFlags[] = {
      {1, CUserOptions::kSaveModifiedBoxOnClose},
      {2, CUserOptions::kShowChannelsToolbar},
      {3, CUserOptions::kShowZoomToolbar},
      {4, CUserOptions::kShowSliceToolbar},
      {5, CUserOptions::kShowOverlayToolbar},
      {6, CUserOptions::kStatusDisplayInImageWindow},
      {7, CUserOptions::kStatusDisplayZoom},
      {8, CUserOptions::kStatusDisplayVoxelSize},
      {9, CUserOptions::kStatusDisplayScanField},
      {10, CUserOptions::kStatusDisplayPinhole},
      {11, CUserOptions::kStatusDisplayObjective},
      {12, CUserOptions::kStatusDisplayLasers},
      {13, CUserOptions::kStatusDisplayScanSpeed},
      {14, CUserOptions::kStatusDisplayDetectorGain},
      {15, CUserOptions::kStatusDisplayAmplifierGain},
      {16, CUserOptions::kStatusDisplayAmplifierOffset},
      {17, CUserOptions::kStatusDisplayScanMode},
      {18, CUserOptions::kStatusDisplayBeamSplitters},
      {19, CUserOptions::kStatusDisplayFilters},
      {20, CUserOptions::kStatusDisplayProcessingSummary},
      {21, CUserOptions::kStatusDisplayPosition},
      {22, CUserOptions::kPrintStatusDisplay},
      {23, CUserOptions::kStatusPrintZoom},
      {24, CUserOptions::kStatusPrintVoxelSize},
      {25, CUserOptions::kStatusPrintScanField},
      {26, CUserOptions::kStatusPrintPinhole},
      {27, CUserOptions::kStatusPrintObjective},
      {28, CUserOptions::kStatusPrintLasers},
      {29, CUserOptions::kStatusPrintScanSpeed},
      {30, CUserOptions::kStatusPrintDetectorGain},
      {31, CUserOptions::kStatusPrintAmplifierGain},
      {32, CUserOptions::kStatusPrintAmplifierOffset},
      {33, CUserOptions::kStatusPrintScanMode},
      {34, CUserOptions::kStatusPrintBeamSplitters},
      {35, CUserOptions::kStatusPrintFilters},
      {36, CUserOptions::kStatusPrintProcessingSummary},
      {37, CUserOptions::kStatusPrintPosition},
      {38, CUserOptions::kStatusBarImageSize},
      {39, CUserOptions::kStatusBarNumberChannels},
      {40, CUserOptions::kStatusBarReconstructed},
      {41, CUserOptions::kStatusBarBitsPerPixel},
      {42, CUserOptions::kStatusBarPixelIntensity},
      {43, CUserOptions::kStatusBarZoom},
      {44, CUserOptions::kStatusBarPalette},
      {45, CUserOptions::kDatabaseListAutoArrange},
      {46, CUserOptions::kStatusDatabaseListName},
      {47, CUserOptions::kStatusDatabaseListDescription},
      {48, CUserOptions::kStatusDatabaseListNotes},
      {49, CUserOptions::kStatusDatabaseListDate},
      {50, CUserOptions::kStatusDatabaseListType},
      {51, CUserOptions::kStatusDatabaseListFormat},
      {52, CUserOptions::kStatusDatabaseListStackSize},
      {53, CUserOptions::kStatusDatabaseListStackSizeMicrons},
      {54, CUserOptions::kStatusDatabaseListPosition},
      {55, CUserOptions::kStatusDatabaseListPixelDistance},
      {56, CUserOptions::kStatusDatabaseListObjective},
      {57, CUserOptions::kStatusDatabaseListBeamSplitters},
      {58, CUserOptions::kStatusDatabaseListLaserLines},
      {59, CUserOptions::kStatusDatabaseListFilters},
      {60, CUserOptions::kStatusDatabaseListPinhole},
      {61, CUserOptions::kStatusDatabaseListProcessingSummary},
      {62, CUserOptions::kStatusDatabaseListProcessedSize},
      {63, CUserOptions::kStatusDatabaseListImagePathname},
      {64, CUserOptions::kStatusDatabaseGalleryName},
      {65, CUserOptions::kStatusDatabaseGalleryDate},
      {66, CUserOptions::kStatusDatabaseGalleryType},
      {67, CUserOptions::kStatusDatabaseGalleryFormat},
      {68, CUserOptions::kStatusDatabaseGalleryStackSize},
      {69, CUserOptions::kStatusDatabaseGalleryProcessedSize},
      {70, CUserOptions::kDatabaseSeparatePath},
      {71, CUserOptions::kDatabaseReusePath},
      {72, CUserOptions::kImportSeparatePath},
      {73, CUserOptions::kImportReusePath},
      {74, CUserOptions::kExportSeparatePath},
      {75, CUserOptions::kExportReusePath},
      {83, CUserOptions::kDatabaseWarnOverwrite},
      {84, CUserOptions::kScanInformationObjective},
      {85, CUserOptions::kScanInformationPixelDepth},
      {86, CUserOptions::kScanInformationStackSize},
      {87, CUserOptions::kScanInformationScaling},
      {88, CUserOptions::kScanInformationScanTime},
      {89, CUserOptions::kScanInformationLaser},
      {90, CUserOptions::kScanInformationWavelength},
      {91, CUserOptions::kScanInformationPosition},
      {92, CUserOptions::kBeep},
      {93, CUserOptions::kLasersOff},
      {94, CUserOptions::kDontShowLogo},
      {119, CUserOptions::kLoadObjective},
      {120, CUserOptions::kLoadFrameSize},
      {121, CUserOptions::kLoadSpeed},
      {122, CUserOptions::kLoadDataDepth},
      {123, CUserOptions::kLoadScanDirection},
      {124, CUserOptions::kLoadAverage},
      {125, CUserOptions::kLoadPinholeDiameter},
      {126, CUserOptions::kLoadDetectorGainAndOffset},
      {127, CUserOptions::kLoadZoom},
      {128, CUserOptions::kLoadRotationAndOffset},
      {129, CUserOptions::kTimeInterval},
};

// Two conversions are checked per flag: -1 from the client becomes 1 in the store, and 1 in the
// store becomes -1 for the client.
TEST_F(OleOptionsTest, EveryFlagReadsAndWritesItsStoreValue) {
  CUserOptions& store = root->Options();
  for (const FlagCase& c : kFlags) {
    PutFlag(c.dispid, -1);
    EXPECT_EQ(store.Get(c.option), 1) << c.dispid << ": on is stored as 1";
    EXPECT_EQ(GetFlag(c.dispid), -1) << c.dispid;
    PutFlag(c.dispid, 0);
    EXPECT_EQ(store.Get(c.option), 0) << c.dispid;
    EXPECT_EQ(GetFlag(c.dispid), 0) << c.dispid;
    PutFlag(c.dispid, 7);
    EXPECT_EQ(store.Get(c.option), 1) << c.dispid << ": any non-zero value is on";
    // The store holds 1 from the write before, so changing it directly would expose a value cached
    // in the automation object: it would still read -1.
    store.Set(c.option, 0);
    EXPECT_EQ(GetFlag(c.dispid), 0) << c.dispid << ": read from the store each time";
  }
}

// The misspelled names are part of the interface. Clients that look names up at run time would
// fail if one were corrected, so a right spelling can only be added beside the old one, as with
// the two names for 53.
TEST_F(OleOptionsTest, ClientsBindTheInterfacesOwnSpellingsByName) {
  EXPECT_EQ(IdOf(u"DatabaseListStackSizeMycrons"), 53);
  EXPECT_EQ(IdOf(u"DatabaseListStackSizeMicrons"), 53);
  EXPECT_EQ(IdOf(u"DatabaseSeparatPath"), 70);
  EXPECT_EQ(IdOf(u"IsInitalRecordsetsetLast"), 115);
  EXPECT_EQ(IdOf(u"SetInitalRecordsetLast"), 116);
  EXPECT_EQ(IdOf(u"Apply"), 98);
  EXPECT_EQ(IdOf(u"IsFcsMoveDuringMeasure"), 130);
}

TEST_F(OleOptionsTest, TextsCrossAsStringsAndAnEmptyTextIsNull) {
  CUserOptions& store = root->Options();
  const struct {
    DISPID dispid;
    CUserOptions::TextOption option;
  } cases[] = {{76, CUserOptions::kDatabaseStartPath}, {77, CUserOptions::kImportStartPath},
               {78, CUserOptions::kExportStartPath},   {81, CUserOptions::kAutoSaveBaseName},
               {82, CUserOptions::kAutoSaveDatabasePath}, {95, CUserOptions::kConfiguration}};
  for (const auto& c : cases) {
    // The letter outside ASCII checks the conversion between UTF-8 and UTF-16 both ways, and the
    // DISPID at the end makes each text different, so two mixed-up options would be noticed.
    const std::string text = "C:\\Bilder\\\xC3\xA4" + std::to_string(c.dispid);
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = yrel::com::BstrFromUtf8(text);
    Put(c.dispid, v);
    SysFreeString(v.bstrVal);
    EXPECT_EQ(store.GetText(c.option), text) << c.dispid;
    VARIANT back = Get(c.dispid);
    ASSERT_EQ(back.vt, VT_BSTR);
    EXPECT_EQ(yrel::com::BstrToUtf8(back.bstrVal), text) << c.dispid;
    // The string returned by the property belongs to the caller.
    VariantClear(&back);
    store.SetText(c.option, "");
    // The type remains VT_BSTR even without a text; COM treats a null BSTR as an empty string, so
    // clients need no special case.
    VARIANT none = Get(c.dispid);
    EXPECT_EQ(none.vt, VT_BSTR);
    EXPECT_EQ(none.bstrVal, nullptr) << c.dispid << ": an empty text is a null string";
  }
}

// Each choice has two neighbouring methods: the test at the listed DISPID and the setter one above
// it. For example 101 asks whether kSaveModel is 1, and 102 makes it 1.
TEST_F(OleOptionsTest, ChoicePairsTestAndSetTheirValue) {
  CUserOptions& store = root->Options();
  const struct {
    DISPID test;
    CUserOptions::IntegerOption option;
    long value;
  } cases[] = {{99, CUserOptions::kSaveModel, 0},          {101, CUserOptions::kSaveModel, 1},
               {103, CUserOptions::kSaveModel, 2},         {105, CUserOptions::kDatabaseStartView, 0},
               {107, CUserOptions::kDatabaseStartView, 1}, {109, CUserOptions::kDatabaseStartView, 2},
               {111, CUserOptions::kDatabaseFormInitalRecord, 0},
               {113, CUserOptions::kDatabaseFormInitalRecord, 1},
               {115, CUserOptions::kDatabaseFormInitalRecord, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(Call(c.test + 1), 1234) << c.test + 1 << ": a setter answers nothing";
    EXPECT_EQ(store.Get(c.option), c.value) << c.test;
    // Asks every test method of the same option, since exactly one may say yes. After 102, method
    // 101 answers -1 while 99 and 103 answer 0.
    for (const auto& other : cases)
      if (other.option == c.option)
        EXPECT_EQ(Call(other.test), other.value == c.value ? -1 : 0) << other.test << " after " << c.test + 1;
  }
}

TEST_F(OleOptionsTest, AutoSaveNameSwitchesTheModeAndTheCountIsKeptUntilTheNextLoad) {
  CUserOptions& store = root->Options();
  // Starts from a mode other than 1 to show that the flag is coarser than the mode: 3 reads as on,
  // but writing on replaces it with 1.
  store.SetUseAutoSave(3);
  EXPECT_EQ(GetFlag(80), -1) << "any auto-save mode is on";
  PutFlag(80, -1);
  EXPECT_EQ(store.GetUseAutoSave(), 1);
  PutFlag(80, 0);
  EXPECT_EQ(store.GetUseAutoSave(), 0);

  VARIANT count;
  count.vt = VT_I4;
  count.lVal = 2000000;
  Put(79, count);
  VARIANT back = Get(79);
  ASSERT_EQ(back.vt, VT_I4);
  EXPECT_EQ(back.lVal, 2000000) << "not range-checked";
  // The count passes through the profile unchanged by the setter; only reading it back in brings
  // 2000000 down to the limit of 1000000.
  store.Save();
  store.Load();
  back = Get(79);
  EXPECT_EQ(back.lVal, 1000000) << "clamped by the next load";
}

TEST_F(OleOptionsTest, SessionFlagsAndTheFcsDefault) {
  CUserOptions& store = root->Options();
  PutFlag(96, 0);
  EXPECT_FALSE(store.IsReuseEnabled());
  EXPECT_EQ(GetFlag(96), 0);
  PutFlag(97, 0);
  EXPECT_FALSE(store.IsCropEnabled());
  // The flag is off at this point, so reading -1 proves that the 2 was taken as on.
  PutFlag(97, 2);
  EXPECT_EQ(GetFlag(97), -1);
  EXPECT_EQ(Call(130), -1) << "without an FCS display server a move during measuring is allowed";
}

// Two documents with counting links are open, so the test can tell a redraw of the current window
// from a redraw of all of them.
TEST_F(OleOptionsTest, ApplyHasTheCurrentImageWindowDrawItsFcsMarksAgain) {
  // The window's view end of the FCS position link.
  struct ViewEnd : IFcsPositionLink {
    // Counts the call, then answers 1 through the comma operator.
    LinkResult MarkersChanged() override { return ++redrawn, 1; }
    int redrawn = 0;
  } first, second;
  CRecordingDocument* current = root->NewRecordingDocument();
  CRecordingDocument* other = root->NewRecordingDocument();
  ASSERT_NE(current, nullptr);
  ASSERT_NE(other, nullptr);
  current->m_xFcsPositionLink.m_linkB = &first;
  other->m_xFcsPositionLink.m_linkB = &second;
  // Apply takes its target from the session's current document, so this has to be set before the
  // call.
  root->SetCurrentDocument(current);
  Call(98);
  EXPECT_EQ(first.redrawn, 1) << "once, after the layout";
  EXPECT_EQ(second.redrawn, 0) << "only the current window";
  // The counting links are locals of this test, while the documents last until the session ends in
  // TearDown. Unlinking them keeps the documents from calling objects that are gone.
  current->m_xFcsPositionLink.m_linkB = nullptr;
  other->m_xFcsPositionLink.m_linkB = nullptr;
}

TEST_F(OleOptionsTest, TheSessionHandsOutOneObjectAndItsValuesOutliveTheSessionInTheProfile) {
  IDispatch* again = nullptr;
  ASSERT_EQ(darvo->Options(&again), S_OK);
  EXPECT_EQ(again, options) << "one object per session";
  // Options hands out a counted reference each time, even for the same object, so this one is
  // given back separately.
  again->Release();

  PutFlag(2, -1);
  IDispatch* kept = options;
  // EndSession releases the fixture's reference and clears its pointer; this extra one keeps the
  // object alive past that.
  kept->AddRef();
  EndSession();
  CSafeString stored;
  // Read only after the session's end, when the flag must have reached the profile. The default
  // text tells a missing entry from a stored 0.
  GetProfileStringValue(stored, "RecordingDocumentFlags", "ShowChannelsToolbar", "<missing>");
  EXPECT_STREQ(stored, "1") << "on is stored as 1";

  // A client holding the object after its session: zero, null and no change.
  options = kept;
  EXPECT_EQ(GetFlag(2), 0);
  // Put still expects S_OK here: without a session a write is accepted and has no effect, rather
  // than failing the client.
  PutFlag(2, -1);
  EXPECT_EQ(GetFlag(2), 0);
  VARIANT text = Get(76);
  EXPECT_EQ(text.vt, VT_BSTR);
  EXPECT_EQ(text.bstrVal, nullptr);
  VARIANT count = Get(79);
  EXPECT_EQ(count.lVal, 0);
  EXPECT_EQ(Call(130), 0);
  EXPECT_EQ(Call(98), 1234) << "Apply does nothing";
  // Gives up the last reference the test holds. The fixture's pointer is the same one, so it is
  // cleared to keep EndSession from releasing it again.
  kept->Release();
  options = nullptr;

  // Opens on the same application without emptying the registry key, so the flag can only come
  // from what the first session stored. TearDown ends this second session.
  StartSession();
  EXPECT_EQ(GetFlag(2), -1) << "the next session loads the stored flag";
}

}  // namespace
