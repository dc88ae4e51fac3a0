/*
 * Wraps an IDispatch and records the calls made through its Invoke, answering chosen ones itself
 * with a failure, an exception or a fixed value. Rules are stored by DISPID and call number, where
 * number 0 serves calls that have no rule of their own. Invoke logs and counts a call, looks for a
 * rule, and passes the call to the inner object if there is none. One mutex guards the rules, the
 * log and the counts that the setters, the readers and Invoke share.
 */
#include "platform/com/testing/DispatchInterposer.h"

#include "platform/com/Bstr.h"

namespace yrel::com::testing {

namespace {

std::string ArgumentText(const VARIANT& argument) {
  VARIANT text;
  VariantInit(&text);
  std::string answer;
  // An object argument is shown by its value property, so this may call into that object. What has
  // no text form is shown by its type code: VT_NULL gives "<vt 1>".
  if (SUCCEEDED(VariantChangeType(&text, &argument, 0, VT_BSTR)))
    answer = BstrToUtf8(text.bstrVal);
  else
    answer = "<vt " + std::to_string(argument.vt) + ">";
  VariantClear(&text);
  return answer;
}

}  // namespace

DispatchInterposer* DispatchInterposer::Create(IDispatch* inner) { return new DispatchInterposer(inner); }

DispatchInterposer::DispatchInterposer(IDispatch* inner) : inner_(inner) {
  if (inner_) inner_->AddRef();
}

void DispatchInterposer::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  for (auto& [key, rule] : rules_) VariantClear(&rule.value);
  // The log and the counts stay, so a rule set later for call 1 has no effect on a DISPID already
  // invoked until ClearLog runs.
  rules_.clear();
}

DispatchInterposer::~DispatchInterposer() {
  for (auto& [key, rule] : rules_) VariantClear(&rule.value);
  if (inner_) inner_->Release();
}

void DispatchInterposer::FailAt(DISPID dispid, HRESULT hr, int call) {
  std::lock_guard<std::mutex> guard(lock_);
  Rule& rule = rules_[{dispid, call}];
  VariantInit(&rule.value);
  rule.action = Action::Fail;
  rule.hr = hr;
}

void DispatchInterposer::ThrowAt(DISPID dispid, const char* description, int call) {
  std::lock_guard<std::mutex> guard(lock_);
  Rule& rule = rules_[{dispid, call}];
  VariantClear(&rule.value);  // a rule set again lets go of its earlier answer
  rule.action = Action::Throw;
  rule.description = description ? description : "";
}

void DispatchInterposer::AnswerAt(DISPID dispid, const VARIANT& value, int call) {
  std::lock_guard<std::mutex> guard(lock_);
  Rule& rule = rules_[{dispid, call}];
  VariantClear(&rule.value);  // a rule set again lets go of its earlier answer
  rule.action = Action::Answer;
  VariantCopy(&rule.value, &value);
}

int DispatchInterposer::CountCalls(DISPID dispid) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = counts_.find(dispid);
  return found == counts_.end() ? 0 : found->second;
}

std::vector<DispatchInterposer::Call> DispatchInterposer::Log() const {
  std::lock_guard<std::mutex> guard(lock_);
  return log_;
}

void DispatchInterposer::ClearLog() {
  std::lock_guard<std::mutex> guard(lock_);
  log_.clear();
  // Call numbers start again at 1, so rules for a certain call can apply once more.
  counts_.clear();
}

STDMETHODIMP DispatchInterposer::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  // Other interfaces come straight from the inner object, and calls made through them bypass the
  // log and the rules.
  return inner_ ? inner_->QueryInterface(iid, out) : E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) DispatchInterposer::AddRef() { return ++refs_; }

STDMETHODIMP_(ULONG) DispatchInterposer::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP DispatchInterposer::GetTypeInfoCount(UINT* count) {
  return inner_ ? inner_->GetTypeInfoCount(count) : E_NOTIMPL;
}

STDMETHODIMP DispatchInterposer::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) {
  return inner_ ? inner_->GetTypeInfo(index, lcid, info) : E_NOTIMPL;
}

STDMETHODIMP DispatchInterposer::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) {
  return inner_ ? inner_->GetIDsOfNames(iid, names, count, lcid, ids) : E_NOTIMPL;
}

STDMETHODIMP DispatchInterposer::Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD kind, DISPPARAMS* params,
                                        VARIANT* result, EXCEPINFO* error, UINT* argError) {
  Call call{dispid, kind, {}, {}};
  // Texts are made before the lock is taken: an argument whose value property leads back to this
  // object would otherwise wait on a mutex its own thread holds. rgvarg holds the arguments last
  // to first, so walking it backwards logs them in call order.
  if (params)
    for (UINT i = params->cArgs; i > 0; --i) {
      call.arguments.push_back(ArgumentText(params->rgvarg[i - 1]));
      call.types.push_back(params->rgvarg[i - 1].vt);
    }
  std::unique_lock<std::mutex> guard(lock_);
  log_.push_back(std::move(call));
  const int number = ++counts_[dispid];

  // The third call of a DISPID looks for {dispid, 3} first and then for {dispid, 0}.
  auto rule = rules_.find({dispid, number});
  if (rule == rules_.end()) rule = rules_.find({dispid, 0});
  if (rule == rules_.end()) {
    guard.unlock();  // the real object may call back or take its time
    return inner_ ? inner_->Invoke(dispid, iid, lcid, kind, params, result, error, argError) : DISP_E_MEMBERNOTFOUND;
  }
  switch (rule->second.action) {
    case Action::Fail:
      return rule->second.hr;
    case Action::Throw:
      if (error) {
        *error = EXCEPINFO{};
        error->scode = E_FAIL;
        error->bstrSource = BstrFromUtf8("DispatchInterposer");
        error->bstrDescription = BstrFromUtf8(rule->second.description);
      }
      return DISP_E_EXCEPTION;
    case Action::Answer:
      if (result) return VariantCopy(result, &rule->second.value);
      return S_OK;
  }
  return E_UNEXPECTED;
}

}  // namespace yrel::com::testing
