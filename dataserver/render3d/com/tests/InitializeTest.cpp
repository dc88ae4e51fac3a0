/*
 * Checks that the error and message texts can be saved to a file and loaded back through the
 * Initialize object, by direct call and by IDispatch. Loading changes the string table shared by
 * the whole process, so each test starts from a cleared error record and TearDown puts the
 * built-in tables back. The tests write their own files first and then read the effect through
 * Text or through the recorded error.
 */
#include "dataserver/render3d/com/Initialize.h"

#include <gtest/gtest.h>

#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/testing/FileBytes.h"
#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/com/LibraryClassMap.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Variant.h"

namespace {

using yrel::testing::ReadFileBytes;
using yrel::testing::WriteFileBytes;

// Looks the code up in the shared table and returns it as UTF-8. A missing text fails the test but
// lets it go on, because EXPECT can be used in a function that returns a value and ASSERT cannot.
std::string Text(LONG code) {
  CSafeString text;
  EXPECT_TRUE(text.LoadTableString(code));
  return std::string(text);
}

class InitializeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test, so the module start has to answer S_OK on repeated calls too.
    ASSERT_EQ(RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts), S_OK);
    ClearRecordedError();
    ASSERT_EQ(CreateLibraryObject(CLSID_Initialize, IID_IInitialize, reinterpret_cast<void**>(&initialize)), S_OK);
  }
  // A test that loaded a file has replaced entries in the shared table; without this step a later
  // test would read "Rendu" where it expects "Rendering".
  void TearDown() override {
    // Back to the library's own texts for the tests after this one.
    ASSERT_EQ(CStringTable::Instance().AddStringTable(kRenderLibraryTexts), S_OK);
    ASSERT_EQ(CStringTable::Instance().AddStringTable(kRenderLibraryFailures), S_OK);
    ClearRecordedError();
  }
  // Calls a member by DISPID with one text argument.
  HRESULT Call(DISPID dispid, const char* path) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    argument.bstrVal = yrel::com::BstrFromUtf8(path);
    DISPPARAMS params{&argument, nullptr, 1, 0};
    EXCEPINFO exception{};
    // The exception record is passed so that a failing member can fill it; its strings then belong
    // to this caller and are freed below.
    const HRESULT hr = initialize->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &exception, nullptr);
    // By the rules of IDispatch the caller keeps ownership of its arguments, so the BSTR is freed
    // here, after the call.
    VariantClear(&argument);
    yrel::com::ClearExcepInfo(&exception);
    return hr;
  }
  // The same member as DISPID 1, called directly through the interface, so its HRESULT arrives
  // without passing through Invoke.
  HRESULT Load(const char* path) {
    BSTR text = yrel::com::BstrFromUtf8(path);
    const HRESULT hr = initialize->LoadErrorTexts(text);
    SysFreeString(text);
    return hr;
  }
  CComPtr<IInitialize> initialize;
};

TEST_F(InitializeTest, TheMembersAnswerByNameAndByDispid) {
  UINT count = 0;
  ASSERT_EQ(initialize->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  struct Case {
    const char16_t* name;
    // The third name is written in lower case to show that names are matched without regard to
    // case.
    DISPID dispid;
  } cases[] = {{u"LoadErrorTexts", 1}, {u"SaveErrorTexts", 2}, {u"saveerrortextsunicode", 3}};
  for (const Case& c : cases) {
    LPOLESTR name = const_cast<LPOLESTR>(c.name);
    DISPID dispid = 0;
    ASSERT_EQ(initialize->GetIDsOfNames(IID_NULL, &name, 1, 0, &dispid), S_OK);
    EXPECT_EQ(dispid, c.dispid);
  }
  // The saves come first, because the load by DISPID 1 reads the file that DISPID 2 has just
  // written.
  ASSERT_EQ(Call(2, "C:\\Yrel3D-ansi.txt"), S_OK);
  ASSERT_EQ(Call(3, "C:\\Yrel3D-wide.txt"), S_OK);
  ASSERT_EQ(Call(1, "C:\\Yrel3D-ansi.txt"), S_OK);
  EXPECT_NE(Call(1, "C:\\no such folder\\none.txt"), S_OK);
}

// Saves both forms, checks the raw bytes of each and then reads them back, so a mistake made alike
// in writing and reading would still show in the byte checks.
TEST_F(InitializeTest, SavedTextsLoadBackIntoAFreshTableInBothForms) {
  ASSERT_EQ(Call(2, "C:\\Yrel3D-ansi.txt"), S_OK);
  ASSERT_EQ(Call(3, "C:\\Yrel3D-wide.txt"), S_OK);
  const std::string ansi = ReadFileBytes("C:\\Yrel3D-ansi.txt");
  EXPECT_NE(ansi.find("[YREL_0x0015000d] = \"\xB5m\"\n"), std::string::npos) << "Windows-1252 bytes";
  EXPECT_NE(ansi.find("[YREL_0x0015000f] = \"The rederer did not respond to an abort request.\\n\\nThis can happen"),
            std::string::npos)
      << "line breaks and quotes written as escapes";
  EXPECT_NE(ansi.find("press the \\\"Terminate Renderer\\\" button"), std::string::npos);
  // Codes are compared as signed numbers: 0x80150013 is negative as a LONG and so comes before
  // 0x00150001.
  EXPECT_LT(ansi.find("[YREL_0x80150013]"), ansi.find("[YREL_0x00150001]")) << "in code order, signed";
  const std::string wide = ReadFileBytes("C:\\Yrel3D-wide.txt");
  ASSERT_GE(wide.size(), 2u);
  // FF FE is the byte order mark of little-endian UTF-16.
  EXPECT_EQ(wide.substr(0, 2), std::string("\xFF\xFE", 2));

  for (const char* path : {"C:\\Yrel3D-ansi.txt", "C:\\Yrel3D-wide.txt"}) {
    // A table of its own, so that each text found must have come from the file and not from the
    // shared table.
    CStringTable fresh;
    ASSERT_EQ(fresh.LoadStringTableFile(path), S_OK) << path;
    // Both tables end with an entry whose code is 0, which stops the inner loop.
    for (const ErrorMessageEntry* table : {kRenderLibraryTexts, kRenderLibraryFailures})
      for (const ErrorMessageEntry* entry = table; entry->code; ++entry) {
        CSafeString text;
        ASSERT_EQ(fresh.LookupString(entry->code, text), S_OK) << path << " " << std::hex << entry->code;
        EXPECT_STREQ(text, entry->text) << path << " " << std::hex << entry->code;
      }
  }
}

TEST_F(InitializeTest, ALoadedTextReplacesOnlyTheCodesTheFileNames) {
  // The second entry gives its code in decimal: 1376259 is 0x00150003. A backslash before the line
  // break continues the text on the next line, and the expected result has one space there.
  WriteFileBytes("C:\\Yrel3D-french.txt", "// replacements\n[YREL_0x00150001] = \"Rendu\"\n[YREL_1376259] = \"Non\\\nsupport\xe9\"\n");
  ASSERT_EQ(Load("C:\\Yrel3D-french.txt"), S_OK);
  EXPECT_EQ(Text(kTextRendering), "Rendu");
  EXPECT_EQ(Text(kTextNotSupported), "Non support\xC3\xA9") << "continued, escaped and read as Windows-1252";
  EXPECT_EQ(Text(kTextTriangulating), "Triangulating");
  // An error text that the file does not name must also keep its built-in wording.
  RecordError(kErrBitmapEmpty);
  HRESULT code = 0;
  CSafeString text;
  ASSERT_TRUE(GetRecordedErrorAndText(&code, &text));
  EXPECT_STREQ(text, "The bitmap object is empty");
}

TEST_F(InitializeTest, ALoadedTextIsDataThatOnlyItsInsertsChange) {
  // Holds printf-like marks beside the numbered inserts, so that passing the text to a formatting
  // function as its format would show.
  WriteFileBytes("C:\\Yrel3D-percent.txt", "[YREL_0x80150005] = \"%s: %1 in %2 %n\"\n");
  ASSERT_EQ(Load("C:\\Yrel3D-percent.txt"), S_OK);
  RecordError(kErrEntryMissing);
  HRESULT code = 0;
  CSafeString text;
  ASSERT_TRUE(GetRecordedErrorAndText(&code, &text));
  EXPECT_STREQ(text, "%s: %1 in %2 %n") << "without inserts the text stands as loaded";
  // The two arguments go to %1 and %2, while %s and %n have to stay out of it.
  RecordErrorFormat(kErrEntryMissing, "%s %s", "glBegin", "libGL.so.1");
  ASSERT_TRUE(GetRecordedErrorAndText(&code, &text));
  const std::string filled(text);
  // The first and the last occurrence are the same, so the name was inserted once.
  EXPECT_EQ(filled.find("glBegin"), filled.rfind("glBegin")) << filled;
  EXPECT_NE(filled.find(": glBegin in libGL.so.1 "), std::string::npos) << filled;
  EXPECT_EQ(filled.find("glBegin"), filled.find(": ") + 2) << "the %s takes no argument: " << filled;
}

TEST_F(InitializeTest, AFileThatCannotBeReadOrIsDamagedChangesNoText) {
  EXPECT_EQ(Load("C:\\Yrel3D-absent.txt"), static_cast<HRESULT>(0x8010000E));
  EXPECT_EQ(Text(kTextRendering), "Rendering");
  // The first line is complete and the second ends inside its quotes. The load has to be all or
  // nothing, so "Rendu" must not appear.
  WriteFileBytes("C:\\Yrel3D-cut.txt", "[YREL_0x00150001] = \"Rendu\"\n[YREL_0x00150002] = \"Triangu");
  EXPECT_EQ(Load("C:\\Yrel3D-cut.txt"), static_cast<HRESULT>(0x80100008));
  EXPECT_EQ(Text(kTextRendering), "Rendering") << "the good line before the cut is not taken either";
  EXPECT_EQ(Text(kTextTriangulating), "Triangulating");

  // The same object also offers the error source, which tells a client where the file is damaged.
  CComPtr<ILastErrorSource> source;
  ASSERT_EQ(initialize->QueryInterface(IID_ILastErrorSource, reinterpret_cast<void**>(&source)), S_OK);
  HRESULT code = 0;
  BSTR text = nullptr;
  ASSERT_EQ(source->TakeLastError(&code, &text), S_OK);
  EXPECT_EQ(code, static_cast<HRESULT>(0x80100008));
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "Syntax error in line 2");
  // The text was handed to the caller, who frees it.
  SysFreeString(text);

  // A UTF-16 file cut in its last character.
  std::string wide("\xFF\xFE", 2);
  // Widens each ASCII character to two bytes, low byte first. The 27 characters make 54 bytes;
  // with the mark in front and the last byte removed, 55 remain, an odd number that cannot be
  // whole UTF-16 units.
  for (char c : std::string("[YREL_0x00150001] = \"Rendu\"")) wide += std::string{c, '\0'};
  wide.pop_back();
  WriteFileBytes("C:\\Yrel3D-cutwide.txt", wide);
  EXPECT_NE(Load("C:\\Yrel3D-cutwide.txt"), S_OK);
  EXPECT_EQ(Text(kTextRendering), "Rendering");
}

}  // namespace
