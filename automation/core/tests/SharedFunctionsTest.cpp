// The host's shared functions: number arrays in VARIANTs, settings in the
// registry, window places, binding drivers by ProgID, the version texts and
// the recorder's line writer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "automation/core/ArrayVariants.h"
#include "automation/core/HostMessages.h"
#include "automation/core/KqvModuleState.h"
#include "automation/testing/NeutralServices.h"
#include "automation/core/KqvMember.h"
#include "automation/core/KqvVbaRecorder.h"
#include "automation/core/ModuleVersion.h"
#include "automation/core/ServerDispatch.h"
#include "automation/core/SettingsRegistry.h"
#include "automation/core/WindowPositions.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/RunningObjects.h"
#include "platform/com/SafeArray.h"
#include "platform/com/testing/CountedDispatch.h"
#include "platform/com/Utf16.h"
#include "platform/registry/Registry.h"
#include "platform/vba/Apc.h"
#include "platform/vba/testing/CollectingRecorder.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Builds a one-dimensional array of the given element type and lower bound. The caller owns it;
// the tests put it into a VARIANT, whose VariantClear then destroys it.
SAFEARRAY* Vector(VARTYPE vt, LONG lower, const std::vector<double>& values) {
  SAFEARRAYBOUND bound{static_cast<ULONG>(values.size()), lower};
  SAFEARRAY* array = SafeArrayCreate(vt, 1, &bound);
  for (size_t i = 0; i < values.size(); ++i) {
    LONG index = lower + static_cast<LONG>(i);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = values[i];
    if (vt == VT_VARIANT) {
      // An array of VARIANTs takes the whole VARIANT as its element, so the value stays a VT_R8
      // inside it.
      SafeArrayPutElement(array, &index, &v);
    } else {
      VariantChangeType(&v, &v, 0, vt);
      // The members of a VARIANT's union share one address, so the address of iVal serves for
      // every numeric type here. SafeArrayPutElement copies as many bytes as the array's element
      // size.
      SafeArrayPutElement(array, &index, &v.iVal);
    }
  }
  return array;
}

TEST(ArrayVariants, EveryNumericElementTypeConvertsAndLongsTruncateTowardsZero) {
  for (VARTYPE vt : {VT_I2, VT_I4, VT_R4, VT_R8, VT_I1, VT_UI1, VT_UI2, VT_UI4, VT_VARIANT}) {
    const bool signedType = vt != VT_UI1 && vt != VT_UI2 && vt != VT_UI4;
    // Unsigned elements cannot hold -3, so those types are tested with 3 instead.
    const std::vector<double> values = signedType ? std::vector<double>{-3, 0, 17} : std::vector<double>{3, 0, 17};
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_ARRAY | vt;
    variant.parray = Vector(vt, 0, values);
    LONG count = 0;
    double* doubles = VariantToDoubles(&variant, &count);
    ASSERT_NE(doubles, nullptr) << vt;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::vector<double>(doubles, doubles + 3), values) << vt;
    // The numbers come back in a buffer of their own, which the caller frees with delete[]. The
    // array is still the VARIANT's and is cleared separately.
    delete[] doubles;
    VariantClear(&variant);
  }
  VARIANT fractions;
  VariantInit(&fractions);
  fractions.vt = VT_ARRAY | VT_R8;
  // A negative fraction tells truncation from the alternatives: -2.7 gives -2, while rounding or
  // rounding down would give -3.
  fractions.parray = Vector(VT_R8, 0, {-2.7, 2.7});
  VARIANT byReference;
  VariantInit(&byReference);
  // A VARIANT that refers to another one must be followed to the array. It owns nothing itself, so
  // just the inner VARIANT is cleared at the end.
  byReference.vt = VT_BYREF | VT_VARIANT;
  byReference.pvarVal = &fractions;
  LONG count = 0;
  LONG* longs = VariantToLongs(&byReference, &count);
  ASSERT_NE(longs, nullptr);
  EXPECT_EQ(longs[0], -2);
  EXPECT_EQ(longs[1], 2);
  delete[] longs;
  VariantClear(&fractions);
}

TEST(ArrayVariants, AnArrayThatCannotBeReadIsRefusedAndLeftToItsOwner) {
  VARIANT lowerBoundOne;
  VariantInit(&lowerBoundOne);
  lowerBoundOne.vt = VT_ARRAY | VT_R8;
  // The data is plain doubles, so the lower bound of 1 is the sole reason for the refusal.
  lowerBoundOne.parray = Vector(VT_R8, 1, {1, 2});
  SAFEARRAY* held = lowerBoundOne.parray;
  LONG count = 5;
  EXPECT_EQ(VariantToDoubles(&lowerBoundOne, &count), nullptr);
  EXPECT_EQ(lowerBoundOne.vt, VT_ARRAY | VT_R8) << "the caller's array stays";
  EXPECT_EQ(lowerBoundOne.parray, held);
  // Asks the array itself for its dimension, as an unchanged pointer alone would not show that the
  // array still exists.
  EXPECT_EQ(SafeArrayGetDim(held), 1u);
  VariantClear(&lowerBoundOne);

  VARIANT text;
  VariantInit(&text);
  // Texts are not numbers, so this element type is refused even though the array's shape would do.
  text.vt = VT_ARRAY | VT_BSTR;
  SAFEARRAYBOUND bound{2, 0};
  text.parray = SafeArrayCreate(VT_BSTR, 1, &bound);
  EXPECT_EQ(VariantToLongs(&text, &count), nullptr);
  EXPECT_EQ(text.vt, VT_ARRAY | VT_BSTR);
  VariantClear(&text);
  VARIANT none;
  VariantInit(&none);
  EXPECT_EQ(VariantToDoubles(&none, &count), nullptr);
}

TEST(ArrayVariants, ADoubleArrayIsMadeAndClearedAlsoThroughAReference) {
  const double values[] = {1.5, -2.25};
  VARIANT variant;
  ASSERT_TRUE(MakeDoubleArrayVariant(&variant, values, 2));
  EXPECT_EQ(variant.vt, VT_ARRAY | VT_R8);
  LONG count = 0;
  double* back = VariantToDoubles(&variant, &count);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back[1], -2.25);
  delete[] back;
  VARIANT outer;
  VariantInit(&outer);
  outer.vt = VT_BYREF | VT_VARIANT;
  outer.pvarVal = &variant;
  // Both VARIANTs have to end up empty. If just the outer one were reset, the inner one would
  // still name the destroyed array, and clearing it later would free the array a second time.
  EXPECT_TRUE(ClearArrayVariant(&outer));
  EXPECT_EQ(variant.vt, VT_EMPTY) << "no VARIANT is left pointing at the destroyed array";
  EXPECT_EQ(outer.vt, VT_EMPTY);
  EXPECT_FALSE(MakeDoubleArrayVariant(nullptr, values, 2));
  EXPECT_FALSE(ClearArrayVariant(nullptr));
}

TEST(SettingsRegistry, ValuesLiveUnderTheMakersKeyAndMissingOnesReadAsZero) {
  EXPECT_EQ(KqvGetRegistryDword("Vobrin\\Settings", "Absent"), 0u);
  KqvSetRegistryDword("Vobrin\\Settings", "FastTrackSwitch", 1);
  HKEY key = nullptr;
  // Opened by its full path and not through the helpers, which proves where below
  // HKEY_CURRENT_USER they put the value.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Vobrin\\Settings", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  // The size is both input and output: it gives the buffer's length to the query and receives the
  // length of the stored data.
  DWORD value = 0, size = sizeof value, type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "FastTrackSwitch", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 1u);
  const char text[] = "12";
  // The size counts the terminating zero, 3 bytes for a text of two characters, as the registry
  // stores it with a REG_SZ.
  RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  RegCloseKey(key);
  EXPECT_EQ(KqvGetRegistryDword("Vobrin\\Settings", "Text"), 0u) << "not a REG_DWORD";
  KqvWriteRegistryDouble("Vobrin\\Settings", "LastZStepSize", 0.25);
  // The double is stored as text with a three-digit exponent. The next line reads that same text
  // back to exactly 0.25.
  EXPECT_EQ(KqvReadRegistryString("Vobrin\\Settings", "LastZStepSize").str(), "2.500000e-001");
  EXPECT_EQ(KqvReadRegistryDouble("Vobrin\\Settings", "LastZStepSize"), 0.25);
  // The type is checked in this direction too: a REG_DWORD of 1 is not converted but reads as 0.
  EXPECT_EQ(KqvReadRegistryDouble("Vobrin\\Settings", "FastTrackSwitch"), 0.0) << "not a text";
}

TEST(WindowPositions, ASavedPlaceOutsideTheScreenIsPulledBackInside) {
  // A popup without a border, so the window rectangle is exactly the 200 by 100 asked for and the
  // expected places can be worked out from it.
  HWND window = CreateWindowExA(0, "Static", "place", WS_POPUP, 30, 40, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  HDC dc = GetDC(window);
  const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
  ReleaseDC(window, dc);
  struct Case {
    LONG top, left, expectTop, expectLeft;
  } cases[] = {{40, 30, 40, 30}, {0, -5, 1, 1}, {height + 500, width + 500, height - 100, width - 200}};
  for (const Case& c : cases) {
    KqvSetRegistryDword("UI\\WindowPositions\\Test", "Top", static_cast<DWORD>(c.top));
    // A negative place such as -5 is stored as a large unsigned number. The restore must read it
    // as signed again, or it would be taken for a place far to the right.
    KqvSetRegistryDword("UI\\WindowPositions\\Test", "Left", static_cast<DWORD>(c.left));
    // Moves the window somewhere else first, so that the place measured below can come just from
    // the restore.
    SetWindowPos(window, nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RestoreWindowPosition(window, "Test");
    RECT place{};
    GetWindowRect(window, &place);
    EXPECT_EQ(place.top, c.expectTop) << c.top;
    EXPECT_EQ(place.left, c.expectLeft) << c.left;
    EXPECT_EQ(place.right - place.left, 200) << "the size stays";
  }
  // SetWindowPos takes x before y, so left is 77 and top is 66. Two different numbers would expose
  // a swap of the values.
  SetWindowPos(window, nullptr, 77, 66, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SaveWindowPosition(window, "Saved");
  EXPECT_EQ(KqvGetRegistryDword("UI\\WindowPositions\\Saved", "Top"), 66u);
  EXPECT_EQ(KqvGetRegistryDword("UI\\WindowPositions\\Saved", "Left"), 77u);
  DestroyWindow(window);
}

// A class registered as running, and one that can only be created.
class Object final : public yrel::com::testing::CountedDispatch {};

// Hands out the one object it was given and counts how often it was asked, which lets a test tell
// a new object from a reused binding. Its reference counts are fixed numbers, because the test's
// stack decides how long it lives.
class Factory final : public IClassFactory {
 public:
  explicit Factory(Object& made) : made_(made) {}
  STDMETHOD(QueryInterface)(REFIID, void** out) override {
    *out = this;
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(CreateInstance)(IUnknown*, REFIID iid, void** out) override {
    ++creations;
    // QueryInterface on the object also adds the reference that the caller of CreateInstance
    // receives.
    return made_.QueryInterface(iid, out);
  }
  STDMETHOD(LockServer)(BOOL) override { return S_OK; }
  int creations = 0;

 private:
  Object& made_;
};

// RegisterProgId writes this class id as text, so the two have to be changed together or the
// ProgID leads to no factory.
DEFINE_GUID(CLSID_TestServer, 0x5A5A0001, 0x1111, 0x2222, 0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66);

void RegisterProgId(const char* progId) {
  HKEY key = nullptr;
  // A ProgID is resolved through its CLSID sub-key, whose unnamed default value holds the class id
  // in braces.
  RegCreateKeyExA(HKEY_CLASSES_ROOT, (std::string(progId) + "\\CLSID").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &key, nullptr);
  const char* clsid = "{5A5A0001-1111-2222-3333-444455556666}";
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), DWORD(std::strlen(clsid) + 1));
  RegCloseKey(key);
}

TEST(ServerDispatch, ARunningObjectComesFirstThenThePresentBindingThenANewObject) {
  // S_OK and not S_FALSE: this is the thread's first initialisation, which the CoUninitialize at
  // the end balances.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  RegisterProgId("Test.Server");
  Object running, created, held;
  Factory factory(created);
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_TestServer, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);

  COleDispatchDriver driver;
  EXPECT_FALSE(CreateServerDispatch(driver, "Not.Registered"));
  // Nothing is running and the driver is unbound, so the last resort applies and the factory makes
  // the object.
  ASSERT_TRUE(CreateServerDispatch(driver, "TEST.SERVER")) << "ProgIDs match without regard to case";
  EXPECT_EQ(driver.m_lpDispatch, &created);
  EXPECT_EQ(factory.creations, 1);

  // The reference that the driver takes over. It raises the count to 2, and the check for 1
  // further down shows that rebinding released it.
  held.AddRef();
  driver.AttachDispatch(&held, TRUE);
  ASSERT_TRUE(CreateServerDispatch(driver, "Test.Server"));
  EXPECT_EQ(driver.m_lpDispatch, &held) << "not running: the present binding stays";
  EXPECT_EQ(factory.creations, 1);

  DWORD active = 0;
  // The strong registration holds a reference of its own. It must be revoked as well as the driver
  // released before the count of this object returns to 1.
  ASSERT_EQ(RegisterActiveObject(&running, CLSID_TestServer, ACTIVEOBJECT_STRONG, &active), S_OK);
  ASSERT_TRUE(CreateServerDispatch(driver, "Test.Server"));
  // The running object wins although the driver already has a binding, and the old binding is
  // released in exchange.
  EXPECT_EQ(driver.m_lpDispatch, &running);
  EXPECT_EQ(held.refs, 1u);
  RevokeActiveObject(active, nullptr);
  driver.ReleaseDispatch();
  EXPECT_EQ(running.refs, 1u);
  CoRevokeClassObject(cookie);
  CoUninitialize();
}

TEST(ModuleVersion, TheLibrarysPathAndVersionTextsAreRead) {
  CString path, version, notice;
  ASSERT_TRUE(GetModulePath(path));
  EXPECT_FALSE(path.IsEmpty());
  ASSERT_TRUE(GetOwnFileVersion(version));
  EXPECT_EQ(version.str(), "7, 1, 0, 3");
  ASSERT_TRUE(GetOwnLegalNotice(notice));
  EXPECT_NE(notice.str().find("Gorm Kvist Pelm"), std::string::npos);
  CString absent;
  // A value name that the version resource lacks makes the read fail, so callers have to test the
  // result before using the text.
  EXPECT_FALSE(ReadOwnVersionValue("040904b0", "NoSuchValue", absent));
}

using yrel::vba::testing::CCollectingRecorder;

TEST(RecorderOutput, RepeatedAssignmentsOfOnePathKeepOnlyTheLast) {
  CKqvVbaRecorder recorder;
  CRecorderOutput& output = recorder.GetLineWriter();
  EXPECT_FALSE(output.IsRecording()) << "no engine recorder";
  EXPECT_EQ(output.RecordLine("x"), kNoRecording);
  // A refused call must leave nothing pending either, or the line would turn up in a later
  // recording.
  EXPECT_FALSE(output.RecordCall("Kqv7", "StartScan", nullptr)) << "not recording: nothing recorded";
  EXPECT_TRUE(output.GetPendingLine().empty());

  // A stack object with one reference of its own. It is declared after the recorder and so
  // destroyed before it, which is why the recorder has to let go of it at the end of the test.
  CCollectingRecorder engine;
  engine.Start(&engine, u"Macro1");
  recorder.SetEngineRecorder(&engine);
  output.IncreaseIndent(1);
  // The first text is the key and the second the line. An equal key replaces the pending line, so
  // C is what remains of the three.
  output.RecordAssignment({"Track.Name", "Track.Name = \"A\""});
  output.RecordAssignment({"Track.Name", "Track.Name = \"B\""});
  output.RecordAssignment({"Track.Name", "Track.Name = \"C\""});
  // An empty key does not merge, even with an identical line: calls have effects, and running one
  // twice differs from running it once.
  output.RecordAssignment({"", "Kqv7.StopScan"});
  output.RecordAssignment({"", "Kqv7.StopScan"});
  // Each new line pushes out the one before it. C and both StopScan lines are therefore written by
  // now, while LoginEx itself is still pending.
  EXPECT_TRUE(output.RecordCall("Kqv7", "LoginEx", "0, \"\""));
  EXPECT_EQ(engine.Lines(), (std::vector<std::string>{"\tTrack.Name = \"C\"", "\tKqv7.StopScan", "\tKqv7.StopScan"}));
  // The pending line has no tab, as the indent is added when the line is written.
  EXPECT_EQ(output.GetPendingLine(), "Kqv7.LoginEx 0, \"\"");
  output.RecordCall("Kqv7", "StopScan", nullptr);
  EXPECT_EQ(engine.Lines().back(), "\tKqv7.LoginEx 0, \"\"");
  EXPECT_EQ(output.GetPendingLine(), "Kqv7.StopScan") << "no argument: no space";
  // Going back five levels from level 1 stops at 0, so surplus calls cannot make the indent
  // negative.
  output.DecreaseIndent(5);
  EXPECT_EQ(output.GetIndent(), 0);
  engine.Pause();
  EXPECT_FALSE(output.IsRecording());
  // Detaching gives back the recorder's reference, and the count of 1 shows that just the engine's
  // own is left.
  recorder.SetEngineRecorder(nullptr);
  EXPECT_EQ(engine.References(), 1u);
}

// The application's services as the shared functions use them: every box
// and information window noted, each box answered by the button a test sets.
class BoxServices final : public kqv::testing::NeutralServices {
 public:
  int ShowHostMessageBox(const char* text, UINT style) override {
    boxes.push_back({text, style});
    return button;
  }
  void ShowInformationWindow(const char* text) override { windows.push_back(text); }
  LONG GetInformationWindowSetting() const override { return setting; }

  struct Box {
    std::string text;
    UINT style;
  };
  std::vector<Box> boxes;
  std::vector<std::string> windows;
  // The answer given to the next box; a test sets it before it calls the function under test.
  int button = IDOK;
  LONG setting = 0;
};

TEST(HostMessages, EachBoxHasItsStyleAndTheQuestionsAnswerTheButtonOrNoForANullText) {
  BoxServices services;
  CKqvServices* previous = KqvLibraryState().services;
  // The shared functions find their services through this library-wide state. The previous pointer
  // has to be put back at the end, because this object disappears with the test.
  KqvLibraryState().services = &services;
  struct Case {
    const char* what;
    std::function<int(LPCSTR)> show;
    UINT style;
    int button;
  } cases[] = {
      {"information", [](LPCSTR t) { return ShowInformationMessage(t), 0; }, 64, 0},
      {"error", [](LPCSTR t) { return ShowErrorMessage(t), 0; }, 16, 0},
      {"yes or no", [](LPCSTR t) { return AskYesNoQuestion(t); }, 36, IDYES},
      {"ok or cancel", [](LPCSTR t) { return AskOkCancelQuestion(t); }, 33, IDCANCEL},
  };
  for (const Case& c : cases) {
    services.boxes.clear();
    // Rows without an answer still need a valid button for the box to return, so they get IDOK.
    services.button = c.button ? c.button : IDOK;
    const int answer = c.show("Save the recording?");
    ASSERT_EQ(services.boxes.size(), 1u) << c.what;
    EXPECT_EQ(services.boxes[0].text, "Save the recording?") << c.what;
    EXPECT_EQ(services.boxes[0].style, c.style) << c.what;
    if (c.button) {
      EXPECT_EQ(answer, c.button) << c.what << ": the button that closed the box";
    }
    services.boxes.clear();
    const int none = c.show(nullptr);
    EXPECT_TRUE(services.boxes.empty()) << c.what << ": a null text shows nothing";
    if (c.button) {
      // The answer is IDNO for the OK or Cancel question too, so a caller that tests just for
      // IDCANCEL would miss it.
      EXPECT_EQ(none, IDNO) << c.what;
    }
  }

  // The information window: only for a setting of 1 to 19, its text ending in a line feed.
  for (LONG setting : {0L, 1L, 19L, 20L, -3L}) {
    services.windows.clear();
    services.setting = setting;
    ShowInfoDialog("Scan done");
    // This text already ends in a line feed and must not get a second one, whereas the text before
    // it gains one.
    ShowInfoDialog("Two lines\n");
    // The settings lie on both sides of each limit: 1 and 19 show the window, while 0, 20 and the
    // negative -3 do not.
    if (setting >= 1 && setting <= 19) {
      EXPECT_EQ(services.windows, (std::vector<std::string>{"Scan done\n", "Two lines\n"})) << setting;
    } else {
      EXPECT_TRUE(services.windows.empty()) << setting;
    }
  }
  EXPECT_TRUE(services.boxes.empty()) << "the information window is no box";
  KqvLibraryState().services = previous;
}

}  // namespace
