#pragma once
// Type information read from the DISPID tables, in place of type libraries:
// enough for a client that asks an object for its members' names, kinds and
// argument types (GetTypeAttr, GetFuncDesc, GetNames, GetIDsOfNames,
// GetDocumentation, Invoke) and for a class's default and source interfaces
// (GetRefTypeOfImplType, GetImplTypeFlags, GetRefTypeInfo). Members a type
// library would add beyond that answer E_NOTIMPL. Records handed out are
// CoTaskMemAlloc blocks freed with the matching Release call.
#include "platform/com/DispatchTable.h"
#include "platform/com/TypeHelp.h"

struct ITypeLib;
struct ITypeComp;

typedef DWORD HREFTYPE;

typedef enum tagTYPEKIND {
  TKIND_ENUM = 0,
  TKIND_RECORD,
  TKIND_MODULE,
  TKIND_INTERFACE,
  TKIND_DISPATCH,
  TKIND_COCLASS,
  TKIND_ALIAS,
  TKIND_UNION,
  TKIND_MAX
} TYPEKIND;

typedef enum tagFUNCKIND { FUNC_VIRTUAL = 0, FUNC_PUREVIRTUAL, FUNC_NONVIRTUAL, FUNC_STATIC, FUNC_DISPATCH } FUNCKIND;

typedef enum tagINVOKEKIND {
  INVOKE_FUNC = 1,
  INVOKE_PROPERTYGET = 2,
  INVOKE_PROPERTYPUT = 4,
  INVOKE_PROPERTYPUTREF = 8
} INVOKEKIND;

typedef enum tagCALLCONV { CC_FASTCALL = 0, CC_CDECL = 1, CC_STDCALL = 4 } CALLCONV;

#define PARAMFLAG_NONE 0x00
#define PARAMFLAG_FIN 0x01
#define PARAMFLAG_FOUT 0x02
#define PARAMFLAG_FLCID 0x04
#define PARAMFLAG_FRETVAL 0x08
#define PARAMFLAG_FOPT 0x10
#define PARAMFLAG_FHASDEFAULT 0x20

#define IMPLTYPEFLAG_FDEFAULT 0x1
#define IMPLTYPEFLAG_FSOURCE 0x2
#define IMPLTYPEFLAG_FRESTRICTED 0x4

#define TYPEFLAG_FAPPOBJECT 0x01
#define TYPEFLAG_FCANCREATE 0x02
#define TYPEFLAG_FHIDDEN 0x10
#define TYPEFLAG_FDUAL 0x40
#define TYPEFLAG_FOLEAUTOMATION 0x100
#define TYPEFLAG_FDISPATCHABLE 0x1000

#define MEMBERID_NIL DISPID_UNKNOWN

typedef struct tagTYPEDESC {
  union {
    struct tagTYPEDESC* lptdesc;
    HREFTYPE hreftype;
  };
  VARTYPE vt;
} TYPEDESC;

typedef struct tagIDLDESC {
  ULONG_PTR dwReserved;
  USHORT wIDLFlags;
} IDLDESC;

typedef struct tagPARAMDESC {
  void* pparamdescex;
  USHORT wParamFlags;
} PARAMDESC;

typedef struct tagELEMDESC {
  TYPEDESC tdesc;
  union {
    IDLDESC idldesc;
    PARAMDESC paramdesc;
  };
} ELEMDESC;

typedef struct tagFUNCDESC {
  MEMBERID memid;
  SCODE* lprgscode;
  ELEMDESC* lprgelemdescParam;
  FUNCKIND funckind;
  INVOKEKIND invkind;
  CALLCONV callconv;
  SHORT cParams;
  SHORT cParamsOpt;
  SHORT oVft;
  SHORT cScodes;
  ELEMDESC elemdescFunc;
  WORD wFuncFlags;
} FUNCDESC;

typedef struct tagVARDESC VARDESC;

typedef struct tagTYPEATTR {
  GUID guid;
  LCID lcid;
  DWORD dwReserved;
  MEMBERID memidConstructor;
  MEMBERID memidDestructor;
  LPOLESTR lpstrSchema;
  ULONG cbSizeInstance;
  TYPEKIND typekind;
  WORD cFuncs;
  WORD cVars;
  WORD cImplTypes;
  WORD cbSizeVft;
  WORD cbAlignment;
  WORD wTypeFlags;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  TYPEDESC tdescAlias;
  IDLDESC idldescType;
} TYPEATTR;

struct ITypeInfo : IUnknown {
  STDMETHOD(GetTypeAttr)(TYPEATTR** attr) PURE;
  STDMETHOD(GetTypeComp)(ITypeComp** comp) PURE;
  STDMETHOD(GetFuncDesc)(UINT index, FUNCDESC** desc) PURE;
  STDMETHOD(GetVarDesc)(UINT index, VARDESC** desc) PURE;
  STDMETHOD(GetNames)(MEMBERID memid, BSTR* names, UINT maxNames, UINT* count) PURE;
  STDMETHOD(GetRefTypeOfImplType)(UINT index, HREFTYPE* ref) PURE;
  STDMETHOD(GetImplTypeFlags)(UINT index, INT* flags) PURE;
  STDMETHOD(GetIDsOfNames)(LPOLESTR* names, UINT count, MEMBERID* memids) PURE;
  STDMETHOD(Invoke)(PVOID instance, MEMBERID memid, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* excepInfo, UINT* argErr) PURE;
  STDMETHOD(GetDocumentation)(MEMBERID memid, BSTR* name, BSTR* doc, DWORD* helpContext, BSTR* helpFile) PURE;
  STDMETHOD(GetDllEntry)(MEMBERID memid, INVOKEKIND kind, BSTR* dll, BSTR* name, WORD* ordinal) PURE;
  STDMETHOD(GetRefTypeInfo)(HREFTYPE ref, ITypeInfo** typeInfo) PURE;
  STDMETHOD(AddressOfMember)(MEMBERID memid, INVOKEKIND kind, PVOID* address) PURE;
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, PVOID* object) PURE;
  STDMETHOD(GetMops)(MEMBERID memid, BSTR* mops) PURE;
  STDMETHOD(GetContainingTypeLib)(ITypeLib** library, UINT* index) PURE;
  STDMETHOD_(void, ReleaseTypeAttr)(TYPEATTR* attr) PURE;
  STDMETHOD_(void, ReleaseFuncDesc)(FUNCDESC* desc) PURE;
  STDMETHOD_(void, ReleaseVarDesc)(VARDESC* desc) PURE;

 protected:
  ~ITypeInfo() = default;
};
typedef ITypeInfo* LPTYPEINFO;
YREL_DECLARE_IID(ITypeInfo, 0x00020401, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

#define GUIDKIND_DEFAULT_SOURCE_DISP_IID 1

struct IProvideClassInfo : IUnknown {
  STDMETHOD(GetClassInfo)(ITypeInfo** typeInfo) PURE;

 protected:
  ~IProvideClassInfo() = default;
};
YREL_DECLARE_IID(IProvideClassInfo, 0xB196B283, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

struct IProvideClassInfo2 : IProvideClassInfo {
  STDMETHOD(GetGUID)(DWORD kind, GUID* guid) PURE;

 protected:
  ~IProvideClassInfo2() = default;
};
YREL_DECLARE_IID(IProvideClassInfo2, 0xA6BC3AC0, 0xDBAA, 0x11CE, 0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);

namespace yrel::com {

// A class as its type information describes it.
struct CoClassDescription {
  const char* name;
  CLSID clsid;
  const DispatchInterface* defaultInterface;  // may be null
  const DispatchInterface* defaultSource;     // may be null
  const char* help = nullptr;                 // GetDocumentation's doc string of the class
  bool creatable = true;                      // false: only handed out by another object
};

// New type information (one reference) for a dispatch table.
// help, when given, answers GetDocumentation's doc strings; it must outlive the type information.
HRESULT CreateInterfaceTypeInfo(const DispatchInterface& table, ITypeInfo** typeInfo,
                                const InterfaceHelp* help = nullptr);
HRESULT CreateClassTypeInfo(const CoClassDescription& coclass, ITypeInfo** typeInfo);

}  // namespace yrel::com
