#include "dataserver/toolbars/bars/DisplayDialogBar.h"

#include "dataserver/toolbars/bars/TitledBarLayout.h"

IMPLEMENT_DYNCREATE(CDisplayDialogBar, CDialogBarWithPipes)

namespace {

struct ModeButton {
  const char* caption;
  int id;
};

const ModeButton kModes[] = {
    {"xy", kCmdModeXy},          {"xt", kCmdModeXt},
    {"tx", kCmdModeTx},          {"Split xy", kCmdModeSplitXy},
    {"Split xt", kCmdModeSplitXt}, {"Split tx", kCmdModeSplitTx},
    {"Coded", kCmdModeLambdaCoded}, {"Max", kCmdModeLambdaMax},
    {"Mean", kCmdModeLambdaMean}, {"Ortho", kCmdModeOrtho},
    {"Cut", kCmdModeCut},        {"Gallery", kCmdModeGallery},
    {"Diagr", kCmdModePointScan}, {"Diagr", kCmdModeLineScan},
    {"Select", kCmdModeLineSelect}, {"2.5 D", kCmdModeIntensityProfile},
    {"Histo", kCmdModeHistogram}, {"Profile", kCmdModeProfile},
    {"Mean", kCmdModeMeanOfRoi}, {"Mean", kCmdModeMeanOfLine},
    {"Mean", kCmdModeScanMeanOfRoi}, {"2.5 D", kCmdModePseudo3d},
    {"3D", kCmdModeRender3d},    {"Topo", kCmdModeTopography},
    {"Prev", kCmdModePrintPreview},
};

const char* const kXzCaptions[] = {"XZ", "z-t", "t-z", "Split xz", "Split zt", "Split tz"};

}  // namespace

CDisplayDialogBar::~CDisplayDialogBar() { m_toolbar.DestroyWindow(); }

BOOL CDisplayDialogBar::CreateToolButtons() {
  m_toolbar.RemoveAllButtons();
  for (const ModeButton& m : kModes)
    if (!m_toolbar.AddButtonFromHandle(m.id, nullptr, m.caption, kButtonRadio, kButtonEnabled)) return FALSE;
  return m_toolbar.AddButtonFromHandle(0, nullptr, nullptr, kButtonSeparator, kButtonEnabled) &&
         m_toolbar.AddButtonFromHandle(kCmdShowInfoBar, nullptr, "Info", kButtonToggle, kButtonEnabled);
}

BOOL CDisplayDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_toolbar.CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  return m_title.Measure(this);
}

BOOL CDisplayDialogBar::SetZSectionCaptions(BOOL xz) {
  BOOL ok = TRUE;
  for (int i = 0; i < 6; ++i) ok &= m_toolbar.SetButtonText(kModes[i].id, xz ? kXzCaptions[i] : kModes[i].caption);
  return ok;
}

CSize CDisplayDialogBar::CalcLayout(int minWidth, int minHeight) {
  RECT need{};
  m_toolbar.CalcSize(&need);  // again each time: buttons may have been shown or hidden
  m_toolbarSize = SIZE{need.right, need.bottom};
  CTitledBarLayout layout(minWidth, {m_title.GetSize(), m_toolbarSize});
  m_title.m_rect = layout.Title();
  m_toolbarRect = layout.Next(m_toolbarSize, 4);
  return layout.Finish(minHeight);
}

LRESULT CDisplayDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_toolbar.MoveTo(m_toolbarRect, TRUE);
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    m_title.Paint(this, nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
