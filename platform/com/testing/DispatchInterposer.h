#pragma once
// A test's IDispatch in front of a real one: every Invoke is logged (DISPID,
// kind, arguments as text and their types) and passed on, except where a
// rule set for a DISPID and its n-th call (0 = every call) fails it with an
// HRESULT, throws it as a dispatch exception (DISP_E_EXCEPTION with a
// description) or answers a set value without reaching the real object. QueryInterface for
// IUnknown and IDispatch answers the interposer, other interfaces the real
// object's, so typed access goes around it.
//
// Owner: the test (reference counted; it holds one reference on the real
// object until it is destroyed). Threads: any (a window's worker may call
// while the test reads the log); the log and the rules are kept under a lock.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace yrel::com::testing {

class DispatchInterposer : public IDispatch {
 public:
  enum class Action { Fail, Throw, Answer };
  struct Call {
    DISPID dispid;
    WORD kind;
    std::vector<std::string> arguments;  // first argument first
    std::vector<VARTYPE> types;          // the arguments' types, in the same order
  };

  // A new interposer (one reference) in front of inner, which gets a reference.
  static DispatchInterposer* Create(IDispatch* inner);

  // Call number n of the DISPID (1-based; 0 every call): the rule's action.
  void FailAt(DISPID dispid, HRESULT hr, int call = 0);
  void ThrowAt(DISPID dispid, const char* description, int call = 0);
  void AnswerAt(DISPID dispid, const VARIANT& value, int call = 0);
  // Lets go of every rule and its answer.
  void Clear();

  // A copy of the calls so far.
  std::vector<Call> Log() const;
  // How often the DISPID was called (also the calls a rule answered).
  int CountCalls(DISPID dispid) const;
  void ClearLog();
  IDispatch* Inner() const { return inner_; }

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetTypeInfoCount)(UINT* count) override;
  STDMETHOD(GetTypeInfo)(UINT index, LCID lcid, ITypeInfo** info) override;
  STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHOD(Invoke)(DISPID dispid, REFIID iid, LCID lcid, WORD kind, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* error, UINT* argError) override;

 private:
  explicit DispatchInterposer(IDispatch* inner);
  virtual ~DispatchInterposer();

  struct Rule {
    Action action;
    HRESULT hr = S_OK;
    std::string description;
    VARIANT value{};  // VT_EMPTY until set
  };
  mutable std::mutex lock_;
  std::map<std::pair<DISPID, int>, Rule> rules_;
  std::map<DISPID, int> counts_;
  std::vector<Call> log_;
  IDispatch* inner_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace yrel::com::testing
