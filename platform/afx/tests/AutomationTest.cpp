// Command targets reached through their dispatch and interface maps.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/afx/InterfacePart.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/com/Utf16.h"

// Each row gives a member's kind, dispid, name and parameters. The getter and the putter of Level
// share dispid 2, as the two halves of one property. The tests call by these numbers, so
// renumbering a row breaks them.
#define IGAUGE_MEMBERS(M)                                          \
  M(METHOD, 1, Reset, (LONG start))                                \
  M(PROPGET, 2, Level, (RETVAL LONG* value))                       \
  M(PROPPUT, 2, Level, (LONG value))                               \
  M(METHOD, 3, Describe, (BSTR prefix, RETVAL BSTR* result))
YREL_DUAL_INTERFACE(IGauge, IDispatch, IGAUGE_MEMBERS, 0x5A1D0101, 0x0001, 0x0001, 0x80, 0, 0, 0, 0, 0, 0, 0x01);

#define ILIMITS_MEMBERS(M) M(PROPGET, 1, Maximum, (RETVAL LONG* value))
YREL_DUAL_INTERFACE(ILimits, IDispatch, ILIMITS_MEMBERS, 0x5A1D0102, 0x0001, 0x0001, 0x80, 0, 0, 0, 0, 0, 0, 0x02);

constexpr IID IID_IUnanswered = {0x5A1D0103, 0x0001, 0x0001, {0x80, 0, 0, 0, 0, 0, 0, 0x03}};

namespace {

// Every CGauge destructor adds to this, in any test, so a test that checks it has to zero it
// first.
int destroyed = 0;

class CGauge : public CCmdTarget, public AfxInterfacePart<CGauge, IGauge> {
 public:
  // Passing false leaves out only the dispatch side; the interface map still answers for IGauge.
  explicit CGauge(bool automation = true) {
    if (automation) EnableAutomation();
  }
  ~CGauge() override { ++destroyed; }
  STDMETHODIMP Reset(LONG start) override { return level = start, S_OK; }
  STDMETHODIMP get_Level(LONG* value) override { return *value = level, S_OK; }
  // A negative value is refused before the store, so a failed put leaves the old level in place.
  STDMETHODIMP put_Level(LONG value) override { return value < 0 ? E_INVALIDARG : (level = value, S_OK); }
  // The result is a newly allocated BSTR which, by the COM rule for out parameters, the caller
  // frees. With level 12 the prefix "at " gives "at 12".
  STDMETHODIMP Describe(BSTR prefix, BSTR* result) override {
    *result = yrel::com::BstrFromUtf8(yrel::com::BstrToUtf8(prefix) + std::to_string(level));
    return S_OK;
  }
  LONG level = 0;
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()
};

BEGIN_DISPATCH_MAP(CGauge, CCmdTarget)
  DISP_INTERFACE(IGauge)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CGauge, CCmdTarget)
  INTERFACE_PART(CGauge, IID_IGauge, IGauge)
END_INTERFACE_MAP()

// A derived class adds an interface to its base's map.
class CLimitedGauge : public CGauge, public AfxInterfacePart<CLimitedGauge, ILimits> {
 public:
  STDMETHODIMP get_Maximum(LONG* value) override { return *value = 100, S_OK; }
  DECLARE_INTERFACE_MAP()
};

// Naming CGauge as the base is what lets a lookup that misses ILimits go on to the base's map and
// find IGauge there.
BEGIN_INTERFACE_MAP(CLimitedGauge, CGauge)
  INTERFACE_PART(CLimitedGauge, IID_ILimits, ILimits)
END_INTERFACE_MAP()

TEST(Automation, InvokeReachesTheMembersByDispid) {
  // On the heap, because the last release deletes the object. It starts with one reference, which
  // belongs to the test.
  auto* gauge = new CGauge;
  {
    // TRUE adds a reference for the driver to give back when it goes out of scope, so the inner
    // block has to end before the count is checked.
    COleDispatchDriver driver(gauge->GetIDispatch(TRUE));
    static const BYTE one[] = VTS_I4;
    // The cast keeps the variable argument at the type that VTS_I4 announces.
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, one, static_cast<LONG>(7));
    LONG level = 0;
    driver.GetProperty(2, VT_I4, &level);
    EXPECT_EQ(level, 7);
    driver.SetProperty(2, VT_I4, static_cast<LONG>(12));
    EXPECT_EQ(gauge->level, 12);
    CString text;
    static const BYTE str[] = VTS_BSTR;
    driver.InvokeHelper(3, DISPATCH_METHOD, VT_BSTR, &text, str, "at ");
    EXPECT_EQ(text, "at 12");
    // The E_INVALIDARG from put_Level arrives as a thrown exception. If nothing were thrown, the
    // flag would stay false and the test would fail.
    bool refused = false;
    try {
      driver.SetProperty(2, VT_I4, static_cast<LONG>(-1));
    } catch (COleDispatchException* e) {
      refused = e->m_scError == E_INVALIDARG;
      e->Delete();
    }
    EXPECT_TRUE(refused) << "a member's failure reaches the caller";
    EXPECT_EQ(gauge->level, 12);

    // The upper-case spelling shows that names match without regard to case.
    std::u16string name = yrel::com::Utf8ToUtf16("LEVEL");
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(driver.m_lpDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 2);
  }
  EXPECT_EQ(gauge->m_dwRef, 1) << "the driver gave its reference back";
  gauge->ExternalRelease();
}

TEST(Automation, InterfaceMapsAnswerFromTheClassUpToItsBases) {
  auto* limited = new CLimitedGauge;
  auto* plain = new CGauge;
  auto* hidden = new CGauge(false);
  // The derived object answers for its own and its base's interfaces, the plain one knows nothing
  // of ILimits, and the one without automation loses IDispatch alone.
  struct Case {
    CCmdTarget* target;
    const IID* iid;
    bool answered;
  } cases[] = {
      {limited, &IID_ILimits, true},     {limited, &IID_IGauge, true}, {limited, &IID_IDispatch, true},
      {limited, &IID_IUnanswered, false}, {plain, &IID_ILimits, false},  {plain, &IID_IGauge, true},
      {hidden, &IID_IDispatch, false},    {hidden, &IID_IGauge, true},  {hidden, &IID_IUnknown, true},
  };
  for (const Case& c : cases) {
    // Starts non-null, so a refused query passes only if it clears the pointer itself.
    void* found = reinterpret_cast<void*>(1);
    HRESULT hr = c.target->ExternalQueryInterface(c.iid, &found);
    EXPECT_EQ(hr == S_OK, c.answered) << yrel::com::GuidToString(*c.iid);
    // Each answered query took a reference; giving it back keeps the later count exact.
    if (hr == S_OK) static_cast<IUnknown*>(found)->Release();
    else EXPECT_EQ(found, nullptr);
  }
  // Every interface leads to the same identity and the same count.
  IUnknown* identity = nullptr;
  ASSERT_EQ(limited->ExternalQueryInterface(&IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  // FALSE takes no reference, so this pointer needs no release.
  EXPECT_EQ(identity, limited->GetIDispatch(FALSE));
  ILimits* limits = nullptr;
  ASSERT_EQ(identity->QueryInterface(IID_ILimits, reinterpret_cast<void**>(&limits)), S_OK);
  IUnknown* again = nullptr;
  ASSERT_EQ(limits->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again)), S_OK);
  EXPECT_EQ(again, identity);
  // One reference from creation plus identity, limits and again makes 4.
  EXPECT_EQ(limited->m_dwRef, 4);
  again->Release();
  limits->Release();
  identity->Release();
  EXPECT_EQ(hidden->GetIDispatch(FALSE), nullptr) << "no dispatch before automation is enabled";

  destroyed = 0;
  limited->ExternalRelease();
  plain->ExternalRelease();
  hidden->ExternalRelease();
  EXPECT_EQ(destroyed, 3) << "the last release deletes the object";
}

// A gauge whose last release is counted instead of deleting it, so a count
// gone wrong shows as a number rather than as a freed object.
class CKeptGauge : public CGauge {
 public:
  // The gauge lives on the test's stack, so the final release must not delete it.
  void OnFinalRelease() override { ++finalReleases; }
  std::atomic<int> finalReleases{0};
};

TEST(Automation, ReferencesTakenOnSeveralThreadsAtOnceKeepTheCount) {
  // Background jobs and the main thread take and give back references to
  // one object through its interface at the same time.
  CKeptGauge gauge;
  IGauge* face = nullptr;
  ASSERT_EQ(gauge.ExternalQueryInterface(&IID_IGauge, reinterpret_cast<void**>(&face)), S_OK);
  // Four threads make four million pairs in all; a single lost update would leave the count off 2.
  constexpr int kThreads = 4, kPairs = 1000000;
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      // Each thread checks in and waits for the others, so that the loops overlap instead of
      // running one after another.
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kPairs; ++i) {
        face->AddRef();
        face->Release();
      }
    });
  // The threads use this function's locals by reference, and the plain reads below need all of
  // them finished.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(gauge.finalReleases.load(), 0) << "no release came before its reference";
  EXPECT_EQ(gauge.m_dwRef, 2) << "the object's own reference and the interface's";
  face->Release();
  EXPECT_EQ(gauge.finalReleases.load(), 0);
  EXPECT_EQ(gauge.m_dwRef, 1);
}

}  // namespace
