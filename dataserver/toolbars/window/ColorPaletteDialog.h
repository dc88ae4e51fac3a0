#pragma once
// CColorPaletteDialog: the colour palette tool window of the image window
// (template 3044). It knows the palette it shows, whose name the views put
// on their status line; its palette controls are not built yet.
//
// Owned by the image window's bar set; UI thread only.
#include <string>

#include "dataserver/toolbars/window/PlainToolWindow.h"

class CSafeString;

class CColorPaletteDialog : public CPlainToolWindow {
 public:
  CColorPaletteDialog() : CPlainToolWindow(3044, "Color Palette") {}

  // The palette shown; null or empty: none.
  void SetCurrentPalette(const char* name) { m_palette = name ? name : ""; }
  // The name of the palette shown; FALSE when none is.
  BOOL GetCurrentPaletteName(CSafeString* name) const;

 private:
  std::string m_palette;
};
