#pragma once
// CSpectralRoiDialogBar: the bar of the spectral-region display, the mean
// spectrum of every region. Beside the region lists and table of its base it
// holds the region tools (drawing modes, delete, line width, cross-hair spot
// size and colour, automatic component extraction), the selection image
// (single channel, lambda coded, lambda maximum), the diagram layout (all in
// one, one per region, pseudo 3D), symbols and the value table.
//
// Settings: "SpectralRoi" ("Diagram", "Image", "Mono") and the region
// editor's "RoiEditorFlags" ("Color", "LineWidth", "SpotSize"). The overlay
// has no spot size of its own: the view reads GetSpotSize for new cross hairs.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include "dataserver/toolbars/measure/RoiTableDialogBar.h"

enum : int {
  kCmdSpectralRoiSpotSize = 2272,
  kCmdSpectralRoiAce = 4389,
  kCmdSpectralRoiSingle = 2265,
  kCmdSpectralRoiCoded = 2256,
  kCmdSpectralRoiMax = 2258,
  kCmdSpectralRoiAllInOne = 2261,
  kCmdSpectralRoiPerRoi = 2263,
  kCmdSpectralRoiPseudo3d = 2262,
  kCmdSpectralRoiMono = 2260,
};

class CSpectralRoiDialogBar : public CRoiTableDialogBar {
  DECLARE_DYNCREATE(CSpectralRoiDialogBar)
 public:
  static constexpr char kSection[] = "SpectralRoi";
  static constexpr int kColorCount = 19;
  static const COLORREF kColors[kColorCount];

  CSpectralRoiDialogBar();
  ~CSpectralRoiDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Also applies the line width and spot size (not the colour) to the overlay.
  void SetOverlay(CVectorOverlay* overlay) override;
  // Applies the colour chosen in the colour popup to the regions.
  void ApplyRoiColor();
  void EnableShowTable(BOOL enable);
  // Whether the table has values to copy or save (with its toggle down).
  void SetTableAvailable(BOOL available);
  BOOL IsShowTable() const { return m_table.IsButtonDown(kCmdRoiShowTable); }
  BOOL IsAllInOneDiagram() const { return DiagramDownId() == kCmdSpectralRoiAllInOne; }
  BOOL IsDiagramPerRoi() const { return DiagramDownId() == kCmdSpectralRoiPerRoi; }
  BOOL IsPseudo3dDiagram() const { return DiagramDownId() == kCmdSpectralRoiPseudo3d; }
  BOOL UsesSymbols() const { return m_diagram.IsButtonDown(kCmdSpectralRoiMono); }
  BOOL IsSingleImage() const { return m_image.IsButtonDown(kCmdSpectralRoiSingle); }
  BOOL IsCodedImage() const { return m_image.IsButtonDown(kCmdSpectralRoiCoded); }
  BOOL IsMaxImage() const { return m_image.IsButtonDown(kCmdSpectralRoiMax); }
  BOOL IsCrossHairTool() const { return m_region.IsButtonDown(kCmdRoiCrossHair); }
  BOOL IsNoToolDown() const { return m_region.GetGroupDownId(kCmdRoiSelection) == 0; }
  // Another tool took the mouse.
  void ReleaseDrawingTools() { m_region.ReleaseRadioButtons(); }
  void SetPseudo3dAvailable(BOOL available);
  // The cross-hair spot size in pixels (1, 2, 5, 10, 20 or 50).
  int GetSpotSize() const { return m_spotSize; }
  // The chosen region colour, -1 for "Auto".
  COLORREF GetRoiColor() const;

  CKqvToolbarControl m_region, m_diagram, m_table, m_image;
  RECT m_titleRect{}, m_listLabelRect{}, m_regionRect{}, m_imageLabelRect{}, m_imageRect{}, m_diagramLabelRect{},
      m_diagramRect{}, m_tableLabelRect{}, m_tableRect{};
  RECT m_headerTop[3]{};    // "Type", "Center", "Size"
  RECT m_headerCells[4]{};  // "X", "Y", "X", "Y"

 protected:
  void PaintTable(HDC dc) override;
  // Without regions to save the handlers do nothing.
  bool ReportsAddWithoutOverlay() const override { return false; }
  void OnLineWidth();
  void OnSpotSize();
  void OnColorCommand() { ApplyRoiColor(); }
  void OnTool();
  void OnDiagram();
  void OnImage();
  void OnShowTable() { EnableTableButtons(m_table, TRUE); }
  DECLARE_MESSAGE_MAP()

 private:
  int DiagramDownId() const { return m_diagram.GetGroupDownId(kCmdSpectralRoiAllInOne); }
  BOOL AddPopups();

  int m_spotSize = 5;
};
