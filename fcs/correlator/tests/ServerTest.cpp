// The server library as a client meets it: registered, loaded by ProgID,
// driven through its interfaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/correlator/Correlix.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/Apartment.h"
#include "platform/com/Utf16.h"
#include "platform/base/FormatMessage.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/com/testing/ServerLibraries.h"

namespace {

// Registers the library afresh for each test, inside an initialized COM apartment. A test can
// therefore unregister it without spoiling the next one. Interfaces a test obtains must be
// released in its body, before TearDown closes COM.
class CorrelixServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
  }
  void TearDown() override {
    // Lets COM drop libraries that report themselves unused while COM is still initialized;
    // CoUninitialize has to come last.
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  // Goes from ProgID to CLSID to object, as a client would. The EXPECT checks record a failure
  // without stopping, so null can come back and callers assert on the pointer before using it. The
  // caller owns the returned reference.
  template <class I>
  I* Create(const char16_t* progId) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    I* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(I), reinterpret_cast<void**>(&object)),
              S_OK);
    return object;
  }
  // Reads the text of the thread's last COM error. GetErrorInfo hands the error object over and
  // clears it, so a second call without a new failure gives an empty string. Call it directly
  // after the failing method.
  static std::string Description() {
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK) return "";
    BSTR text = nullptr;
    info->GetDescription(&text);
    std::string out = yrel::com::Utf16ToUtf8(yrel::com::BstrView(text));
    SysFreeString(text);
    info->Release();
    return out;
  }
};

TEST_F(CorrelixServer, ProgIdsNameTheRegisteredClasses) {
  // Both the plain ProgID and the one ending in ".1" must lead to the same class.
  const std::pair<const char16_t*, CLSID> cases[] = {
      {u"DEZArezadirid.DEZArezadirid", CLSID_DEZArezadirid},
      {u"DEZArezadirid.DEZArezadirid.1", CLSID_DEZArezadirid},
      {u"CorrModule.CorrModule", CLSID_CorrModule},
      {u"CorrModule.CorrModule.1", CLSID_CorrModule},
  };
  for (auto [progId, want] : cases) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    EXPECT_EQ(clsid, want);
  }
  std::string path;
  ASSERT_EQ(yrel::com::InprocServerPath(CLSID_DEZArezadirid, &path), S_OK);
  EXPECT_EQ(path, CORRELIX_SERVER_PATH);
}

TEST_F(CorrelixServer, OnlyTheTwoCreatableClassesHaveClassObjects) {
  // CorrFit has a CLSID but cannot be created directly; a client gets one from a module through
  // GetICorrFit, as the fitting test below does.
  IUnknown* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_CorrFit, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
}

// An outer object that counts the references its inner objects hand it.
struct Outer : IUnknown {
  // Starts at 1 for the test's own hold. The object lives on the stack, so Release only counts and
  // deletes nothing.
  ULONG references = 1;
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown) return E_NOINTERFACE;
    *object = this;
    ++references;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }
};

TEST_F(CorrelixServer, CreatableClassesCanBeAggregated) {
  for (const CLSID& clsid : {CLSID_DEZArezadirid, CLSID_CorrModule}) {
    Outer outer;
    IUnknown* inner = nullptr;
    // COM lets an aggregated object be created only through IUnknown, because the outer object
    // needs the inner one's private IUnknown. Asking for any other interface must fail, even one
    // the class has.
    EXPECT_EQ(CoCreateInstance(clsid, &outer, CLSCTX_INPROC_SERVER, IID_IDEZArezadirid, reinterpret_cast<void**>(&inner)),
              CLASS_E_NOAGGREGATION);
    ASSERT_EQ(CoCreateInstance(clsid, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
    const IID& own = clsid == CLSID_CorrModule ? IID_ICorrModule : IID_IDEZArezadirid;
    IUnknown* face = nullptr;
    ASSERT_EQ(inner->QueryInterface(own, reinterpret_cast<void**>(&face)), S_OK);
    EXPECT_EQ(outer.references, 2u);  // the interface's references are the outer object's
    IUnknown* identity = nullptr;
    // The question goes in through the inner object's interface but must be answered by the outer
    // object, which adds one more reference: 2 becomes 3.
    ASSERT_EQ(face->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, &outer);
    EXPECT_EQ(outer.references, 3u);
    identity->Release();
    face->Release();
    EXPECT_EQ(outer.references, 1u);
    // The inner IUnknown keeps its own count, apart from the outer object's. This was its last
    // reference, so 0 shows that nothing leaked.
    EXPECT_EQ(inner->Release(), 0u);
  }
}

TEST_F(CorrelixServer, CorrelatesAndFitsThroughItsInterfaces) {
  IDEZArezadirid* correlator = Create<IDEZArezadirid>(u"DEZArezadirid.DEZArezadirid");
  ASSERT_NE(correlator, nullptr);
  ISupportErrorInfo* support = nullptr;
  ASSERT_EQ(correlator->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDEZArezadirid), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ICorrModule), S_FALSE);
  support->Release();

  // A count of 11 is refused and 1 is accepted. The refusal must also leave a readable
  // description, which is read before the next call can replace it.
  EXPECT_EQ(correlator->SetNumberOfCorrelationModules(11), E_INVALIDARG);
  EXPECT_EQ(Description(), "The parameter is incorrect.");
  ASSERT_EQ(correlator->SetNumberOfCorrelationModules(1), S_OK);
  ICorrModule* module = nullptr;
  ASSERT_EQ(correlator->GetCorrelationModule(0, &module), S_OK);
  // Only the fifth argument differs from the accepted call below: 101 steps are refused, 12 pass.
  // The refused Init must leave the module able to take a correct one.
  EXPECT_EQ(module->Init(0, 1, 0, 0, 101, 0.01f), HRESULT(0x8000F005));
  EXPECT_EQ(Description(), "Number of multiple tau steps was not set correctly");
  ASSERT_EQ(module->Init(0, 1, 0, 0, 12, 0.01f), S_OK);
  ASSERT_EQ(module->SetHardwareConfiguration(2e7f, 1, 14, 2), S_OK);
  ASSERT_EQ(correlator->MeasurementStart(), S_OK);
  // One photon every 100 ticks, as 97-tick gaps and a photon in slot 0 of each word.
  std::vector<BYTE> words;
  // Each word goes in low byte first: 0x0164 for the first photon, then 0x0161. The shorter gap of
  // 97 follows from the step between words, so the spacing stays at 100 ticks, and the 100000
  // words cover 10 million ticks.
  for (int i = 0; i < 100000; ++i) {
    words.push_back(i == 0 ? 100 : 97);
    words.push_back(0x01);
  }
  ASSERT_EQ(correlator->Append2RawData(words.data(), int(words.size())), S_OK);
  ASSERT_EQ(correlator->MeasurementOver(), S_OK);
  ULONG size = 0, valid = 0;
  // The buffer call takes no capacity, so both arrays must first be sized from
  // GetCorrelBufferSize. The count that comes back in valid says how many entries were filled.
  ASSERT_EQ(module->GetCorrelBufferSize(&size), S_OK);
  std::vector<double> lags(size), values(size);
  ASSERT_EQ(module->GetCorrelationCurveBuffer(lags.data(), values.data(), &valid), S_OK);
  ASSERT_GT(valid, 16u);
  EXPECT_GT(valid, 0u);
  ICorrFit* fit = nullptr;
  ASSERT_EQ(module->GetICorrFit(&fit), S_OK);
  // Model 8 is refused and model 1 accepted on the same object, so a failed Init does not use up
  // the fit.
  EXPECT_EQ(fit->Init(8), HRESULT(0x8000F020));
  EXPECT_EQ(Description(), "The Fit-Model does not exist");
  ASSERT_EQ(fit->Init(1), S_OK);
  IParameter *n = nullptr, *s = nullptr;
  ASSERT_EQ(fit->GetMainParameterInterface(&n, &s, nullptr, nullptr), S_OK);
  EXPECT_EQ(fit->StartFit(), HRESULT(0x8000F001));  // component parameters never obtained
  // Every interface obtained above carries a reference of its own, given back here from the
  // parameters up to the correlator.
  n->Release();
  s->Release();
  fit->Release();
  module->Release();
  correlator->Release();
}

TEST_F(CorrelixServer, AModuleCreatedOnItsOwnWorksButIsNeverFed) {
  ICorrModule* module = Create<ICorrModule>(u"CorrModule.CorrModule");
  ASSERT_NE(module, nullptr);
  ULONG size = 0;
  // Until Init succeeds the module has no buffer size to report and answers with an error code and
  // its text. After Init the same call succeeds, without any correlator involved.
  EXPECT_EQ(module->GetCorrelBufferSize(&size), HRESULT(0x8000F014));
  EXPECT_EQ(Description(), "A Correlationmodule was not initialized");
  EXPECT_EQ(module->Init(1, 1, 2, 0, 4, 0.01f), S_OK);
  EXPECT_EQ(module->GetCorrelBufferSize(&size), S_OK);
  module->Release();
}

TEST_F(CorrelixServer, UnregisterRemovesTheClassKeys) {
  // Unregistering must remove both ways in: the ProgID no longer resolves, and the CLSID no longer
  // leads to a library path.
  ASSERT_EQ(yrel::com::testing::UnregisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
  CLSID clsid{};
  EXPECT_NE(CLSIDFromProgID(u"DEZArezadirid.DEZArezadirid", &clsid), S_OK);
  std::string path;
  EXPECT_EQ(yrel::com::InprocServerPath(CLSID_CorrModule, &path), REGDB_E_CLASSNOTREG);
}

TEST_F(CorrelixServer, TheLibraryNamesItselfAndItsClassInItsStrings) {
  // Takes a reference on the library independent of COM, which FreeLibrary gives back at the end.
  HMODULE module = LoadLibraryA(CORRELIX_SERVER_PATH);
  ASSERT_NE(module, nullptr);
  for (const auto& [id, expected] : {std::pair<UINT, const char*>{100, "Correlix"}, {102, "IDEZArezadirid Class"}}) {
    char text[64] = {};
    // LoadStringA returns the number of characters copied without the terminator, so equal lengths
    // also show that the text was not cut off at the buffer.
    EXPECT_EQ(LoadStringA(module, id, text, sizeof text), static_cast<int>(std::string(expected).size())) << id;
    EXPECT_STREQ(text, expected) << id;
  }
  FreeLibrary(module);
}

}  // namespace

namespace {

// A peer that gets one of the server's codes finds its text in the library's
// message table, under the code's low 16 bits, exactly as the server reports it.
TEST(CorrelixMessageTable, HoldsOneTextPerErrorCode) {
  HMODULE library = LoadLibraryA(CORRELIX_SERVER_PATH);
  ASSERT_NE(library, nullptr);
  auto text = [&](DWORD id) {
    char buffer[256] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, library, id, 0, buffer,
                                  sizeof buffer, nullptr);
    return length ? std::string(buffer, length) : "<none>";
  };
  // The id is the low half of the HRESULT: a call failing with 0x8000F001 finds its text under
  // 0xF001. Comparison is exact, down to spelling and trailing blanks.
  EXPECT_EQ(text(0xF001), "fatal error");
  EXPECT_EQ(text(0xF00F), "A measuerment is active");
  EXPECT_EQ(text(0xF011), "UserCut and AutoCut cannot be used ");
  EXPECT_EQ(text(0xF01D), "The threshold between linear and multiple tau must be greater then zero");
  EXPECT_EQ(text(0xF026), "Fit-Error");
  // 0xF000 and 0xF027 lie just outside the lowest and highest ids checked above and must have no
  // text.
  EXPECT_EQ(text(0xF000), "<none>");
  EXPECT_EQ(text(0xF027), "<none>");
  FreeLibrary(library);
}

}  // namespace
