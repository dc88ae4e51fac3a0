/*
 * Turns the declared member entries of an interface into a searchable table and answers
 * GetIDsOfNames and Invoke from it. Construction parses each member's signature text into
 * parameter names and flags. Invoke then finds the member, matches arguments to parameters,
 * converts them into a CallFrame, calls the member through its entry and moves the results back to
 * the caller. The frame owns every temporary of the call, so an early return frees them too.
 * Lookups try the interface's own members first and then follow base_.
 */
#include "platform/com/DispatchTable.h"

#include <cctype>
#include <cstdio>

#include "platform/base/Utf8.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/Utf16.h"

namespace yrel::com {
namespace {

// The cast matters: isalnum is undefined for negative values, which a plain char can hold.
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The words of one declared parameter ("RETVAL VARIANT_BOOL* result").
std::vector<std::string> Words(std::string_view text) {
  // Everything but identifier characters separates words and is dropped, so "LONG* state" gives
  // "LONG" and "state".
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    if (IsIdentifierChar(text[i])) {
      size_t b = i;
      while (i < text.size() && IsIdentifierChar(text[i])) ++i;
      words.emplace_back(text.substr(b, i - b));
    } else {
      ++i;
    }
  }
  return words;
}

// The declared parameter texts between the outer parentheses.
std::vector<std::string_view> SplitParameters(std::string_view signature) {
  std::vector<std::string_view> parts;
  size_t open = signature.find('('), close = signature.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close <= open) return parts;
  std::string_view inner = signature.substr(open + 1, close - open - 1);
  int depth = 0;
  size_t start = 0;
  // Runs one past the end so that the last parameter is cut off like the others. Commas inside
  // parentheses or angle brackets do not split, since depth is above 0 there.
  for (size_t i = 0; i <= inner.size(); ++i) {
    if (i == inner.size() || (inner[i] == ',' && depth == 0)) {
      std::string_view part = inner.substr(start, i - start);
      if (!Words(part).empty()) parts.push_back(part);
      start = i + 1;
    } else if (inner[i] == '(' || inner[i] == '<') {
      ++depth;
    } else if (inner[i] == ')' || inner[i] == '>') {
      --depth;
    }
  }
  // A lone "void" means an empty parameter list.
  if (parts.size() == 1 && Words(parts[0]) == std::vector<std::string>{"void"}) parts.clear();
  return parts;
}

// The compiled types in entry.types decide how many parameters there are and their basic types;
// the text only adds names, flags and finer types. If the two counts differ, the text is ignored
// and the parameters stay "arg1", "arg2" and so on.
std::vector<DispatchParam> ParseParameters(const MemberEntry& entry) {
  std::vector<DispatchParam> params(entry.typeCount);
  std::vector<std::string_view> texts = SplitParameters(entry.signature);
  for (UINT i = 0; i < entry.typeCount; ++i) {
    DispatchParam& p = params[i];
    p.vt = entry.types[i].vt;
    p.byRef = entry.types[i].byRef;
    p.iid = entry.types[i].iid;
    char fallback[16];
    std::snprintf(fallback, sizeof fallback, "arg%u", i + 1);
    p.name = fallback;
    if (texts.size() != entry.typeCount) continue;
    std::vector<std::string> words = Words(texts[i]);
    size_t typeWords = 0;
    for (const std::string& w : words) {
      if (w == "RETVAL") p.retval = true;
      else if (w == "OPTIONAL") p.optional = true;
      else ++typeWords;
    }
    // A name needs a type word before it: "RETVAL LONG* value" has two words besides the marker
    // and is named "value", while a bare "LONG*" keeps its fallback name.
    if (typeWords >= 2) p.name = words.back();
    for (const std::string& w : words) {
      // The C++ type cannot tell these apart from SHORT, DOUBLE and LONG, so the declared word
      // refines the type, but only where the compiled type agrees.
      if (w == "VARIANT_BOOL" && p.vt == VT_I2) p.vt = VT_BOOL;
      else if (w == "DATE" && p.vt == VT_R8) p.vt = VT_DATE;
      else if (w == "SCODE" && p.vt == VT_I4) p.vt = VT_ERROR;
    }
  }
  // Only the last parameter, written through, can be the return value; a
  // property get always returns through it.
  for (UINT i = 0; i + 1 < params.size(); ++i) params[i].retval = false;
  if (!params.empty()) {
    DispatchParam& last = params.back();
    // The order counts: a property get marks its last parameter, the next test takes the mark away
    // if nothing can be written through it, and a remaining return value is never an optional
    // argument.
    if (entry.kind == DISPATCH_PROPERTYGET) last.retval = true;
    if (!last.byRef) last.retval = false;
    if (last.retval) last.optional = false;
  }
  return params;
}

bool EqualNoCase(std::u16string_view a, const std::string& b) {
  return platform::EqualNoCaseUtf8(Utf16ToUtf8(a), b);
}

// Automation marks an argument left out on purpose by this error code in a VT_ERROR VARIANT, so it
// has to be told apart from a real error value.
bool IsMissing(const VARIANT* v) {
  return v && v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND;
}

void SetMissing(VARIANT* v) {
  VariantInit(v);
  v->vt = VT_ERROR;
  v->scode = DISP_E_PARAMNOTFOUND;
}

// Fills EXCEPINFO from the thread's error object for a failing member.
void FillException(HRESULT hr, EXCEPINFO* info) {
  *info = EXCEPINFO{};
  info->scode = hr;
  IErrorInfo* error = nullptr;
  // GetErrorInfo takes the error object off the thread, so it can be read once. The strings
  // fetched from it belong to whoever receives info.
  if (GetErrorInfo(0, &error) == S_OK && error) {
    error->GetSource(&info->bstrSource);
    error->GetDescription(&info->bstrDescription);
    error->GetHelpFile(&info->bstrHelpFile);
    error->GetHelpContext(&info->dwHelpContext);
    error->Release();
  }
}

// The argument slots of one call and what must happen to them afterwards.
struct CallFrame {
  explicit CallFrame(size_t n) : slots(n), values(n), owned(n, false), writeBack(n, nullptr) {
    for (size_t i = 0; i < n; ++i) {
      VariantInit(&slots[i]);
      VariantInit(&values[i]);
    }
  }
  // Slots that are not owned are plain copies of the caller's arguments, and clearing them would
  // free the caller's data. Values are always cleared, so a value handed on must be reset with
  // VariantInit first.
  ~CallFrame() {
    for (size_t i = 0; i < slots.size(); ++i) {
      if (owned[i]) VariantClear(&slots[i]);
      VariantClear(&values[i]);
    }
  }
  std::vector<VARIANT> slots;   // what the member receives
  std::vector<VARIANT> values;  // storage that by-reference slots point into
  std::vector<bool> owned;      // slot holds a converted copy to free
  std::vector<VARIANT*> writeBack;  // VARIANT that receives values[i] after success
};

// Points slot at values[i]'s storage for a value of type vt.
void PointAtValue(CallFrame& frame, size_t i, VARTYPE vt) {
  VARIANT& value = frame.values[i];
  frame.slots[i].vt = VT_BYREF | vt;
  // The scalar members of the VARIANT union share one address, so llVal's address serves for the
  // other types too. The tag is set beforehand so that the frame's cleanup frees what the member
  // writes, such as a string.
  frame.slots[i].byref = (vt == VT_VARIANT) ? static_cast<void*>(&value) : static_cast<void*>(&value.llVal);
  if (vt != VT_VARIANT) value.vt = vt;
}

HRESULT QueryAs(VARIANT* slot, const IID& iid) {
  IUnknown* object = slot->punkVal;
  if (!object) {
    slot->byref = nullptr;
    return S_OK;
  }
  void* wanted = nullptr;
  if (FAILED(object->QueryInterface(iid, &wanted))) return DISP_E_TYPEMISMATCH;
  // The slot is the frame's converted copy, so this drops only that copy's reference, and only
  // once the wanted interface is in hand. On a mismatch the old pointer stays and the frame
  // releases it.
  VariantClear(slot);
  slot->vt = VT_UNKNOWN;
  slot->punkVal = static_cast<IUnknown*>(wanted);  // the interface's own pointer
  return S_OK;
}

// Prepares one in-parameter from its argument (null: left out).
HRESULT PrepareIn(const DispatchParam& p, VARIANT* arg, CallFrame& frame, size_t i) {
  VARIANT& slot = frame.slots[i];
  if (p.vt == VT_VARIANT) {
    if (arg) slot = *arg;
    else SetMissing(&slot);
    return S_OK;
  }
  if (!arg) return S_OK;  // an optional value left out arrives as zero
  // The same type is lent to the member without a copy. Parameters with an iid always go through
  // the conversion below, because the member needs the pointer of exactly that interface.
  if (arg->vt == p.vt && !p.iid) {
    slot = *arg;
    return S_OK;
  }
  // An array parameter accepts an array of any element type: an argument of VT_BYREF | VT_ARRAY |
  // VT_I4 is copied as VT_ARRAY | VT_I4. Anything that is no array is a mismatch.
  VARTYPE target = (p.vt & VT_ARRAY) ? static_cast<VARTYPE>(arg->vt & ~VT_BYREF) : p.vt;
  if ((p.vt & VT_ARRAY) && !(target & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
  HRESULT hr = VariantChangeType(&slot, arg, 0, target);
  if (FAILED(hr)) return hr;
  // Set before QueryAs, so that the converted copy is freed even if that fails.
  frame.owned[i] = true;
  if (p.iid) return QueryAs(&slot, *p.iid);
  return S_OK;
}

// Prepares one by-reference parameter from its argument (null: left out).
HRESULT PrepareRef(const DispatchParam& p, VARIANT* arg, CallFrame& frame, size_t i) {
  VARIANT& slot = frame.slots[i];
  // The member still gets a valid place to write; what it leaves there is freed with the frame.
  if (!arg) {
    if (p.vt == VT_VARIANT) SetMissing(&frame.values[i]);
    PointAtValue(frame, i, p.vt);
    return S_OK;
  }
  if (p.vt == VT_VARIANT) {
    slot.vt = VT_BYREF | VT_VARIANT;
    // A reference to a VARIANT is passed on directly, so the member writes into the caller's
    // variable. Any other argument is offered as the VARIANT in rgvarg itself.
    slot.byref = (arg->vt == (VT_BYREF | VT_VARIANT)) ? static_cast<void*>(arg->pvarVal) : static_cast<void*>(arg);
    return S_OK;
  }
  if (arg->vt == (VT_BYREF | p.vt)) {
    slot = *arg;
    return S_OK;
  }
  if (arg->vt == (VT_BYREF | VT_VARIANT) && arg->pvarVal) {
    // The referenced VARIANT goes in as the parameter's type and receives
    // what the member leaves there.
    VARIANT& value = frame.values[i];
    // A content that cannot be converted does not fail the call but is replaced by an empty value,
    // so a parameter used only for output accepts whatever the variable held before.
    if (FAILED(VariantChangeType(&value, arg->pvarVal, 0, p.vt))) VariantInit(&value);
    PointAtValue(frame, i, p.vt);
    frame.writeBack[i] = arg->pvarVal;
    return S_OK;
  }
  return DISP_E_TYPEMISMATCH;
}

}  // namespace

UINT DispatchMember::OptionalCount() const {
  UINT n = 0;
  for (const DispatchParam& p : params) n += p.optional ? 1 : 0;
  return n;
}

DispatchInterface::DispatchInterface(const char* name, const IID& iid, bool dual, const DispatchInterface* base,
                                     std::span<const MemberEntry> entries)
    : name_(name), iid_(iid), dual_(dual), base_(base) {
  members_.reserve(entries.size());
  for (const MemberEntry& entry : entries)
    members_.push_back(DispatchMember{entry.dispid, entry.kind, entry.name, entry.call, ParseParameters(entry)});
}

// Base members come first. The pointers lead into the tables, so they are valid only as long as
// the tables exist unchanged.
std::vector<const DispatchMember*> DispatchInterface::AllMembers() const {
  std::vector<const DispatchMember*> all;
  if (base_) all = base_->AllMembers();
  for (const DispatchMember& m : members_)
    if (m.kind != 0) all.push_back(&m);
  return all;
}

// With several flags set, the first member in list order that has any of them wins, and an own
// member hides one of the base. An entry of kind 0 can never match here; it serves name lookup
// only.
const DispatchMember* DispatchInterface::Find(DISPID dispid, WORD flags) const {
  for (const DispatchMember& m : members_)
    if (m.dispid == dispid && (m.kind & flags)) return &m;
  return base_ ? base_->Find(dispid, flags) : nullptr;
}

HRESULT DispatchInterface::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* dispids) const {
  if (!names || !dispids || count == 0) return E_INVALIDARG;
  for (UINT i = 0; i < count; ++i) dispids[i] = DISPID_UNKNOWN;
  std::u16string_view wanted(names[0] ? names[0] : u"");
  DISPID id = DISPID_UNKNOWN;
  // The break leaves only the inner loop; the test on id then ends the walk through the bases.
  for (const DispatchInterface* table = this; table && id == DISPID_UNKNOWN; table = table->base_)
    for (const DispatchMember& m : table->members_)
      if (EqualNoCase(wanted, m.name)) {
        id = m.dispid;
        break;
      }
  if (id == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
  dispids[0] = id;
  HRESULT hr = S_OK;
  // A parameter's DISPID is its zero-based position: in (LONG* state, LONG* kind) "kind" gives 1.
  // Names that are not found stay DISPID_UNKNOWN and make the call fail, but the others keep their
  // results.
  for (UINT n = 1; n < count; ++n) {
    std::u16string_view param(names[n] ? names[n] : u"");
    const WORD kinds[] = {DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYPUTREF};
    for (WORD kind : kinds) {
      const DispatchMember* m = Find(id, kind);
      if (!m) continue;
      for (UINT k = 0; k < m->ArgumentCount() && dispids[n] == DISPID_UNKNOWN; ++k)
        if (EqualNoCase(param, m->params[k].name)) dispids[n] = static_cast<DISPID>(k);
      if (dispids[n] != DISPID_UNKNOWN) break;
    }
    if (dispids[n] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispatchInterface::Invoke(void* self, DISPID dispid, WORD flags, DISPPARAMS* dp, VARIANT* result,
                                  EXCEPINFO* excepInfo, UINT* argErr) const {
  // Until the member is called, the steps only check and prepare, so a failure there leaves result
  // and excepInfo untouched.
  const DispatchMember* member = Find(dispid, flags);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (!dp) dp = &none;
  if (dp->cNamedArgs > dp->cArgs || (dp->cArgs && !dp->rgvarg) || (dp->cNamedArgs && !dp->rgdispidNamedArgs))
    return E_INVALIDARG;
  const bool put = (member->kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  const UINT n = member->ArgumentCount();
  const UINT positional = dp->cArgs - dp->cNamedArgs;
  if (positional > n) return DISP_E_BADPARAMCOUNT;

  // Which argument (index into rgvarg) serves each parameter.
  std::vector<int> source(n, -1);
  // Positional arguments stand last first behind the named ones. With cArgs 3 and one named
  // argument, rgvarg[2] serves parameter 0, rgvarg[1] serves parameter 1, and rgvarg[0] is placed
  // by its DISPID below.
  for (UINT i = 0; i < positional; ++i) source[i] = static_cast<int>(dp->cArgs - 1 - i);
  for (UINT j = 0; j < dp->cNamedArgs; ++j) {
    DISPID named = dp->rgdispidNamedArgs[j];
    UINT k = 0;
    // The value of a put is its last parameter, after any index arguments.
    if (named == DISPID_PROPERTYPUT && put && n > 0) k = n - 1;
    else if (named >= 0 && static_cast<UINT>(named) < n) k = static_cast<UINT>(named);
    else {
      if (argErr) *argErr = j;
      return DISP_E_PARAMNOTFOUND;
    }
    // A parameter already served, by position or by name, cannot be given again.
    if (source[k] != -1) {
      if (argErr) *argErr = j;
      return DISP_E_PARAMNOTFOUND;
    }
    source[k] = static_cast<int>(j);
  }
  for (UINT k = 0; k < n; ++k) {
    if (member->params[k].optional) continue;
    if (source[k] == -1) return DISP_E_BADPARAMCOUNT;
    if (IsMissing(&dp->rgvarg[source[k]])) {
      if (argErr) *argErr = static_cast<UINT>(source[k]);
      return DISP_E_PARAMNOTOPTIONAL;
    }
  }

  // Covers the return value as well, which lies beyond n and has no argument to report in argErr.
  for (UINT k = 0; k < member->params.size(); ++k) {
    if (member->params[k].vt != VT_VOID) continue;
    if (argErr && k < n && source[k] != -1) *argErr = static_cast<UINT>(source[k]);
    return DISP_E_BADVARTYPE;  // a slot-only parameter: not callable through IDispatch
  }
  CallFrame frame(member->params.size());
  for (UINT k = 0; k < n; ++k) {
    const DispatchParam& p = member->params[k];
    VARIANT* arg = source[k] == -1 ? nullptr : &dp->rgvarg[source[k]];
    // A typed parameter cannot hold the marker, so it is treated as left out; a VARIANT parameter
    // receives the marker itself.
    if (arg && IsMissing(arg) && p.vt != VT_VARIANT) arg = nullptr;
    HRESULT hr = p.byRef ? PrepareRef(p, arg, frame, k) : PrepareIn(p, arg, frame, k);
    if (FAILED(hr)) {
      if (argErr && source[k] != -1) *argErr = static_cast<UINT>(source[k]);
      return hr;
    }
  }
  // The return value is the slot after the arguments; the member writes it into values[n], which
  // already carries the matching type.
  if (member->HasRetval()) PointAtValue(frame, n, member->params[n].vt);

  if (excepInfo) *excepInfo = EXCEPINFO{};
  SetErrorInfo(0, nullptr);  // a failure reports only what this member left
  HRESULT hr = member->call(self, frame.slots.data());
  if (FAILED(hr)) {
    if (!excepInfo) return hr;
    FillException(hr, excepInfo);
    return DISP_E_EXCEPTION;
  }
  // Reached only on success, so a failing member leaves these variables as they were. The old
  // content is freed, the new one moved in, and the frame's value reset to keep it from being
  // freed twice.
  for (UINT k = 0; k < n; ++k) {
    if (!frame.writeBack[k]) continue;
    VariantClear(frame.writeBack[k]);
    *frame.writeBack[k] = frame.values[k];
    VariantInit(&frame.values[k]);
  }
  if (result) VariantInit(result);
  if (member->HasRetval()) {
    VARIANT& value = frame.values[n];
    VARTYPE element = VT_EMPTY;
    if ((value.vt & VT_ARRAY) && value.parray && SUCCEEDED(SafeArrayGetVartype(value.parray, &element)))
      value.vt = VT_ARRAY | element;  // the array says what it holds
    // Ownership moves to the caller; without a result the frame frees the value.
    if (result) {
      *result = value;
      VariantInit(&value);
    }
  }
  return hr;
}

}  // namespace yrel::com
