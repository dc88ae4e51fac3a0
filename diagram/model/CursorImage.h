#pragma once
// CCursorImage: a cursor picture (8-bit with a 256-entry palette, or 32-bit)
// and the system cursor made from it on first need. Silver 0xC0C0C0 is
// transparent, black shows black, every other colour white. The picture's
// centre pixel becomes the hot spot.
// Threads: the cursor set's lock guards it.
#include "diagram/render/BitmapImage.h"

class CCursorImage : public CBitmapImage {
 public:
  ~CCursorImage() override { DestroyCursor(); }

  // The cursor made earlier, or a new one of the system's cursor size.
  // E_UNEXPECTED for pictures of other formats; a failing system call
  // records 0x80100001.
  HRESULT MakeCursor(HCURSOR* cursor);
  void DestroyCursor();
  HCURSOR Cursor() const { return m_cursor; }

 private:
  HCURSOR m_cursor = nullptr;
};
