// A client's view of the data server: it registers the library, creates
// "Darvo.Document" by ProgID through the COM runtime and reaches every
// member of IDarvo by DISPID.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "dataserver/toolbars/pictures/ButtonPictures.h"
#include "interfaces/dataserver/IDarvo.h"
#include "interfaces/dataserver/LastErrorSource.h"
#include "interfaces/render3d/RenderLibraryIds.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/base/VersionInfo.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resources.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

std::string ClassesText(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<none>";
  char text[1024] = {};
  DWORD size = sizeof(text) - 1, type = 0;
  const LSTATUS status = RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS ? std::string(text) : "<none>";
}

// Both ids are written out as text, so the registry is compared with literal strings and not with
// constants the library itself is built from.
const std::string kClsidKey = "CLSID\\{4D7EC780-DA4C-11CF-9F80-000092902EE9}";
const std::string kTypeLibKey = "TypeLib\\{9494FC10-DA66-11CF-9F80-000092902EE9}\\1.0";

// Gives each test a registered library and an empty session pointer. A test calls Create() when it
// needs a session; the registration test works on the registry alone.
class DarvoServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Taking the calls and dropping them clears what an earlier test left recorded. The standing
    // IDOK then answers any box a member puts up, as no user is there to close it.
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(DARVO_SERVER_PATH), S_OK);
  }
  // The order matters: the session must go before its library can unload, and both before COM
  // shuts down. If the release were left to the fixture's destructor, it would come after
  // CoUninitialize. A test that has already released the session loses nothing, since releasing an
  // empty CComPtr does nothing.
  void TearDown() override {
    session.Release();
    CoFreeUnusedLibraries();
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
  void Create() {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Darvo.Document", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&session)),
              S_OK);
    ASSERT_TRUE(session);
  }
  // Calls a member with arguments given first to last; the result.
  HRESULT Call(DISPID dispid, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
    // DISPPARAMS holds its arguments last to first, so {window, 0, 1.0} must travel as {1.0, 0,
    // window}. The vector is a copy, which leaves the caller's order alone, but strings and
    // objects in it are still the caller's to clear.
    std::reverse(args.begin(), args.end());
    // Invoke expects a property's new value as an argument named DISPID_PROPERTYPUT. Named
    // arguments come first in the array, which is where the reversal has just put the last one,
    // the value.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{args.data(), flags == DISPATCH_PROPERTYPUT ? &named : nullptr, static_cast<UINT>(args.size()),
                      flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    // Initialises without clearing, so a caller that reuses one VARIANT must first clear any
    // string or object in it. A property put gets no result pointer and leaves this one VT_EMPTY.
    VariantInit(result);
    return session->Invoke(dispid, IID_NULL, 0, flags, &params, flags == DISPATCH_PROPERTYPUT ? nullptr : result,
                           nullptr, nullptr);
  }
  // For members without arguments that answer a VARIANT_BOOL, so success reads as -1 and not 1. A
  // VT_I2 owns nothing and needs no VariantClear.
  SHORT CallI2(DISPID dispid) {
    VARIANT result;
    EXPECT_EQ(Call(dispid, DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I2);
    return result.iVal;
  }
  CComPtr<IDispatch> session;
};

// SetUp has already registered the library, so the first checks read its work. The test leaves the
// library unregistered, which the next test's SetUp makes good.
TEST_F(DarvoServerTest, RegistrationWritesTheClassAndLibraryKeysAndUnregistrationRemovesThem) {
  EXPECT_EQ(ClassesText("Darvo.Document"), "Darvo Document");
  EXPECT_EQ(ClassesText("Darvo.Document\\CLSID"), "{4D7EC780-DA4C-11CF-9F80-000092902EE9}");
  EXPECT_EQ(ClassesText(kClsidKey + "\\ProgID"), "Darvo.Document");
  // Only the library's name is looked for, because the path in front of it depends on where the
  // build put the file.
  EXPECT_NE(ClassesText(kClsidKey + "\\InprocServer32").find("libdarvo"), std::string::npos);
  EXPECT_NE(ClassesText(kTypeLibKey + "\\0\\win32"), "<none>");

  // A second registration rewrites the class values.
  HKEY key = nullptr;
  // The key exists by now, so this call opens it and the stale text below replaces the real path.
  // Without that, the check after the second registration would pass even if nothing had been
  // rewritten.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, (kClsidKey + "\\InprocServer32").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The size counts the terminator: five letters and a zero make 6.
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("stale"), 6);
  RegCloseKey(key);
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(DARVO_SERVER_PATH), S_OK);
  EXPECT_NE(ClassesText(kClsidKey + "\\InprocServer32").find("libdarvo"), std::string::npos);

  // Unregistering has to take away the ProgID, the class key and the type library entry alike; the
  // ProgID lookup at the end shows a client can no longer find the class.
  ASSERT_EQ(yrel::com::testing::UnregisterServerLibrary(DARVO_SERVER_PATH), S_OK);
  EXPECT_EQ(ClassesText("Darvo.Document\\CLSID"), "<none>");
  EXPECT_EQ(ClassesText(kClsidKey), "<none>");
  EXPECT_EQ(ClassesText(kTypeLibKey + "\\0\\win32"), "<none>");
  CLSID clsid{};
  EXPECT_NE(CLSIDFromProgID(u"Darvo.Document", &clsid), S_OK);
}

TEST_F(DarvoServerTest, EachInstanceIsASessionOfItsOwnThatLogsInAndOut) {
  Create();
  VARIANT result;
  ASSERT_EQ(Call(15, DISPATCH_METHOD, {}, &result), S_OK);  // Recording
  EXPECT_EQ(result.vt, VT_DISPATCH);
  EXPECT_EQ(result.pdispVal, nullptr) << "no session recording before login";
  EXPECT_EQ(CallI2(3), -1);  // Login
  ASSERT_EQ(Call(15, DISPATCH_METHOD, {}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  EXPECT_NE(result.pdispVal, nullptr);
  // Drops the reference to the recording. An object still held here could keep the library loaded
  // and fail the unload check at the end.
  VariantClear(&result);

  CComPtr<IDispatch> other;
  // Made by class id this time, while the first session is logged in, so a recording showing up in
  // it would mean the two share their login.
  ASSERT_EQ(CoCreateInstance(CLSID_DarvoDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&other)),
            S_OK);
  EXPECT_NE(other.p, session.p);
  DISPPARAMS none{};
  VariantInit(&result);
  ASSERT_EQ(other->Invoke(15, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.pdispVal, nullptr) << "the second session has not logged in";
  EXPECT_EQ(CallI2(4), -1);  // Logout
  other.Release();
  session.Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(yrel::com::IsServerLibraryLoaded(DARVO_SERVER_PATH)) << "no session left: the library unloads";
}

// Binary mode keeps the bytes as they are on disk, which the UTF-16 file below needs. A file that
// cannot be opened reads as an empty string, so a search in it finds nothing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DarvoServerTest, TheRenderLibrarysTextsAreSavedAndReloadedThroughItsInitializeObject) {
  Create();
  CComPtr<IDispatch> initialize;
  ASSERT_EQ(CoCreateInstance(CLSID_Initialize, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&initialize)),
            S_OK)
      << "made in the data server's process by class id";
  // YREL_HOME must be set in the environment of the test run; the text files are written under it.
  const std::string home = getenv("YREL_HOME");
  const std::string saved = home + "/Yrel3D texts.txt", replacement = home + "/Yrel3D replacement.txt";
  // Passes one path as a BSTR and returns the HRESULT unchecked, because one call below is meant
  // to fail. The caller owns an input string, so it is freed here after the call.
  auto call = [&](DISPID dispid, const std::string& path) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    argument.bstrVal = yrel::com::BstrFromUtf8(path);
    DISPPARAMS params{&argument, nullptr, 1, 0};
    const HRESULT hr = initialize->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    VariantClear(&argument);
    return hr;
  };
  // Saved before anything is loaded, so the file shows the built-in texts. They are matched byte
  // for byte, spelling included.
  ASSERT_EQ(call(2, saved), S_OK);  // SaveErrorTexts
  EXPECT_NE(ReadFile(saved).find("[YREL_0x8015000d] = \"There is no render window where the opertion could be "
                                 "applied to\"\n"),
            std::string::npos);
  // The micro sign is the single byte B5 here, so this file is not UTF-8; the escape ends before
  // the "m", which is no hex digit.
  EXPECT_NE(ReadFile(saved).find("[YREL_0x0015000d] = \"\xB5m\"\n"), std::string::npos);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next line loads it.
  std::ofstream(replacement, std::ios::binary) << "[YREL_0x8015000d] = \"Kein Renderfenster\"\n";
  ASSERT_EQ(call(1, replacement), S_OK);  // LoadErrorTexts
  ASSERT_EQ(call(3, saved), S_OK);  // SaveErrorTextsUnicode
  const std::string wide = ReadFile(saved);
  const std::u16string line = u"[YREL_0x8015000d] = \"Kein Renderfenster\"";
  // Compares raw memory: 40 characters of two bytes each make 80 bytes to find. Searching instead
  // of comparing whole files lets other lines, or a byte order mark, stand around them.
  EXPECT_NE(wide.find(std::string(reinterpret_cast<const char*>(line.data()), line.size() * 2)), std::string::npos);

  EXPECT_EQ(call(1, home + "/absent.txt"), static_cast<HRESULT>(0x8010000E));
  CComPtr<ILastErrorSource> source;
  ASSERT_EQ(initialize->QueryInterface(IID_ILastErrorSource, reinterpret_cast<void**>(&source)), S_OK);
  HRESULT code = 0;
  BSTR text = nullptr;
  // The failed load must leave the same code here as it returned, with a text that names the file.
  // The BSTR handed out is the caller's to free.
  ASSERT_EQ(source->TakeLastError(&code, &text), S_OK);
  EXPECT_EQ(code, static_cast<HRESULT>(0x8010000E));
  EXPECT_NE(yrel::com::BstrToUtf8(text).find("absent.txt"), std::string::npos);
  SysFreeString(text);
  // This is a second reference to the initialize object. Were it kept, releasing `initialize`
  // below would not destroy the object and the library would stay loaded.
  source.Release();

  session.Release();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(yrel::com::IsServerLibraryLoaded(DARVO_SERVER_PATH)) << "the library's object holds the server";
  initialize.Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(yrel::com::IsServerLibraryLoaded(DARVO_SERVER_PATH));
}

// The arguments of a member: zeros of each declared type.
std::vector<VARIANT> ZeroArguments(const yrel::com::DispatchMember& member, std::vector<double>& outs) {
  std::vector<VARIANT> args;
  // Sized before any address is taken, because growing the vector later would leave the earlier
  // pointers dangling. It gives room for eight by-reference arguments per member, and the caller
  // must keep it alive through the call.
  outs.resize(8);
  size_t out = 0;
  for (UINT i = 0; i < member.ArgumentCount(); ++i) {
    const auto& param = member.params[i];
    VARIANT arg;
    VariantInit(&arg);
    if (param.byRef) {
      arg.vt = VT_BYREF | VT_R8;
      arg.pdblVal = &outs[out++];
    } else {
      arg.vt = param.vt;
      // This allocates a string, so the caller has to clear every argument after the call.
      if (param.vt == VT_BSTR) arg.bstrVal = yrel::com::BstrFromUtf8("");
      if (param.vt == VT_DISPATCH) arg.pdispVal = nullptr;
    }
    args.push_back(arg);
  }
  return args;
}

// Walks the dispatch table in its own order on a single session, so each member meets the state
// the earlier ones left. Login has to come before the members that need a logged-in session, and
// Logout is held back to the end.
TEST_F(DarvoServerTest, EveryMemberAnswersByDispidWithItsDeclaredTypeAndNoException) {
  Create();
  // Results that hold before any hardware, window or later part of the
  // session exists (I2: -1 TRUE, 0 FALSE).
  const std::map<std::string, SHORT> expected = {
      {"Login", -1}, {"Logout", -1}, {"BootHardware", 0}, {"StartBootHardware", 0}, {"BootHardwareReady", 0},
      {"Reboot", 0}, {"SetEventHandler", 0}, {"IsScanning", 0}, {"StopScan", -1}, {"CloseAllImageWindows", -1},
      {"CloseAllDatabaseWindows", -1}, {"FcsIsValidKqvImagePositionSelected", 0},
      {"FcsAddCurrentKqvImagePosToList", 0}, {"FcsDeleteKqvImagePos", 0}, {"IsValidRoi", 0},
      {"IsValidBleachRoi", 0}, {"TestGrid", 0}, {"ShowStatusDialog", -1}, {"IsStatusDialogVisible", 0},
      {"IsFcsKqv", 0}, {"FcsStopMeasureAndWait", 0}, {"MultiImagePrintWindow", -1},
      {"SaveModifiedBeforeScan", -1}, {"SetBleachRegionFrame", -1}};
  // Objects a logged-in session answers.
  const std::vector<std::string> objects = {"RecordingDocuments", "MRUDatabases", "CreateBackupRecording",
                                           "GuidedModeDatabase", "Options", "PredefinedChannelColors",
                                           "RoiFiles", "RoiList"};
  int reached = 0;
  for (const yrel::com::DispatchMember& member : yrel::com::DispatchTableOf<IDarvo>::Get().Members()) {
    if (member.name == "Logout") continue;  // last, below
    std::vector<double> outs;
    std::vector<VARIANT> args = ZeroArguments(member, outs);
    VARIANT result;
    const HRESULT hr = Call(member.dispid, member.kind, args, &result);
    // Cleared before the assertion, so the strings are freed even when the member fails and the
    // test stops there.
    for (VARIANT& arg : args) VariantClear(&arg);
    ASSERT_EQ(hr, S_OK) << member.name;
    ++reached;
    if (member.kind == DISPATCH_PROPERTYPUT) continue;
    if (!member.HasRetval()) {
      EXPECT_EQ(result.vt, VT_EMPTY) << member.name;
      continue;
    }
    // The declared return value is the last entry of the member's parameters, so its type is the
    // one the result must carry.
    EXPECT_EQ(result.vt, member.params.back().vt) << member.name;
    if (result.vt == VT_I2) {
      EXPECT_TRUE(result.iVal == 0 || result.iVal == -1) << member.name << " " << result.iVal;
      // A member missing from the table above is still held to 0 or -1; only its exact answer is
      // left open.
      auto it = expected.find(member.name);
      if (it != expected.end()) EXPECT_EQ(result.iVal, it->second) << member.name;
    }
    if (result.vt == VT_DISPATCH) {
      // Every object member not listed must answer null, so one that starts to return an object
      // has to be added to the list.
      const bool isObject = std::find(objects.begin(), objects.end(), member.name) != objects.end() ||
                            member.name == "Recording";  // after Login above
      if (isObject)
        EXPECT_NE(result.pdispVal, nullptr) << member.name;
      else
        EXPECT_EQ(result.pdispVal, nullptr) << member.name;
    }
    if (member.name == "UiVersion") EXPECT_EQ(yrel::com::BstrToUtf8(result.bstrVal), "7, 1, 0, 3");
    if (member.name == "KetraVersion") EXPECT_EQ(yrel::com::BstrToUtf8(result.bstrVal), "");
    VariantClear(&result);
  }
  // Counts all members but Logout. A member added to or dropped from the interface changes the
  // number and has to be entered here.
  EXPECT_EQ(reached, 133);
  EXPECT_EQ(CallI2(4), -1);
  // Members on the current image window said there is none.
  bool told = false;
  for (const auto& call : yrel::platform::TakeUiCalls())
    told = told || call.text.find("No current image window") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST_F(DarvoServerTest, WrongArgumentsAreRefusedByTheDispatchTable) {
  Create();
  VARIANT result;
  EXPECT_EQ(Call(42, DISPATCH_METHOD, {}, &result), DISP_E_BADPARAMCOUNT);  // StopScan without seconds
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = yrel::com::BstrFromUtf8("soon");
  EXPECT_EQ(Call(42, DISPATCH_METHOD, {text}, &result), DISP_E_TYPEMISMATCH);
  VariantClear(&text);
  EXPECT_EQ(Call(999, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);
}

}  // namespace

// What the library writes out or shows lives in the library itself: the
// packed databases it restores when their file is missing, the pictures of
// the dye tree and the spectra dialog, and every button picture drawn for the
// bars and tool windows, each of its drawn size, and the views' cursors.
TEST(DarvoServerLibrary, CarriesThePackedDatabasesAndThePicturesItsWindowsShow) {
  HMODULE library = LoadLibraryA(DARVO_SERVER_PATH);
  ASSERT_NE(library, nullptr);
  std::vector<std::string> databases = {"FluorescenceDatabase", "DyeDatabase", "EmptyUserDatabase"};
  // Appends GuidedModeDatabase0 to GuidedModeDatabase9, which makes thirteen names to look up with
  // the three above.
  for (int i = 0; i < 10; ++i) databases.push_back("GuidedModeDatabase" + std::to_string(i));
  for (const std::string& name : databases) {
    HRSRC resource = FindResourceA(library, name.c_str(), "RawDatabaseFile");
    ASSERT_NE(resource, nullptr) << name;
    EXPECT_GT(SizeofResource(library, resource), 4u) << name << ": its expanded size and code stream";
  }
  for (int id : {1067, 1068, 1075, 1076, 1077, 1078, 1288, 1289, 1290, 1069, 1070, 1071, 1072, 1073, 1074}) {
    HBITMAP picture = LoadBitmapA(library, MAKEINTRESOURCEA(id));
    EXPECT_NE(picture, nullptr) << id;
    if (picture) DeleteObject(picture);
  }
  for (const ButtonPicture& drawn : ButtonPictures()) {
    // A resource is named either by text or by number: "#1067" skips the sign and becomes the
    // integer id 1067, while any other name is passed on as it stands.
    LPCSTR name = drawn.resource[0] == '#' ? MAKEINTRESOURCEA(std::atoi(drawn.resource + 1)) : drawn.resource;
    if (drawn.icon) {
      // The tool windows' symbols are the library's own icons of the picture's size.
      HICON icon = LoadIconA(library, name);
      // Looks the same name up among the system's icons, so a stock icon handed back in place of
      // the library's own would be noticed.
      EXPECT_NE(icon, LoadIconA(nullptr, name)) << drawn.resource;
      ICONINFO info{};
      BITMAP mask{};
      // The size is read from the mask, which for a colour icon is as large as the icon itself.
      // GetIconInfo makes new bitmaps, so both are deleted below.
      EXPECT_TRUE(GetIconInfo(icon, &info) && GetObjectA(info.hbmMask, sizeof mask, &mask)) << drawn.resource;
      EXPECT_EQ(mask.bmWidth, drawn.width) << drawn.resource;
      EXPECT_EQ(mask.bmHeight, drawn.height) << drawn.resource;
      if (info.hbmMask) DeleteObject(info.hbmMask);
      if (info.hbmColor) DeleteObject(info.hbmColor);
      continue;
    }
    HBITMAP picture = LoadBitmapA(library, name);
    EXPECT_NE(picture, nullptr) << drawn.resource;
    if (!picture) continue;
    BITMAP info{};
    GetObject(picture, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, drawn.width) << drawn.resource;
    EXPECT_EQ(info.bmHeight, drawn.height) << drawn.resource;
    DeleteObject(picture);
  }
  // The views' cursors: each the module's own picture, not the arrow a
  // missing one gives.
  for (int id : {300, 301, 1559, 1560, 1561, 1562, 1565}) {
    HCURSOR cursor = LoadCursorA(library, MAKEINTRESOURCEA(id));
    EXPECT_NE(cursor, LoadCursorA(nullptr, IDC_ARROW)) << id;
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(cursor, &info)) << id;
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  FreeLibrary(library);
}

// The about box of the library's frame shows its description, version and legal notice.
TEST(DarvoServerLibrary, ItsVersionBlockNamesItsDescriptionVersionAndLegalNotice) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(DARVO_SERVER_PATH, &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(DARVO_SERVER_PATH, handle, size, block.data()));
  auto value = [&](const char* name) {
    // Version strings sit in a table named by language and code page; 040904b0 is U.S. English in
    // Unicode.
    const std::string path = std::string("\\StringFileInfo\\040904b0\\") + name;
    LPVOID data = nullptr;
    UINT length = 0;
    // The pointer leads into `block`, so the text is copied out. A name that is not found yields
    // "(missing)", which shows up plainly in the failed comparison.
    return VerQueryValueA(block.data(), path.c_str(), &data, &length) && data ? std::string(static_cast<char*>(data))
                                                                               : std::string("(missing)");
  };
  EXPECT_EQ(value("FileDescription"), "Darvo data server");
  EXPECT_EQ(value("FileVersion"), "7, 1, 0, 3");
  EXPECT_EQ(value("LegalCopyright"), "Copyright (C) Gorm Kvist Pelm GmbH");
}

TEST_F(DarvoServerTest, ImageCalculationsRunThroughTheEngineTheLibraryInstalls) {
  Create();
  EXPECT_EQ(CallI2(3), -1);  // Login
  auto number = [](LONG v) {
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_I4, a.lVal = v;
    return a;
  };
  VARIANT hidden;
  VariantInit(&hidden);
  hidden.vt = VT_I2, hidden.iVal = 0;
  VARIANT window;
  // MakeNewImageDocument: 8 x 8, one plane and time point, two 8-bit channels.
  ASSERT_EQ(Call(36, DISPATCH_METHOD, {number(8), number(8), number(1), number(1), number(2), number(1), hidden}, &window),
            S_OK);
  ASSERT_EQ(window.vt, VT_DISPATCH);
  ASSERT_NE(window.pdispVal, nullptr);
  // Drops whatever was recorded up to here, so that the check below counts only boxes the
  // calculation itself puts up.
  yrel::platform::TakeUiCalls();
  // CalculateTopography of the window's first channel into a new window.
  VARIANT none, source, low, high;
  VariantInit(&none), VariantInit(&source), VariantInit(&low), VariantInit(&high);
  none.vt = VT_DISPATCH, none.pdispVal = nullptr;
  // Borrows the pointer without adding a reference; `window` stays the owner and is the only one
  // of the two to be cleared.
  source.vt = VT_DISPATCH, source.pdispVal = window.pdispVal;
  low.vt = VT_R8, low.dblVal = 0.0;
  high.vt = VT_R8, high.dblVal = 1.0;
  VARIANT height;
  ASSERT_EQ(Call(129, DISPATCH_METHOD, {none, source, number(0), low, high}, &height), S_OK);
  ASSERT_EQ(height.vt, VT_DISPATCH);
  EXPECT_NE(height.pdispVal, nullptr) << "the height map's window";
  for (const auto& call : yrel::platform::TakeUiCalls()) ADD_FAILURE() << "no box was expected: " << call.text;
  // Both windows' references are given back before the logout, while their session is still logged
  // in.
  VariantClear(&height);
  VariantClear(&window);
  EXPECT_EQ(CallI2(4), -1);  // Logout
}
