/*
 * Plays the server and client sides of the command interfaces for tests. Each command call on the
 * server is recorded first and then answered from the public fields a test has set, so calls that
 * fail are counted too. The client logs its notifications as text in the order they arrive. Both,
 * and the counted distributor, share one QueryInterface helper.
 */
#include "main/distributor/testing/ScriptedCommandServer.h"

#include <type_traits>

#include "platform/com/Bstr.h"

using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

namespace yrel::testing {

namespace {
template <class I, class Self>
HRESULT AnswerFor(Self* self, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == __uuidof(I) || (iid == IID_IDispatch && !std::is_same_v<I, IYrelCommandClient>)) {
    *object = static_cast<I*>(self);
    self->AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// Keeps "no answer set" apart from an answer of zero: an empty optional gives E_NOTIMPL and leaves
// *out unwritten.
template <class T, class U>
HRESULT Give(const std::optional<T>& answer, U* out) {
  if (!answer) return E_NOTIMPL;
  *out = *answer;
  return S_OK;
}
}  // namespace

STDMETHODIMP ScriptedCommandServer::QueryInterface(REFIID iid, void** object) { return AnswerFor<IYrelCommandServer>(this, iid, object); }

// The argument is left out when empty: handle 3 with "7" gives "SetLongValue(3,7)", without one
// "GetColor(3)". An empty string passed to SetStringValue therefore looks like a call without
// argument.
void ScriptedCommandServer::Record(const std::string& name, LONG handle, const std::string& argument) {
  calls.push_back(name + "(" + std::to_string(handle) + (argument.empty() ? "" : "," + argument) + ")");
  ++counts[name];
}

// Expands to two statements, the second of which may return from the calling method, so it needs a
// braced body around it. Recording comes first so that a call answered with failure still shows in
// calls and counts.
#define YREL_SCRIPTED_(name, handle) \
  Record(name, handle);             \
  if (FAILED(failure)) return failure

STDMETHODIMP ScriptedCommandServer::IsVisible(LONG h, VARIANT_BOOL* v) { YREL_SCRIPTED_("IsVisible", h); return Give(visible, v); }
STDMETHODIMP ScriptedCommandServer::IsEnabled(LONG h, VARIANT_BOOL* v) { YREL_SCRIPTED_("IsEnabled", h); return Give(enabled, v); }
STDMETHODIMP ScriptedCommandServer::IsChecked(LONG h, VARIANT_BOOL* v) { YREL_SCRIPTED_("IsChecked", h); return Give(checked, v); }
STDMETHODIMP ScriptedCommandServer::GetMinimum(LONG h, DOUBLE* v) { YREL_SCRIPTED_("GetMinimum", h); return Give(minimum, v); }
STDMETHODIMP ScriptedCommandServer::GetMaximum(LONG h, DOUBLE* v) { YREL_SCRIPTED_("GetMaximum", h); return Give(maximum, v); }
STDMETHODIMP ScriptedCommandServer::GetListSize(LONG h, LONG* v) { YREL_SCRIPTED_("GetListSize", h); return Give(listSize, v); }
STDMETHODIMP ScriptedCommandServer::GetListString(LONG h, LONG i, BSTR* v) {
  YREL_SCRIPTED_("GetListString", h);
  // The bound is the vector's own size, not listSize, so a test can announce more items than it
  // has strings for; the surplus indexes answer E_NOTIMPL.
  if (i < 0 || i >= static_cast<LONG>(listStrings.size())) return E_NOTIMPL;
  *v = BstrFromUtf8(listStrings[static_cast<size_t>(i)]);
  return S_OK;
}
STDMETHODIMP ScriptedCommandServer::GetListColor(LONG h, LONG i, OLE_COLOR* v) {
  YREL_SCRIPTED_("GetListColor", h);
  if (i < 0 || i >= static_cast<LONG>(listColors.size())) return E_NOTIMPL;
  return *v = listColors[static_cast<size_t>(i)], S_OK;
}
STDMETHODIMP ScriptedCommandServer::GetListLongValue(LONG h, LONG i, LONG* v) {
  YREL_SCRIPTED_("GetListLongValue", h);
  // An index beyond listLongs falls back to listLong: with listLongs {7} and listLong 9, index 0
  // gives 7 and index 1 gives 9.
  if (i >= 0 && i < static_cast<LONG>(listLongs.size())) return *v = listLongs[static_cast<size_t>(i)], S_OK;
  return Give(listLong, v);
}
STDMETHODIMP ScriptedCommandServer::GetListDoubleValue(LONG h, LONG, DOUBLE* v) { YREL_SCRIPTED_("GetListDoubleValue", h); return Give(listDouble, v); }
STDMETHODIMP ScriptedCommandServer::GetDoubleValue(LONG h, DOUBLE* v) { YREL_SCRIPTED_("GetDoubleValue", h); return Give(doubleValue, v); }
STDMETHODIMP ScriptedCommandServer::GetLongValue(LONG h, LONG* v) { YREL_SCRIPTED_("GetLongValue", h); return Give(longValue, v); }
STDMETHODIMP ScriptedCommandServer::GetColor(LONG h, OLE_COLOR* v) { YREL_SCRIPTED_("GetColor", h); return Give(color, v); }
STDMETHODIMP ScriptedCommandServer::GetStringValue(LONG h, BSTR* v) {
  YREL_SCRIPTED_("GetStringValue", h);
  if (!stringValue) return E_NOTIMPL;
  *v = BstrFromUtf8(*stringValue);
  return S_OK;
}
STDMETHODIMP ScriptedCommandServer::GetInterface(LONG h, IUnknown** v) {
  YREL_SCRIPTED_("GetInterface", h);
  *v = nullptr;
  return E_NOTIMPL;
}
STDMETHODIMP ScriptedCommandServer::ExecuteCommand(LONG h) {
  YREL_SCRIPTED_("ExecuteCommand", h);
  // The hook runs before the result is returned, so a test can act while the caller is still
  // inside its ExecuteCommand call.
  if (onExecute) onExecute(h);
  return executeResult;
}
STDMETHODIMP ScriptedCommandServer::ExecuteListCommand(LONG h, LONG i) {
  // The item index is recorded as the argument, and the answer is executeResult.
  Record("ExecuteListCommand", h, std::to_string(i));
  return executeResult;
}
STDMETHODIMP ScriptedCommandServer::ExecuteListSelection(LONG h, LONG i) {
  Record("ExecuteListSelection", h, std::to_string(i));
  return executeResult;
}
STDMETHODIMP ScriptedCommandServer::SetDoubleValue(LONG h, DOUBLE v) {
  // std::to_string writes six decimals, so 1.5 is recorded as "1.500000". The value is logged
  // whether or not it is accepted.
  Record("SetDoubleValue", h, std::to_string(v));
  return acceptsDouble ? S_OK : E_NOTIMPL;
}
STDMETHODIMP ScriptedCommandServer::SetLongValue(LONG h, LONG v) {
  Record("SetLongValue", h, std::to_string(v));
  return acceptsLong ? S_OK : E_NOTIMPL;
}
STDMETHODIMP ScriptedCommandServer::SetStringValue(LONG h, BSTR v) {
  Record("SetStringValue", h, BstrToUtf8(v));
  return acceptsString ? S_OK : E_NOTIMPL;
}
STDMETHODIMP ScriptedCommandServer::SetColor(LONG h, OLE_COLOR v) {
  // The color is recorded in decimal: 0xFF appears as "255".
  Record("SetColor", h, std::to_string(v));
  return acceptsColor ? S_OK : E_NOTIMPL;
}
STDMETHODIMP ScriptedCommandServer::RequestForServer(LONG h, BSTR command) {
  Record("RequestForServer", h, BstrToUtf8(command));
  // The hook gets the command as UTF-8 text, and its outcome has no influence on the S_OK answer.
  if (onRequest) onRequest(h, BstrToUtf8(command));
  return S_OK;
}

STDMETHODIMP RecordingCommandClient::QueryInterface(REFIID iid, void** object) {
  return AnswerFor<IYrelCommandClient>(this, iid, object);
}
// The distributor is not kept, so no reference is taken on it.
STDMETHODIMP RecordingCommandClient::SetCommandDistributor(IYrelCommandDistributor*) { return S_OK; }
STDMETHODIMP RecordingCommandClient::OnCommandChanged(LONG h) {
  // Logged before the hook runs, so that notifications caused by the hook come later in events
  // than the one that triggered it.
  events.push_back("changed " + std::to_string(h));
  if (onChanged) onChanged(h);
  return S_OK;
}
STDMETHODIMP RecordingCommandClient::OnCommandListChanged(LONG h) {
  events.push_back("list " + std::to_string(h));
  return S_OK;
}

STDMETHODIMP CountedDistributor::QueryInterface(REFIID iid, void** object) {
  return AnswerFor<IYrelCommandDistributor>(this, iid, object);
}

}  // namespace yrel::testing
