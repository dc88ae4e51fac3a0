// A small in-process server for the COM runtime's tests: one creatable class
// with a dual interface, error info, events and class info.
#include <map>
#include <string>

#include "platform/atl/AtlBase.h"
#include "platform/atl/tests/server/CalculatorInterfaces.h"
#include "platform/base/Module.h"

namespace {

// Implements the calculator on top of the ATL base classes. Direct calls arrive in the methods
// below, late-bound ones come through IDispatchImpl to the same methods, and events go out through
// the connection point. An interface must be both a base class and an entry in the COM map to be
// found by QueryInterface.
class CCalculator : public CComObjectRootEx<CComMultiThreadModel>,
                    public CComCoClass<CCalculator, &CLSID_Calculator>,
                    public IDispatchImpl<ICalculator>,
                    public ISupportErrorInfoImpl<&IID_ICalculator>,
                    public IConnectionPointContainerImpl<CCalculator>,
                    public IConnectionPointImpl<CCalculator, &IID__ICalculatorEvents>,
                    public IProvideClassInfo2Impl<&CLSID_Calculator, _ICalculatorEvents, ICalculator> {
 public:
  // The threading model Both lets objects be created directly in either kind of apartment.
  DECLARE_CLASS_REGISTRY(kCalculatorProgId, kCalculatorIndependentProgId, "Calculator test class", "Both")

  BEGIN_COM_MAP(CCalculator)
  COM_INTERFACE_ENTRY(ICalculator)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  COM_INTERFACE_ENTRY2(IProvideClassInfo, IProvideClassInfo2)
  END_COM_MAP()

  BEGIN_CONNECTION_POINT_MAP(CCalculator)
  CONNECTION_POINT_ENTRY(IID__ICalculatorEvents)
  END_CONNECTION_POINT_MAP()

  STDMETHODIMP Add(LONG a, LONG b, LONG* sum) override {
    if (!sum) return E_POINTER;
    *sum = a + b;
    return S_OK;
  }
  STDMETHODIMP Describe(BSTR name, VARIANT detail, BSTR* text) override {
    if (!text) return E_POINTER;
    std::u16string out = u"name=" + std::u16string(yrel::com::BstrView(name));
    // An optional argument left out arrives as an error variant with this code, not as an empty
    // one. Any other value is turned into text: name x with detail 5 gives "name=x detail=5".
    if (detail.vt == VT_ERROR && detail.scode == DISP_E_PARAMNOTFOUND) {
      out += u" detail=missing";
    } else {
      // A separate variant takes the converted text, so the caller's argument stays as it was. It
      // is cleared once its text has been copied into out.
      VARIANT asText;
      VariantInit(&asText);
      if (FAILED(VariantChangeType(&asText, &detail, 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
      out += u" detail=" + std::u16string(yrel::com::BstrView(asText.bstrVal));
      VariantClear(&asText);
    }
    *text = SysAllocStringLen(out.data(), static_cast<UINT>(out.size()));
    return S_OK;
  }
  STDMETHODIMP Swap(LONG* a, LONG* b) override {
    if (!a || !b) return E_POINTER;
    std::swap(*a, *b);
    return S_OK;
  }
  STDMETHODIMP get_Scale(DOUBLE* value) override {
    if (!value) return E_POINTER;
    *value = scale_;
    return S_OK;
  }
  STDMETHODIMP put_Scale(DOUBLE value) override {
    // Zero is refused along with negative values, and scale_ keeps its old value. Error also
    // records the description, which the client can fetch as error info.
    if (value <= 0) return Error(u"Scale must be positive", IID_ICalculator, E_INVALIDARG);
    scale_ = value;
    return S_OK;
  }
  STDMETHODIMP IsPositive(DOUBLE value, VARIANT_BOOL* result) override {
    if (!result) return E_POINTER;
    *result = value > 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Lets a test choose the failure code and check that it arrives with its description.
  STDMETHODIMP Fail(LONG code) override { return Error(u"Requested failure", IID_ICalculator, code); }
  STDMETHODIMP get_Item(BSTR key, VARIANT* value) override {
    auto it = items_.find(std::u16string(yrel::com::BstrView(key)));
    // A missing key is an error and is not added to the map, which items_[key] would do.
    if (it == items_.end()) return DISP_E_BADINDEX;
    return VariantCopy(value, &it->second);
  }
  STDMETHODIMP put_Item(BSTR key, VARIANT value) override {
    // Adds the key or replaces its value. The map keeps its own copies of both, since the
    // arguments belong to the caller.
    items_[std::u16string(yrel::com::BstrView(key))] = value;
    return S_OK;
  }
  STDMETHODIMP Notify(LONG value, BSTR text) override {
    // The numbers are the DISPIDs in ICALCULATOREVENTS_MEMBERS: Computed is 1 and Message is 2. If
    // the first event fails, the second is not sent.
    HRESULT hr = FireEvent(1, {value});
    if (FAILED(hr)) return hr;
    return FireEvent(2, {CComVariant(static_cast<LPCOLESTR>(text)), value});
  }
  // A DATE counts days from 30 December 1899, with the time as the fraction, so the .5 below is
  // noon. The name is both read and written, and left alone if it was omitted.
  STDMETHODIMP Tick(VARIANT* name, DATE* when) override {
    if (!when) return E_POINTER;
    if (name && name->vt != VT_ERROR) {
      // Frees what the caller's variant held before it is overwritten; the new string then belongs
      // to the caller.
      VariantClear(name);
      name->vt = VT_BSTR;
      name->bstrVal = SysAllocString(u"tick");
    }
    *when = 36526.5;  // 1 January 2000, noon
    return S_OK;
  }
  STDMETHODIMP Sum(SAFEARRAY* values, DOUBLE* total) override {
    if (!total) return E_POINTER;
    if (!values || SafeArrayGetDim(values) != 1) return E_INVALIDARG;
    // These starting bounds describe an empty range, so the loop does not run unless real bounds
    // are read.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(values, 1, &low);
    SafeArrayGetUBound(values, 1, &high);
    VARTYPE vt = VT_EMPTY;
    SafeArrayGetVartype(values, &vt);
    *total = 0;
    // Walks from the array's own lower bound, which need not be 0. The element type is tested
    // inside the loop, so an empty array sums to 0 whatever its type.
    for (LONG i = low; i <= high; ++i) {
      CComVariant element;
      if (vt == VT_VARIANT) {
        // A variant array's element is copied whole, and element frees that copy at the end of
        // each round.
        SafeArrayGetElement(values, &i, &element);
      } else if (vt == VT_R8) {
        element.vt = VT_R8;
        SafeArrayGetElement(values, &i, &element.dblVal);
      } else {
        return DISP_E_TYPEMISMATCH;
      }
      // Lets mixed variants add up: the number 1 and the text "2" give 3. Text that is no number
      // ends the sum with a type mismatch.
      if (FAILED(element.ChangeType(VT_R8))) return DISP_E_TYPEMISMATCH;
      *total += element.dblVal;
    }
    return S_OK;
  }
  // Returns a new array that the caller must destroy. Its indices start at 1, as the loop's do: a
  // count of 3 with a scale of 2 gives 2, 4 and 6.
  STDMETHODIMP Range(LONG count, SAFEARRAY** values) override {
    if (!values) return E_POINTER;
    *values = SafeArrayCreateVector(VT_R8, 1, static_cast<ULONG>(count));
    if (!*values) return E_OUTOFMEMORY;
    for (LONG i = 1; i <= count; ++i) {
      double value = i * scale_;
      SafeArrayPutElement(*values, &i, &value);
    }
    return S_OK;
  }

 private:
  // Range multiplies by this; Add and Sum do not use it.
  double scale_ = 1.0;
  std::map<std::u16string, CComVariant> items_;
};

// Must be defined before moduleStart. Objects in one source file are constructed in order and
// destroyed in reverse, so the module exists for both Init and Term.
CComModule _Module;

BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_Calculator, CCalculator)
END_OBJECT_MAP()

// Stands in for the library's load notification.
struct ModuleStart {
  // Ties the module to the class map, this library's handle and its type library, all of which the
  // exported functions below rely on.
  ModuleStart() { _Module.Init(ObjectMap, YREL_THIS_MODULE(), &kCalculatorLibrary); }
  ~ModuleStart() { _Module.Term(); }
} moduleStart;

}  // namespace

// The exported functions are how the runtime reaches the library, and each just forwards to
// _Module. This one looks the CLSID up in the object map to supply a factory.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  return _Module.GetClassObject(clsid, iid, object);
}
// Answers from the module's count of live objects and server locks; the runtime asks before it
// unloads the library.
STDAPI DllCanUnloadNow() { return _Module.DllCanUnloadNow(); }
// TRUE includes the type library, so its keys are written with those of the class and removed with
// them below.
STDAPI DllRegisterServer() { return _Module.RegisterServer(TRUE); }
STDAPI DllUnregisterServer() { return _Module.UnregisterServer(TRUE); }
