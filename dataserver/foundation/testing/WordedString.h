#pragma once
// A string of the data server's table worded otherwise for one test: the
// text every lookup answers while the object lives; the module's own text
// again afterwards.
#include <string>

#include "dataserver/foundation/ModuleStrings.h"
#include "platform/base/Resources.h"

class WordedString {
 public:
  WordedString(UINT id, const char* text) : m_id(id) {
    CSafeString own;
    LoadModuleString(id, own);
    m_own = static_cast<const char*>(own);
    yrel::platform::AddStringResource(nullptr, id, text);
  }
  ~WordedString() { yrel::platform::AddStringResource(nullptr, m_id, m_own); }
  WordedString(const WordedString&) = delete;
  WordedString& operator=(const WordedString&) = delete;

 private:
  UINT m_id;
  std::string m_own;
};
