/*
 * Offers the display modes as one row of radio buttons, followed by a separator and an "Info"
 * toggle. CreateToolButtons fills the toolbar from the mode table, and Create gives it a window
 * and measures the title. The captions of the first modes can be switched between xy and xz
 * wording while their ids stay the same. CalcLayout stores the rectangles that the size and paint
 * handling then use.
 */
#include "dataserver/toolbars/bars/DisplayDialogBar.h"

#include "dataserver/toolbars/bars/TitledBarLayout.h"

IMPLEMENT_DYNCREATE(CDisplayDialogBar, CDialogBarWithPipes)

namespace {

struct ModeButton {
  const char* caption;
  int id, picture;  // picture: the bitmap resource
};

// The first six rows must stay in this order at the top: SetZSectionCaptions pairs them by index
// with kXzCaptions. Rows inserted before them would put the xz captions on the wrong buttons.
const ModeButton kModes[] = {
    {"xy", kCmdModeXy, 5120},
    {"xt", kCmdModeXt, 5121},
    {"tx", kCmdModeTx, 5122},
    {"Split xy", kCmdModeSplitXy, 5123},
    {"Split xt", kCmdModeSplitXt, 5124},
    {"Split tx", kCmdModeSplitTx, 5125},
    {"Coded", kCmdModeLambdaCoded, 5126},
    {"Max", kCmdModeLambdaMax, 5127},
    {"Mean", kCmdModeLambdaMean, 5128},
    {"Ortho", kCmdModeOrtho, 5129},
    {"Cut", kCmdModeCut, 5130},
    {"Gallery", kCmdModeGallery, 5131},
    {"Diagr", kCmdModePointScan, 5132},
    {"Diagr", kCmdModeLineScan, 5133},
    {"Select", kCmdModeLineSelect, 5134},
    {"2.5 D", kCmdModeIntensityProfile, 5135},
    {"Histo", kCmdModeHistogram, 5136},
    {"Profile", kCmdModeProfile, 5137},
    {"Mean", kCmdModeMeanOfRoi, 5138},
    {"Mean", kCmdModeMeanOfLine, 5139},
    {"Mean", kCmdModeScanMeanOfRoi, 5140},
    {"2.5 D", kCmdModePseudo3d, 5141},
    {"3D", kCmdModeRender3d, 5142},
    {"Topo", kCmdModeTopography, 5143},
    {"Prev", kCmdModePrintPreview, 5144},
};
constexpr int kInfoPicture = 5145;

const char* const kXzCaptions[] = {"XZ", "z-t", "t-z", "Split xz", "Split zt", "Split tz"};

}  // namespace

CDisplayDialogBar::~CDisplayDialogBar() { m_toolbar.DestroyWindow(); }

BOOL CDisplayDialogBar::CreateToolButtons() {
  m_toolbar.RemoveAllButtons();
  // A picture the module lacks leaves the button its caption alone.
  for (const ModeButton& m : kModes) {
    if (!m_toolbar.AddButtonFromHandle(m.id, nullptr, m.caption, kButtonRadio, kButtonEnabled)) return FALSE;
    m_toolbar.SetButtonBitmapFromResource(m.id, m.picture);
  }
  // Info is a toggle, not a radio button, so it can be down together with any mode. The separator
  // carries id 0 and no caption.
  if (!m_toolbar.AddButtonFromHandle(0, nullptr, nullptr, kButtonSeparator, kButtonEnabled) ||
      !m_toolbar.AddButtonFromHandle(kCmdShowInfoBar, nullptr, "Info", kButtonToggle, kButtonEnabled))
    return FALSE;
  m_toolbar.SetButtonBitmapFromResource(kCmdShowInfoBar, kInfoPicture);
  return TRUE;
}

BOOL CDisplayDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_toolbar.CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  // The title is measured last because it needs the bar's window, which the base class creates
  // first.
  return m_title.Measure(this);
}

BOOL CDisplayDialogBar::SetZSectionCaptions(BOOL xz) {
  BOOL ok = TRUE;
  // Each caption is set even if an earlier one failed. With xz on, index 4 changes "Split xt" to
  // "Split zt"; with it off, the table's own caption returns. No layout is repeated here, so a
  // changed button width counts only from the next CalcLayout.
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
    // The base class handles the new size first; the toolbar is then moved to a rectangle computed
    // for exactly this width and height.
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
