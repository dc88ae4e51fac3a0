/*
 * Forwards the maintenance calls to the objective revolver element. Each method passes a lambda to
 * Revolver, which looks the element up in the bound set for that one call. Incoming BSTRs are
 * turned into CSafeString before the lookup, and outgoing values go through Fetch and a converter,
 * or are assigned together at the end in GetObjectiveSettings. Arguments are not judged here
 * except for null out-pointers; names, indexes and ranges are left to the element, whose HRESULT
 * goes back to the caller.
 */
#include "stand/controller/MicroscopeMaintain.h"

#include "stand/controller/StandValues.h"
#include "stand/elements/ObjectiveRevolverElement.h"

namespace stativo {
namespace {

using Element = CObjectiveRevolverElement;

HRESULT Same(const LONG& local, LONG* out) {
  *out = local;
  return S_OK;
}
HRESULT AsKind(const LONG& local, CtlKind* out) {
  *out = static_cast<CtlKind>(local);
  return S_OK;
}
// The one converter here that can fail, as it allocates the BSTR; its result has to reach the
// caller.
HRESULT AsName(const CSafeString& local, BSTR* out) { return ToBstr(local, out); }

}  // namespace

// Common route of all methods in this file. The lambda receives a reference, so it never tests for
// a missing element; that case belongs to With. As the template is defined here and not in the
// header, it can be used from this file only.
template <class Op>
HRESULT CMicroscopeMaintain::Revolver(Op op) const {
  return With(&CMicroElementSet::ObjectiveRevolver, op);
}

// Here op is given separately from the property name, because the two need not be the same. The
// lambda names Element outright, since this object talks to a single class.
#define YREL_MAINTAIN_GET_(member, type, local, op, convert)    \
  STDMETHODIMP CMicroscopeMaintain::get_##member(type* value) { \
    if (!value) return E_POINTER;                               \
    return Revolver([&](Element& e) {                           \
      return Fetch<local>(                                      \
          value, [&](local* v) { return e.op(v); }, convert);   \
    });                                                         \
  }
// The member name is used twice, once after get_ and once as the element's method.
// get_CustomObjectiveName(2, v) therefore ends in e.CustomObjectiveName(2, ...), and renaming one
// side means renaming the other.
#define YREL_MAINTAIN_NAME_(member)                                           \
  STDMETHODIMP CMicroscopeMaintain::get_##member(LONG index, BSTR* value) {   \
    if (!value) return E_POINTER;                                             \
    return Revolver([&](Element& e) {                                         \
      return Fetch<CSafeString>(                                              \
          value, [&](CSafeString* v) { return e.member(index, v); }, AsName); \
    });                                                                       \
  }
// The interface method and the element's method must share a name here too. The converted text
// lives in the outer function, so it outlasts the lambda that refers to it.
#define YREL_MAINTAIN_BY_NAME_(member)                           \
  STDMETHODIMP CMicroscopeMaintain::member(BSTR name) {          \
    const CSafeString text = FromBstr(name);                     \
    return Revolver([&](Element& e) { return e.member(text); }); \
  }
// The value is a DOUBLE for every row, also for the UV and scan fitness, whereas
// AddCustomObjective takes those two as enums.
#define YREL_MAINTAIN_SET_(member)                                      \
  STDMETHODIMP CMicroscopeMaintain::member(BSTR name, DOUBLE value) {   \
    const CSafeString text = FromBstr(name);                            \
    return Revolver([&](Element& e) { return e.member(text, value); }); \
  }

YREL_MAINTAIN_GET_(FavoriteObjectiveCount, LONG, LONG, FavoriteObjectiveCount, Same)
YREL_MAINTAIN_NAME_(FavoriteObjectiveName)
YREL_MAINTAIN_BY_NAME_(DeleteFavoriteObjective)
YREL_MAINTAIN_GET_(PotentialObjectiveCount, LONG, LONG, PotentialObjectiveCount, Same)
YREL_MAINTAIN_NAME_(PotentialObjectiveName)
YREL_MAINTAIN_GET_(CustomObjectiveCount, LONG, LONG, CustomObjectiveCount, Same)
YREL_MAINTAIN_NAME_(CustomObjectiveName)
YREL_MAINTAIN_BY_NAME_(DeleteCustomObjective)
YREL_MAINTAIN_SET_(SetObjectiveMagnification)
YREL_MAINTAIN_SET_(SetObjectiveAperture)
YREL_MAINTAIN_SET_(SetObjectiveImmersionRefraction)
YREL_MAINTAIN_SET_(SetObjectiveMaximumFreeWorkingDistance)
YREL_MAINTAIN_SET_(SetObjectiveUVFitness)
YREL_MAINTAIN_SET_(SetObjectiveScanFitness)
YREL_MAINTAIN_GET_(FocusStepKind, CtlKind, LONG, FocusStepKind, AsKind)
YREL_MAINTAIN_GET_(FocusStepMin, LONG, LONG, FocusStepMin, Same)
YREL_MAINTAIN_GET_(FocusStepMax, LONG, LONG, FocusStepMax, Same)
YREL_MAINTAIN_GET_(ParfocalCorrectionKind, CtlKind, LONG, ParfocalCorrectionKind, AsKind)

STDMETHODIMP CMicroscopeMaintain::GetObjectiveSettings(BSTR name, BSTR* id, BSTR* producer, DOUBLE* magnification,
                                                       DOUBLE* aperture, DOUBLE* immersion, DOUBLE* distance,
                                                       ObjectiveUVFitness* uv, ObjectiveScanFitness* scan,
                                                       VARIANT_BOOL* custom) {
  // All nine out-pointers are required. Testing them before the lookup means the assignments
  // further down cannot stop halfway.
  if (!id || !producer || !magnification || !aperture || !immersion || !distance || !uv || !scan || !custom)
    return E_POINTER;
  const CSafeString text = FromBstr(name);
  return Revolver([&](Element& e) {
    // The element fills a local structure first, so the caller's variables stay untouched if the
    // lookup or a string conversion fails.
    Element::ObjectiveSettings data;
    HRESULT hr = e.GetObjectiveSettings(text, &data);
    if (FAILED(hr)) return hr;
    BSTR idText = nullptr, producerText = nullptr;
    // The second conversion runs only if the first succeeded. When producer fails, the id string
    // already exists and must be freed or it would leak; when id itself fails, idText is still
    // null, which SysFreeString accepts.
    if (FAILED(ToBstr(data.id, &idText)) || FAILED(ToBstr(data.producer, &producerText))) {
      SysFreeString(idText);
      return E_OUTOFMEMORY;
    }
    *id = idText;
    *producer = producerText;
    *magnification = data.magnification;
    *aperture = data.aperture;
    *immersion = data.immersionRefraction;
    *distance = data.workingDistance;
    *uv = static_cast<ObjectiveUVFitness>(data.uvFitness);
    *scan = static_cast<ObjectiveScanFitness>(data.scanFitness);
    *custom = ToVariantBool(data.customAdded);
    return S_OK;
  });
}

// The three texts are converted up front and captured by reference. Numbers and fitness values
// pass through as given.
STDMETHODIMP CMicroscopeMaintain::AddCustomObjective(BSTR name, BSTR id, BSTR producer, DOUBLE magnification,
                                                     DOUBLE aperture, DOUBLE immersion, DOUBLE distance,
                                                     ObjectiveUVFitness uv, ObjectiveScanFitness scan) {
  const CSafeString nameText = FromBstr(name), idText = FromBstr(id), producerText = FromBstr(producer);
  return Revolver([&](Element& e) {
    return e.AddCustomObjective(nameText, idText, producerText, magnification, aperture, immersion, distance, uv, scan);
  });
}

// Neither the position nor the name is checked here, so a refusal is the element's answer.
STDMETHODIMP CMicroscopeMaintain::ChangeObjective(LONG index, BSTR name) {
  const CSafeString text = FromBstr(name);
  return Revolver([&](Element& e) { return e.ChangeObjective(index, text); });
}

// Written out because neither getter macro fits: one passes no index and the other returns a
// string.
STDMETHODIMP CMicroscopeMaintain::get_FocusStep(LONG index, LONG* value) {
  if (!value) return E_POINTER;
  return Revolver([&](Element& e) {
    return Fetch<LONG>(
        value, [&](LONG* v) { return e.GetFocusStep(index, v); }, Same);
  });
}

STDMETHODIMP CMicroscopeMaintain::put_FocusStep(LONG index, LONG value) {
  return Revolver([&](Element& e) { return e.SetFocusStep(index, value); });
}

STDMETHODIMP CMicroscopeMaintain::get_ParfocalCorrection(VARIANT_BOOL* value) {
  if (!value) return E_POINTER;
  return Revolver([&](Element& e) {
    // The element keeps the correction as a LONG flag, which is turned into VARIANT_TRUE or
    // VARIANT_FALSE on the way out.
    return Fetch<LONG>(
        value, [&](LONG* v) { return e.GetParfocalCorrection(v); },
        [](const LONG& flag, VARIANT_BOOL* out) {
          *out = ToVariantBool(flag);
          return S_OK;
        });
  });
}

// VARIANT_TRUE is -1, so the value is converted before it reaches the element instead of being
// passed on as a number.
STDMETHODIMP CMicroscopeMaintain::put_ParfocalCorrection(VARIANT_BOOL value) {
  return Revolver([&](Element& e) { return e.SetParfocalCorrection(FromVariantBool(value)); });
}

// The offset belongs to one index, while the on/off switch above takes none.
STDMETHODIMP CMicroscopeMaintain::SetParfocalCorrectionOffset(LONG index, LONG value) {
  return Revolver([&](Element& e) { return e.SetParfocalCorrectionOffset(index, value); });
}

}  // namespace stativo
