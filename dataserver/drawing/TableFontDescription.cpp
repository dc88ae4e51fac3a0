/*
 * Resets a table font record in place; zeroing the whole record first leaves both faces
 * NUL-terminated.
 */
#include "dataserver/drawing/TableFontDescription.h"

#include <cstring>

void CTableFontDescription::Init() {
  std::memset(this, 0, sizeof(*this));
  std::strncpy(m_headerFace, "MS Sans Serif", sizeof(m_headerFace) - 1);
  std::strncpy(m_cellFace, "MS Sans Serif", sizeof(m_cellFace) - 1);
  m_headerSize = 10;
  m_cellSize = 10;
}
