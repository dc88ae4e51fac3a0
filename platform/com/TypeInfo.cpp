/*
 * Builds ITypeInfo objects over the dispatch tables, so a client can inspect an interface or class
 * with no type library present. One class serves both kinds: the two factory functions at the end
 * pick the kind, and the constructor fixes it in isClass_, which the methods test before touching
 * table_, null for a class. Member queries go to the table, while a class answers with its list of
 * implemented interfaces, each of which can be opened as type information of its own. Descriptions
 * are single task-allocator blocks, so a release is one free.
 */
#include "platform/com/TypeInfo.h"

#include <cstring>
#include <new>

#include "platform/com/TaskMemory.h"
#include "platform/com/UnknownImpl.h"

namespace yrel::com {
namespace {

constexpr WORD kDispatchSlots = 7;  // IUnknown's three and IDispatch's four

// The kind is matched whole, not bit by bit: a member marked both method and property get (1 | 2 =
// 3) matches no case and is reported as INVOKE_FUNC.
INVOKEKIND InvokeKindOf(WORD kind) {
  switch (kind) {
    case DISPATCH_PROPERTYGET: return INVOKE_PROPERTYGET;
    case DISPATCH_PROPERTYPUT: return INVOKE_PROPERTYPUT;
    case DISPATCH_PROPERTYPUTREF: return INVOKE_PROPERTYPUTREF;
    default: return INVOKE_FUNC;
  }
}

WORD AllKinds() { return DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF; }

// Fills one zeroed element description. A by-reference argument becomes VT_PTR leading to target,
// which holds the real type, so target must live as long as elem; a by-reference VT_BSTR gives
// VT_PTR, then VT_BSTR. A return value keeps its plain type, since it is described as the
// function's result and not as a pointer argument.
void Describe(const DispatchParam& p, ELEMDESC* elem, TYPEDESC* target) {
  if (p.byRef && !p.retval) {
    target->vt = p.vt;
    elem->tdesc.vt = VT_PTR;
    elem->tdesc.lptdesc = target;
  } else {
    elem->tdesc.vt = p.vt;
  }
  USHORT flags = p.byRef ? (PARAMFLAG_FIN | PARAMFLAG_FOUT) : PARAMFLAG_FIN;
  // Replaces the flags chosen above instead of adding to them, so a return value never counts as
  // input.
  if (p.retval) flags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
  if (p.optional) flags |= PARAMFLAG_FOPT;
  elem->paramdesc.wParamFlags = flags;
}

// Keeps bare pointers to the tables, the interface help and the class help text, so these must
// outlive the object; only the class name is copied.
class TableTypeInfo final : public UnknownImpl<ITypeInfo> {
 public:
  // Either an interface (table) or a class (coclass).
  TableTypeInfo(const DispatchInterface* table, const CoClassDescription* coclass, const InterfaceHelp* help)
      : table_(table), help_(help) {
    if (coclass) {
      isClass_ = true;
      className_ = coclass->name ? coclass->name : "";
      classHelp_ = coclass->help;
      creatable_ = coclass->creatable;
      clsid_ = coclass->clsid;
      // The position in this list is the index clients use. With both interfaces present the
      // default is 0 and the event source 1; with no default interface the source moves to 0.
      if (coclass->defaultInterface) implemented_.push_back({coclass->defaultInterface, IMPLTYPEFLAG_FDEFAULT});
      if (coclass->defaultSource)
        implemented_.push_back({coclass->defaultSource, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE});
    } else {
      members_ = table->AllMembers();
    }
  }

  STDMETHODIMP GetTypeAttr(TYPEATTR** out) override {
    if (!out) return E_INVALIDARG;
    auto* attr = static_cast<TYPEATTR*>(CoTaskMemAlloc(sizeof(TYPEATTR)));
    if (!attr) return E_OUTOFMEMORY;
    // Fields not set below, such as the locale and version numbers, are reported as zero.
    std::memset(attr, 0, sizeof *attr);
    attr->memidConstructor = MEMBERID_NIL;
    attr->memidDestructor = MEMBERID_NIL;
    attr->cbAlignment = sizeof(void*);
    if (isClass_) {
      attr->guid = clsid_;
      attr->typekind = TKIND_COCLASS;
      attr->cImplTypes = static_cast<WORD>(implemented_.size());
      attr->wTypeFlags = creatable_ ? TYPEFLAG_FCANCREATE : 0;
    } else {
      attr->guid = table_->Iid();
      attr->typekind = TKIND_DISPATCH;
      attr->cFuncs = static_cast<WORD>(members_.size());
      // A dual interface has one slot per member after the seven fixed ones: with 3 members and
      // 8-byte pointers, (7 + 3) * 8 = 80 bytes. A plain dispinterface reports the fixed 56.
      attr->cbSizeVft = static_cast<WORD>((kDispatchSlots + (table_->IsDual() ? members_.size() : 0)) * sizeof(void*));
      attr->wTypeFlags = TYPEFLAG_FDISPATCHABLE | (table_->IsDual() ? TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION : 0);
      if (help_ && help_->hidden) attr->wTypeFlags |= TYPEFLAG_FHIDDEN;
    }
    *out = attr;
    return S_OK;
  }
  STDMETHODIMP_(void) ReleaseTypeAttr(TYPEATTR* attr) override { CoTaskMemFree(attr); }

  STDMETHODIMP GetFuncDesc(UINT index, FUNCDESC** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    // Also turns away classes, whose members_ is empty, before table_ is used.
    if (index >= members_.size()) return TYPE_E_ELEMENTNOTFOUND;
    const DispatchMember& m = *members_[index];
    const UINT n = m.ArgumentCount();
    // The record, its n argument descriptions and n + 1 pointed-to types share one block, the
    // extra type being for the return value. ReleaseFuncDesc can therefore free everything at
    // once, and the inner pointers die with the record.
    size_t size = sizeof(FUNCDESC) + n * sizeof(ELEMDESC) + (n + 1) * sizeof(TYPEDESC);
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(size));
    if (!block) return E_OUTOFMEMORY;
    std::memset(block, 0, size);
    auto* desc = reinterpret_cast<FUNCDESC*>(block);
    auto* params = reinterpret_cast<ELEMDESC*>(block + sizeof(FUNCDESC));
    auto* targets = reinterpret_cast<TYPEDESC*>(block + sizeof(FUNCDESC) + n * sizeof(ELEMDESC));
    desc->memid = m.dispid;
    desc->lprgelemdescParam = n ? params : nullptr;
    desc->funckind = FUNC_DISPATCH;
    desc->invkind = InvokeKindOf(m.kind);
    desc->callconv = CC_STDCALL;
    desc->cParams = static_cast<SHORT>(n);
    desc->cParamsOpt = static_cast<SHORT>(m.OptionalCount());
    // Byte offset of the member's slot, which relies on members_ being in slot order: index 2 with
    // 8-byte pointers gives (7 + 2) * 8 = 72.
    desc->oVft = table_->IsDual() ? static_cast<SHORT>((kDispatchSlots + index) * sizeof(void*)) : 0;
    for (UINT k = 0; k < n; ++k) Describe(m.params[k], &params[k], &targets[k]);
    // The return value, when there is one, sits in params right after the n arguments and is left
    // out of cParams.
    if (m.HasRetval()) Describe(m.params[n], &desc->elemdescFunc, &targets[n]);
    else desc->elemdescFunc.tdesc.vt = VT_VOID;
    *out = desc;
    return S_OK;
  }
  STDMETHODIMP_(void) ReleaseFuncDesc(FUNCDESC* desc) override { CoTaskMemFree(desc); }

  // Writes the member's name first, then its argument names in order, stopping at maxNames. The
  // return value has no entry. The caller owns the strings, *count of them.
  STDMETHODIMP GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* count) override {
    if (!names || !count) return E_INVALIDARG;
    *count = 0;
    if (isClass_) return TYPE_E_ELEMENTNOTFOUND;
    const DispatchMember* m = table_->Find(memid, AllKinds());
    if (!m) return TYPE_E_ELEMENTNOTFOUND;
    if (maxNames > 0) names[(*count)++] = BstrFromUtf8(m->name);
    for (UINT k = 0; k < m->ArgumentCount() && *count < maxNames; ++k) names[(*count)++] = BstrFromUtf8(m->params[k].name);
    return S_OK;
  }

  // The reference handed out is simply the index into implemented_, which GetRefTypeInfo takes
  // back. It means nothing to another type information object.
  STDMETHODIMP GetRefTypeOfImplType(UINT index, HREFTYPE* ref) override {
    if (!ref) return E_INVALIDARG;
    if (!isClass_ || index >= implemented_.size()) return TYPE_E_ELEMENTNOTFOUND;
    *ref = index;
    return S_OK;
  }
  STDMETHODIMP GetImplTypeFlags(UINT index, INT* flags) override {
    if (!flags) return E_INVALIDARG;
    if (!isClass_ || index >= implemented_.size()) return TYPE_E_ELEMENTNOTFOUND;
    *flags = implemented_[index].flags;
    return S_OK;
  }
  STDMETHODIMP GetRefTypeInfo(HREFTYPE ref, ITypeInfo** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!isClass_ || ref >= implemented_.size()) return TYPE_E_ELEMENTNOTFOUND;
    // Makes a new object on each call, with no help strings attached, so its doc strings come back
    // null.
    return CreateInterfaceTypeInfo(*implemented_[ref].table, out);
  }

  STDMETHODIMP GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* memids) override {
    if (isClass_) return DISP_E_UNKNOWNNAME;
    return table_->GetIDsOfNames(names, count, memids);
  }
  STDMETHODIMP Invoke(PVOID instance, MEMBERID memid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override {
    if (isClass_ || !instance) return E_INVALIDARG;
    return table_->Invoke(instance, memid, flags, params, result, excepInfo, argErr);
  }
  // MEMBERID_NIL asks about the type itself, another id about one member. Each output may be null
  // when the caller does not want it, and a missing help text gives a null doc string, not a
  // failure.
  STDMETHODIMP GetDocumentation(MEMBERID memid, BSTR* name, BSTR* doc, DWORD* helpContext, BSTR* helpFile) override {
    std::string text;
    const char* helpText = nullptr;
    if (memid == MEMBERID_NIL) {
      text = isClass_ ? className_ : table_->Name();
      helpText = isClass_ ? classHelp_ : help_ ? help_->text : nullptr;
    } else {
      const DispatchMember* m = isClass_ ? nullptr : table_->Find(memid, AllKinds());
      if (!m) return TYPE_E_ELEMENTNOTFOUND;
      text = m->name;
      if (help_)
        for (const MemberHelp& h : help_->members)
          if (h.dispid == memid) helpText = h.text;
    }
    if (name) *name = BstrFromUtf8(text);
    if (doc) *doc = helpText ? BstrFromUtf8(helpText) : nullptr;
    if (helpContext) *helpContext = 0;
    if (helpFile) *helpFile = nullptr;
    return S_OK;
  }

  STDMETHODIMP GetTypeComp(ITypeComp**) override { return E_NOTIMPL; }
  STDMETHODIMP GetVarDesc(UINT, VARDESC**) override { return TYPE_E_ELEMENTNOTFOUND; }
  STDMETHODIMP_(void) ReleaseVarDesc(VARDESC*) override {}
  STDMETHODIMP GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return TYPE_E_ELEMENTNOTFOUND; }
  STDMETHODIMP AddressOfMember(MEMBERID, INVOKEKIND, PVOID*) override { return E_NOTIMPL; }
  STDMETHODIMP CreateInstance(IUnknown*, REFIID, PVOID*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMops(MEMBERID, BSTR* mops) override {
    if (mops) *mops = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetContainingTypeLib(ITypeLib**, UINT*) override { return E_NOTIMPL; }

 private:
  // Private, so the object cannot live on the stack or be deleted directly; it goes away through
  // the last Release.
  ~TableTypeInfo() = default;
  struct Implemented {
    const DispatchInterface* table;
    INT flags;
  };
  const DispatchInterface* table_;
  const InterfaceHelp* help_;
  std::vector<const DispatchMember*> members_;
  bool isClass_ = false;
  std::string className_;
  const char* classHelp_ = nullptr;
  bool creatable_ = true;
  CLSID clsid_ = GUID_NULL;
  std::vector<Implemented> implemented_;
};

}  // namespace

// The object starts with one reference, which passes to the caller. When allocation fails
// *typeInfo is left null.
HRESULT CreateInterfaceTypeInfo(const DispatchInterface& table, ITypeInfo** typeInfo, const InterfaceHelp* help) {
  if (!typeInfo) return E_POINTER;
  *typeInfo = new (std::nothrow) TableTypeInfo(&table, nullptr, help);
  return *typeInfo ? S_OK : E_OUTOFMEMORY;
}

HRESULT CreateClassTypeInfo(const CoClassDescription& coclass, ITypeInfo** typeInfo) {
  if (!typeInfo) return E_POINTER;
  *typeInfo = new (std::nothrow) TableTypeInfo(nullptr, &coclass, nullptr);
  return *typeInfo ? S_OK : E_OUTOFMEMORY;
}

}  // namespace yrel::com
