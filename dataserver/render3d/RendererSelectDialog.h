#pragma once
// CRendererSelectDialog ("3D Renderer"): the modal choice of the rendering
// back-end of a 3D view and, with the full template, the render board
// features and the texture memory. A value holder: the calling view fills
// the fields, runs the dialog and reads them back after OK. Template 3103
// offers five renderers, the features and the texture memory; template
// 3104 (the pseudo-3D surface view) shows the two OpenGL renderers only.
// The renderer descriptions come from the rendering library's render
// window; "Not available" where it has none.
//
// Owned by the calling view for one run; UI thread only.
#include "dataserver/dialogs/ExtendedDialog.h"

enum : UINT { kRendererDialogFull = 3103, kRendererDialogOpenGl = 3104 };
enum : int {
  kRendererOpenGlSoftware = 1883, kRendererOpenGlHardware = 1330, kRendererDirect3dSoftware = 1584,
  kRendererDirect3dRasterizer = 1582, kRendererDirect3dHardware = 1583,
  kPaletteTexturesCheck = 2035, kIntensityAlphaCheck = 2034, kXyTexturesCheck = 2037, kDisplayListsCheck = 2033,
  kTextureMemoryEdit = 2874, kTextureMemorySpin = 2875, kTextureMemoryDefault = 2873,
};

class CRendererSelectDialog : public CExtendedDialog {
 public:
  static constexpr int kRendererCount = 5;
  // The radio buttons and description labels of renderers 0..4.
  static const int kRadioIds[kRendererCount];
  static const int kLabelIds[kRendererCount];
  static constexpr double kDefaultShare = 0.8;

  explicit CRendererSelectDialog(UINT templateId);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnVScroll(UINT code, UINT position, CWnd* control) override;
  void OnOK() override;

  // The label of renderer i as the render window describes it.
  static CSafeString DescribeRenderer(int renderer);

  int m_renderer = 1;
  BOOL m_paletteTextures = FALSE, m_intensityAlphaTextures = FALSE, m_xyTexturesOnly = FALSE,
       m_displayLists = FALSE;
  double m_textureShare = 0;     // of the reference size
  double m_referenceSize = 0;    // bytes
  double m_textureMBytes = 0;    // shown in the edit

 private:
  void StoreChecks();
  void UpdateShare();

  UINT m_templateId;
};
