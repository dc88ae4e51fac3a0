#pragma once
// A dialog's menu as the user-interface editor edits it: items by 0-based
// position, each with a text, a command name, a shortcut text, a nesting
// level and a separator flag, and the locked flag (an unlocked menu shows
// every item). The slot order is a contract.
#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"
#include "platform/com/VarType.h"

struct IYrelDialogMenu : IUnknown {
  STDMETHOD(InsertItem)(LONG index) PURE;
  STDMETHOD(RemoveItem)(LONG index) PURE;
  STDMETHOD(GetCount)(LONG* count) PURE;
  STDMETHOD(Rebuild)() PURE;
  STDMETHOD(GetText)(LONG index, BSTR* text) PURE;
  STDMETHOD(SetText)(LONG index, BSTR text) PURE;
  STDMETHOD(GetCommand)(LONG index, BSTR* command) PURE;
  STDMETHOD(SetCommand)(LONG index, BSTR command) PURE;
  STDMETHOD(GetShortcut)(LONG index, BSTR* shortcut) PURE;
  STDMETHOD(SetShortcut)(LONG index, BSTR shortcut) PURE;
  STDMETHOD(GetLevel)(LONG index, LONG* level) PURE;
  STDMETHOD(SetLevel)(LONG index, LONG level) PURE;
  STDMETHOD(GetSeparator)(LONG index, VARIANT_BOOL* separator) PURE;
  STDMETHOD(SetSeparator)(LONG index, VARIANT_BOOL separator) PURE;
  STDMETHOD(GetLocked)(VARIANT_BOOL* locked) PURE;
  STDMETHOD(SetLocked)(VARIANT_BOOL locked) PURE;

 protected:
  ~IYrelDialogMenu() = default;
};
YREL_DECLARE_IID(IYrelDialogMenu, 0x65B7A887, 0x4914, 0x4B36, 0x91, 0xAD, 0x69, 0x35, 0x3A, 0xFC, 0x7D, 0x9D);
