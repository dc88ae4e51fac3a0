/*
 * Checks how the 3D library's objects are made, identified, aggregated and ended, and how they
 * report errors and share their lock. The tests go through the class map, through class factories
 * or straight to CLibraryObject with the two small classes below. The fixture notes the module's
 * lock count before each test and compares it afterwards, so an object that outlives its test is
 * noticed.
 */
#include "dataserver/render3d/com/LibraryClassMap.h"

#include <gtest/gtest.h>

#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/com/ErrorSourceImpl.h"
#include "dataserver/render3d/com/LibraryObject.h"
#include "dataserver/render3d/com/SharedLockImpl.h"
#include "dataserver/render3d/testing/ThreadActor.h"
#include "interfaces/render3d/Initialize.h"
#include "interfaces/render3d/RenderLibraryIds.h"
#include "interfaces/render3d/RenderProgress.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Apartment.h"
#include "platform/com/testing/AggregatingOuter.h"

namespace {

// A library object whose final construction fails, and that counts its ends.
class Failing : public CLibraryObject<Failing>, public IErrorSourceImpl {
 public:
  BEGIN_COM_MAP(Failing)
  COM_INTERFACE_ENTRY(ILastErrorSource)
  END_COM_MAP()
  HRESULT FinalConstruct() { return fail ? RecordError(E_OUTOFMEMORY) : S_OK; }
  // Counted apart from the destructor, so that a test can tell that both ends of the object's life
  // were reached.
  void FinalRelease() { ++finalReleases; }
  ~Failing() { ++destroyed; }
  // Static, because CreateInstance runs FinalConstruct before the caller has any pointer to the
  // object. A test that changes it must set it back for the others.
  static inline bool fail = true;
  static inline int finalReleases = 0, destroyed = 0;
};

// A library object that offers its lock.
class Locked : public CLibraryObject<Locked>, public ISharedLockImpl {
 public:
  // Base classes are constructed before members, so lock does not exist yet at this point. That is
  // fine as long as the base constructor just stores the address, as ISharedLockImpl does.
  Locked() : ISharedLockImpl(&lock) {}
  BEGIN_COM_MAP(Locked)
  COM_INTERFACE_ENTRY(ISharedLock)
  END_COM_MAP()
  CSharedLock lock;
};

class LibraryClassMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ClearRecordedError();
    // Compared as a difference, so the tests do not depend on the count being 0 at the start.
    locks = GetRenderLibraryLockCount();
  }
  // Runs after the test body has ended, when its local smart pointers have already released their
  // objects.
  void TearDown() override {
    ClearRecordedError();
    EXPECT_EQ(GetRenderLibraryLockCount(), locks) << "every object ended";
    CoUninitialize();
  }
  LONG locks = 0;
};

TEST_F(LibraryClassMapTest, TheMapMakesItsClassesAndHoldsTheModuleWhileTheyLive) {
  // Each living object adds one to the module's count: one object gives locks + 1, two give locks
  // + 2, and releasing the second brings it back to locks + 1.
  CComPtr<IInitialize> initialize;
  ASSERT_EQ(CreateLibraryObject(CLSID_Initialize, IID_IInitialize, reinterpret_cast<void**>(&initialize)), S_OK);
  ASSERT_TRUE(initialize);
  EXPECT_EQ(GetRenderLibraryLockCount(), locks + 1);
  CComPtr<IInitialize> second;
  ASSERT_EQ(CreateLibraryObject(CLSID_Initialize, IID_IInitialize, reinterpret_cast<void**>(&second)), S_OK);
  EXPECT_NE(second.p, initialize.p) << "one object per creation";
  EXPECT_EQ(GetRenderLibraryLockCount(), locks + 2);
  second.Release();
  EXPECT_EQ(GetRenderLibraryLockCount(), locks + 1);
  // Two requests must give the same pointer, so a factory is made once and reused.
  EXPECT_EQ(GetLibraryClassFactory(CLSID_Initialize), GetLibraryClassFactory(CLSID_Initialize)) << "kept";

  // The table's order is part of what is checked. Each clsid pointer is asserted to be non-null
  // before it is followed, because a shorter table would end there.
  const LibraryClass* classes = GetLibraryClasses();
  ASSERT_NE(classes[0].clsid, nullptr);
  EXPECT_EQ(*classes[0].clsid, CLSID_Initialize);
  EXPECT_STREQ(classes[0].progId, "Yrel3D.Initialize");
  EXPECT_STREQ(classes[0].versionedProgId, "Yrel3D.Initialize.2");
  EXPECT_STREQ(classes[0].threadingModel, "Both");
  ASSERT_NE(classes[1].clsid, nullptr);
  EXPECT_EQ(*classes[1].clsid, CLSID_RenderProperties);
  EXPECT_STREQ(classes[1].progId, "Yrel3D.RenderProperties");
  EXPECT_STREQ(classes[1].versionedProgId, "Yrel3D.RenderProperties.2");
  EXPECT_STREQ(classes[1].threadingModel, "Both");
  ASSERT_NE(classes[2].clsid, nullptr);
  EXPECT_EQ(*classes[2].clsid, CLSID_RenderSeries);
  EXPECT_STREQ(classes[2].progId, "Yrel3D.RenderSeries");
  EXPECT_STREQ(classes[2].versionedProgId, "Yrel3D.RenderSeries.2");
  EXPECT_STREQ(classes[2].threadingModel, "Both");
  ASSERT_NE(classes[3].clsid, nullptr);
  EXPECT_EQ(*classes[3].clsid, CLSID_RenderWindow);
  EXPECT_STREQ(classes[3].progId, "Yrel3D.RenderWindow");
  EXPECT_STREQ(classes[3].versionedProgId, "Yrel3D.RenderWindow.2");
  EXPECT_STREQ(classes[3].threadingModel, "Both");
  // A null clsid marks the end of the table, so a new class has to be added before it and checked
  // here as well.
  EXPECT_EQ(classes[4].clsid, nullptr);
}

TEST_F(LibraryClassMapTest, AnUnknownClassOrAMissingOutPointerIsRefusedAndRecorded) {
  // A recognisable value that is no real address; it shows that a refused class leaves the
  // caller's pointer unwritten.
  void* untouched = reinterpret_cast<void*>(0x1234);
  // The type library's id names no class.
  EXPECT_EQ(CreateLibraryObject(LIBID_Yrel3D, IID_IUnknown, &untouched), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(untouched, reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(GetRecordedError(), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(CreateLibraryObject(CLSID_Initialize, IID_IInitialize, nullptr), E_INVALIDARG);
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
  void* none = nullptr;
  // The class is known here, so an object is made first and fails at the query for an interface it
  // lacks. TearDown's count would show it if it stayed alive.
  EXPECT_EQ(CreateLibraryObject(CLSID_Initialize, IID_IRenderProgress, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(GetRecordedError(), E_NOINTERFACE) << "the object that lacks it ended again";
}

// COM requires that a query for IUnknown gives the same pointer from whichever interface it is
// asked. The object has several base interfaces, so the test asks through three of them.
TEST_F(LibraryClassMapTest, TheIdentityOfAnInitializeObjectIsItsErrorSource) {
  CComPtr<IInitialize> initialize;
  ASSERT_EQ(CreateLibraryObject(CLSID_Initialize, IID_IInitialize, reinterpret_cast<void**>(&initialize)), S_OK);
  CComPtr<IUnknown> identity, fromSource, again;
  CComPtr<ILastErrorSource> source;
  CComPtr<IDispatch> dispatch;
  ASSERT_EQ(initialize->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  ASSERT_EQ(initialize->QueryInterface(IID_ILastErrorSource, reinterpret_cast<void**>(&source)), S_OK);
  ASSERT_EQ(initialize->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  EXPECT_EQ(identity.p, static_cast<IUnknown*>(source.p));
  // IDispatch is answered with the IInitialize pointer itself, unlike the identity, which is the
  // ILastErrorSource base.
  EXPECT_EQ(static_cast<IUnknown*>(dispatch.p), static_cast<IUnknown*>(initialize.p));
  ASSERT_EQ(source->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromSource)), S_OK);
  ASSERT_EQ(dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again)), S_OK);
  EXPECT_EQ(fromSource.p, identity.p);
  EXPECT_EQ(again.p, identity.p);
  // This class does not offer its lock, so the query has to fail.
  void* lock = nullptr;
  EXPECT_EQ(initialize->QueryInterface(IID_ISharedLock, &lock), E_NOINTERFACE);
}

TEST_F(LibraryClassMapTest, AnAggregatedObjectHandsEveryCountToItsOuterObject) {
  IClassFactory* factory = GetLibraryClassFactory(CLSID_Initialize);
  ASSERT_NE(factory, nullptr);
  {
    yrel::com::testing::AggregatingOuter outer;
    void* refused = nullptr;
    // During aggregation the outer object may ask for IUnknown alone; any other interface would
    // hand out a pointer before the outer object controls the identity.
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IInitialize, &refused), CLASS_E_NOAGGREGATION);
    // The inner object's own IUnknown is kept by the outer object and is the one pointer whose
    // counts stay with the inner object.
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
    EXPECT_NE(outer.inner, static_cast<IUnknown*>(&outer)) << "the outer object gets the inner one's own IUnknown";
    IInitialize* initialize = nullptr;
    // The outer object passes the query on to the inner one, whose interface then counts on the
    // outer: refs goes from 1 to 2.
    ASSERT_EQ(outer.QueryInterface(IID_IInitialize, reinterpret_cast<void**>(&initialize)), S_OK);
    EXPECT_EQ(outer.refs, 2u) << "the inner interface counts the outer object";
    IUnknown* identity = nullptr;
    ASSERT_EQ(initialize->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    // Asking the inner interface for its identity must lead to the outer object, or a client could
    // tell the two apart.
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
    identity->Release();
    initialize->Release();
    EXPECT_EQ(outer.refs, 1u);
    EXPECT_EQ(GetRenderLibraryLockCount(), locks + 1);
  }
  EXPECT_EQ(GetRenderLibraryLockCount(), locks) << "the outer object's end ends the inner one";
}

TEST_F(LibraryClassMapTest, AFailingFinalConstructionDestroysTheObjectAgain) {
  // The counters are static and keep their values between tests, so they start from 0 here.
  Failing::finalReleases = Failing::destroyed = 0;
  // Starts as a non-null value, so the null seen below must have been written by the failing call.
  void* made = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(CLibraryObject<Failing>::CreateInstance(nullptr, IID_ILastErrorSource, &made), E_OUTOFMEMORY);
  EXPECT_EQ(made, nullptr);
  // FinalRelease runs even though FinalConstruct failed, so it must cope with a half-built object.
  EXPECT_EQ(Failing::finalReleases, 1);
  EXPECT_EQ(Failing::destroyed, 1);
  yrel::com::testing::AggregatingOuter outer;
  // The same failure with an outer object: the destroyed count goes to 2 and the outer object's
  // count must be back at 1.
  EXPECT_EQ(CLibraryObject<Failing>::CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)),
            E_OUTOFMEMORY);
  EXPECT_EQ(outer.inner, nullptr);
  EXPECT_EQ(Failing::destroyed, 2);
  EXPECT_EQ(outer.refs, 1u);
  EXPECT_EQ(GetRecordedError(), E_OUTOFMEMORY);

  Failing::fail = false;
  // Construction succeeds this time and the query for a foreign interface fails, which has to end
  // the object as well.
  EXPECT_EQ(CLibraryObject<Failing>::CreateInstance(nullptr, IID_IInitialize, &made), E_NOINTERFACE);
  EXPECT_EQ(Failing::destroyed, 3) << "a failing query ends the object too";
  Failing::fail = true;
}

TEST_F(LibraryClassMapTest, TheRegisteredFactoriesServeCreationByClassIdUntilRevoked) {
  ASSERT_EQ(RegisterLibraryClassObjects(), S_OK);
  ASSERT_EQ(RegisterLibraryClassObjects(), S_OK) << "twice keeps the first registration";
  CComPtr<IInitialize> initialize;
  ASSERT_EQ(CoCreateInstance(CLSID_Initialize, nullptr, CLSCTX_INPROC_SERVER, IID_IInitialize,
                             reinterpret_cast<void**>(&initialize)),
            S_OK);
  initialize.Release();
  // One revoke must undo both calls above, since the second made no registration of its own.
  RevokeLibraryClassObjects();
  void* none = nullptr;
  EXPECT_NE(CoCreateInstance(CLSID_Initialize, nullptr, CLSCTX_INPROC_SERVER, IID_IInitialize, &none), S_OK);
}

TEST_F(LibraryClassMapTest, TheErrorSourceHandsOutTheRecordAndLeavesIt) {
  CComPtr<ILastErrorSource> source;
  ASSERT_EQ(CreateLibraryObject(CLSID_Initialize, IID_ILastErrorSource, reinterpret_cast<void**>(&source)), S_OK);
  EXPECT_EQ(source->GetLastErrorCode(), S_OK);
  // Both out pointers may be null.
  EXPECT_EQ(source->TakeLastError(nullptr, nullptr), S_OK);
  RecordError(E_INVALIDARG);
  EXPECT_EQ(source->GetLastErrorCode(), E_INVALIDARG);
  HRESULT code = 0;
  BSTR text = nullptr;
  ASSERT_EQ(source->TakeLastError(&code, &text), S_OK);
  EXPECT_EQ(code, E_INVALIDARG);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "Internal program error\nOne or more arguments are invalid");
  SysFreeString(text);
  // Reading through TakeLastError does not clear the record, in spite of its name.
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG) << "the record stays";
  ClearRecordedError();
  RecordError(E_ACCESSDENIED);
  EXPECT_EQ(RecordErrorFromObject(source), E_ACCESSDENIED) << "a client takes the error over through it";
}

TEST_F(LibraryClassMapTest, TheSharedLockOfAnObjectSerialisesTwoThreads) {
  CComPtr<ISharedLock> lock;
  ASSERT_EQ(CLibraryObject<Locked>::CreateInstance(nullptr, IID_ISharedLock, reinterpret_cast<void**>(&lock)), S_OK);
  yrel::testing::ThreadActor other;
  ASSERT_EQ(lock->LockExclusive(), S_OK);
  // A shared hold inside the exclusive one counts separately, so the thread now has two holds to
  // give back.
  ASSERT_EQ(lock->LockShared(), S_OK) << "the holder re-enters shared";
  const auto tried = [&] {
    // The error record belongs to the calling thread, so it is cleared, read and cleared again
    // inside the work that runs on the other thread.
    return other.Run([&] {
      ClearRecordedError();
      const HRESULT shared = lock->TryLockShared();
      const HRESULT exclusive = lock->TryLockExclusive();
      const HRESULT unlock = lock->UnlockShared();
      // The three calls each record their refusal and the last one wins, so the unlock's
      // E_UNEXPECTED is what remains.
      const HRESULT recorded = GetRecordedError();
      ClearRecordedError();
      return std::tuple(shared, exclusive, unlock, recorded);
    });
  };
  EXPECT_EQ(tried(), std::tuple(E_ACCESSDENIED, E_ACCESSDENIED, E_UNEXPECTED, E_UNEXPECTED));
  // Each unlock gives back one hold of its own kind: the shared one first, then the exclusive one.
  // The third unlock finds none and is refused.
  EXPECT_EQ(lock->UnlockShared(), S_OK);
  EXPECT_EQ(lock->UnlockExclusive(), S_OK);
  EXPECT_EQ(lock->UnlockExclusive(), E_UNEXPECTED) << "nothing left to give back";
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  // With both holds gone the other thread gets in. It locks and unlocks within one piece of work,
  // because an unlock is accepted from the holding thread alone.
  EXPECT_EQ(other.Run([&] {
              const HRESULT shared = lock->TryLockShared();
              const HRESULT unlock = lock->UnlockShared();
              return shared == S_OK && unlock == S_OK;
            }),
            true);
}

}  // namespace
