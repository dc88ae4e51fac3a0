#pragma once
// CColorPaletteDialog: the "Color Palette" tool window of the image window
// (template 3044). It edits the image's three-channel palette tables (red,
// green, blue): a palette is chosen from the list (the built-in lines and
// the ".lut" files of the palette folder) or shaped by hand as ramp,
// polyline or spline with knots dragged on a 256 x 128 curve area; the
// current palette is added to the folder under a name, removed or imported.
// It also remembers the last choice for the next image (profile
// "RecordingDocumentFlags", "RememberedPalette") and gives the caption the
// owner appends to its title. Each change posts WM_COMMAND 3044 to the
// owner, preceded by 2449 or 2448 when the palette is switched on or off.
//
// Owned by the image window's bar set, which sets the two owner interfaces
// before the window is made; UI thread only.
#include <string>
#include <vector>

#include "dataserver/dialogs/ImageToolDialog.h"
#include "dataserver/overlay/PaletteFile.h"
#include "dataserver/toolbars/window/DisplaySettingsOwner.h"

class CChannelLookupTables;
class CSafeString;

class CColorPaletteDialog : public CImageToolDialog {
 public:
  // The fixed lines of the palette list (their string numbers).
  enum Line { kFromImage = 4017, kNoPalette = 4016, kRangeIndicator = 4018, kGlowScale = 4014, kRainbow = 4019 };
  enum : int {
    kTemplate = 3044, kList = 2194, kCurveAnchor = 1698, kRampButton = 2556, kPolyLineButton = 2509,
    kSplineButton = 2761, kResetButton = 2594, kKnotLabel = 2162, kKnotEdit = 2161, kKnotSpin = 2163,
    kRedRadio = 2582, kGreenRadio = 2007, kBlueRadio = 1443, kAllRadio = 1339, kAddButton = 1338,
    kRemoveButton = 2603, kImportButton = 2063,
  };
  static constexpr UINT kNotifyCommand = 3044, kPaletteOn = 2449, kPaletteOff = 2448;

  CColorPaletteDialog();
  ~CColorPaletteDialog() override;

  void SetOwnerInterfaces(IDisplayTablesOwner* tables, IDisplayViewOwner* view) {
    m_tablesOwner = tables;
    m_viewOwner = view;
  }
  // FALSE when the window exists or no owner is given.
  BOOL Create(CWnd* owner);
  // Ignored (TRUE) while a modal step of Add to List or Import runs.
  BOOL SetAttachment1(void* value) override;
  BOOL SetAttachment2(void* value) override;
  BOOL SetAttachment3(void* value) override;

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
  // The list position a restored palette leaves (the line the window opens
  // on): 1 range indicator, 2 glow scale, 3 rainbow, 4 + i palette file i;
  // 0 none.
  int GetRememberedPosition() const { return m_position; }

  // The window's operations, for its controls and for tests.
  void FillPaletteList();
  void OnPaletteSelected();
  void SelectLine(int position);
  int GetListPosition() const { return m_position; }
  int GetShape() const { return m_shape; }
  int GetColour() const { return m_colour; }
  void OnShape(int buttonId);
  void OnReset();
  void OnColourRadio(int radioId);
  void OnAddToList();
  void OnRemove();
  void OnImport();
  void NotifyOwner();
  // Client coordinates of the dialog.
  void MouseDown(POINT point);
  void MouseMove(POINT point);
  void MouseUp();
  RECT GetCurveRect() const;
  HBITMAP GetCurveBitmap() const { return m_curve; }
  void RedrawCurve();

  int m_knotCount = 2;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnBoundValueChanged(int editId) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CChannelLookupTables* HeldPalette() const;  // one use; the caller drops it
  void UpdateControls();
  void SetRadios();
  bool IsEntryLine(int position) const;
  int FirstEntryLine() const;
  // The list line of a restored palette, selected when the window exists.
  void ShowRememberedLine(int position);
  POINT CurvePoint(POINT mouse) const;
  void DrawOwnerButton(const DRAWITEMSTRUCT* item);

  IDisplayTablesOwner* m_tablesOwner = nullptr;
  IDisplayViewOwner* m_viewOwner = nullptr;
  std::string m_palette;
  std::vector<CPaletteFile> m_entries;
  std::vector<UINT> m_lineData;  // item data of each list line (0: an entry)
  int m_shape = 0;       // 2556, 2509, 2761 or 0
  int m_position = 0;    // list line, -1 none
  int m_colour = 3;      // 0 red, 1 green, 2 blue, 3 all
  int m_dragKnot = -1;
  bool m_busy = false;
  int m_reportedOn = -1;  // the palette state last posted, -1 none yet
  HBITMAP m_curve = nullptr;
};
