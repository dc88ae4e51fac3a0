/*
 * Tests how errors are recorded per thread, turned into text, taken, forwarded to the main thread
 * and shown in message boxes. Recording stores a code and its text for the calling thread, reading
 * the code leaves the error in place, and taking it removes it. Boxes are not put on screen here:
 * the tests collect the calls with TakeUiCalls, which also empties the list. The registry, its
 * flavour and the text last shown are shared by the whole process, so the fixture drains errors
 * before and after each test, and tests that change the flavour restore it.
 */
#include "dataserver/foundation/ErrorRegistry.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "dataserver/foundation/ErrorEntryOfThread.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/foundation/StringTable.h"
#include "interfaces/dataserver/LastErrorSource.h"
#include "platform/base/FileApi.h"
#include "platform/base/LastError.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/HResult.h"
#include "platform/win/WinUser.h"

using yrel::platform::TakeUiCalls;

namespace {

// The registry with the base table, as the rendering library starts it.
class ErrorRegistryTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    static bool started = false;
    if (!started) {
      // A failed assertion leaves SetUp before the flag is set, so the next test tries the start
      // again.
      ASSERT_EQ(RenderLibraryModuleStart(nullptr, nullptr), S_OK);
    }
    started = true;
    SetErrorMainThread(GetCurrentThreadId());
    // The test's thread has a queue, as the program's main thread has.
    MSG msg;
    // Windows creates a thread's message queue at its first call of this kind. Without the queue
    // the registry would show no boxes on this thread, and the tests that count them would fail.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    DrainAll();
  }
  void TearDown() override {
    DrainAll();
    ReportingTest::TearDown();
  }
  static void DrainAll() {
    HRESULT code;
    CSafeString text;
    // Each call removes one error and the loop ends when none is left, so a forwarded error goes
    // as well as the thread's own.
    while (TakeRecordedError(&code, &text)) {
    }
  }
  static std::string TakeText(HRESULT* code = nullptr) {
    HRESULT taken = 0;
    CSafeString text;
    // Fails the test if no error is waiting, so an empty result can be told from an error whose
    // text is empty.
    EXPECT_TRUE(TakeRecordedError(&taken, &text));
    if (code) *code = taken;
    return std::string(text);
  }
};

struct RecordCase {
  const char* name;
  std::function<void()> record;
  HRESULT code;
  std::string text;
};

class RecordTest : public ErrorRegistryTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, StoresTheCodeAndItsText) {
  GetParam().record();
  EXPECT_EQ(GetRecordedError(), GetParam().code);
  HRESULT code = 0;
  EXPECT_EQ(TakeText(&code), GetParam().text);
  EXPECT_EQ(code, GetParam().code);
  // Taking the error has removed it, while the read at the top of the test did not.
  EXPECT_EQ(GetRecordedError(), 0);
}

// The format string's values become numbered inserts for the table text. With two values the file
// position reads 7; with only one, the second placeholder stays in the text as %%2. A code without
// a table entry falls back to a module string chosen by its low word, 0x0D1D for 0x80100D1D, and
// gives an empty text if there is none.
INSTANTIATE_TEST_SUITE_P(
    Codes, RecordTest,
    ::testing::Values(
        RecordCase{"FileNameInsert", [] { RecordErrorFormat(0x8010000E, "%s", "C:\\a.lsm"); },
                   static_cast<HRESULT>(0x8010000E), "C:\\a.lsm\nCan not open file"},
        RecordCase{"TwoInserts", [] { RecordErrorFormat(0x80100015, "%s %ld", "f", 7L); },
                   static_cast<HRESULT>(0x80100015), "Unable to set file pointer for file\n\"f\"to position 7."},
        RecordCase{"PercentStaysDoubled", [] { RecordErrorFormat(0x80100015, "%s", "f"); },
                   static_cast<HRESULT>(0x80100015), "Unable to set file pointer for file\n\"f\"to position %%2."},
        RecordCase{"OutOfMemory", [] { RecordOutOfMemory(); }, E_OUTOFMEMORY, "Ran out of memory"},
        RecordCase{"NoEntryGivesModuleStringByLowWord", [] { RecordError(static_cast<HRESULT>(0x80100D1D)); },
                   static_cast<HRESULT>(0x80100D1D), "System is low on memory."},
        RecordCase{"NoEntryAndNoModuleString", [] { RecordError(static_cast<HRESULT>(0x8010FFF1)); },
                   static_cast<HRESULT>(0x8010FFF1), ""},
        RecordCase{"SecondRecordReplacesTheFirst",
                   [] {
                     RecordError(E_OUTOFMEMORY);
                     RecordError(static_cast<HRESULT>(0x80100004));
                   },
                   static_cast<HRESULT>(0x80100004), "Can not construct temporary file name"},
        RecordCase{"LastOsError",
                   [] {
                     // The failed open sets the thread's last error, which the next line turns
                     // into a recorded one. Another system call between the two could replace it.
                     CreateFileA("C:\\missing\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
                     delete new CYrelLastOsError;
                   },
                   static_cast<HRESULT>(0x80100001), "\nThe system cannot find the path specified.\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrorRegistryTest, CodeInNoTableReachedWithoutTheStringTableSaysSo) {
  // The string table's own failure is recorded while the table is being
  // asked, so its text comes from the registered tables.
  CSafeString text;
  // The failed lookup returns its code and records it too. The text shows the identifier in
  // decimal: 0x7ABC0001 is 2059141121.
  EXPECT_EQ(CStringTable::Instance().LookupString(0x7ABC0001, text), static_cast<HRESULT>(0x80100003));
  EXPECT_EQ(TakeText(), "Internal program error\nThe string resource for identifier 2059141121 could not been found");
}

TEST_F(ErrorRegistryTest, MissingInsertShowsTheDeveloperWarning) {
  // This entry's text has no place for an insert, so the extra value brings up the warning box;
  // the error itself is still recorded.
  RecordErrorFormat(0x80100004, "%s", "x");
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Not enough string specifiers for error message table entry 0x80100004");
  EXPECT_EQ(TakeText(), "Can not construct temporary file name");
}

TEST_F(ErrorRegistryTest, WorkerErrorsAreTheirOwnUntilForwarded) {
  RecordError(E_ABORT);
  DWORD worker = 0;
  std::thread([&] {
    worker = GetCurrentThreadId();
    RecordErrorFormat(0x8010000E, "%s", "w.lsm");
    EXPECT_EQ(GetRecordedError(), static_cast<HRESULT>(0x8010000E));
  }).join();
  EXPECT_EQ(GetRecordedError(), E_ABORT);  // the main thread sees its own first
  // Removes only the main thread's own error. The worker's entry stays stored under its thread id,
  // unseen from here until it is forwarded.
  ClearRecordedError();
  EXPECT_EQ(GetRecordedError(), 0);
  ForwardRecordedError(worker);
  EXPECT_EQ(GetRecordedError(), static_cast<HRESULT>(0x8010000E));
  EXPECT_EQ(TakeText(), "w.lsm\nCan not open file");
  CSafeString none;
  EXPECT_FALSE(TakeRecordedError(nullptr, &none));
}

TEST_F(ErrorRegistryTest, ShowSkipsAbortsAndOnceShowsARepeatOnce) {
  RecordError(E_ABORT);
  ShowRecordedErrors();
  EXPECT_TRUE(TakeUiCalls().empty());
  EXPECT_EQ(GetRecordedError(), 0) << "the abort is removed";
  // The text last shown once is the process's: show another one first, so
  // that what an earlier test showed does not count here.
  RecordError(static_cast<HRESULT>(0x80100006));
  ShowRecordedErrorsOnce();
  // Drops the box just shown, so that the count below starts from none.
  TakeUiCalls();
  for (int i = 0; i < 2; ++i) {
    RecordError(static_cast<HRESULT>(0x80100005));
    ShowRecordedErrorsOnce();
  }
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Unexpected end of file found");
  // This text was shown before, but another has been shown since, so it is not a repeat.
  RecordError(static_cast<HRESULT>(0x80100006));
  ShowRecordedErrorsOnce();
  calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u) << "only a repeat of the last text is held back";
  EXPECT_EQ(calls[0].text, "Invalid format");
  RecordError(static_cast<HRESULT>(0x80100006));
  // The plain form does not compare with the last text, so the same message appears again.
  ShowRecordedErrors();
  EXPECT_EQ(TakeUiCalls().size(), 1u);
}

TEST_F(ErrorRegistryTest, AWorkerWithoutAQueueShowsNothingAndItsForwardedErrorIsShownByTheMainThread) {
  DWORD worker = 0;
  std::thread([&] {
    worker = GetCurrentThreadId();
    RecordError(static_cast<HRESULT>(0x80100005));
    ShowRecordedErrors();
    ShowRecordedErrorsOnce();
    EXPECT_EQ(GetRecordedError(), static_cast<HRESULT>(0x80100005)) << "kept for its owner";
    ForwardRecordedError(worker);
  }).join();
  EXPECT_TRUE(TakeUiCalls().empty()) << "no box from a thread without a queue";
  ShowRecordedErrors();
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Unexpected end of file found");
  EXPECT_EQ(GetRecordedError(), 0);
}

// The registry behaves as the given flavour's for one test and as it did
// before after it.
class FlavourForTest {
 public:
  // The old flavour is read in the initializer list, before the body changes it. The destructor
  // puts it back even when a failed assertion leaves the test early.
  explicit FlavourForTest(ErrorRegistryFlavour flavour) : previous_(GetErrorRegistryFlavour()) {
    SetErrorRegistryFlavour(flavour);
  }
  ~FlavourForTest() { SetErrorRegistryFlavour(previous_); }

 private:
  ErrorRegistryFlavour previous_;
};

TEST_F(ErrorRegistryTest, OnlyTheDiagramFlavourDropsTheEntryOfAThreadThatEnded) {
  for (ErrorRegistryFlavour flavour : {ErrorRegistryFlavour::DataServer, ErrorRegistryFlavour::Diagram}) {
    const bool diagram = flavour == ErrorRegistryFlavour::Diagram;
    SCOPED_TRACE(diagram ? "diagram" : "data server");
    FlavourForTest asked(flavour);
    DWORD worker = 0;
    std::thread([&] {
      worker = GetCurrentThreadId();
      RecordError(E_INVALIDARG);
    }).join();
    ForwardRecordedError(worker);  // finds an entry only where it outlived its thread
    EXPECT_EQ(GetRecordedError(), diagram ? 0 : E_INVALIDARG);
    // The data server pass leaves the forwarded error unread; if it stayed, the diagram pass would
    // find it where it expects 0.
    DrainAll();
  }
}

TEST_F(ErrorRegistryTest, AnEntryKeeperDeletedOnAnotherThreadErasesTheEntryOfItsOwn) {
  // As when the library unloads while the worker still runs.
  FlavourForTest diagram(ErrorRegistryFlavour::Diagram);
  // Gives the deleting thread an entry of its own, so that erasing the wrong thread's entry would
  // show.
  RecordError(E_ABORT);
  CErrorEntryOfThread* keeper = nullptr;
  DWORD worker = 0;
  // Starts as a failure code, so the 0 expected at the end can only come from the worker's own
  // read.
  HRESULT workerAfter = E_FAIL;
  // The first promise lets the main thread read keeper and worker only once they are set; the
  // second holds the worker back until the keeper is gone.
  std::promise<void> made, deleted;
  std::thread running([&] {
    worker = GetCurrentThreadId();
    RecordError(E_INVALIDARG);
    keeper = new CErrorEntryOfThread;
    made.set_value();
    deleted.get_future().wait();
    workerAfter = GetRecordedError();
  });
  made.get_future().wait();
  EXPECT_EQ(keeper->ThreadId(), worker);
  delete keeper;
  EXPECT_EQ(GetRecordedError(), E_ABORT) << "the deleting thread keeps its entry";
  deleted.set_value();
  running.join();
  EXPECT_EQ(workerAfter, 0) << "the worker's entry went while it ran";
}

// An object that hands over its thread's error.
class ErrorSource : public ILastErrorSource {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (iid == IID_ILastErrorSource || iid == IID_IUnknown) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The object lives on the test's stack, so the counts are fixed and releasing it never deletes
  // it.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  // Reads the error of the thread that makes the call, so the source has to be asked on the thread
  // that recorded the error.
  STDMETHOD(GetLastErrorCode)() override { return LastErrorSourceGetCode(); }
  STDMETHOD(TakeLastError)(HRESULT* code, BSTR* text) override { return LastErrorSourceTake(code, text); }
};

TEST_F(ErrorRegistryTest, ErrorsComeFromObjects) {
  ErrorSource source;
  // The object's error is its thread's: recorded on another thread and
  // taken there through the interface.
  HRESULT fromWorker = 0;
  std::thread([&] {
    RecordErrorFormat(0x8010000E, "%s", "render.rnd");
    EXPECT_EQ(source.GetLastErrorCode(), static_cast<HRESULT>(0x8010000E));
    fromWorker = RecordErrorFromObject(&source);  // takes it and records it again
    HRESULT code = 0;
    CSafeString text;
    // Code and text have gone out through the interface and back into the registry, and must
    // arrive unchanged.
    EXPECT_TRUE(TakeRecordedError(&code, &text));
    EXPECT_STREQ(text, "render.rnd\nCan not open file");
  }).join();
  EXPECT_EQ(fromWorker, static_cast<HRESULT>(0x8010000E));
  // A null object is itself recorded as an error, whose text the next line takes.
  EXPECT_EQ(RecordErrorFromObject(nullptr), E_UNEXPECTED);
  EXPECT_EQ(TakeText(), "Internal program error\nCatastrophic failure");
  EXPECT_EQ(RecordErrorInfo(&source, IID_ILastErrorSource, static_cast<HRESULT>(0x8010000E)),
            static_cast<HRESULT>(0x8010000E));
  EXPECT_EQ(TakeText(), "\nCan not open file");  // no error information: an empty insert
}

}  // namespace
