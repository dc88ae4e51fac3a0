/*
 * Passes the COM calls for message text files on to the process-wide string table, converting the
 * path to UTF-8 first and returning the table's result unchanged.
 */
#include "dataserver/render3d/com/Initialize.h"

#include <string>

#include "dataserver/foundation/StringTable.h"

namespace {
std::string PathOf(BSTR path) { return yrel::com::BstrToUtf8(path); }
}  // namespace

STDMETHODIMP CInitialize::LoadErrorTexts(BSTR path) {
  // The temporary path string lives until the end of this statement, so the pointer holds
  // throughout the call.
  return CStringTable::Instance().LoadStringTableFile(PathOf(path).c_str());
}

STDMETHODIMP CInitialize::SaveErrorTexts(BSTR path) {
  return CStringTable::Instance().SaveStringTableFile(PathOf(path).c_str());
}

STDMETHODIMP CInitialize::SaveErrorTextsUnicode(BSTR path) {
  return CStringTable::Instance().SaveStringTableFileUnicode(PathOf(path).c_str());
}
