#pragma once
// CBarTitle: the title text a bar shows above its controls: measured in the
// bar's font, painted centred on one line in its rectangle, opaque on the
// button face. A title given by number is the module's string of that
// number, read when the bar measures it.
#include <string>

#include "platform/afx/Wnd.h"

class CBarTitle {
 public:
  explicit CBarTitle(const char* text) : m_text(text) {}
  explicit CBarTitle(UINT stringId) : m_stringId(stringId) {}
  // Reads a numbered title, then takes the text's size in the bar's font;
  // FALSE without a window or font, or when the module has no such string.
  BOOL Measure(CWnd* bar);
  SIZE GetSize() const { return m_size; }
  const std::string& GetText() const { return m_text; }
  // Paints the text into the rectangle (the bar's context for a null dc).
  void Paint(CWnd* bar, HDC dc) const;

  RECT m_rect{};

 private:
  std::string m_text;
  UINT m_stringId = 0;
  SIZE m_size{};
};
