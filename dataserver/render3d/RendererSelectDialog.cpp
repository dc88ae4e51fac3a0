/*
 * Runs the dialog that picks a renderer, the render board features and the texture memory. The
 * choices live in members: OnInitDialog shows them, and the command and scroll handlers write
 * changes straight back. Texture memory is kept as a share of m_referenceSize but edited in
 * megabytes, so the paths that edit the number end in UpdateShare. Both templates carry the same
 * control ids, which lets one set of handlers serve either of them.
 */
#include "dataserver/render3d/RendererSelectDialog.h"

#include <initializer_list>

#include "interfaces/render3d/RenderWindow.h"
#include "platform/afx/WinApp.h"
#include "platform/com/ClassObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

// Bytes per megabyte, 1024 * 1024.
constexpr double kMega = 1048576.0;

// The second template shows only the two OpenGL rows but keeps the other controls, invisible,
// because OnInitDialog addresses them by id whichever template is used. An id changed here must be
// changed in both scripts and in the class's id constants and tables.
const char* const kScripts[] = {
    R"rc(3103 DIALOGEX 0, 0, 292, 214
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "3D Renderer"
FONT 8, "MS Sans Serif"
BEGIN
    GROUPBOX        " Renderer", 2009, 5, 4, 224, 120
    CONTROL         "OpenGl - Software", 1883, "Button", BS_AUTORADIOBUTTON | WS_GROUP, 12, 16, 100, 10
    LTEXT           "", 2867, 120, 16, 104, 20
    CONTROL         "OpenGl - Hardware", 1330, "Button", BS_AUTORADIOBUTTON, 12, 38, 100, 10
    LTEXT           "", 2036, 120, 38, 104, 20
    CONTROL         "Direct3D - Software", 1584, "Button", BS_AUTORADIOBUTTON, 12, 60, 100, 10
    LTEXT           "", 1587, 120, 60, 104, 20
    CONTROL         "Direct3D - Hardware Rasterizer ", 1582, "Button", BS_AUTORADIOBUTTON, 12, 82, 104, 10
    LTEXT           "", 1585, 120, 82, 104, 20
    CONTROL         "Direct3D - Hardware", 1583, "Button", BS_AUTORADIOBUTTON, 12, 104, 100, 10
    LTEXT           "", 1586, 120, 104, 104, 20
    GROUPBOX        " Render board features to use", 2010, 5, 128, 224, 82
    CONTROL         "Palette textures (for single channel images)", 2035, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 140, 210, 10
    CONTROL         "Intensity-Alpha textures (for single channel images)", 2034, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 152, 210, 10
    CONTROL         "XY-textures only ", 2037, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 164, 210, 10
    CONTROL         "Enable display lists ", 2033, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 176, 210, 10
    LTEXT           "Use up to", 2876, 12, 192, 34, 10
    EDITTEXT        2874, 48, 190, 40, 12, ES_AUTOHSCROLL
    CONTROL         "", 2875, "msctls_updown32", UDS_ARROWKEYS, 88, 190, 10, 12
    LTEXT           "MBytes for Textures", 2877, 102, 192, 70, 10
    PUSHBUTTON      "Default", 2873, 176, 190, 44, 13
    DEFPUSHBUTTON   "&Ok", 1, 236, 8, 50, 14
    PUSHBUTTON      "&Cancel", 2, 236, 26, 50, 14
END
)rc",
    R"rc(3104 DIALOGEX 0, 0, 292, 60
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "3D Renderer"
FONT 8, "MS Sans Serif"
BEGIN
    GROUPBOX        " Renderer", 2009, 5, 4, 224, 52
    CONTROL         "OpenGl - Software", 1883, "Button", BS_AUTORADIOBUTTON | WS_GROUP, 12, 16, 100, 10
    LTEXT           "", 2867, 120, 16, 104, 20
    CONTROL         "OpenGl - Hardware", 1330, "Button", BS_AUTORADIOBUTTON, 12, 38, 100, 10
    LTEXT           "", 2036, 120, 38, 104, 20
    CONTROL         "Direct3D - Software", 1584, "Button", BS_AUTORADIOBUTTON | NOT WS_VISIBLE, 12, 60, 100, 10
    LTEXT           "", 1587, 120, 60, 104, 20, NOT WS_VISIBLE
    CONTROL         "Direct3D - Hardware Rasterizer ", 1582, "Button", BS_AUTORADIOBUTTON | NOT WS_VISIBLE, 12, 82, 104, 10
    LTEXT           "", 1585, 120, 82, 104, 20, NOT WS_VISIBLE
    CONTROL         "Direct3D - Hardware", 1583, "Button", BS_AUTORADIOBUTTON | NOT WS_VISIBLE, 12, 104, 100, 10
    LTEXT           "", 1586, 120, 104, 104, 20, NOT WS_VISIBLE
    GROUPBOX        " Render board features to use", 2010, 5, 128, 224, 82, NOT WS_VISIBLE
    CONTROL         "Palette textures (for single channel images)", 2035, "Button", BS_AUTOCHECKBOX | NOT WS_VISIBLE, 12, 140, 210, 10
    CONTROL         "Intensity-Alpha textures (for single channel images)", 2034, "Button", BS_AUTOCHECKBOX | NOT WS_VISIBLE, 12, 152, 210, 10
    CONTROL         "XY-textures only ", 2037, "Button", BS_AUTOCHECKBOX | NOT WS_VISIBLE, 12, 164, 210, 10
    CONTROL         "Enable display lists ", 2033, "Button", BS_AUTOCHECKBOX | NOT WS_VISIBLE, 12, 176, 210, 10
    LTEXT           "Use up to", 2876, 12, 192, 34, 10, NOT WS_VISIBLE
    EDITTEXT        2874, 48, 190, 40, 12, ES_AUTOHSCROLL | NOT WS_VISIBLE
    CONTROL         "", 2875, "msctls_updown32", UDS_ARROWKEYS | NOT WS_VISIBLE, 88, 190, 10, 12
    LTEXT           "MBytes for Textures", 2877, 102, 192, 70, 10, NOT WS_VISIBLE
    PUSHBUTTON      "Default", 2873, 176, 190, 44, 13, NOT WS_VISIBLE
    DEFPUSHBUTTON   "&Ok", 1, 236, 8, 50, 14
    PUSHBUTTON      "&Cancel", 2, 236, 26, 50, 14
END
)rc",
};

// Returns the id unchanged; its purpose is the side effect. Called within the base class
// initialiser, it registers the scripts before CExtendedDialog receives the id. The static local's
// initialiser runs once, on the first call, so later dialogs do not add the scripts again.
UINT WithTemplates(UINT templateId) {
  static const bool entered = [] {
    for (const char* script : kScripts) yrel::platform::AddDialogScript(AfxGetResourceHandle(), script);
    return true;
  }();
  (void)entered;
  return templateId;
}

}  // namespace

// The position in this table is the renderer number: m_renderer, the argument of DescribeRenderer
// and kLabelIds all count the same way, so number 2 is the Direct3D software renderer.
const int CRendererSelectDialog::kRadioIds[kRendererCount] = {kRendererOpenGlSoftware, kRendererOpenGlHardware,
                                                              kRendererDirect3dSoftware, kRendererDirect3dRasterizer,
                                                              kRendererDirect3dHardware};
// Parallel to kRadioIds: the label at i shows the description of the renderer at i, so both tables
// must be reordered together.
const int CRendererSelectDialog::kLabelIds[kRendererCount] = {2867, 2036, 1587, 1585, 1586};

CRendererSelectDialog::CRendererSelectDialog(UINT templateId)
    : CExtendedDialog(WithTemplates(templateId), nullptr), m_templateId(templateId) {}

// Asks a temporary render window object for the renderer's name and version. The preset "Not
// available" stays when the object cannot be made or the name cannot be had. A name "X" with
// version "1.2" gives "X", a line break and "Version 1.2"; with a missing or empty version the
// name stands alone.
CSafeString CRendererSelectDialog::DescribeRenderer(int renderer) {
  CSafeString text;
  text.Assign("Not available");
  IRenderWindow* window = nullptr;
  if (FAILED(CoCreateInstance(CLSID_RenderWindow, nullptr, CLSCTX_INPROC_SERVER, IID_IRenderWindow,
                              reinterpret_cast<void**>(&window))) ||
      !window)
    return text;
  // Both start as null because they are freed at the end on each path from here, and SysFreeString
  // accepts null.
  BSTR name = nullptr, version = nullptr;
  if (SUCCEEDED(window->GetRendererName(renderer, &name))) {
    CSafeString described;
    if (described.Assign(yrel::com::BstrToUtf8(name).c_str())) {
      // SysStringLen gives 0 for a null string, so a null version is treated like an empty one.
      if (SUCCEEDED(window->GetRendererVersion(renderer, &version)) && SysStringLen(version) > 0)
        described.AppendFormat("\nVersion %s", yrel::com::BstrToUtf8(version).c_str());
      text = described;
    }
  }
  SysFreeString(name);
  SysFreeString(version);
  window->Release();
  return text;
}

BOOL CRendererSelectDialog::OnInitDialog() {
  const BOOL result = CExtendedDialog::OnInitDialog();
  // Each label creates and releases a render window object of its own, so this loop costs one
  // creation per renderer.
  for (int i = 0; i < kRendererCount; ++i) SetControlText(kLabelIds[i], DescribeRenderer(i));
  SetCheck(kPaletteTexturesCheck, m_paletteTextures ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kIntensityAlphaCheck, m_intensityAlphaTextures ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kXyTexturesCheck, m_xyTexturesOnly ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kDisplayListsCheck, m_displayLists ? BST_CHECKED : BST_UNCHECKED);
  // Each radio button is set explicitly, so only the one for m_renderer is on; a number outside
  // the table leaves them all off.
  for (int i = 0; i < kRendererCount; ++i) SetCheck(kRadioIds[i], i == m_renderer ? BST_CHECKED : BST_UNCHECKED);
  // With a share of 2 and a reference size of 67108864 bytes (64 MB) this gives 128.
  m_textureMBytes = m_textureShare * m_referenceSize / kMega;
  // The control is bound to the member's address, so the number has to live in the dialog object
  // and not in a local. The range given ends at 50 times the reference size, which is 3200 for 64
  // MB.
  AddDoubleControl(&m_textureMBytes, kTextureMemoryEdit, 0, kTextureMemorySpin, 0.1, 1, 0, 50 * m_referenceSize / kMega,
                   1, 1);
  RefreshBinding(kTextureMemoryEdit);
  // Hiding comes last and changes no values: the hidden controls were filled above and match the
  // members.
  if (m_templateId == kRendererDialogOpenGl) {
    // Only the two OpenGL renderers are offered here.
    for (int id : std::initializer_list<int>{kRendererDirect3dSoftware, kRendererDirect3dRasterizer, kRendererDirect3dHardware, kLabelIds[2],
                   kLabelIds[3], kLabelIds[4], kPaletteTexturesCheck, kIntensityAlphaCheck, kXyTexturesCheck,
                   kDisplayListsCheck, kTextureMemoryEdit, kTextureMemorySpin, kTextureMemoryDefault, 2876, 2877, 2010})
      ShowControl(id, FALSE);
  }
  return result;
}

// Reads all four boxes again, whichever one was clicked.
void CRendererSelectDialog::StoreChecks() {
  m_paletteTextures = GetCheck(kPaletteTexturesCheck) == BST_CHECKED;
  m_intensityAlphaTextures = GetCheck(kIntensityAlphaCheck) == BST_CHECKED;
  m_xyTexturesOnly = GetCheck(kXyTexturesCheck) == BST_CHECKED;
  m_displayLists = GetCheck(kDisplayListsCheck) == BST_CHECKED;
}

// The inverse of the sum in OnInitDialog: 96 MB against a 64 MB reference gives a share of 1.5.
// With a reference size of 0 the share is left alone, which avoids dividing by zero.
void CRendererSelectDialog::UpdateShare() {
  if (m_referenceSize > 0) m_textureShare = m_textureMBytes * kMega / m_referenceSize;
}

// Clicks on the radio buttons, the boxes and the default button are answered here and do not reach
// the base class; other commands go to it.
BOOL CRendererSelectDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  for (int i = 0; i < kRendererCount; ++i)
    if (id == kRadioIds[i] && code == BN_CLICKED) {
      // The automatic radio buttons move their mark themselves, so only the member has to follow.
      m_renderer = i;
      return TRUE;
    }
  if ((id == kPaletteTexturesCheck || id == kIntensityAlphaCheck || id == kXyTexturesCheck ||
       id == kDisplayListsCheck) &&
      code == BN_CLICKED) {
    StoreChecks();
    return TRUE;
  }
  if (id == kTextureMemoryDefault && code == BN_CLICKED) {
    // Here the share comes first and the megabytes are derived from it, so UpdateShare is not
    // needed.
    m_textureShare = kDefaultShare;
    m_textureMBytes = kDefaultShare * m_referenceSize / kMega;
    RefreshBinding(kTextureMemoryEdit);
    return TRUE;
  }
  const BOOL handled = CExtendedDialog::OnCommand(wParam, lParam);
  // UpdateShare works from m_textureMBytes, so it runs after the base class has had its chance to
  // renew the bound number.
  if (id == kTextureMemoryEdit) UpdateShare();
  return handled;
}

void CRendererSelectDialog::OnVScroll(UINT code, UINT position, CWnd* control) {
  // The base class goes first for the same reason as in OnCommand.
  CExtendedDialog::OnVScroll(code, position, control);
  UpdateShare();
}

// The base OnOK is what closes the dialog, so an entry that fails validation keeps it open. The
// share is worked out once more after validation, from the number that passed.
void CRendererSelectDialog::OnOK() {
  if (!m_helper.ValidateAll(this)) return;
  UpdateShare();
  CExtendedDialog::OnOK();
}
