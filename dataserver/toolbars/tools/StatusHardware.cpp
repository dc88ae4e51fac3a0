/*
 * Reads positions and state from the hardware server through COM. ConnectStatusHardware creates
 * the document object, asks it for its hardware object and wraps the resulting IHardware in a
 * KetraStatusHardware. ReadFocus and ReadStage look up an item by name and read its position,
 * while ReadSystemState calls IHardware directly. Nothing is cached between reads.
 */
#include "dataserver/toolbars/tools/StatusHardware.h"

#include "interfaces/hardware/IFocus.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/Variant.h"

namespace {

constexpr DWORD kContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
constexpr DISPID kHardwareObjects = 3;  // IKetra
constexpr DISPID kFocusPosition = 1, kFocusItem = 11;  // IFocus
constexpr DISPID kStageItem = 5, kStageReadPosition = 13;  // IStage

// Serves calls with no argument or one positional argument; the count in params follows from
// whether argument is null.
HRESULT Invoke(IDispatch* object, DISPID dispid, WORD flags, VARIANT* argument, VARIANT* result) {
  DISPPARAMS params{argument, nullptr, argument ? 1u : 0u, 0};
  return object->Invoke(dispid, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
}

class KetraStatusHardware final : public IStatusHardware {
 public:
  // Takes over the caller's reference without adding one; the destructor gives it back.
  explicit KetraStatusHardware(IHardware* hardware) : m_hardware(hardware) {}
  ~KetraStatusHardware() override { m_hardware->Release(); }

  bool ReadFocus(double* z) override {
    IDispatch* focus = nullptr;
    if (FAILED(m_hardware->get_pFocus(&focus)) || !focus) return false;
    VARIANT name, item, position;
    VariantInit(&name);
    VariantInit(&item);
    VariantInit(&position);
    V_VT(&name) = VT_BSTR;
    V_BSTR(&name) = yrel::com::BstrFromUtf8("Focus");
    // The chain stops at the first failure, so V_DISPATCH is read only once the type is known to
    // be a dispatch. The conversion to VT_R8 lets the server answer with another numeric type.
    bool ok = SUCCEEDED(Invoke(focus, kFocusItem, DISPATCH_METHOD, &name, &item)) && V_VT(&item) == VT_DISPATCH &&
              V_DISPATCH(&item) &&
              SUCCEEDED(Invoke(V_DISPATCH(&item), kFocusPosition, DISPATCH_PROPERTYGET, nullptr, &position)) &&
              SUCCEEDED(VariantChangeType(&position, &position, 0, VT_R8));
    if (ok) *z = V_R8(&position);
    // Clearing works after a failure at whatever step, because the variants were initialised up
    // front; it also frees the name string and releases the item.
    VariantClear(&name);
    VariantClear(&item);
    VariantClear(&position);
    focus->Release();
    return ok;
  }

  bool ReadStage(double* x, double* y) override {
    IDispatch* stage = nullptr;
    if (FAILED(m_hardware->get_pStage(&stage)) || !stage) return false;
    VARIANT name, item;
    VariantInit(&name);
    VariantInit(&item);
    V_VT(&name) = VT_BSTR;
    V_BSTR(&name) = yrel::com::BstrFromUtf8("Stage");
    bool ok = SUCCEEDED(Invoke(stage, kStageItem, DISPATCH_METHOD, &name, &item)) && V_VT(&item) == VT_DISPATCH &&
              V_DISPATCH(&item);
    if (ok) {
      // ReadPosition (x, y): arguments in reverse order, both by reference.
      double readX = 0, readY = 0;
      // The server writes into locals, so the caller's x and y stay untouched on failure. out[0]
      // is y and out[1] is x. By-reference variants own nothing, so they need no VariantClear.
      VARIANT out[2];
      VariantInit(&out[0]);
      VariantInit(&out[1]);
      V_VT(&out[0]) = V_VT(&out[1]) = VT_R8 | VT_BYREF;
      out[0].pdblVal = &readY;
      out[1].pdblVal = &readX;
      DISPPARAMS params{out, nullptr, 2, 0};
      ok = SUCCEEDED(V_DISPATCH(&item)->Invoke(kStageReadPosition, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr,
                                               nullptr, nullptr));
      if (ok) *x = readX, *y = readY;
    }
    VariantClear(&name);
    VariantClear(&item);
    stage->Release();
    return ok;
  }

  bool ReadSystemState(BOOL* answered, LONG* state) override {
    LONG kind = 0;
    VARIANT_BOOL known = VARIANT_FALSE;
    // A true return says that the call went through; the server's own yes or no is in *answered,
    // which is left alone when the call fails.
    if (FAILED(m_hardware->bGetSystemState(state, &kind, &known))) return false;
    *answered = known ? TRUE : FALSE;
    return true;
  }

 private:
  IHardware* m_hardware;
};

}  // namespace

std::unique_ptr<IStatusHardware> ConnectStatusHardware() {
  CLSID ketra{};
  IDispatch* document = nullptr;
  if (FAILED(CLSIDFromProgID(u"Ketra.Document", &ketra)) ||
      FAILED(CoCreateInstance(ketra, nullptr, kContexts, IID_IDispatch, reinterpret_cast<void**>(&document))) ||
      !document)
    return nullptr;
  VARIANT objects;
  VariantInit(&objects);
  IHardware* hardware = nullptr;
  if (SUCCEEDED(Invoke(document, kHardwareObjects, DISPATCH_METHOD, nullptr, &objects)) &&
      V_VT(&objects) == VT_DISPATCH && V_DISPATCH(&objects))
    V_DISPATCH(&objects)->QueryInterface(IID_IHardware, reinterpret_cast<void**>(&hardware));
  // QueryInterface gave hardware its own reference, so the objects variant and the document can be
  // released.
  VariantClear(&objects);
  document->Release();
  if (!hardware) return nullptr;
  return std::make_unique<KetraStatusHardware>(hardware);
}
