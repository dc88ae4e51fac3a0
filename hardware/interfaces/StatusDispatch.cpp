/*
 * Passes automation calls on to the bound status object and converts text between BSTR and UTF-8.
 * A failed read has no result of its own: the caller sees "no", 0 or an empty text, just as for an
 * inactive signal or a zero byte.
 */
#include "hardware/interfaces/StatusDispatch.h"

#include "hardware/interfaces/StatusOle.h"

namespace yrel::hardware {

STDMETHODIMP StatusDispatch::bIsStatus(BSTR signal, SHORT* active) {
  const std::string name = yrel::com::BstrToUtf8(signal);
  return Answer(active, [&name](CStatusOle& o) {
    bool state = false;
    return YesNo(o.ReadSignals(state, name) && state);
  });
}

STDMETHODIMP StatusDispatch::bReadSignal(SHORT* signal) {
  return Answer(signal, [](CStatusOle& o) {
    BYTE byte = 0;
    return SHORT(o.ReadWholeSignal(byte) ? byte : 0);
  });
}

STDMETHODIMP StatusDispatch::strAvailableStatus(LONG index, BSTR* name) {
  return Answer(name, [index](CStatusOle& o) {
    std::string text;
    // Clears whatever a refused index may have left in the text.
    if (!o.AvailableStatus(text, index)) text.clear();
    return yrel::com::BstrFromUtf8(text);
  });
}

STDMETHODIMP StatusDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](CStatusOle&) { return yrel::com::BstrFromUtf8("KQV Status Signal"); });
}

}  // namespace yrel::hardware
