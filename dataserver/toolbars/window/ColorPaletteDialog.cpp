#include "dataserver/toolbars/window/ColorPaletteDialog.h"

#include "dataserver/foundation/SafeString.h"

BOOL CColorPaletteDialog::GetCurrentPaletteName(CSafeString* name) const {
  if (!name || m_palette.empty()) return FALSE;
  return name->Assign(m_palette.c_str());
}
