#pragma once
// CGalleryDialogBar ("Gallery"): what the gallery display runs through
// (planes, time points, spectral channels and their pairs), the data labels
// on the gallery images and their colour ("GalleyFlags"/"Color"), and the
// reduction of the stack to a subset.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// bar owns its colour popup (a new one per press of the colour button).
#include <memory>

#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/ColorPalette.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

enum : int {
  kCmdGalleryData = 1872,
  kCmdGalleryColor = 1869,
  kCmdGallerySubset = 1873,
  kCmdGalleryZ = 1877,
  kCmdGalleryTime = 1874,
  kCmdGalleryLambda = 1867,
  kCmdGalleryTimeZ = 1876,
  kCmdGalleryLambdaZ = 1868,
  kCmdGalleryTimeLambda = 1875,
  kCmdGalleryColorChanged = 1870,
  kCmdGalleryColorChosen = 1871,
};

class CGalleryDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CGalleryDialogBar)
 public:
  CGalleryDialogBar();
  ~CGalleryDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SetDataColor(COLORREF color);
  COLORREF GetDataColor() const { return m_dataColor; }
  void EnableSubset(BOOL on) { m_toolbar.EnableButton(kCmdGallerySubset, on); }
  void EnableGalleryTypes(BOOL z, BOOL time, BOOL lambda);
  void SetGalleryType(int commandId);
  int GetGalleryType() const { return m_toolbar.GetGroupDownId(kCmdGalleryZ); }
  // Which of the three "Data" images the pressed type asks for: 0 planes or
  // spectral channels, 1 time, 2 time with planes or channels.
  int GetDataImageKind() const { return m_dataImageKind; }
  CColorPalette* GetColorPopup() const { return m_popup.get(); }

  CKqvToolbarControl m_toolbar;
  CBarTitle m_title{"Gallery"};
  RECT m_toolbarRect{};

 protected:
  void OnColorButton();
  void OnColorChosen();
  void OnData();
  void OnGalleryType(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateDataImage();

  COLORREF m_dataColor;
  int m_dataImageKind = 0;
  std::unique_ptr<CColorPalette> m_popup;
};
