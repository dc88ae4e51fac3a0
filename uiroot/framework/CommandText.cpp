#include "uiroot/framework/CommandText.h"

namespace frontis {

BSTR NewBstr(const char* text) { return yrel::com::BstrFromUtf8(text ? text : ""); }

bool BstrToText(BSTR text, std::string& out) {
  out.clear();
  if (!text) return false;
  out = yrel::com::BstrToUtf8(text);
  return true;
}

}  // namespace frontis
