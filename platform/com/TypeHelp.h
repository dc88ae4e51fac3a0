#pragma once
// The help strings and class names a type library would carry, which the
// type information of TypeInfo.h answers: an interface's DispatchHelpOf and
// a class's CoClassHelpOf, specialised beside their declarations. Apart from
// TypeInfo.h so that an interface's declaration does not bring in the type
// information's interfaces (whose member names the window layer's macros
// rename when it comes first).
#include <span>

#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"

namespace yrel::com {

// The help strings a type library would carry for an interface: its own and
// its members' (by DISPID; a member left out has none). A hidden interface
// is one object browsers leave out of their lists.
struct MemberHelp {
  DISPID dispid;
  const char* text;
};
struct InterfaceHelp {
  const char* text;
  std::span<const MemberHelp> members;
  bool hidden = false;
};

// An interface's help strings; specialised beside the interface's declaration.
template <class Interface>
struct DispatchHelpOf {
  static const InterfaceHelp* Get() { return nullptr; }
};

// A class's name and help string as a type library would give them;
// specialised beside the class's CLSID. A specialisation may add
// `static constexpr bool creatable = false` for a class that clients cannot
// create, only receive from another object.
template <const CLSID* Clsid>
struct CoClassHelpOf {
  static constexpr const char* name = nullptr;
  static constexpr const char* text = nullptr;
};

}  // namespace yrel::com
