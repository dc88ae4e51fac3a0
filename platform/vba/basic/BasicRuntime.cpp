/*
 * Runs parsed modules of the macro language: binds names to storage, procedures, built-ins or host
 * objects, then interprets each procedure's instruction list. A run enters through Guarded, which
 * binds, initialises module variables and calls one procedure; that order matters, because binding
 * decides how many slots a frame has. Each call gets its own frame, while Err, module variables
 * and call depth live in the Program and are shared by nested calls. Expressions go first through
 * a path that carries plain numbers without VARIANTs and fall back to general evaluation. Errors
 * travel as BasicError exceptions until a frame's handler takes them or the run ends.
 */
#include "platform/vba/basic/BasicRuntime.h"

#include <cstring>
#include <iterator>

#include "platform/base/Clock.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Utf16.h"
#include "platform/vba/basic/BasicBuiltins.h"
#include "platform/vba/basic/BasicLexer.h"

namespace yrel::vba::basic {

// One storage slot, for a parameter, local, module variable or hidden loop value. The flags, not
// the held value, decide how Let, Set, ReDim and Erase treat it.
struct Program::Variable {
  Value value;
  VARTYPE type = VT_VARIANT;  // declared type (of the elements, for arrays)
  const IID* iid = nullptr;   // As <class>: checked at Set
  // True for variables declared as arrays. A Variant that merely holds an array keeps this false,
  // so code that accepts both also tests VT_ARRAY on the value.
  bool isArray = false;
  // Declared with bounds: ReDim and whole-array assignment raise error 10, and Erase rebuilds the
  // array with the same bounds instead of freeing it.
  bool fixed = false;
  bool ref = false;  // value is a VT_BYREF to the caller's storage
  bool isConst = false;
};

// The activation record of one procedure call. Parameters take the first slots; the result,
// declared locals and implicit variables have the slot numbers fixed before the call. The
// remaining fields are the call's own On Error state, so a callee's On Error never changes its
// caller's.
struct Program::Frame {
  Module* module = nullptr;
  Procedure* proc = nullptr;
  std::vector<Variable> slots;
  // Instruction index of the On Error GoTo target, or -1 when no handler is set.
  int handler = -1;
  bool resumeNext = false;
  // True from entry to the handler until Resume, another On Error or the procedure's end. An error
  // raised meanwhile is not handled here but passes to the caller.
  bool handling = false;
  // Index of the instruction that failed, from which Resume and Resume Next work out where to go
  // on.
  int errorPc = -1;
};

namespace {

// Thrown by End: unwinds every frame.
struct EndRun {};

// Gives the caller a new string to own. A failed allocation becomes error 7, so callers need no
// null test.
BSTR EmptyBstr() {
  BSTR b = SysAllocString(u"");
  if (!b) throw BasicError(kErrOutOfMemory);
  return b;
}

// Frees what out holds, then gives it the type's starting value. A Variant stays Empty after the
// clear.
void DefaultValue(VARTYPE t, VARIANT* out) {
  VariantClear(out);
  switch (t) {
    case VT_VARIANT: return;
    case VT_BSTR: out->vt = VT_BSTR; out->bstrVal = EmptyBstr(); return;
    case VT_DISPATCH: out->vt = VT_DISPATCH; out->pdispVal = nullptr; return;
    // Zeroing the eight-byte member clears the payload of the narrower scalar types too, so a Long
    // reads 0, a Boolean False and a Date 0.
    default: out->vt = t; out->llVal = 0; return;
  }
}

// Follows references from Variant to Variant down to the one that holds the value. It stops at a
// typed reference such as VT_BYREF | VT_I4, so callers still test the result for VT_BYREF. The
// limit of 8 steps ends the walk even if references form a ring.
VARIANT* Target(VARIANT* p) {
  for (int i = 0; i < 8 && p->vt == (VT_BYREF | VT_VARIANT) && p->pvarVal; ++i) p = p->pvarVal;
  return p;
}

// Borrows the array from a value, direct or by reference. Null means either "not an array" or
// "declared but not yet dimensioned"; a caller that must tell these apart tests VT_ARRAY itself.
[[gnu::always_inline]] inline SAFEARRAY* ArrayIn(const VARIANT& v) {
  const VARIANT& d = Deref(v);
  if (!(d.vt & VT_ARRAY)) return nullptr;
  return (d.vt & VT_BYREF) ? *d.pparray : d.parray;
}

std::u16string Wide(const std::string& s) { return yrel::com::Utf8ToUtf16(s); }

// Takes over a string a callee handed out: converts it, frees it and nulls the caller's pointer so
// it can't be freed twice. A null string gives an empty text.
std::string TakeBstr(BSTR& b) {
  std::string s = b ? yrel::com::BstrToUtf8(b) : std::string();
  SysFreeString(b);
  b = nullptr;
  return s;
}

// Reads one element of an array into a value.
void ReadElement(SAFEARRAY* sa, void* p, VARIANT* out) {
  VARTYPE vt = VT_EMPTY;
  SafeArrayGetVartype(sa, &vt);
  // The old content must be released before the scalar cases below overwrite the type tag, or a
  // string or object held in out would leak.
  QuickClear(out);
  switch (vt) {  // the scalar kinds read directly
    case VT_I2: case VT_BOOL: out->vt = vt; out->iVal = *static_cast<SHORT*>(p); return;
    case VT_I4: out->vt = vt; out->lVal = *static_cast<LONG*>(p); return;
    case VT_R4: out->vt = vt; out->fltVal = *static_cast<FLOAT*>(p); return;
    case VT_R8: case VT_DATE: out->vt = vt; out->dblVal = *static_cast<DOUBLE*>(p); return;
    case VT_UI1: out->vt = vt; out->bVal = *static_cast<BYTE*>(p); return;
    default: break;
  }
  // VariantCopyInd also resolves an element that is itself a reference, so out receives a value of
  // its own.
  if (vt == VT_VARIANT) {
    const HRESULT hr = VariantCopyInd(out, static_cast<VARIANT*>(p));
    if (FAILED(hr)) throw BasicError(kErrOutOfMemory);
    return;
  }
  // The other types are read through a temporary by-reference VARIANT. VariantCopyInd then
  // duplicates a string or adds a reference to an object, and the temporary owns nothing, so it is
  // not cleared.
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BYREF | vt;
  ref.byref = p;
  const HRESULT hr = VariantCopyInd(out, &ref);
  if (FAILED(hr)) throw BasicError(kErrOutOfMemory);
}

// Writes a value through a by-reference target of its type.
void StoreThrough(VARIANT* target, const VARIANT& value) {
  const VARTYPE t = target->vt & ~VT_BYREF;
  if (t == VT_VARIANT) {
    // The copy is made before the target is cleared: value may be the target itself or something
    // its old content keeps alive.
    Value copy;
    copy.Copy(value);
    VariantClear(target->pvarVal);
    *target->pvarVal = *copy.get();
    // The bits were moved to the target, so the temporary is reset without freeing; otherwise both
    // would own the same string or object.
    VariantInit(copy.get());
    return;
  }
  if (t & VT_ARRAY) {
    SAFEARRAY* sa = ArrayIn(value);
    VARTYPE have = VT_EMPTY, want = t & ~VT_ARRAY;
    // Arrays are not converted element by element: the element types must be equal, and an array
    // that is not dimensioned is refused as well.
    if (!sa || FAILED(SafeArrayGetVartype(sa, &have)) || have != want) throw BasicError(kErrTypeMismatch);
    SAFEARRAY* copy = nullptr;
    // Copied before the old array goes, so a lack of memory leaves the target as it was, and
    // assigning an array to itself works.
    if (FAILED(SafeArrayCopy(sa, &copy))) throw BasicError(kErrOutOfMemory);
    // SafeArrayDestroy refuses a locked array. The new copy is then dropped and the caller sees
    // error 10.
    if (*target->pparray && FAILED(SafeArrayDestroy(*target->pparray))) {
      SafeArrayDestroy(copy);
      throw BasicError(kErrFixedArray);
    }
    *target->pparray = copy;
    return;
  }
  {
    Number n, c;
    // The quick way for numbers. The default branch writes a single byte, so this relies on
    // ConvertNumber succeeding, beside the four types named, for VT_UI1 only. A type or value it
    // declines falls through to ConvertTo.
    if (ReadNumber(value, &n) && ConvertNumber(n, t, &c)) {
      switch (t) {
        case VT_I4: *target->plVal = static_cast<LONG>(c.i); return;
        case VT_R8: *target->pdblVal = c.r; return;
        case VT_R4: *target->pfltVal = static_cast<float>(c.r); return;
        case VT_I2: *target->piVal = static_cast<SHORT>(c.i); return;
        default: *target->pbVal = static_cast<BYTE>(c.i); return;
      }
    }
  }
  // Converted into a temporary first: if the conversion throws, the target has not been touched.
  Value converted;
  ConvertTo(value, t, converted.get());
  VARIANT& c = *converted.get();
  switch (t) {
    // The converted string moves into the target, and the temporary is reset so its destructor
    // does not free it. The object cases below hand over their reference the same way.
    case VT_BSTR: SysFreeString(*target->pbstrVal); *target->pbstrVal = c.bstrVal; VariantInit(&c); return;
    case VT_DISPATCH:
      if (*target->ppdispVal) (*target->ppdispVal)->Release();
      *target->ppdispVal = c.pdispVal;
      VariantInit(&c);
      return;
    case VT_UNKNOWN:
      if (*target->ppunkVal) (*target->ppunkVal)->Release();
      *target->ppunkVal = c.punkVal;
      VariantInit(&c);
      return;
    case VT_UI1: case VT_I1: *static_cast<BYTE*>(target->byref) = c.bVal; return;
    case VT_I2: case VT_UI2: case VT_BOOL: *static_cast<SHORT*>(target->byref) = c.iVal; return;
    // These types all occupy four bytes at the same place in the VARIANT's union, so one copy of
    // the bits serves integers and singles alike.
    case VT_I4: case VT_UI4: case VT_R4: case VT_ERROR: case VT_INT: case VT_UINT:
      std::memcpy(target->byref, &c.lVal, 4);
      return;
    // What remains is eight bytes wide, such as Double, Date and Currency.
    default: std::memcpy(target->byref, &c.llVal, 8); return;
  }
}

// The VARIANT that a Let into an element of this type stores.
void WriteElement(VARTYPE vt, void* p, const VARIANT& value) {
  // Wraps the element's address as a by-reference VARIANT, so array elements follow the same
  // conversion and ownership rules as by-reference parameters. The wrapper owns nothing and needs
  // no clear.
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BYREF | vt;
  ref.byref = p;
  StoreThrough(&ref, value);
}


}  // namespace

// Default text for an error number, used when the raiser supplied no description. Numbers outside
// the table, including whole HRESULTs, share the last text.
std::string ErrorText(LONG number) {
  switch (number) {
    case 3: return "Return without GoSub";
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 10: return "This array is fixed or temporarily locked";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 18: return "User interrupt occurred";
    case 20: return "Resume without error";
    case 28: return "Out of stack space";
    case 35: return "Sub or Function not defined";
    case 91: return "Object variable or With block variable not set";
    case 92: return "For loop not initialized";
    case 94: return "Invalid use of Null";
    case 424: return "Object required";
    case 429: return "ActiveX component can't create object";
    case 438: return "Object doesn't support this property or method";
    case 449: return "Argument not optional";
    case 450: return "Wrong number of arguments or invalid property assignment";
    default: return "Application-defined or object-defined error";
  }
}

// Turns a COM failure into the number that Err.Number shows. Known automation codes map to the
// language's errors; for facility 10 the low word is the number, so 0x800A01B6 gives 438.
LONG ErrorNumberOfHresult(HRESULT hr) {
  switch (hr) {
    case DISP_E_TYPEMISMATCH: return kErrTypeMismatch;
    case DISP_E_OVERFLOW: return kErrOverflow;
    case DISP_E_BADPARAMCOUNT: return kErrWrongArguments;
    case DISP_E_PARAMNOTOPTIONAL: return kErrArgumentNotOptional;
    case DISP_E_MEMBERNOTFOUND: case DISP_E_UNKNOWNNAME: return kErrNoSuchMember;
    case E_OUTOFMEMORY: return kErrOutOfMemory;
    case DISP_E_BADINDEX: return kErrSubscript;
    case DISP_E_DIVBYZERO: return kErrDivisionByZero;
    case DISP_E_ARRAYISLOCKED: return kErrFixedArray;
    default: break;
  }
  // The language's own errors raised as HRESULTs (facility 10) keep their numbers.
  if ((static_cast<ULONG>(hr) & 0xFFFF0000u) == 0x800A0000u) return hr & 0xFFFF;
  // Other HRESULTs stay whole, so the macro sees them as negative numbers.
  return hr;
}

// ---- the interpreter proper ----
class Interpreter {
 public:
  // An interpreter owns only its pool of argument lists. State that must outlast it is reached
  // through p_, so several may work on one Program, as when the host starts a run from inside a
  // call.
  explicit Interpreter(Program& p) : p_(p) {}

  using Variable = Program::Variable;
  using Frame = Program::Frame;

  // Gives a variable its starting state. frame is null for module variables; their expressions are
  // bound without a procedure, so they never name a local slot.
  void InitVariable(Variable& v, const VarDecl& d, Frame* frame) {
    v = Variable{};
    v.type = d.type.vt;
    v.iid = d.type.iid;
    v.isConst = d.isConst;
    if (d.isConst) {
      Value value;
      Eval(d.constValue.get(), frame, value);
      // A typed constant is converted once here, and later reads take the stored value as it is.
      if (d.type.vt != VT_VARIANT) ConvertTo(*value.get(), d.type.vt, v.value.get());
      else v.value = std::move(value);
      return;
    }
    if (d.isArray) {
      v.isArray = true;
      if (!d.bounds.empty()) {
        v.fixed = true;
        std::vector<std::pair<LONG, LONG>> bounds;
        // A missing lower bound counts as 0: Dim a(10) gives the pair 0, 10 and so 11 elements.
        for (const auto& [lo, hi] : d.bounds) bounds.emplace_back(lo ? EvalLong(lo.get(), frame) : 0, EvalLong(hi.get(), frame));
        SetArray(v.value.get(), MakeArray(ElementType(v.type), bounds));
      } else {
        // A dynamic array starts with its type tag set and no array behind it. ArrayIn then
        // returns null until ReDim, while the tag still tells what the elements will be.
        v.value.get()->vt = VT_ARRAY | ElementType(v.type);
        v.value.get()->parray = nullptr;
      }
      return;
    }
    DefaultValue(v.type, v.value.get());
  }

  static VARTYPE ElementType(VARTYPE declared) { return declared; }

  static SAFEARRAY* MakeArray(VARTYPE elem, const std::vector<std::pair<LONG, LONG>>& bounds) {
    SAFEARRAYBOUND b[2];
    ULONGLONG count = 1;
    for (size_t i = 0; i < bounds.size(); ++i) {
      // Computed in 64 bits, since the distance between two LONG bounds may not fit a LONG. Bounds
      // 1 To 0 give 0 elements and are accepted; 1 To -1 gives -1 and raises error 9.
      const LONGLONG n = static_cast<LONGLONG>(bounds[i].second) - bounds[i].first + 1;
      if (n < 0) throw BasicError(kErrSubscript);
      b[i].lLbound = bounds[i].first;
      b[i].cElements = static_cast<ULONG>(n);
      count *= static_cast<ULONGLONG>(n);
    }
    // Bytes per element, used only for the size limit below. The final 8 stands for the remaining
    // types, such as Double and Date.
    const ULONGLONG size = elem == VT_VARIANT ? sizeof(VARIANT) : elem == VT_BSTR || elem == VT_DISPATCH ? sizeof(void*)
                           : elem == VT_I2 || elem == VT_BOOL ? 2 : elem == VT_UI1 ? 1 : elem == VT_I4 || elem == VT_R4 ? 4 : 8;
    if (count * size > kMaxArrayBytes) throw BasicError(kErrOutOfMemory);
    SAFEARRAY* sa = SafeArrayCreate(elem, static_cast<UINT>(bounds.size()), b);
    if (!sa) throw BasicError(kErrOutOfMemory);
    if (elem == VT_BSTR) {
      // The language's strings start empty, never null.
      BSTR* data = static_cast<BSTR*>(sa->pvData);
      for (ULONGLONG i = 0; i < count; ++i) data[i] = EmptyBstr();
    }
    return sa;
  }
  // Hands the array to the VARIANT, which owns it from here on. The type tag is read from the
  // array itself, so tag and elements can't disagree.
  static void SetArray(VARIANT* v, SAFEARRAY* sa) {
    VARTYPE vt = VT_VARIANT;
    SafeArrayGetVartype(sa, &vt);
    VariantClear(v);
    v->vt = VT_ARRAY | vt;
    v->parray = sa;
  }

  // ---- procedure calls ----
  void CallProcedure(Module* module, Procedure* proc, const std::vector<ExprPtr>* args, Frame* caller,
                     std::vector<Value>* values, Value* result) {
    // Bounds the nesting of calls, so endless recursion ends as error 28 in the calling procedure
    // instead of overrunning the native stack.
    if (p_.depth_ >= kMaxCallDepth) throw BasicError(kErrOutOfStack);
    Frame f;
    f.module = module;
    f.proc = proc;
    // slotCount already includes the implicit variables that binding added, so a procedure must be
    // bound before it is called.
    f.slots.resize(proc->slotCount);
    // Arguments come in one of two forms: unevaluated expressions from macro code (args), or ready
    // values from the host (values). Too many in either form is error 450; too few is judged per
    // parameter below.
    const size_t given = args ? args->size() : values ? values->size() : 0;
    if (given > proc->params.size()) throw BasicError(kErrWrongArguments);
    for (size_t i = 0; i < proc->params.size(); ++i) {
      const Param& param = proc->params[i];
      Variable& slot = f.slots[i];
      slot.type = param.type.vt;
      slot.iid = param.type.iid;
      slot.isArray = param.isArray;
      const Expr* arg = args && i < args->size() ? (*args)[i].get() : nullptr;
      // An omitted argument shows as a null expression in args, or as the Missing marker in
      // values.
      const bool present = (args && arg) || (values && i < values->size() && !IsMissing(*(*values)[i].get()));
      if (!present) {
        if (!param.optional) throw BasicError(kErrArgumentNotOptional);
        if (param.defaultValue) {
          Value d;
          Eval(param.defaultValue.get(), caller, d);
          StoreParam(slot, *d.get());
        } else if (param.type.vt == VT_VARIANT) {
          // An omitted Variant keeps the Missing marker so the procedure can test for it. A typed
          // parameter has no such state and gets its type's zero value below.
          slot.value = Value::Missing();
        } else {
          DefaultValue(param.type.vt, slot.value.get());
        }
        continue;
      }
      // Host values are stored by value even for by-reference parameters, so changes made by the
      // procedure are not written back to the list.
      if (values) {
        StoreParam(slot, *(*values)[i].get());
        continue;
      }
      // By reference only works when the argument names storage of exactly the right type.
      // Otherwise the code falls through to a converted copy: an Integer variable given to a
      // by-reference Long is passed as a copy, and the caller's variable keeps its value.
      if (!param.byVal) {
        Value ref;
        if (MakeRef(arg, caller, ref) && RefFits(ref, param)) {
          // The slot now points into the caller's storage. A frame's slots are not resized after
          // setup, so a pointer to a caller's local variable holds for the whole call.
          slot.value = std::move(ref);
          slot.ref = true;
          continue;
        }
      }
      Value v;
      Eval(arg, caller, v);
      if (param.isArray && !(Deref(*v.get()).vt & VT_ARRAY)) throw BasicError(kErrTypeMismatch);
      StoreParam(slot, *v.get());
    }
    // The function's name is an ordinary variable inside it. It starts at the type's default, and
    // what it holds at the end is the return value.
    if (proc->resultSlot >= 0) {
      Variable& r = f.slots[proc->resultSlot];
      r.type = proc->returnType.vt;
      r.iid = proc->returnType.iid;
      DefaultValue(r.type, r.value.get());
    }
    size_t local = 0;
    // Locals are set up in order of declaration and with the new frame, so an array bound may use
    // a parameter or an earlier local.
    for (const VarDecl& d : proc->locals) InitVariable(f.slots[proc->firstLocalSlot + local++], d, &f);
    // The slots after the declared locals, such as the implicit variables BindExpr appends, start
    // as Empty Variants.
    for (size_t s = proc->firstLocalSlot + local; s < f.slots.size(); ++s) f.slots[s] = Variable{};
    // Counted only after the arguments are evaluated, so calls made inside the argument list nest
    // at the caller's level.
    ++p_.depth_;
    // Restores the count on every way out, including an exception. Without it, each error caught
    // by a caller would leave the depth one too high, and Guarded could no longer recognise the
    // outermost run.
    struct Depth {
      int& d;
      ~Depth() { --d; }
    } depth{p_.depth_};
    Execute(f);
    // Copied while the frame still exists. If the procedure has no result slot, the caller's value
    // is left untouched.
    if (result && proc->resultSlot >= 0) result->Copy(*f.slots[proc->resultSlot].value.get());
  }

  // Stores an argument by value. Variants and arrays are taken as they come, objects go through
  // the class check in SetObject, and other types are converted or raise an error.
  void StoreParam(Variable& slot, const VARIANT& v) {
    if (slot.type == VT_VARIANT || slot.isArray) slot.value.Copy(v);
    else if (slot.type == VT_DISPATCH) SetObject(slot, v);
    else ConvertTo(v, slot.type, slot.value.get());
  }

  // Decides whether a reference may stand in for a parameter. The types must match exactly because
  // the callee writes through the pointer at its own width. A Variant parameter accepts any
  // reference: StoreThrough converts each write back to the caller's type.
  static bool RefFits(const Value& ref, const Param& param) {
    const VARTYPE t = ref.get()->vt & ~VT_BYREF;
    if (param.type.vt == VT_VARIANT) return true;
    if (param.isArray) return (t & VT_ARRAY) && (t & ~VT_ARRAY) == param.type.vt;
    return t == param.type.vt;
  }

  // A by-reference VARIANT to the storage an expression names, when it names one.
  bool MakeRef(const Expr* e, Frame* f, Value& out) {
    // False means the expression names no storage that can be shared, and the caller must evaluate
    // it instead. Only variables and array elements qualify.
    if (!e || e->kind != ExprKind::Name || (e->binding != Binding::Local && e->binding != Binding::ModuleVar)) return false;
    Variable& v = VariableOf(e, f);
    // A constant is never passed by reference, or the callee could change it.
    if (v.isConst) return false;
    VARIANT* r = out.get();
    VariantClear(r);
    if (!e->hasArgs) {
      // A by-reference parameter passed on hands over the same pointer, so the chain does not
      // grow. The plain copy of the bits is enough because a reference owns nothing.
      if (v.ref) {
        *r = *v.value.get();  // already a pointer
        return true;
      }
      // A Variant is shared as a whole, so the callee can change the type it holds as well as the
      // value.
      if (v.type == VT_VARIANT && !v.isArray) {
        r->vt = VT_BYREF | VT_VARIANT;
        r->pvarVal = v.value.get();
        return true;
      }
      // The members of the VARIANT's union share one address, so the address of byref is also that
      // of the number, string or array pointer.
      r->vt = VT_BYREF | v.value.get()->vt;
      r->byref = &v.value.get()->byref;
      if (v.value.get()->vt == VT_EMPTY) return VariantInit(r), false;
      return true;
    }
    // With arguments, only an array element can be shared. An object's default member with
    // arguments is a call, so false sends it to evaluation.
    SAFEARRAY* sa = ArrayIn(*v.value.get());
    if (!sa) return false;
    void* p = ElementPointer(sa, e->args, f);
    VARTYPE vt = VT_VARIANT;
    SafeArrayGetVartype(sa, &vt);
    r->vt = VT_BYREF | vt;
    r->byref = p;
    return true;
  }

  // Only for names bound as Local or ModuleVar. Module variables are found by module and slot,
  // which relies on InitialiseModules having sized the module's list.
  Variable& VariableOf(const Expr* e, Frame* f) {
    if (e->binding == Binding::Local) return f->slots[e->slot];
    auto& state = p_.moduleState_[e->module];
    return state[e->slot];
  }

  void* ElementPointer(SAFEARRAY* sa, const std::vector<ExprPtr>& args, Frame* f) {
    // The subscripts must match the number of dimensions, at most two. A mismatch, an omitted
    // subscript and an index out of range all raise error 9.
    if (args.size() != sa->cDims || args.size() > 2) throw BasicError(kErrSubscript);
    if (args.size() == 1) {
      if (!args[0]) throw BasicError(kErrSubscript);
      // One dimension is worked out directly, the subtraction in 64 bits so extreme bounds can't
      // wrap. With a(3 To 10), index 5 gives offset 2, so the address is two elements past the
      // start of the data.
      const LONGLONG offset = static_cast<LONGLONG>(EvalLong(args[0].get(), f)) - sa->rgsabound[0].lLbound;
      if (offset < 0 || offset >= static_cast<LONGLONG>(sa->rgsabound[0].cElements)) throw BasicError(kErrSubscript);
      return static_cast<BYTE*>(sa->pvData) + static_cast<size_t>(offset) * sa->cbElements;
    }
    LONG idx[2] = {0, 0};
    for (size_t i = 0; i < args.size(); ++i) {
      if (!args[i]) throw BasicError(kErrSubscript);
      idx[i] = EvalLong(args[i].get(), f);
    }
    void* p = nullptr;
    // Two dimensions are left to the system call, which also checks both indexes against their
    // bounds.
    if (FAILED(SafeArrayPtrOfIndex(sa, idx, &p))) throw BasicError(kErrSubscript);
    return p;
  }

  // ---- late binding ----
  static IDispatch* ObjectOf(const VARIANT& v) {
    // Returns a borrowed pointer with no reference added, so the value passed in must outlive its
    // use. Nothing raises error 91 and a value that is no object raises 424.
    const VARIANT& d = Deref(v);
    const VARTYPE t = d.vt & ~VT_BYREF;
    if (t == VT_DISPATCH) {
      IDispatch* o = (d.vt & VT_BYREF) ? *d.ppdispVal : d.pdispVal;
      if (!o) throw BasicError(kErrObjectNotSet);
      return o;
    }
    if (t == VT_UNKNOWN) {
      IUnknown* u = (d.vt & VT_BYREF) ? *d.ppunkVal : d.punkVal;
      if (!u) throw BasicError(kErrObjectNotSet);
      // An object held only as IUnknown is not asked for IDispatch here, so it counts as having no
      // members.
      throw BasicError(kErrNoSuchMember);
    }
    throw BasicError(kErrObjectRequired);
  }

  // Looks up a member's DISPID once per class and keeps it in the expression, so a loop over like
  // objects asks for the name only the first time.
  static DISPID MemberId(Expr* e, IDispatch* object) {
    // The object's first word is its vtable pointer, which serves as the class identity. This
    // relies on objects that share a vtable giving a name the same DISPID.
    const void* cls = *reinterpret_cast<void* const*>(object);
    if (e->cachedClass == cls) return e->cachedDispid;
    const std::u16string name = Wide(e->text);
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = yrel::com::DispatchIdOfName(object, name.c_str(), &id);
    if (FAILED(hr)) throw BasicError(kErrNoSuchMember);
    e->cachedClass = cls;
    e->cachedDispid = id;
    return id;
  }

  static void Invoke(IDispatch* object, DISPID id, WORD flags, std::vector<Value>& args, Value* result) {
    // The arguments go in reverse order. A callee may replace a by-value
    // argument in place (a VARIANT* parameter), so the arguments take back
    // what the call left in them: each is then freed once, by its owner.
    const size_t n = args.size();
    // Up to eight arguments use the stack array; only longer lists allocate.
    VARIANT few[8];
    std::vector<VARIANT> many(n > std::size(few) ? n : 0);
    VARIANT* raw = n > std::size(few) ? many.data() : few;
    for (size_t i = 0; i < n; ++i) raw[n - 1 - i] = *args[i].get();
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{raw, nullptr, static_cast<UINT>(n), 0};
    // A property assignment must mark the new value as the named argument DISPID_PROPERTYPUT, and
    // named arguments come first. The value is last in args, so reversal puts it at raw[0]: for
    // o.Item(1) = 5, args is 1, 5 and raw is 5, 1.
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && n > 0) {
      params.rgdispidNamedArgs = &putId;
      params.cNamedArgs = 1;
    }
    EXCEPINFO ei{};
    // The result is gathered apart and handed over only on success, so a failed call leaves the
    // caller's value unchanged.
    Value out;
    const HRESULT hr = object ? object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                               result ? out.get() : nullptr, &ei, nullptr)
                              : E_INVALIDARG;
    // Must come before the failure test below, since the throw would otherwise skip it and leave
    // the list with stale copies.
    for (size_t i = 0; i < n; ++i) *args[i].get() = raw[n - 1 - i];
    if (FAILED(hr)) {
      LONG number = 0;
      std::string description, source;
      if (hr == DISP_E_EXCEPTION) {
        // A callee may put off filling in the texts; they are only there after this call.
        if (ei.pfnDeferredFillIn) ei.pfnDeferredFillIn(&ei);
        // The HRESULT in scode goes first, then the callee's own wCode, and the general exception
        // code only if both are zero.
        number = ei.scode ? ErrorNumberOfHresult(ei.scode) : ei.wCode ? ei.wCode : ErrorNumberOfHresult(hr);
        // The strings in EXCEPINFO belong to the caller of Invoke, so each is taken and freed, the
        // unused help file included.
        description = TakeBstr(ei.bstrDescription);
        source = TakeBstr(ei.bstrSource);
        SysFreeString(ei.bstrHelpFile);
      } else {
        number = ErrorNumberOfHresult(hr);
        IErrorInfo* info = nullptr;
        // For other failures the text may be in the thread's error object. GetErrorInfo also
        // removes it from the thread, so a later failure can't pick up this one's text.
        if (GetErrorInfo(0, &info) == S_OK && info) {
          BSTR text = nullptr, src = nullptr;
          info->GetDescription(&text);
          info->GetSource(&src);
          description = TakeBstr(text);
          source = TakeBstr(src);
          info->Release();
        }
      }
      if (description.empty()) description = ErrorText(number);
      throw BasicError(number, description, source);
    }
    if (result) {
      // S_FALSE with no object: Nothing.
      if (hr == S_FALSE && out.get()->vt == VT_EMPTY) {
        out.get()->vt = VT_DISPATCH;
        out.get()->pdispVal = nullptr;
      }
      *result = std::move(out);
    }
  }

  // An argument list of the pool: one list per nesting level of calls, kept
  // through the run, so a call allocates nothing once the run is warm.
  class ArgList {
   public:
    // Takes the next list of the pool. Uses must nest strictly, as scoped objects do, since the
    // level alone says which list is in use.
    explicit ArgList(Interpreter& in) : in_(in) {
      // Levels are entered one at a time, so adding a single list is enough. Lists are held by
      // pointer, so growth of the pool does not move those already in use.
      if (in.lists_.size() <= in.level_) in.lists_.push_back(std::make_unique<std::vector<Value>>());
      list_ = in.lists_[in.level_++].get();
      list_->clear();
    }
    ~ArgList() {
      // Releases strings and objects at once but keeps the vector's capacity for the next call at
      // this level.
      list_->clear();
      --in_.level_;
    }
    // A copy would lower the level twice on destruction, and two calls would then share a list.
    ArgList(const ArgList&) = delete;
    ArgList& operator=(const ArgList&) = delete;
    std::vector<Value>& operator*() { return *list_; }
    std::vector<Value>* operator->() { return list_; }

   private:
    Interpreter& in_;
    std::vector<Value>* list_;
  };

  // Evaluates arguments from left to right into out. With refs, variables and array elements are
  // passed by reference so the callee can change them; other expressions are passed as values.
  void Arguments(const std::vector<ExprPtr>& exprs, Frame* f, std::vector<Value>& out, bool refs) {
    out.resize(exprs.size());
    for (size_t i = 0; i < exprs.size(); ++i) {
      const Expr* e = exprs[i].get();
      if (!e) {
        out[i] = Value::Missing();
        continue;
      }
      if (refs && MakeRef(e, f, out[i])) continue;
      Eval(e, f, out[i]);
    }
  }

  // ---- globals and the Err object ----
  // A global name's object and DISPID, looked up once per run (the run holds the object).
  void ResolveGlobal(Expr* e, IDispatch** object, DISPID* id, bool* member) {
    // Entries of an earlier run are ignored, because the objects they point to were released when
    // that run ended.
    if (e->cachedRun == p_.runSerial_ && e->cachedGlobal) {
      *object = e->cachedGlobal;
      *id = e->cachedDispid;
      *member = e->cachedIsMember;
      return;
    }
    IDispatch* found = nullptr;
    if (!p_.host_.FindGlobal(e->text, &found, id, member) || !found)
      throw BasicError(kErrObjectRequired, "Object required: '" + e->text + "'");
    // The run's own reference is what keeps the raw pointer cached below valid. It is taken before
    // the one received from FindGlobal is given back, and it lasts until Guarded clears the list.
    p_.runObjects_.push_back(Value::Object(found));
    found->Release();
    *object = found;
    e->cachedGlobal = found;
    e->cachedDispid = *id;
    e->cachedIsMember = *member;
    e->cachedRun = p_.runSerial_;
  }
  // The object whose member e names; holder keeps it for the call. A global
  // object the run holds already is used as it stands.
  IDispatch* MemberObject(Expr* e, Frame* f, Value& holder) {
    // No left side means a leading dot: the object comes from the enclosing With block's hidden
    // slot.
    Expr* left = e->left.get();
    if (!left) {
      holder.Copy(*f->slots[e->withSlot].value.get());
      return ObjectOf(*holder.get());
    }
    if (left->kind == ExprKind::Name && left->binding == Binding::Global && !left->hasArgs) {
      IDispatch* object = nullptr;
      DISPID id = DISPID_UNKNOWN;
      bool member = false;
      ResolveGlobal(left, &object, &id, &member);
      // If the name is itself an object, no reference needs counting. If it is a member of a
      // global object, it must be called first to yield the object, which the general evaluation
      // below does.
      if (!member) return object;
    }
    Eval(left, f, holder);
    return ObjectOf(*holder.get());
  }
  // Builtin index -2 marks the Err object. BindExpr sets it only if no variable or procedure in
  // reach has that name.
  bool IsErr(const Expr* e) const { return e && e->kind == ExprKind::Name && e->binding == Binding::Builtin && e->builtin == -2; }

  // Reads, writes or calls a member of Err. put is non-null for an assignment, and result is null
  // for a call statement.
  void ErrMember(Expr* e, const std::vector<ExprPtr>* args, Frame* f, Value* result, const VARIANT* put) {
    ErrState& err = p_.err_;
    const std::string name = LowerName(e->text);
    std::vector<Value> values;
    if (args) Arguments(*args, f, values, false);
    if (name == "number") {
      if (put) err.number = ToLong(*put);
      else if (result) *result = Value::Int(err.number);
    } else if (name == "description") {
      if (put) err.description = ToText(*put);
      else if (result) *result = Value::Text(err.description);
    } else if (name == "source") {
      if (put) err.source = ToText(*put);
      else if (result) *result = Value::Text(err.source);
    } else if (name == "clear" && !put) {
      err.Clear();
    } else if (name == "raise" && !put) {
      if (values.empty() || IsMissing(*values[0].get())) throw BasicError(kErrArgumentNotOptional);
      const LONG number = ToLong(*values[0].get());
      // Of all numbers only 0 is refused, with error 5. Negative and large ones, such as HRESULTs,
      // are raised as they stand.
      if (number <= 0 || number > 65535) {
        if (number >= 0 && number < 1) throw BasicError(kErrInvalidCall);
      }
      std::string source = values.size() > 1 && !IsMissing(*values[1].get()) ? ToText(*values[1].get()) : std::string();
      std::string text = values.size() > 2 && !IsMissing(*values[2].get()) ? ToText(*values[2].get()) : ErrorText(number);
      // Raise throws like the interpreter's own errors, so the same On Error rules apply. The
      // arguments are number, source, description in that order, and an omitted description takes
      // the standard text.
      throw BasicError(number, text, source);
    } else {
      throw BasicError(kErrNoSuchMember);
    }
  }

  // ---- evaluation ----
  [[gnu::always_inline]] LONG EvalLong(const Expr* e, Frame* f) {
    // Evaluates to a LONG, for subscripts and bounds. Common forms such as i or i Mod 100 are read
    // without creating a Value; the rest are evaluated once, and an object stands for its default
    // member.
    Number n;
    if (LeafNumber(e, f, &n) || OperationOfLeaves(e, f, &n)) return NumberToLong(n);
    Value v;
    if (CompoundNumber(e, f, &n, v)) return NumberToLong(n);
    ValueOfObject(v);
    return ToLong(*v.get());
  }

  // A literal number or a local variable holding a plain number, read in
  // place (false: e needs EvalNumber).
  [[gnu::always_inline]] static bool LeafNumber(const Expr* e, const Frame* f, Number* n) {
    // The test for a local variable is made afresh each time, since a Variant may hold a number
    // now and a string later.
    if (e->kind == ExprKind::Name) {
      return e->binding == Binding::Local && !e->hasArgs && ReadNumber(*f->slots[e->slot].value.get(), n);
    }
    if (e->kind != ExprKind::Literal) return false;
    switch (e->literalType) {
      case VT_I2: n->vt = VT_I2, n->whole = true, n->i = static_cast<SHORT>(e->integer); return true;
      case VT_I4: n->vt = VT_I4, n->whole = true, n->i = static_cast<LONG>(e->integer); return true;
      case VT_R4: n->vt = VT_R4, n->whole = false, n->r = static_cast<float>(e->real); return true;
      case VT_R8: n->vt = VT_R8, n->whole = false, n->r = e->real; return true;
      default: return false;
    }
  }

  // Evaluates e: true with its value in *n when that is a plain number, else
  // false with the value in out. Numbers in arithmetic and comparisons, the
  // variables and array elements they come from and the functions of one
  // number are carried without VARIANTs; all else goes the general way.
  [[gnu::always_inline]] bool EvalNumber(const Expr* e, Frame* f, Number* n, Value& out) {
    return LeafNumber(e, f, n) || CompoundNumber(e, f, n, out);
  }
  bool CompoundNumber(const Expr* ce, Frame* f, Number* n, Value& out) {
    // The node is changed only in its lookup caches, not in its meaning.
    Expr* e = const_cast<Expr*>(ce);
    switch (e->kind) {
      case ExprKind::Paren: return EvalNumber(e->left.get(), f, n, out);
      case ExprKind::Binary: {
        // The left operand's value, when not a number, waits in out. A
        // right operand that is a leaf, or a function of one number of a
        // leaf, is evaluated again by the general way when needed.
        Number x, y;
        const bool left = EvalNumber(e->left.get(), f, &x, out);
        if (left && (LeafNumber(e->right.get(), f, &y) || RealOfLeaf(e->right.get(), f, &y)) &&
            NumberOperation(e->binOp, x, y, n))
          return true;
        return RightAndOperate(e, f, left, x, n, out);
      }
      case ExprKind::Name:
        if (e->binding == Binding::Local && !e->hasArgs) {
          out.Copy(*f->slots[e->slot].value.get());  // not a number (LeafNumber took those)
          return false;
        }
        if ((e->binding == Binding::Local || e->binding == Binding::ModuleVar) && e->hasArgs) {
          if (SAFEARRAY* sa = ArrayIn(*VariableOf(e, f).value.get())) {
            void* p = ElementPointer(sa, e->args, f);
            VARTYPE vt = VT_EMPTY;
            // Elements of the common numeric types are read in place. Others go through
            // ReadElement and may still turn out to be numbers, as with a Variant element holding
            // a Long.
            SafeArrayGetVartype(sa, &vt);
            switch (vt) {
              case VT_R4: n->vt = vt, n->whole = false, n->r = *static_cast<FLOAT*>(p); return true;
              case VT_R8: n->vt = vt, n->whole = false, n->r = *static_cast<DOUBLE*>(p); return true;
              case VT_I4: n->vt = vt, n->whole = true, n->i = *static_cast<LONG*>(p); return true;
              case VT_I2: n->vt = vt, n->whole = true, n->i = *static_cast<SHORT*>(p); return true;
              default: break;
            }
            ReadElement(sa, p, out.get());
            if (ReadNumber(*out.get(), n)) return out.Clear(), true;
            return false;
          }
          // Not an array: the name may hold an object whose default member takes the arguments,
          // which the general evaluation below sorts out.
          break;
        }
        if (e->binding == Binding::Builtin && e->builtin >= 0 && e->args.size() == 1 && e->args[0]) {
          const Builtin& b = BuiltinAt(e->builtin);
          // Only functions that map one double to another have real set; the others are called the
          // general way.
          if (!b.real) break;
          Number x;
          if (EvalNumber(e->args[0].get(), f, &x, out)) {
            n->vt = VT_R8;
            n->whole = false;
            n->r = b.real(NumberToDouble(x));
            return true;
          }
          // The argument has already been evaluated into out. It is passed on from there because a
          // second evaluation could repeat a side effect, such as a function call.
          CallWithValue(b, out);
          return false;
        }
        break;
      default: break;
    }
    // Binary and parenthesised expressions have returned above. That is needed, because Eval sends
    // a Binary back to EvalNumber and would otherwise recurse without end.
    Eval(e, f, out);
    return false;
  }

  // The rest of a binary operation whose left operand is in *x (left true)
  // or in out: the right operand evaluated, then the operation.
  [[gnu::noinline]] bool RightAndOperate(const Expr* e, Frame* f, bool left, const Number& x, Number* n, Value& out) {
    Number y;
    Value b;
    const bool right = EvalNumber(e->right.get(), f, &y, b);
    // The number operation can decline, and then both numbers are written out as VARIANTs for the
    // general Binary below.
    if (left && right && NumberOperation(e->binOp, x, y, n)) return true;
    if (left) out.Clear(), WriteNumber(x, out.get());
    if (right) WriteNumber(y, b.get());
    // Is compares the objects themselves, so they must not be replaced by their default members
    // here.
    if (e->binOp != BinOp::Is) {
      ValueOfObject(out);
      ValueOfObject(b);
    }
    out = Binary(e->binOp, *out.get(), *b.get());
    return false;
  }

  // An operation of two leaves (i Mod 100) giving a number; leaves change
  // nothing, so on false they may be read again the general way.
  bool OperationOfLeaves(const Expr* e, const Frame* f, Number* n) {
    Number x, y;
    return e->kind == ExprKind::Binary && LeafNumber(e->left.get(), f, &x) && LeafNumber(e->right.get(), f, &y) &&
           NumberOperation(e->binOp, x, y, n);
  }

  // A function of one number applied to a leaf (Sqr(i)): it changes
  // nothing either, so it may be evaluated again the general way.
  bool RealOfLeaf(const Expr* e, const Frame* f, Number* n) {
    if (e->kind != ExprKind::Name || e->binding != Binding::Builtin || e->builtin < 0 || e->args.size() != 1 || !e->args[0])
      return false;
    const Builtin& b = BuiltinAt(e->builtin);
    Number x;
    if (!b.real || !LeafNumber(e->args[0].get(), f, &x)) return false;
    n->vt = VT_R8;
    n->whole = false;
    n->r = b.real(NumberToDouble(x));
    return true;
  }

  // A built-in function called with the one value in out (its result replaces it).
  [[gnu::noinline]] void CallWithValue(const Builtin& b, Value& out) {
    ArgList values(*this);
    values->push_back(std::move(out));
    out = b.call(p_, *values);
  }

  // An object where a value is wanted: its default member.
  static void ValueOfObject(Value& v) {
    // Plain values pass through unchanged, and Nothing raises error 91. Only one level is
    // resolved: if the default member returns an object, v then holds that object.
    if (!IsObjectValue(*v.get())) return;
    IDispatch* o = ObjectOf(*v.get());
    std::vector<Value> none;
    // A separate result, so v keeps the object alive until the call has returned.
    Value r;
    Invoke(o, DISPID_VALUE, DISPATCH_PROPERTYGET, none, &r);
    v = std::move(r);
  }

  void Eval(const Expr* ce, Frame* f, Value& out) {
    Expr* e = const_cast<Expr*>(ce);
    // Plain locals are tested before the switch because they are so frequent; they need neither a
    // call nor a number conversion.
    if (e->kind == ExprKind::Name && e->binding == Binding::Local && !e->hasArgs) {
      out.Copy(*f->slots[e->slot].value.get());
      return;
    }
    switch (e->kind) {
      case ExprKind::Literal: {
        out.Clear();
        VARIANT* v = out.get();
        switch (e->literalType) {
          case VT_I2: v->vt = VT_I2; v->iVal = static_cast<SHORT>(e->integer); break;
          case VT_I4: v->vt = VT_I4; v->lVal = static_cast<LONG>(e->integer); break;
          case VT_BOOL: v->vt = VT_BOOL; v->boolVal = e->integer ? VARIANT_TRUE : VARIANT_FALSE; break;
          case VT_R4: v->vt = VT_R4; v->fltVal = static_cast<float>(e->real); break;
          case VT_CY: out = Value::Double(e->real); ConvertTo(*out.get(), VT_CY, out.get()); break;
          case VT_DATE: v->vt = VT_DATE; v->date = e->real; break;
          case VT_BSTR: out = Value::Text(e->text); break;
          default: v->vt = VT_R8; v->dblVal = e->real; break;
        }
        return;
      }
      case ExprKind::Nothing:
        out.Clear();
        out.get()->vt = VT_DISPATCH;
        out.get()->pdispVal = nullptr;
        return;
      case ExprKind::Missing: out = Value::Missing(); return;
      case ExprKind::Paren: Eval(e->left.get(), f, out); return;
      case ExprKind::Unary: {
        Value a;
        Eval(e->left.get(), f, a);
        ValueOfObject(a);
        out = Unary(e->unOp, *a.get());
        return;
      }
      case ExprKind::Binary: {
        Number n;
        // If this is false, the value is already in out. If true, out was bypassed and may hold an
        // older value, so it is cleared before the number is written.
        if (EvalNumber(e, f, &n, out)) {
          out.Clear();
          WriteNumber(n, out.get());
        }
        return;
      }
      default:
        // Names, members and indexed expressions need the full lookup.
        Call(e, e->hasArgs ? &e->args : nullptr, f, &out, false);
        return;
    }
  }

  // A name, member or index as a value (result) or as a call statement
  // (result null). args: the argument list of the outermost call.
  void Call(Expr* e, const std::vector<ExprPtr>* args, Frame* f, Value* result, bool statement) {
    // The syntax x = o.Name does not tell a method from a property, so a value asks for either; a
    // statement asks for a method only.
    const WORD flags = statement ? DISPATCH_METHOD : DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    switch (e->kind) {
      case ExprKind::Name: {
        switch (e->binding) {
          case Binding::Local: case Binding::ModuleVar: {
            Variable& v = VariableOf(e, f);
            if (!args) {
              if (statement) throw BasicError(kErrNoSuchMember, "Expected procedure, not variable");
              result->Copy(*v.value.get());
              return;
            }
            const VARIANT& held = Deref(*v.value.get());
            if (SAFEARRAY* sa = ArrayIn(held)) {
              void* p = ElementPointer(sa, *args, f);
              // As a statement the element is not read, but its subscripts are still evaluated and
              // checked.
              if (result) ReadElement(sa, p, result->get());
              return;
            }
            // An array that is declared but not dimensioned gives error 9, not a type mismatch.
            if ((held.vt & VT_ARRAY) || v.isArray) throw BasicError(kErrSubscript);
            if (IsObjectValue(held)) {
              ArgList values(*this);
              Arguments(*args, f, *values, true);
              Invoke(ObjectOf(held), DISPID_VALUE, flags, *values, result);
              return;
            }
            throw BasicError(kErrTypeMismatch);
          }
          case Binding::Const:
            if (args) throw BasicError(kErrTypeMismatch);
            // For a constant, slot is an index into the Program's constant list, not a frame slot.
            if (result) *result = p_.constants_[e->slot];
            return;
          case Binding::Procedure: {
            Value r;
            CallProcedure(e->module, e->procedure, args, f, nullptr, result ? &r : nullptr);
            if (result) *result = std::move(r);
            return;
          }
          case Binding::Builtin: {
            if (e->builtin == -2) {  // Err alone: its Number
              if (result) *result = Value::Int(p_.err_.number);
              return;
            }
            const Builtin& b = BuiltinAt(e->builtin);
            ArgList list(*this);
            std::vector<Value>& values = *list;
            if (args) Arguments(*args, f, values, true);
            // Trailing arguments left blank are dropped so the built-in applies its own defaults.
            // The test on args limits this to arguments blank in the source; a variable that holds
            // the Missing marker still counts as given.
            while (!values.empty() && IsMissing(*values.back().get()) && static_cast<int>(values.size()) > b.minArgs &&
                   args && !(*args)[values.size() - 1])
              values.pop_back();
            if (static_cast<int>(values.size()) < b.minArgs) throw BasicError(kErrArgumentNotOptional);
            if (static_cast<int>(values.size()) > b.maxArgs) throw BasicError(kErrWrongArguments);
            Value r = b.call(p_, values);
            if (result) *result = std::move(r);
            return;
          }
          case Binding::Global: {
            IDispatch* object = nullptr;
            DISPID id = DISPID_UNKNOWN;
            bool member = false;
            ResolveGlobal(e, &object, &id, &member);
            ArgList values(*this);
            if (args) Arguments(*args, f, *values, true);
            if (!member) {
              // A global object named without arguments is the object itself. With arguments, its
              // default member is called.
              if (!args) {
                if (statement) throw BasicError(kErrNoSuchMember);
                *result = Value::Object(object);
                return;
              }
              Invoke(object, DISPID_VALUE, flags, *values, result);
              return;
            }
            Invoke(object, id, flags, *values, result);
            return;
          }
          default: throw BasicError(kErrNotDefined, "Sub or Function not defined: " + e->text);
        }
      }
      case ExprKind::Member: {
        // A leading dot outside any With block has no slot to take the object from.
        if (!e->left && e->withSlot < 0) throw BasicError(kErrObjectRequired);
        if (e->left && IsErr(e->left.get())) {
          ErrMember(e, args, f, result, nullptr);
          return;
        }
        // holder must live until Invoke returns: it may have the only reference to an object that
        // an earlier part of the expression created.
        Value holder;
        IDispatch* object = MemberObject(e, f, holder);
        // Looked up before the arguments are evaluated, so an unknown member raises 438 without
        // their side effects.
        const DISPID id = MemberId(e, object);
        ArgList values(*this);
        if (args) Arguments(*args, f, *values, true);
        Invoke(object, id, flags, *values, result);
        return;
      }
      case ExprKind::Index: {
        // Applies arguments to the result of another expression: an element if that is an array,
        // the default member if it is an object.
        Value base;
        Eval(e->left.get(), f, base);
        if (SAFEARRAY* sa = ArrayIn(*base.get())) {
          void* p = ElementPointer(sa, args ? *args : e->args, f);
          if (result) ReadElement(sa, p, result->get());
          return;
        }
        ArgList values(*this);
        if (args) Arguments(*args, f, *values, true);
        Invoke(ObjectOf(*base.get()), DISPID_VALUE, flags, *values, result);
        return;
      }
      default: {
        if (statement) throw BasicError(kErrObjectRequired);
        Eval(e, f, *result);
        return;
      }
    }
  }

  // ---- assignment ----
  void SetObject(Variable& v, const VARIANT& value) {
    // Stores an object reference. A value that is no object raises 424; Nothing is accepted and
    // skips the class check.
    const VARIANT& d = Deref(value);
    if (!IsObjectValue(d)) throw BasicError(kErrObjectRequired);
    IDispatch* object = (d.vt & VT_BYREF) ? *d.ppdispVal : d.pdispVal;
    if ((d.vt & ~VT_BYREF) == VT_UNKNOWN) {
      IUnknown* u = (d.vt & VT_BYREF) ? *d.ppunkVal : d.punkVal;
      object = nullptr;
      if (u && FAILED(u->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&object)))) throw BasicError(kErrTypeMismatch);
      if (object) object->Release();
    }
    if (v.type != VT_VARIANT && v.type != VT_DISPATCH) throw BasicError(kErrTypeMismatch);
    // A variable declared with a class accepts only objects that answer to its interface. The
    // reference gained by the question is given back at once.
    if (object && v.iid) {
      IUnknown* check = nullptr;
      if (FAILED(object->QueryInterface(*v.iid, reinterpret_cast<void**>(&check))) || !check)
        throw BasicError(kErrTypeMismatch);
      check->Release();
    }
    // The new reference is taken before the old content is cleared, so Set x = x can't free the
    // object in between.
    Value o = Value::Object(object);
    VARIANT* target = Target(v.value.get());
    // A typed by-reference parameter: the object goes into the caller's variable.
    if (target->vt & VT_BYREF) {
      StoreThrough(target, *o.get());
      return;
    }
    VariantClear(target);
    *target = *o.get();
    VariantInit(o.get());
  }

  void LetVariable(Variable& v, const VARIANT& value) {
    if (v.isConst) throw BasicError(kErrTypeMismatch, "Assignment to constant not permitted");
    // For a by-reference parameter this is the caller's Variant or a typed reference to its
    // storage; otherwise it is the variable's own value.
    VARIANT* target = Target(v.value.get());
    if (target->vt & VT_BYREF) {
      StoreThrough(target, value);
      return;
    }
    if (v.isArray || (target->vt & VT_ARRAY)) {
      SAFEARRAY* sa = ArrayIn(value);
      if (!sa || v.fixed) throw BasicError(v.fixed ? kErrFixedArray : kErrTypeMismatch);
      // A Variant that holds an array takes the new one whole, whatever its element type.
      if (v.type == VT_VARIANT && !v.isArray) {
        v.value.Copy(value);
        return;
      }
      // A declared dynamic array goes through StoreThrough, which insists on equal element types
      // and swaps in a copy.
      VARIANT ref;
      VariantInit(&ref);
      ref.vt = VT_BYREF | target->vt;
      ref.pparray = &target->parray;
      StoreThrough(&ref, value);
      return;
    }
    // When the target is another Variant reached by reference, it takes the value with its type,
    // just as a Variant variable does.
    if (v.type == VT_VARIANT || target != v.value.get()) {
      Value copy;
      copy.Copy(value);
      VariantClear(target);
      *target = *copy.get();
      VariantInit(copy.get());
      return;
    }
    // A Let does not replace the object in a variable declared as an object; that takes Set.
    if (v.type == VT_DISPATCH) throw BasicError(kErrObjectNotSet);
    ConvertTo(value, v.type, target);
  }

  void Assign(Expr* target, const Expr* valueExpr, Frame* f, bool isSet) {
    // The right side is evaluated before any subscript or object on the left, so its side effects
    // come first.
    Value value;
    Number n;
    if (EvalNumber(valueExpr, f, &n, value)) {
      if (!isSet && NumberIntoElement(target, n, f)) return;
      WriteNumber(n, value.get());
    }
    // Let takes an object's default member as the value, while Set requires the object itself.
    if (!isSet && IsObjectValue(*value.get())) ValueOfObject(value);
    if (isSet && !IsObjectValue(*value.get())) throw BasicError(kErrObjectRequired);
    Store(target, *value.get(), f, isSet);
  }

  // A Let of a number into an array element of a numeric type, as Store
  // does it, without a VARIANT; false when target is something else.
  bool NumberIntoElement(Expr* target, const Number& n, Frame* f) {
    if (target->kind != ExprKind::Name || !target->hasArgs ||
        (target->binding != Binding::Local && target->binding != Binding::ModuleVar))
      return false;
    SAFEARRAY* sa = ArrayIn(*VariableOf(target, f).value.get());
    // This must return before the subscripts are evaluated. Once ElementPointer has run, each path
    // below returns true, so Store does not evaluate them a second time.
    if (!sa) return false;
    void* p = ElementPointer(sa, target->args, f);
    VARTYPE vt = VT_VARIANT;
    SafeArrayGetVartype(sa, &vt);
    Number c;
    // A String or Variant element, or a number that does not fit, goes to WriteElement, which
    // converts it or raises the error.
    if (!ConvertNumber(n, vt, &c)) {
      Value value;
      WriteNumber(n, value.get());
      WriteElement(vt, p, *value.get());
      return true;
    }
    switch (vt) {
      case VT_I4: *static_cast<LONG*>(p) = static_cast<LONG>(c.i); break;
      case VT_R8: *static_cast<DOUBLE*>(p) = c.r; break;
      case VT_R4: *static_cast<FLOAT*>(p) = static_cast<float>(c.r); break;
      case VT_I2: *static_cast<SHORT*>(p) = static_cast<SHORT>(c.i); break;
      default: *static_cast<BYTE*>(p) = static_cast<BYTE>(c.i); break;
    }
    return true;
  }

  void Store(Expr* target, const VARIANT& value, Frame* f, bool isSet) {
    // The flag tells an automation object whether it receives a reference (Set) or a value (Let).
    const WORD flags = isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    switch (target->kind) {
      case ExprKind::Name:
        switch (target->binding) {
          case Binding::Local: case Binding::ModuleVar: {
            Variable& v = VariableOf(target, f);
            if (!target->hasArgs) {
              if (isSet) SetObject(v, value);
              else LetVariable(v, value);
              return;
            }
            const VARIANT& held = Deref(*v.value.get());
            if (SAFEARRAY* sa = ArrayIn(held)) {
              void* p = ElementPointer(sa, target->args, f);
              VARTYPE vt = VT_VARIANT;
              SafeArrayGetVartype(sa, &vt);
              // Only elements that can hold an object accept Set.
              if (isSet && vt != VT_VARIANT && vt != VT_DISPATCH) throw BasicError(kErrTypeMismatch);
              WriteElement(vt, p, value);
              return;
            }
            if (IsObjectValue(held)) {
              ArgList values(*this);
              Arguments(target->args, f, *values, true);
              // The assigned value is added last, after any index arguments, because Invoke marks
              // the last argument as the new value.
              values->emplace_back().Copy(value);
              Invoke(ObjectOf(held), DISPID_VALUE, flags, *values, nullptr);
              return;
            }
            throw BasicError(kErrSubscript);
          }
          case Binding::Global: {
            IDispatch* object = nullptr;
            DISPID id = DISPID_UNKNOWN;
            bool member = false;
            ResolveGlobal(target, &object, &id, &member);
            ArgList values(*this);
            if (target->hasArgs) Arguments(target->args, f, *values, true);
            values->emplace_back().Copy(value);
            Invoke(object, member ? id : DISPID_VALUE, flags, *values, nullptr);
            return;
          }
          default: throw BasicError(kErrWrongArguments, "Invalid assignment");
        }
      case ExprKind::Member: {
        if (target->left && IsErr(target->left.get())) {
          ErrMember(target, nullptr, f, nullptr, &value);
          return;
        }
        Value holder;
        IDispatch* object = MemberObject(target, f, holder);
        const DISPID id = MemberId(target, object);
        ArgList values(*this);
        if (target->hasArgs) Arguments(target->args, f, *values, true);
        values->emplace_back().Copy(value);
        Invoke(object, id, flags, *values, nullptr);
        return;
      }
      default: throw BasicError(kErrWrongArguments, "Invalid assignment");
    }
  }

  // ---- statements ----
  unsigned StopGeneration() const {
    // A counter supplied by the host is read directly, which keeps the test before each
    // instruction cheap; otherwise the host is asked.
    return p_.stopCounter_ ? p_.stopCounter_->load(std::memory_order_acquire) : p_.host_.StopGeneration();
  }

  void CheckStop() {
    // Runs before each instruction. A generation other than the one noted at the start of the run
    // means that a stop was requested meanwhile.
    if (StopGeneration() != p_.stopGeneration_) {
      BasicError stop(kErrUserInterrupt);
      // Without this mark, On Error Resume Next would swallow the stop and the macro would run on.
      stop.uncatchable = true;
      throw stop;
    }
    // The clock is read only on every 256th statement, and the host is called at most once per 50
    // ms.
    if ((++p_.statements_ & 255) == 0) {
      const ULONGLONG now = GetTickCount64();
      if (now - p_.lastKeepAlive_ >= 50) {
        p_.lastKeepAlive_ = now;
        p_.host_.KeepInputAlive();
        // The host call may have let a stop request in, so it is honoured now and not one
        // statement later.
        if (StopGeneration() != p_.stopGeneration_) CheckStop();
      }
    }
  }

  void Execute(Frame& f) {
    const std::vector<Instr>& code = f.proc->code;
    int pc = 0;
    // A negative index or one past the last instruction ends the procedure.
    while (pc >= 0 && pc < static_cast<int>(code.size())) {
      CheckStop();
      try {
        // If Step throws, pc is not assigned and still names the failed instruction, which the
        // handlers below depend on.
        pc = Step(code[pc], pc, f);
      } catch (BasicError& e) {
        if (e.uncatchable) {
          Locate(e, f, code[pc].line);
          throw;
        }
        // Err is filled before a handler is chosen, so it also holds the error when this frame has
        // none. Each frame the error passes sets it again with the same number and text.
        p_.err_.number = e.number;
        p_.err_.description = e.description;
        p_.err_.source = e.source.empty() ? f.module->name : e.source;
        // Execution goes on with the next instruction. If a condition fails under Resume Next,
        // that is the first one inside the block.
        if (f.resumeNext && !f.handling) {
          ++pc;
          continue;
        }
        if (f.handler >= 0 && !f.handling) {
          f.handling = true;
          f.errorPc = pc;
          pc = f.handler;
          continue;
        }
        // No handler here: the error continues to the caller's Execute, where the call instruction
        // counts as the one that failed.
        Locate(e, f, code[pc].line);
        throw;
      }
    }
    // Reaching the end inside a handler counts as having dealt with the error.
    if (f.handling) p_.err_.Clear();
  }

  void Locate(BasicError& e, const Frame& f, int line) {
    // The first frame the error passes records the place. Outer frames find line already set and
    // leave it, so the report names the origin.
    if (e.line) return;
    e.module = f.module->name;
    e.procedure = f.proc->name;
    e.line = line;
  }

  // Next of a local counter holding a plain number of its declared type,
  // with a numeric end and step: the sum stored in place as a Let stores it.
  // *next 1 to loop again, 0 to leave; false when the general way is needed.
  bool NumberForNext(const Expr* counter, Frame& f, const VARIANT& end, const VARIANT& step, int* next) {
    if (counter->kind != ExprKind::Name || counter->binding != Binding::Local || counter->hasArgs) return false;
    Variable& v = f.slots[counter->slot];
    VARIANT* held = v.value.get();
    Number c, s, e, sum, stored;
    // Comparing the slot's own tag with the number's ensures the slot holds the number itself and
    // not a reference, since the result is written straight into it.
    if (v.isConst || v.isArray || v.ref || !ReadNumber(*held, &c) || held->vt != c.vt || !ReadNumber(step, &s) ||
        !ReadNumber(end, &e))
      return false;
    if (v.type != VT_VARIANT && v.type != c.vt) return false;
    // A sum the number path can't represent is left to the general way, and the counter is still
    // unchanged at this point.
    if (!NumberOperation(BinOp::Add, c, s, &sum)) return false;
    if (v.type == VT_VARIANT) stored = sum;
    else if (!ConvertNumber(sum, v.type, &stored)) return false;
    WriteNumber(stored, held);
    // The sum is stored before the test, so the counter ends one step past the end: after For i =
    // 1 To 3, i is 4.
    const int order = CompareNumbers(stored, e);
    *next = (NumberToDouble(s) >= 0 ? order <= 0 : order >= 0) ? 1 : 0;
    return true;
  }

  // Whether the counter's value has not passed the end.
  bool InRange(const Expr* counterExpr, Frame& f, const VARIANT& end, const VARIANT& step) {
    // Reads the counter back after it was stored, so a conversion to its declared type counts in
    // the comparison. The sign of the step gives the direction, and a step of 0 counts as upward.
    Value counter;
    Number c;
    int order = 0;
    if (EvalNumber(counterExpr, &f, &c, counter)) {
      Number e;
      if (ReadNumber(end, &e)) order = CompareNumbers(c, e);
      else WriteNumber(c, counter.get()), order = Compare(*counter.get(), end);
    } else {
      order = Compare(*counter.get(), end);
    }
    return ToDouble(step) >= 0 ? order <= 0 : order >= 0;
  }

  // Executes one instruction and returns the index of the next, or -1 to leave the procedure.
  // Errors leave as exceptions, which Execute maps to the frame's handler.
  int Step(const Instr& in, int pc, Frame& f) {
    switch (in.op) {
      case Op::Nop: return pc + 1;
      case Op::Eval:
        // A call statement may keep its arguments in the instruction's own list, apart from the
        // callee's expression; explicitArgs says which applies.
        Call(in.a.get(), in.explicitArgs ? &in.list : (in.a->hasArgs ? &in.a->args : nullptr), &f, nullptr, true);
        return pc + 1;
      case Op::Let: Assign(in.a.get(), in.b.get(), &f, false); return pc + 1;
      case Op::Set: Assign(in.a.get(), in.b.get(), &f, true); return pc + 1;
      case Op::ReDim: ReDim(in, f); return pc + 1;
      case Op::Erase: {
        if (in.a->kind != ExprKind::Name || (in.a->binding != Binding::Local && in.a->binding != Binding::ModuleVar))
          throw BasicError(kErrTypeMismatch);
        Variable& v = VariableOf(in.a.get(), &f);
        VARIANT* t = Target(v.value.get());
        SAFEARRAY** slot = (t->vt & VT_BYREF) ? t->pparray : &t->parray;
        if (!(t->vt & VT_ARRAY)) throw BasicError(kErrTypeMismatch);
        // A fixed array keeps its shape: a new one with the same bounds and default elements takes
        // its place. It is built before the old one is destroyed, so a lack of memory changes
        // nothing.
        if (v.fixed) {
          std::vector<std::pair<LONG, LONG>> bounds;
          for (UINT d = 1; d <= SafeArrayGetDim(*slot); ++d) {
            LONG lo = 0, hi = 0;
            SafeArrayGetLBound(*slot, d, &lo);
            SafeArrayGetUBound(*slot, d, &hi);
            bounds.emplace_back(lo, hi);
          }
          VARTYPE vt = VT_VARIANT;
          SafeArrayGetVartype(*slot, &vt);
          SAFEARRAY* fresh = MakeArray(vt, bounds);
          SafeArrayDestroy(*slot);
          *slot = fresh;
        } else if (*slot) {
          if (FAILED(SafeArrayDestroy(*slot))) throw BasicError(kErrFixedArray);
          *slot = nullptr;
        }
        return pc + 1;
      }
      case Op::Jump: return in.target;
      // mode reverses the test: when it is set, the jump is taken on True instead of False.
      case Op::JumpIfNot: {
        Value c;
        Number n;
        if (EvalNumber(in.a.get(), &f, &n, c)) {
          if (n.vt != VT_BOOL) {
            WriteNumber(n, c.get());
          } else {
            const bool truth = n.i != 0;
            return (in.mode ? truth : !truth) ? in.target : pc + 1;
          }
        }
        ValueOfObject(c);
        // Null counts as not true in both modes: the plain form jumps and the reversed form goes
        // on.
        if (Deref(*c.get()).vt == VT_NULL) return in.mode ? pc + 1 : in.target;
        const bool truth = ToBool(*c.get());
        return (in.mode ? truth : !truth) ? in.target : pc + 1;
      }
      case Op::ForInit: {
        // Start, end and step are evaluated once, before the counter is assigned, so For i = 1 To
        // i uses the old i as its end and later changes to those variables don't affect the loop.
        Value start, end, step = Value::Short(1);
        Eval(in.b.get(), &f, start);
        Eval(in.c.get(), &f, end);
        if (in.d) Eval(in.d.get(), &f, step);
        ValueOfObject(start);
        ValueOfObject(end);
        ValueOfObject(step);
        Store(in.a.get(), *start.get(), &f, false);
        // Two neighbouring hidden slots carry the loop: the end in the first, the step in the
        // second. ForNext reads them by the same numbers.
        f.slots[in.slot].value = std::move(end);
        f.slots[in.slot + 1].value = std::move(step);
        // A start already past the end skips the body, though the counter keeps the start value.
        return InRange(in.a.get(), f, *f.slots[in.slot].value.get(), *f.slots[in.slot + 1].value.get()) ? pc + 1 : in.target;
      }
      case Op::ForNext: {
        // A ForNext jumps back to the first instruction of the body, and ForInit stands right
        // before it, so the counter expression is found there. Code that arranges instructions
        // must keep the two adjacent.
        const Instr& init = f.proc->code[in.target - 1];
        const Value& step = f.slots[in.slot + 1].value;
        int again = 0;
        if (NumberForNext(init.a.get(), f, *f.slots[in.slot].value.get(), *step.get(), &again))
          return again ? in.target : pc + 1;
        Value counter, next;
        Number c, s, sum;
        // The general way: the counter stored as a Let stores it, then compared.
        const bool number = EvalNumber(init.a.get(), &f, &c, counter);
        if (number && ReadNumber(*step.get(), &s) && NumberOperation(BinOp::Add, c, s, &sum)) {
          WriteNumber(sum, next.get());
        } else {
          if (number) WriteNumber(c, counter.get());
          next = Binary(BinOp::Add, *counter.get(), *step.get());
        }
        // Goes through Store, so a sum too large for the counter's type raises an error here, with
        // the counter unchanged.
        Store(init.a.get(), *next.get(), &f, false);
        return InRange(init.a.get(), f, *f.slots[in.slot].value.get(), *step.get()) ? in.target : pc + 1;
      }
      case Op::ForEachInit: {
        Value items;
        Eval(in.b.get(), &f, items);
        SAFEARRAY* sa = ArrayIn(*items.get());
        // Only arrays can be iterated: an object raises 438 and other values raise 13.
        if (!sa) throw BasicError(IsObjectValue(*items.get()) ? kErrNoSuchMember : kErrTypeMismatch);
        // The first hidden slot keeps the array for the length of the loop; the second counts the
        // elements already visited.
        f.slots[in.slot].value = std::move(items);
        f.slots[in.slot + 1].value = Value::Int(0);
        return NextElement(in.a.get(), in.slot, f) ? pc + 1 : in.target;
      }
      case Op::ForEachNext: {
        const Instr& init = f.proc->code[in.target - 1];
        return NextElement(init.a.get(), in.slot, f) ? in.target : pc + 1;
      }
      // The subject of Select Case is evaluated once and kept in a hidden slot, so its side
      // effects don't repeat for each Case.
      case Op::SelectStore: {
        Value v;
        Eval(in.a.get(), &f, v);
        ValueOfObject(v);
        f.slots[in.slot].value = std::move(v);
        return pc + 1;
      }
      case Op::CaseTest: {
        const VARIANT& v = *f.slots[in.slot].value.get();
        // Clauses are tried from left to right and the first hit enters the block, so the
        // expressions after it are not evaluated.
        for (const CaseClause& c : in.cases) {
          Value a;
          Eval(c.a.get(), &f, a);
          ValueOfObject(a);
          bool hit = false;
          if (c.kind == CaseClause::Value) {
            hit = Compare(v, *a.get()) == 0;
          } else if (c.kind == CaseClause::Range) {
            Value b;
            Eval(c.b.get(), &f, b);
            ValueOfObject(b);
            // Both ends belong to the range: Case 1 To 5 matches 1 and 5. If the lower end is
            // above the upper, nothing matches.
            hit = Compare(v, *a.get()) >= 0 && Compare(v, *b.get()) <= 0;
          } else {
            hit = ToBool(*Binary(c.op, v, *a.get()).get());
          }
          if (hit) return pc + 1;
        }
        return in.target;
      }
      case Op::WithBegin: {
        Value v;
        Eval(in.a.get(), &f, v);
        // Called only for its checks: Nothing or a value that is no object fails at the With line
        // and not at the first member used inside.
        ObjectOf(*v.get());
        f.slots[in.slot].value = std::move(v);
        return pc + 1;
      }
      // Releases the object when the block ends instead of when the procedure returns.
      case Op::WithEnd: f.slots[in.slot].value.Clear(); return pc + 1;
      // Mode 1 sets a handler and mode 2 skips failed statements; other modes switch both off.
      // Each form also ends handling and clears Err, so a new error can be caught again.
      case Op::OnError:
        f.handler = in.mode == 1 ? in.target : -1;
        f.resumeNext = in.mode == 2;
        f.handling = false;
        p_.err_.Clear();
        return pc + 1;
      // Mode 0 repeats the failed instruction, mode 1 goes on after it and otherwise a label is
      // the target. Handling ends here, so a repeated instruction that fails again re-enters the
      // handler.
      case Op::Resume: {
        if (!f.handling) throw BasicError(kErrResumeWithoutError);
        f.handling = false;
        p_.err_.Clear();
        if (in.mode == 0) return f.errorPc;
        if (in.mode == 1) return f.errorPc + 1;
        return in.target;
      }
      case Op::ExitProc:
        // Done here because handling is reset next, and Execute's own check after the loop would
        // no longer see it.
        if (f.handling) p_.err_.Clear();
        f.handling = false;
        return -1;
      // EndRun is not a BasicError, so no On Error handler sees it; it unwinds to Guarded.
      case Op::End: throw EndRun{};
      case Op::Print: Print(in, f); return pc + 1;
      case Op::RaiseCompile: throw BasicError(kErrNotDefined);
    }
    return pc + 1;
  }

  bool NextElement(Expr* var, int slot, Frame& f) {
    // Expects the slots as ForEachInit left them, with an array in the first. Elements are taken
    // in storage order, so with two dimensions the first subscript moves fastest.
    SAFEARRAY* sa = ArrayIn(*f.slots[slot].value.get());
    LONG& index = f.slots[slot + 1].value.get()->lVal;
    ULONG count = 1;
    for (UINT d = 0; d < sa->cDims; ++d) count *= sa->rgsabound[d].cElements;
    if (static_cast<ULONG>(index) >= count) return false;
    VARTYPE vt = VT_VARIANT;
    SafeArrayGetVartype(sa, &vt);
    void* p = static_cast<BYTE*>(sa->pvData) + static_cast<size_t>(index) * sa->cbElements;
    // Advanced before the element is stored, so an error in the store under Resume Next does not
    // deliver the same element again.
    ++index;
    Value element;
    ReadElement(sa, p, element.get());
    // Objects are assigned as by Set, because a Let would put their default member into the loop
    // variable.
    Store(var, *element.get(), &f, IsObjectValue(*element.get()));
    return true;
  }

  void ReDim(const Instr& in, Frame& f) {
    Expr* name = in.a.get();
    if (name->binding != Binding::Local && name->binding != Binding::ModuleVar) throw BasicError(kErrTypeMismatch);
    Variable& v = VariableOf(name, &f);
    if (v.fixed) throw BasicError(kErrFixedArray);
    // A variable can be dimensioned if it was declared as an array or is a Variant, which then
    // comes to hold one.
    if (!v.isArray && v.type != VT_VARIANT) throw BasicError(kErrTypeMismatch);
    std::vector<std::pair<LONG, LONG>> bounds;
    // The list holds lower and upper bounds in turn, and a missing lower bound is 0.
    for (size_t i = 0; i + 1 < in.list.size(); i += 2)
      bounds.emplace_back(in.list[i] ? EvalLong(in.list[i].get(), &f) : 0, EvalLong(in.list[i + 1].get(), &f));
    VARIANT* t = Target(v.value.get());
    const bool byRef = (t->vt & VT_BYREF) != 0;
    // Where the array pointer lives: in the caller's storage, in this variable, or nowhere when a
    // Variant holds no array yet.
    SAFEARRAY** slot = byRef ? t->pparray : (t->vt & VT_ARRAY) ? &t->parray : nullptr;
    VARTYPE elem = v.isArray ? ElementType(v.type) : in.type.vt;
    // An existing array keeps its element type whatever the ReDim says. Otherwise the type comes
    // from the reference, the declaration or the ReDim's own As clause.
    if (slot && *slot) SafeArrayGetVartype(*slot, &elem);
    else if (byRef && (t->vt & VT_ARRAY)) elem = t->vt & ~(VT_ARRAY | VT_BYREF);
    if (in.preserve && slot && *slot) {
      SAFEARRAY* sa = *slot;
      // Preserve may change only the upper bound of the last dimension, since that keeps the
      // stored elements in place. From (1 To 3, 1 To 5), the bounds (1 To 3, 1 To 8) work, while
      // (1 To 4, 1 To 5) raises error 9.
      if (SafeArrayGetDim(sa) != bounds.size()) throw BasicError(kErrSubscript);
      for (size_t d = 0; d + 1 < bounds.size(); ++d) {
        LONG lo = 0, hi = 0;
        SafeArrayGetLBound(sa, static_cast<UINT>(d + 1), &lo);
        SafeArrayGetUBound(sa, static_cast<UINT>(d + 1), &hi);
        if (lo != bounds[d].first || hi != bounds[d].second) throw BasicError(kErrSubscript);
      }
      SAFEARRAY* fresh = MakeArray(elem, bounds);  // checks the size
      SafeArrayDestroy(fresh);
      SAFEARRAYBOUND last{static_cast<ULONG>(bounds.back().second - bounds.back().first + 1), bounds.back().first};
      LONG oldLo = 0;
      SafeArrayGetLBound(sa, static_cast<UINT>(bounds.size()), &oldLo);
      if (oldLo != last.lLbound) throw BasicError(kErrSubscript);
      const HRESULT hr = SafeArrayRedim(sa, &last);
      if (FAILED(hr)) throw BasicError(hr == E_OUTOFMEMORY ? kErrOutOfMemory : kErrFixedArray);
      // Resizing leaves new string elements null, but the language's strings start empty, so the
      // gaps are filled and the old strings kept.
      if (elem == VT_BSTR) {
        BSTR* data = static_cast<BSTR*>(sa->pvData);
        ULONG count = 1;
        for (UINT d = 0; d < sa->cDims; ++d) count *= sa->rgsabound[d].cElements;
        for (ULONG i = 0; i < count; ++i)
          if (!data[i]) data[i] = EmptyBstr();
      }
      return;
    }
    SAFEARRAY* fresh = MakeArray(elem, bounds);
    if (slot) {
      // The new array already exists here, so a failure to build it has left the old one in place.
      // A locked array can't be destroyed, and the new one is then dropped.
      if (*slot && FAILED(SafeArrayDestroy(*slot))) {
        SafeArrayDestroy(fresh);
        throw BasicError(kErrFixedArray);
      }
      *slot = fresh;
      return;
    }
    SetArray(t, fresh);
  }

  static std::string PrintText(const VARIANT& v) {
    const VARIANT& d = Deref(v);
    const VARTYPE t = d.vt & ~VT_BYREF;
    if (t == VT_NULL) return "Null";
    if (t == VT_EMPTY) return "";
    if (t == VT_ERROR) return "Error " + std::to_string(d.scode);
    std::string s = ToText(v);
    // Numbers reserve a column for the sign and end with a space: 5 prints as " 5 " and -5 as "-5
    // ". Booleans and dates are printed without this padding.
    if (IsNumeric(v) && t != VT_BOOL && t != VT_DATE) {
      if (s.empty() || s[0] != '-') s = " " + s;
      s += " ";
    }
    return s;
  }

  void Print(const Instr& in, Frame& f) {
    std::string line;
    for (size_t i = 0; i < in.list.size(); ++i) {
      if (in.list[i]) {
        Value v;
        Eval(in.list[i].get(), &f, v);
        ValueOfObject(v);
        line += PrintText(*v.get());
      }
      // A comma moves on to the next zone of 14 columns: a text of 5 characters gets 9 spaces, and
      // one of exactly 14 gets another 14, so there is always a gap.
      if (in.separators[i] == ',') line.append(14 - line.size() % 14, ' ');
    }
    // A last ';' or ',' keeps the line open for the next Print.
    if (!in.separators.empty() && in.separators.back() != 0) {
      p_.printPending_ += line;
      return;
    }
    // Text held back by earlier open Print statements comes first, then the whole line goes to the
    // host.
    line = p_.printPending_ + line;
    p_.printPending_.clear();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    p_.host_.Print(line);
  }

 private:
  Program& p_;
  std::vector<std::unique_ptr<std::vector<Value>>> lists_;  // ArgList's pool
  // Number of lists in use, and so the index of the next free one.
  size_t level_ = 0;
};

// ---- Program ----

Program::Program(RuntimeHost& host) : host_(host) {}
// Defined here because the module state holds Variables, a type that is complete only from its
// definition above.
Program::~Program() = default;

Module* Program::AddModule(std::unique_ptr<Module> module) {
  // A module of the same name is replaced. The returned pointer stays valid until that module is
  // removed or replaced in turn.
  RemoveModule(module->name);
  modules_.push_back(std::move(module));
  // Names in other modules may now resolve differently, so everything is bound again before the
  // next run.
  bound_ = false;
  return modules_.back().get();
}

bool Program::RemoveModule(const std::string& name) {
  for (auto it = modules_.begin(); it != modules_.end(); ++it)
    if (SameName((*it)->name, name)) {
      // The variables are dropped first, since the module's address is their key.
      moduleState_.erase(it->get());
      modules_.erase(it);
      bound_ = false;
      return true;
    }
  return false;
}

Module* Program::FindModule(const std::string& name) const {
  for (const auto& m : modules_)
    if (SameName(m->name, name)) return m.get();
  return nullptr;
}

Procedure* Program::FindProcedure(Module* module, const std::string& name) const {
  if (!module) return nullptr;
  for (const auto& p : module->procedures)
    if (SameName(p->name, name)) return p.get();
  return nullptr;
}

// Forgets all module variables and Err, so the next run initialises afresh. This is what End does
// to the outermost run.
void Program::ResetState() {
  moduleState_.clear();
  initialised_ = false;
  err_.Clear();
}

void Program::Bind(std::string* failing) {
  if (bound_) return;
  // Binding fills each name's resolution; a change of modules binds again
  // from scratch, so parsed modules are re-bound by clearing their marks.
  for (auto& m : modules_) {
    try {
      BindModule(*m);
    } catch (const CompileError&) {
      // Tells the caller which module did not bind. bound_ stays false, so the next run tries
      // again.
      if (failing) *failing = m->name;
      throw;
    }
  }
  bound_ = true;
}

namespace {

void ClearBinding(Expr* e) {
  if (!e) return;
  e->binding = Binding::Unbound;
  // Drops the remembered class so MemberId looks the name up again.
  e->cachedClass = nullptr;
  ClearBinding(e->left.get());
  ClearBinding(e->right.get());
  for (auto& a : e->args) ClearBinding(a.get());
}

template <class F>
void EachExpr(Procedure& p, F f) {
  // Visits the root of each expression a procedure holds, null ones included, so f must accept
  // null and descend by itself.
  for (VarDecl& d : p.locals) {
    f(d.constValue.get());
    for (auto& [lo, hi] : d.bounds) f(lo.get()), f(hi.get());
  }
  for (Param& prm : p.params) f(prm.defaultValue.get());
  for (Instr& i : p.code) {
    f(i.a.get()), f(i.b.get()), f(i.c.get()), f(i.d.get());
    for (auto& e : i.list) f(e.get());
    for (auto& c : i.cases) f(c.a.get()), f(c.b.get());
  }
}

}  // namespace

void Program::BindModule(Module& m) {
  for (VarDecl& d : m.vars) {
    ClearBinding(d.constValue.get());
    // Bound without a procedure: module declarations can't use locals, and an unknown name is an
    // error instead of an implicit variable.
    BindExpr(m, nullptr, d.constValue.get());
    for (auto& [lo, hi] : d.bounds) BindExpr(m, nullptr, lo.get()), BindExpr(m, nullptr, hi.get());
    // Resolves the class name to the interface that SetObject later checks against.
    if (d.type.vt == VT_DISPATCH && !d.type.className.empty() && !host_.FindClass(LowerName(d.type.className), &d.type.iid))
      throw CompileError("User-defined type not defined: " + d.type.className, d.line);
  }
  for (auto& p : m.procedures) {
    // Implicit variables found earlier are dropped before binding again.
    EachExpr(*p, [](Expr* e) { ClearBinding(e); });
    BindProcedure(m, *p);
  }
}

void Program::BindProcedure(Module& m, Procedure& p) {
  // Class names are resolved for parameters, result, locals and ReDim before any expression is
  // bound, so an unknown type is reported ahead of an unknown variable.
  auto check = [&](TypeSpec& t, int line) {
    if (t.vt == VT_DISPATCH && !t.className.empty() && !host_.FindClass(LowerName(t.className), &t.iid))
      throw CompileError("User-defined type not defined: " + t.className, line);
  };
  for (Param& prm : p.params) check(prm.type, p.startLine);
  check(p.returnType, p.startLine);
  for (VarDecl& d : p.locals) check(d.type, d.line);
  for (Instr& i : p.code) {
    if (i.op == Op::ReDim) check(i.type, i.line);
  }
  EachExpr(p, [&](Expr* e) { BindExpr(m, &p, e); });
}

void Program::BindExpr(Module& m, Procedure* p, Expr* e) {
  if (!e) return;
  // Binds the parts before the name itself. The order of the tests below sets what hides what:
  // locals, this module, public names of other modules, Err, built-ins, constants, host globals
  // and last an implicit variable.
  BindExpr(m, p, e->left.get());
  BindExpr(m, p, e->right.get());
  for (auto& a : e->args) BindExpr(m, p, a.get());
  // A name already bound is left alone, which is why binding again needs ClearBinding first.
  if (e->kind != ExprKind::Name || e->binding != Binding::Unbound) return;
  std::string name = LowerName(e->text);
  // The string suffix does not count in the lookup, so Left$ finds the same entry as Left.
  if (!name.empty() && name.back() == '$') name.pop_back();
  // Locals (a function's own name with arguments is a call of it).
  if (p) {
    for (size_t s = 0; s < p->slotNames.size(); ++s)
      if (p->slotNames[s] == name && !(static_cast<int>(s) == p->resultSlot && e->hasArgs)) {
        e->binding = Binding::Local;
        e->slot = static_cast<int>(s);
        return;
      }
  }
  // Searches one module, variables before procedures. Private names count only in the module that
  // owns them.
  auto moduleVar = [&](Module& owner, bool needPublic) {
    for (size_t v = 0; v < owner.vars.size(); ++v)
      if (LowerName(owner.vars[v].name) == name && (!needPublic || owner.vars[v].isPublic)) {
        e->binding = Binding::ModuleVar;
        e->module = &owner;
        e->slot = static_cast<int>(v);
        return true;
      }
    for (auto& proc : owner.procedures)
      if (LowerName(proc->name) == name && (!needPublic || proc->isPublic)) {
        e->binding = Binding::Procedure;
        e->module = &owner;
        e->procedure = proc.get();
        return true;
      }
    return false;
  };
  if (moduleVar(m, false)) return;
  for (auto& other : modules_)
    if (other.get() != &m && moduleVar(*other, true)) return;
  if (name == "err") {
    e->binding = Binding::Builtin;
    e->builtin = -2;
    return;
  }
  const int builtin = FindBuiltin(name);
  if (builtin >= 0) {
    e->binding = Binding::Builtin;
    e->builtin = builtin;
    return;
  }
  Value constant;
  // The value is stored once, and the expression keeps its index, so reading a constant at run
  // time needs no lookup by name.
  if (FindBuiltinConstant(name, &constant) || host_.FindConstant(name, constant.get())) {
    e->binding = Binding::Const;
    e->slot = static_cast<int>(constants_.size());
    constants_.push_back(std::move(constant));
    return;
  }
  IDispatch* object = nullptr;
  DISPID id = DISPID_UNKNOWN;
  bool member = false;
  // Asked only to learn whether the name exists. The object is released again, and ResolveGlobal
  // fetches it once in each run.
  if (host_.FindGlobal(e->text, &object, &id, &member)) {
    if (object) object->Release();
    e->binding = Binding::Global;
    return;
  }
  // Implicit variables need a procedure to live in and a module without Option Explicit. A name
  // with arguments can't be one either, so the next test reports it as an undefined procedure.
  if (!p || m.optionExplicit) throw CompileError("Variable not defined: " + e->text, e->line);
  if (e->hasArgs) throw CompileError("Sub or Function not defined: " + e->text, e->line);
  // An implicit Variant of the procedure.
  p->slotNames.push_back(name);
  e->binding = Binding::Local;
  // The new slot must equal the name's position in slotNames, because the search for locals uses
  // that position as the slot number. Both lists must therefore grow together.
  e->slot = p->slotCount++;
}

void Program::InitialiseModules() {
  if (initialised_) return;
  Interpreter in(*this);
  // All modules get their slots before any initialiser runs, since an initialiser may read a
  // variable of another module. Such a variable is still Empty if its own turn comes later.
  for (auto& m : modules_) {
    auto& state = moduleState_[m.get()];
    state.clear();
    state.resize(m->vars.size());
  }
  // Set before the initialisers run, so a run started from within one of them does not start over.
  initialised_ = true;
  for (auto& m : modules_) {
    auto& state = moduleState_[m.get()];
    for (size_t v = 0; v < m->vars.size(); ++v) in.InitVariable(state[v], m->vars[v], nullptr);
  }
}

// Runs body and turns the exceptions caught below into a result, so a macro error reaches the host
// as data.
RunResult Program::Guarded(const std::function<void()>& body) {
  RunResult r;
  // A run the host starts during another shares that run's serial number, stop generation and held
  // objects; only the outermost sets them up and clears them.
  const bool outermost = depth_ == 0;
  if (outermost) {
    // The new number makes the global objects cached in expressions by earlier runs count as
    // stale.
    ++runSerial_;
    stopGeneration_ = host_.StartGeneration();
    stopCounter_ = host_.StopCounter();
    lastKeepAlive_ = GetTickCount64();
  }
  try {
    body();
  } catch (const BasicError& e) {
    r.ok = false;
    r.stopped = e.uncatchable;
    r.number = e.number;
    r.description = e.description;
    r.module = e.module;
    r.procedure = e.procedure;
    r.line = e.line;
  } catch (const EndRun&) {
    r.ended = true;
    // End in a nested run leaves the module variables alone, because the outer run is still using
    // them.
    if (outermost) ResetState();
  } catch (const std::bad_alloc&) {
    r.ok = false;
    r.number = kErrOutOfMemory;
    r.description = ErrorText(kErrOutOfMemory);
  }
  // Gives back the global objects. The pointers cached in expressions are not reset, but the next
  // run's new serial number keeps them from being used.
  if (outermost) runObjects_.clear();
  // Text left open by a last Print with ';' or ',' is still shown, even when the run ended in an
  // error.
  if (outermost && !printPending_.empty()) {
    std::string line;
    line.swap(printPending_);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    host_.Print(line);
  }
  return r;
}

RunResult Program::Run(Module* module, Procedure* procedure) { return Call(module, procedure, {}, nullptr); }

RunResult Program::Call(Module* module, Procedure* procedure, std::vector<Value> args, Value* result) {
  return Guarded([&] {
    // Binding must come first, since initialisers are evaluated through bound names and the call
    // needs the final slot counts.
    Bind();
    InitialiseModules();
    Interpreter in(*this);
    // There is no calling frame, so the arguments go in as ready values.
    in.CallProcedure(module, procedure, nullptr, nullptr, &args, result);
  });
}

RunResult Program::ExecuteLine(Module& line) {
  return Guarded([&] {
    Bind();
    InitialiseModules();
    // The line's module is not in the Program's list, so Bind does not reach it and it is bound
    // here. Implicit variables it creates live in its frame and are gone when the line ends.
    for (auto& p : line.procedures) BindProcedure(line, *p);
    Interpreter in(*this);
    // Expects at least one procedure in the module and runs the first.
    in.CallProcedure(&line, line.procedures.front().get(), nullptr, nullptr, nullptr, nullptr);
  });
}

}  // namespace yrel::vba::basic
