/*
 * Runs a fit of a diffusion model to a copied curve and serves the parameter objects, the fitted
 * values, the chi value and the correlation matrix to a COM client. Init picks the model, and the
 * parameter getters then create the objects through which the client sets start values and limits.
 * StartFit gathers those into a flat list, hands the engine pointers into it through data_, and
 * the value getters read the same list afterwards. So the model, the curve and the parameter
 * objects must all be in place before StartFit. The running_ count is what makes the other calls
 * refuse while the engine works on the shared buffers.
 */
#include "fcs/correlator/core/CorrFit.h"

#include <new>

#include "fcs/correlator/core/ErrorReporter.h"
#include "fcs/correlator/core/FitEngine.h"
#include "fcs/correlator/core/Parameter.h"
#include "platform/base/Interlocked.h"
#include "platform/win/MessageBox.h"

namespace correlix {
namespace {

HRESULT Fail(HRESULT hr) { return ErrorReporter::Report(hr); }

// Tolerates null because outputs are cleared before the arguments are checked. Callers with
// interface pointers name T themselves, since nullptr alone would deduce a different type.
template <class T>
void Clear(T* out, T value) {
  if (out) *out = value;
}

}  // namespace

CorrFit* CorrFit::Create() { return new (std::nothrow) CorrFit(); }

CorrFit::~CorrFit() {
  ReleaseMain();
  ReleaseComponents();
}

// Gives up this object's own references; a client that took a parameter keeps it alive through its
// own. Entries may be null when creation stopped half way.
void CorrFit::ReleaseMain() {
  for (Parameter*& p : main_) {
    if (p) p->Release();
    p = nullptr;
  }
}

// Either half of a pair may be null, because GetComponentParameterInterface stores a pair before
// it checks it.
void CorrFit::ReleaseComponents() {
  for (auto& [fraction, time] : components_) {
    if (fraction) fraction->Release();
    if (time) time->Release();
  }
  components_.clear();
}

STDMETHODIMP CorrFit::Init(USHORT type) {
  ErrorReporter::Clear();
  if (type == 0 || type > 6) return Fail(CORRELIX_E_NO_FIT_MODEL);
  if (Running()) return Fail(CORRELIX_E_FIT_RUNNING);
  model_ = type;
  layout_ = DiffusionModel::OfType(type);
  // The number of components depends on the model, so the old pairs go and are created again on
  // demand. The main parameters stay and keep their settings across a change of model.
  ReleaseComponents();
  const int p = layout_.Parameters();
  try {
    // One row and one column per fit parameter: 5 parameters give 25 values.
    matrix_.assign(static_cast<size_t>(p) * p, 0.0);
  } catch (const std::bad_alloc&) {
    matrix_.clear();
    return Fail(E_OUTOFMEMORY);
  }
  initialised_ = true;
  return S_OK;
}

STDMETHODIMP CorrFit::GetMainParameterInterface(IParameter** number, IParameter** structure, IParameter** tripletFraction,
                                                IParameter** tripletTime) {
  ErrorReporter::Clear();
  // Cleared ahead of the checks, so a refused call leaves null pointers in the client's variables.
  for (IParameter** out : {number, structure, tripletFraction, tripletTime}) Clear<IParameter*>(out, nullptr);
  if (!initialised_) return Fail(CORRELIX_E_FIT_NOT_INITIALIZED);
  if (Running()) return Fail(CORRELIX_E_FIT_RUNNING);
  if (!number || !structure) return Fail(E_INVALIDARG);
  if (layout_.triplet && (!tripletFraction || !tripletTime)) return Fail(E_INVALIDARG);
  // The two triplet outputs may be null for a model without a triplet part; they then stay
  // untouched and their objects are not created.
  const int needed = layout_.triplet ? 4 : 2;
  for (int i = 0; i < needed; ++i) {
    // Objects from an earlier call are handed out again, so settings made through them last. After
    // a change to a triplet model just the two missing ones are added.
    if (main_[i]) continue;
    main_[i] = Parameter::Create();
    if (!main_[i]) {
      ReleaseMain();
      return E_OUTOFMEMORY;
    }
  }
  IParameter** outs[4] = {number, structure, tripletFraction, tripletTime};
  for (int i = 0; i < needed; ++i) {
    // This reference belongs to the client, which must release it; the one from Create stays with
    // main_.
    main_[i]->AddRef();
    *outs[i] = main_[i];
  }
  return S_OK;
}

STDMETHODIMP CorrFit::GetComponentParameterInterface(USHORT index, IParameter** fraction, IParameter** time) {
  ErrorReporter::Clear();
  Clear<IParameter*>(fraction, nullptr);
  Clear<IParameter*>(time, nullptr);
  if (Running()) return Fail(CORRELIX_E_FIT_RUNNING);
  if (!fraction || !time) return Fail(E_INVALIDARG);
  if (!initialised_) return Fail(CORRELIX_E_FIT_NOT_INITIALIZED);
  if (index >= layout_.components) return Fail(E_INVALIDARG);
  // The first request creates the pairs for all components, whichever index was asked for.
  // BuildParameterList counts on the list being either empty or complete.
  if (components_.empty()) {
    for (int j = 0; j < layout_.components; ++j) {
      Parameter* f = Parameter::Create();
      Parameter* t = Parameter::Create();
      components_.emplace_back(f, t);
      if (!f || !t) {
        ReleaseComponents();
        return Fail(CORRELIX_E_FATAL);
      }
    }
  }
  auto [f, t] = components_[index];
  f->AddRef();
  t->AddRef();
  *fraction = f;
  *time = t;
  return S_OK;
}

STDMETHODIMP CorrFit::GetChiValue(DOUBLE* chi) {
  ErrorReporter::Clear();
  if (Running()) return Fail(CORRELIX_E_FIT_RUNNING);
  if (!initialised_) return Fail(CORRELIX_E_FIT_NOT_INITIALIZED);
  if (!chi) return Fail(E_INVALIDARG);
  *chi = data_.chiValue;
  return S_OK;
}

STDMETHODIMP CorrFit::GetCorrelationMatrixSize(USHORT* size) {
  ErrorReporter::Clear();
  if (Running()) return Fail(CORRELIX_E_FIT_RUNNING);
  if (!initialised_) return Fail(CORRELIX_E_FIT_NOT_INITIALIZED);
  if (!size) return Fail(E_INVALIDARG);
  // The size is the total number of values, not the length of a side, and is what the client must
  // allocate for GetCorrelationMatrix.
  if (matrix_.empty()) return Fail(CORRELIX_E_FATAL);
  *size = static_cast<USHORT>(matrix_.size());
  return S_OK;
}

STDMETHODIMP CorrFit::GetCorrelationMatrix(DOUBLE* matrix) {
  ErrorReporter::Clear();
  if (Running()) return Fail(CORRELIX_E_FIT_RUNNING);
  if (!initialised_) return Fail(CORRELIX_E_FIT_NOT_INITIALIZED);
  if (matrix_.empty()) return Fail(CORRELIX_E_FATAL);
  if (!matrix) return Fail(E_INVALIDARG);
  // Writes the whole matrix without knowing the client's capacity, so the array must hold as many
  // values as GetCorrelationMatrixSize reports.
  std::copy(matrix_.begin(), matrix_.end(), matrix);
  return S_OK;
}

STDMETHODIMP CorrFit::GetMainValueParameter(DOUBLE* number, DOUBLE* structure, DOUBLE* tripletFraction,
                                            DOUBLE* tripletTime) {
  ErrorReporter::Clear();
  for (DOUBLE* out : {number, structure, tripletFraction, tripletTime}) Clear(out, 0.0);
  if (Running()) return Fail(CORRELIX_E_FIT_RUNNING);
  if (!initialised_) return Fail(CORRELIX_E_FIT_NOT_INITIALIZED);
  if (!number || !structure) return Fail(E_INVALIDARG);
  // The list behind ResultValue is cleared when a fit ends with an error code, and hasResult_ is
  // false then, which keeps the getters off an empty list.
  if (!hasResult_) return Fail(CORRELIX_E_FATAL);
  if (layout_.triplet && (!tripletFraction || !tripletTime)) return Fail(E_INVALIDARG);
  *number = ResultValue(0);
  *structure = ResultValue(1);
  if (layout_.triplet) {
    *tripletFraction = ResultValue(layout_.TripletFraction());
    *tripletTime = ResultValue(layout_.TripletTime());
  }
  return S_OK;
}

STDMETHODIMP CorrFit::GetComponentValueParameter(USHORT index, DOUBLE* fraction, DOUBLE* time) {
  ErrorReporter::Clear();
  Clear(fraction, 0.0);
  Clear(time, 0.0);
  if (Running()) return Fail(CORRELIX_E_FIT_RUNNING);
  if (!initialised_) return Fail(CORRELIX_E_FIT_NOT_INITIALIZED);
  if (!hasResult_) return Fail(CORRELIX_E_FATAL);
  if (!fraction || !time || index >= layout_.components) return Fail(E_INVALIDARG);
  *fraction = ResultValue(DiffusionModel::Fraction(index));
  *time = ResultValue(DiffusionModel::DiffusionTime(index));
  return S_OK;
}

STDMETHODIMP CorrFit::SetCorrelData(DOUBLE* x, DOUBLE* y, DOUBLE* weights, ULONG size) {
  ErrorReporter::Clear();
  if (Running()) return Fail(CORRELIX_E_FIT_RUNNING);
  if (size == 0 || !x || !y || !weights) return Fail(E_INVALIDARG);
  try {
    // The curve is copied, so the client may free its arrays on return.
    x_.assign(x, x + size);
    y_.assign(y, y + size);
    weights_.assign(weights, weights + size);
  } catch (const std::bad_alloc&) {
    // All three go together: a partly replaced curve would have arrays of different lengths, while
    // StartFit takes the length from x_ alone.
    x_.clear();
    y_.clear();
    weights_.clear();
    return Fail(E_OUTOFMEMORY);
  }
  return S_OK;
}

// Copies the parameter objects' settings into list_ in the order the model's layout gives. Fails
// if a needed object was never created, so the client must have called the parameter getters
// first.
HRESULT CorrFit::BuildParameterList() {
  const int p = layout_.Parameters();
  // Sized once before the pointers are taken; growing the list later would leave listPointers_
  // dangling.
  list_.assign(static_cast<size_t>(p), FitParameter{});
  listPointers_.resize(static_cast<size_t>(p));
  auto fill = [this](int index, const Parameter* source) {
    if (!source) return false;
    FitParameter& fp = list_[index];
    PARAMETER_TYPE type = P_FREE;
    source->GetMinValue(&fp.minimum);
    source->GetValue(&fp.value);
    source->GetMaxValue(&fp.maximum);
    source->GetType(&type);
    fp.type = type;
    fp.position = 0;
    listPointers_[index] = &fp;
    return true;
  };
  bool complete = fill(0, main_[0]) && fill(1, main_[1]);
  if (complete && static_cast<int>(components_.size()) != layout_.components) complete = false;
  for (int j = 0; complete && j < layout_.components; ++j)
    complete = fill(DiffusionModel::Fraction(j), components_[j].first) &&
               fill(DiffusionModel::DiffusionTime(j), components_[j].second);
  if (complete && layout_.triplet)
    complete = fill(layout_.TripletFraction(), main_[2]) && fill(layout_.TripletTime(), main_[3]);
  if (!complete) {
    list_.clear();
    listPointers_.clear();
    return CORRELIX_E_FATAL;
  }
  return S_OK;
}

STDMETHODIMP CorrFit::StartFit() {
  ErrorReporter::Clear();
  if (Running()) return Fail(CORRELIX_E_FIT_STARTED);
  // A stop request left from the previous fit must not carry over into this one.
  data_.stopRequest = false;
  if (!initialised_) return Fail(CORRELIX_E_FIT_NOT_INITIALIZED);
  if (x_.empty() || y_.empty() || weights_.empty()) return Fail(CORRELIX_E_FATAL);
  // From here the old values are gone, because BuildParameterList overwrites the list they were
  // read from.
  hasResult_ = false;
  HRESULT hr = S_OK;
  try {
    hr = BuildParameterList();
  } catch (const std::bad_alloc&) {
    hr = E_OUTOFMEMORY;
  }
  if (FAILED(hr)) return Fail(hr);
  // The engine gets bare pointers into the members, which is why SetCorrelData and Init must
  // refuse while it runs.
  data_.count = static_cast<uint32_t>(x_.size());
  data_.lagTimes = x_.data();
  data_.values = y_.data();
  data_.weights = weights_.data();
  data_.modelBuffer = nullptr;
  data_.model = model_;
  data_.parameters = listPointers_.data();
  data_.correlationMatrix = matrix_.data();
  InterlockedIncrement(&running_);
  bool ok = false;
  // Nothing may escape here, or running_ would stay raised and the object would refuse its other
  // calls for good.
  try {
    ok = FitEngine::Run(data_);
  } catch (...) {
    data_.resultCode = 3;
    data_.message = "Method iteration error";
  }
  InterlockedDecrement(&running_);
  // The box blocks the caller until it is closed. The values left in the list become readable
  // after that, unlike in the branch below.
  if (!ok) {
    // The engine's reason is for the user, at once (its clients show only a
    // fit state); the client gets the code and its text alone.
    ::MessageBoxA(nullptr, data_.message.c_str(), "Analysis Error", MB_OK | MB_ICONERROR);
    hasResult_ = true;
    return Fail(CORRELIX_E_RUN_OPTIMIZATION);
  }
  // Here -1 is the code of a successful fit; with another one the list is dropped and the engine's
  // message goes to the client as error detail.
  if (data_.resultCode != -1) {
    ErrorReporter::SetDetail(data_.message);
    list_.clear();
    listPointers_.clear();
    return Fail(CORRELIX_E_FIT);
  }
  hasResult_ = true;
  return S_OK;
}

// Just sets the flag in the data the engine was given, and returns without waiting for StartFit to
// end.
STDMETHODIMP CorrFit::StopFit() {
  ErrorReporter::Clear();
  if (!Running()) return Fail(CORRELIX_E_NO_FIT_RUNNING);
  if (!initialised_) return Fail(CORRELIX_E_FIT_NOT_INITIALIZED);
  data_.stopRequest = true;
  return S_OK;
}

}  // namespace correlix
