#pragma once
// CPrintProperties: how one kind of printed item looks on paper: colours,
// fonts and enlargement factors for fonts and line widths, kept under a
// settings section, offered in a context menu and edited in the matching
// dialog. An entry exists when its id is not 0; the id is the entry's menu
// command, and its name is the menu text and the settings key.
//
// Owner: the view that prints the item; window thread only.
#include "dataserver/foundation/SafeString.h"
#include "platform/win/gdi/GdiTypes.h"

class CPrintProperties {
 public:
  static constexpr int kEntries = 10;
  // The font dialog template of EditFont: no size box, no sample.
  static constexpr UINT kFontTemplate = 3060;
  // Entry ids (and names) of the variants.
  enum : int {
    kColor = 3735, kFont = 3846, kFontEnlargement = 3847, kLineEnlargement = 3876, kMarkerFontEnlargement = 3885,
    kOverlayFontEnlargement = 4011, kScalingFontEnlargement = 4099,
  };

  CPrintProperties() = default;

  // The variants: an empty set with its section and entries.
  void InitInfo();
  void InitPseudo3d();
  void InitTopoDiagram();
  void InitTopoProfile();
  void InitHistoDiagram();
  void InitHistoScatter();
  void InitProfileDiagram();

  // Index 0-9; outside that range the defaults (1.0, 1.0, all zero, 0).
  double GetFontEnlargement(int index) const;
  double GetLineEnlargement(int index) const;
  BOOL GetFont(int index, LOGFONTA* out) const;
  COLORREF GetColor(int index) const;
  // "Arial" of weight 400 with the given height and width.
  void SetFontDefaults(int index, int height, int width);
  const CSafeString& Section() const { return m_section; }

  // FALSE for an empty section or when a setting cannot be read or written.
  BOOL LoadFromProfile();
  BOOL SaveToProfile();
  // The entries' menu at the screen point; nonzero when an entry was changed
  // (and stored). A set without entries shows no menu.
  BOOL TrackMenu(HWND owner, int screenX, int screenY);

  // The dialogs of one entry; 1 on OK (the value is then changed), else 0.
  BOOL EditFontEnlargement(double* value, HWND owner = nullptr);
  BOOL EditLineEnlargement(double* value, HWND owner = nullptr);
  BOOL EditColor(COLORREF* value, HWND owner = nullptr);
  BOOL EditFont(LOGFONTA* value, HWND owner = nullptr);

  // The name of an entry id ("Color", "Font enlargment", ...); null when unknown.
  static const char* EntryName(int id);

 private:
  void Reset(const char* section);
  BOOL Exchange(bool save);

  CSafeString m_section;
  double m_fontEnlargement[kEntries] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int m_fontEnlargementIds[kEntries] = {};
  COLORREF m_colors[kEntries] = {};
  int m_colorIds[kEntries] = {};
  LOGFONTA m_fonts[kEntries] = {};
  int m_fontIds[kEntries] = {};
  double m_lineEnlargement[kEntries] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int m_lineEnlargementIds[kEntries] = {};
};
