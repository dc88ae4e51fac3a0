#pragma once
// CColorPaletteDialog: the colour palette tool window of the image window
// (template 3044). It keeps the palette files of the palette folder, the
// palette remembered for the next image (profile "RecordingDocumentFlags",
// "RememberedPalette") and the caption the owner appends to its title; it
// knows the palette it shows, whose name the views put on their status line.
//
// Owned by the image window's bar set; UI thread only.
#include <string>
#include <vector>

#include "dataserver/overlay/PaletteFile.h"
#include "dataserver/toolbars/window/PlainToolWindow.h"

class CChannelLookupTables;
class CSafeString;

class CColorPaletteDialog : public CPlainToolWindow {
 public:
  // The fixed lines of the palette list (their string numbers).
  enum Line { kFromImage = 4017, kNoPalette = 4016, kRangeIndicator = 4018, kGlowScale = 4014, kRainbow = 4019 };

  CColorPaletteDialog() : CPlainToolWindow(3044, "Color Palette") {}

  // The palette shown; null or empty: none.
  void SetCurrentPalette(const char* name) { m_palette = name ? name : ""; }
  // The name of the palette shown; FALSE when none is.
  BOOL GetCurrentPaletteName(CSafeString* name) const;

  // Every readable ".lut" file of the palette folder, in name order;
  // unreadable files are left out silently.
  void ScanPaletteFolder();
  const std::vector<CPaletteFile>& GetEntries() const { return m_entries; }
  // Writes the entry's text (empty after shaping by hand) to the profile.
  static void RememberPalette(const char* text);
  // Applies the remembered palette to a newly opened image's palette
  // tables; 1 when the owner should refresh its channel bar.
  int RestoreRememberedPalette(CChannelLookupTables* palette);
  // ", Palette : <label> " for the owner's title.
  BOOL GetPaletteCaption(CSafeString& out, CChannelLookupTables* palette);
  // The remembered list position: 1 range indicator, 2 glow scale,
  // 3 rainbow, 4 + i palette file i; 0 none.
  int GetRememberedPosition() const { return m_remembered; }

 private:
  std::string m_palette;
  std::vector<CPaletteFile> m_entries;
  int m_remembered = 0;
};
