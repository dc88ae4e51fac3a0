#include <gtest/gtest.h>

#include "platform/atl/AtlBase.h"

// An outer object made of itself and an aggregated inner part: the inner
// part's interfaces are reached through the outer one, count on the outer
// one and die with it.
#define IPART_MEMBERS(M) M(METHOD, 1, Answer, (RETVAL LONG * value))
YREL_DUAL_INTERFACE(IPart, IDispatch, IPART_MEMBERS, 0x6E2F5B30, 0x8D32, 0x4F1C, 0xAB, 0x52, 0x22, 0x3C, 0x71, 0x4D,
                    0x8E, 0x11);
#define IWHOLE_MEMBERS(M) M(METHOD, 1, Name, (RETVAL LONG * value))
YREL_DUAL_INTERFACE(IWhole, IDispatch, IWHOLE_MEMBERS, 0x6E2F5B31, 0x8D32, 0x4F1C, 0xAB, 0x52, 0x22, 0x3C, 0x71, 0x4D,
                    0x8E, 0x12);
DEFINE_GUID(CLSID_AggregatedPart, 0x6E2F5B32, 0x8D32, 0x4F1C, 0xAB, 0x52, 0x22, 0x3C, 0x71, 0x4D, 0x8E, 0x13);

namespace {

int livingParts = 0;

class CPart : public CComObjectRootEx<CComSingleThreadModel>,
              public CComCoClass<CPart, &CLSID_AggregatedPart>,
              public IDispatchImpl<IPart> {
 public:
  DECLARE_AGGREGATABLE(CPart)
  BEGIN_COM_MAP(CPart)
  COM_INTERFACE_ENTRY(IPart)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  CPart() { ++livingParts; }
  ~CPart() { --livingParts; }
  STDMETHODIMP Answer(LONG* value) override {
    *value = 42;
    return S_OK;
  }
};

class CPlain : public CComObjectRootEx<CComSingleThreadModel>,
               public CComCoClass<CPlain>,
               public IDispatchImpl<IPart> {
 public:
  BEGIN_COM_MAP(CPlain)
  COM_INTERFACE_ENTRY(IPart)
  END_COM_MAP()
  STDMETHODIMP Answer(LONG*) override { return E_NOTIMPL; }
};

class CWhole : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IWhole> {
 public:
  BEGIN_COM_MAP(CWhole)
  COM_INTERFACE_ENTRY(IWhole)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY_AGGREGATE(IID_IPart, part_)
  END_COM_MAP()
  HRESULT FinalConstruct() {
    return CPart::CreateInstance(GetUnknown(), IID_IUnknown, reinterpret_cast<void**>(&part_));
  }
  void FinalRelease() {
    if (part_) part_->Release();
  }
  STDMETHODIMP Name(LONG* value) override {
    *value = 1;
    return S_OK;
  }
  IUnknown* part_ = nullptr;
};

TEST(Aggregation, ThePartsInterfaceIsReachedThroughTheWholeAndKeepsItAlive) {
  CComObject<CWhole>* whole = nullptr;
  ASSERT_EQ(CComObject<CWhole>::CreateInstance(&whole), S_OK);
  whole->AddRef();
  EXPECT_EQ(livingParts, 1);

  IPart* part = nullptr;
  ASSERT_EQ(whole->QueryInterface(IID_IPart, reinterpret_cast<void**>(&part)), S_OK);
  LONG answer = 0;
  EXPECT_EQ(part->Answer(&answer), S_OK);
  EXPECT_EQ(answer, 42);

  // The part's IUnknown is the whole's, and the part answers the whole's interfaces.
  IUnknown* identity = nullptr;
  ASSERT_EQ(part->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, whole->GetUnknown());
  identity->Release();
  IWhole* back = nullptr;
  ASSERT_EQ(part->QueryInterface(IID_IWhole, reinterpret_cast<void**>(&back)), S_OK);
  back->Release();

  // Holding only the part keeps the whole, and both end together.
  EXPECT_EQ(whole->Release(), 1u);
  EXPECT_EQ(livingParts, 1);
  EXPECT_EQ(part->Release(), 0u);
  EXPECT_EQ(livingParts, 0);
}

TEST(Aggregation, TheInnerUnknownAnswersThePartsOwnInterfaces) {
  CComObject<CWhole>* whole = nullptr;
  ASSERT_EQ(CComObject<CWhole>::CreateInstance(&whole), S_OK);
  whole->AddRef();
  // Asked directly, the inner unknown gives the part's IDispatch, not the whole's.
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(whole->part_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  LPOLESTR name = const_cast<LPOLESTR>(u"Answer");
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  dispatch->Release();
  EXPECT_EQ(whole->Release(), 0u);
}

TEST(Aggregation, CreationRulesForOuterObjects) {
  CComObject<CWhole>* whole = nullptr;
  ASSERT_EQ(CComObject<CWhole>::CreateInstance(&whole), S_OK);
  whole->AddRef();
  void* out = reinterpret_cast<void*>(1);
  // An aggregated object must be asked for IUnknown; a class without the declaration refuses.
  EXPECT_EQ(CPart::CreateInstance(whole->GetUnknown(), IID_IPart, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(CPlain::CreateInstance(whole->GetUnknown(), IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  // Without an outer object the class is made as usual.
  IPart* alone = nullptr;
  ASSERT_EQ(CPart::CreateInstance(nullptr, IID_IPart, reinterpret_cast<void**>(&alone)), S_OK);
  EXPECT_EQ(livingParts, 2);
  alone->Release();
  EXPECT_EQ(whole->Release(), 0u);
  EXPECT_EQ(livingParts, 0);
}

}  // namespace
