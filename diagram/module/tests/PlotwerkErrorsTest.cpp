#include "diagram/module/PlotwerkErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/testing/FailingAllocation.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/ErrorSourceTearOff.h"
#include "diagram/testing/TestDataCallback.h"
#include "platform/base/LastError.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/HResult.h"

namespace {

class PlotwerkErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    Drain();
  }
  void TearDown() override { Drain(); }
  static void Drain() {
    HRESULT code;
    CSafeString text;
    while (TakeRecordedError(&code, &text)) {
    }
  }
  static std::string Take(HRESULT* code = nullptr) {
    HRESULT taken = 0;
    CSafeString text;
    EXPECT_TRUE(TakeRecordedError(&taken, &text));
    if (code) *code = taken;
    return std::string(text, static_cast<size_t>(text.GetLength()));
  }
};

TEST_F(PlotwerkErrorsTest, RecordedCodesGetTheTextsOfTheLibrarysTable) {
  struct Case {
    LONG code;
    const char* text;
  } cases[] = {
      {static_cast<LONG>(0x80100006), "Invalid format"},
      {E_INVALIDARG, "Internal program error\nOne or more arguments are invalid"},
      {static_cast<LONG>(0x8010001A), "Unable to delete the file\n\"%1\""},
      {static_cast<LONG>(0x8010001B), "Not enough drawing resources"},
      {static_cast<LONG>(0x8010001C), "Internal program error\nThe speified drawing device is not valid"},
      {static_cast<LONG>(0x8010001E),
       "The creatation of an object of the\n\"%1\"\nlibrary failed\nThe system is probably not set up correctly"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecordError(c.code), c.code);
    HRESULT code = 0;
    EXPECT_EQ(Take(&code), c.text) << std::hex << c.code;
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(PlotwerkErrorsTest, ACodeWithoutTextGetsTheFixedTextInSignedDecimal) {
  RecordError(static_cast<HRESULT>(0x80105555));
  EXPECT_EQ(Take(), "Internal program error\nNo entry for error message -2146413227");
}

TEST_F(PlotwerkErrorsTest, SystemTextStandsAloneAfterAnEmptyTextAndAfterABreakOtherwise) {
  SetLastError(2);
  RecordOsError(kPlotwerkErrOsError);
  std::string alone = Take();
  ASSERT_FALSE(alone.empty());
  EXPECT_NE(alone[0], '\n');
  SetLastError(2);
  RecordOsError(kPlotwerkErrInvalidFormat);
  EXPECT_EQ(Take(), "Invalid format\n" + alone);
  SetLastError(0);
  RecordOsError(E_OUTOFMEMORY);
  EXPECT_EQ(Take(), "Ran out of memory");
}

TEST_F(PlotwerkErrorsTest, ShowingLeavesTheErrorsRecorded) {
  RecordError(E_INVALIDARG);
  ShowRecordedErrors();
  ShowRecordedErrorsOnce();
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
}

TEST_F(PlotwerkErrorsTest, TwoThreadsKeepTheirOwnErrors) {
  RecordError(E_INVALIDARG);
  HRESULT seen = 0;
  std::string seenText;
  std::thread([&] {
    RecordError(kPlotwerkErrDrawingResources);
    seen = GetRecordedError();
    seenText = Take();
  }).join();
  EXPECT_EQ(seen, kPlotwerkErrDrawingResources);
  EXPECT_EQ(seenText, "Not enough drawing resources");
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
}

TEST_F(PlotwerkErrorsTest, MainThreadHandsOutTheOutOfMemoryNoticeWithItsCode) {
  // The inserted text needs a new buffer whatever earlier tests left
  // allocated, so the record runs out of memory.
  std::thread([] {
    FailingAllocation failing;
    RecordErrorFormat(static_cast<HRESULT>(0x8010001A), "%s", "a file");
  }).join();
  EXPECT_EQ(GetRecordedError(), E_OUTOFMEMORY);
  HRESULT code = 0;
  EXPECT_EQ(Take(&code), "Ran out of memory");
  EXPECT_EQ(code, E_OUTOFMEMORY);
  EXPECT_EQ(GetRecordedError(), 0);
}

TEST_F(PlotwerkErrorsTest, AThreadsErrorGoesWhenTheThreadEnds) {
  DWORD worker = 0;
  std::thread([&] {
    worker = GetCurrentThreadId();
    RecordError(E_INVALIDARG);
  }).join();
  ForwardRecordedError(worker);  // the entry is gone, so nothing is forwarded
  EXPECT_EQ(GetRecordedError(), 0);
}

// A window object for the tear-off to hang on.
class Owner final : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IErrorSource) return CErrorSourceTearOff::Create(this, riid, object);
    if (riid != IID_IUnknown) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  ULONG refs = 1;
};

TEST_F(PlotwerkErrorsTest, ErrorSourcePeeksThenTakesTheThreadsRecord) {
  Owner owner;
  IErrorSource* source = nullptr;
  ASSERT_EQ(owner.QueryInterface(IID_IErrorSource, reinterpret_cast<void**>(&source)), S_OK);
  EXPECT_EQ(owner.refs, 2u);
  RecordError(E_INVALIDARG);
  LONG code = 0;
  EXPECT_EQ(source->get_ErrorCode(&code), S_OK);
  EXPECT_EQ(code, E_INVALIDARG);
  EXPECT_EQ(source->GetErrorCode(), E_INVALIDARG);
  BSTR text = nullptr;
  EXPECT_EQ(source->FetchError(&code, &text), S_OK);
  EXPECT_EQ(code, E_INVALIDARG);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "Internal program error\nOne or more arguments are invalid");
  SysFreeString(text);
  EXPECT_EQ(source->FetchError(&code, &text), S_OK);
  EXPECT_EQ(code, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "");
  SysFreeString(text);
  source->Release();
  EXPECT_EQ(owner.refs, 1u);
}

TEST_F(PlotwerkErrorsTest, ErrorSourceRefusesNullPointersAndRecordsThat) {
  Owner owner;
  IErrorSource* source = nullptr;
  ASSERT_EQ(owner.QueryInterface(IID_IErrorSource, reinterpret_cast<void**>(&source)), S_OK);
  RecordError(kPlotwerkErrDrawingResources);
  EXPECT_EQ(source->get_ErrorCode(nullptr), E_INVALIDARG);
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
  EXPECT_EQ(source->get_ErrorText(nullptr), E_INVALIDARG);
  EXPECT_EQ(source->FetchError(nullptr, nullptr), S_OK);
  EXPECT_EQ(GetRecordedError(), 0);
  ITypeInfo** none = nullptr;
  EXPECT_EQ(source->GetTypeInfo(0, 0, none), E_POINTER);
  source->Release();
}

TEST_F(PlotwerkErrorsTest, EachQueryMakesANewTearOffThatAnswersWithItsOwner) {
  Owner owner;
  IErrorSource *first = nullptr, *second = nullptr;
  ASSERT_EQ(owner.QueryInterface(IID_IErrorSource, reinterpret_cast<void**>(&first)), S_OK);
  ASSERT_EQ(first->QueryInterface(IID_IErrorSource, reinterpret_cast<void**>(&second)), S_OK);
  EXPECT_NE(first, second);
  IUnknown* unknown = nullptr;
  ASSERT_EQ(second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(&owner));
  unknown->Release();
  first->Release();
  second->Release();
  EXPECT_EQ(owner.refs, 1u);
}

TEST_F(PlotwerkErrorsTest, AnObjectsOwnErrorIsRecordedThroughItsErrorSource) {
  CTestDataCallback* callback = CTestDataCallback::Create({}, {1, 2});
  callback->FailWith(CTestDataCallback::kGetValue, static_cast<HRESULT>(0x80041234), "client says no");
  double value = 0;
  EXPECT_EQ(callback->GetValue(0, &value), static_cast<HRESULT>(0x80041234));
  EXPECT_EQ(RecordErrorFromObject(static_cast<IPlotwerkDataCallback*>(callback)), static_cast<HRESULT>(0x80041234));
  HRESULT code = 0;
  EXPECT_EQ(Take(&code), "client says no");
  EXPECT_EQ(code, static_cast<HRESULT>(0x80041234));
  struct Bare : IUnknown {
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
  } bare;
  EXPECT_EQ(RecordErrorFromObject(&bare), E_UNEXPECTED);
  EXPECT_EQ(RecordErrorFromObject(nullptr), E_UNEXPECTED);
  callback->Release();
}

}  // namespace

#include "dataserver/foundation/DynArray.h"

namespace {

TEST(DynArrayForTheDiagram, CreatingNoElementsSucceedsWithAnEmptyArray) {
  CDynArray<int> array;
  ASSERT_TRUE(array.Add(7));
  EXPECT_TRUE(array.CreateOrEmpty(0));
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_FALSE(array.Create(0)) << "the data server's form refuses it";
  EXPECT_TRUE(array.CreateOrEmpty(3));
  EXPECT_EQ(array.GetSize(), 3);
  EXPECT_FALSE(array.CreateOrEmpty(-1));
}

}  // namespace
