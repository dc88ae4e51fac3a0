#pragma once
// Calling through IDispatch from C++: the arguments are given in call order
// and turned around into DISPPARAMS here; a property put names its value
// DISPID_PROPERTYPUT. Any thread that may call the object.
#include "platform/com/Dispatch.h"

namespace yrel::com {

// args[0] is the first parameter. result may be null. locale is the one
// the call names (the user's default unless the caller gives one).
HRESULT DispatchInvoke(IDispatch* object, DISPID dispid, WORD flags, const VARIANT* args, UINT count, VARIANT* result,
                       EXCEPINFO* excepInfo = nullptr, UINT* argErr = nullptr, LCID locale = LOCALE_USER_DEFAULT);
// The DISPID of a member name; DISP_E_UNKNOWNNAME when the object has none.
HRESULT DispatchIdOfName(IDispatch* object, const char16_t* name, DISPID* dispid);

}  // namespace yrel::com
