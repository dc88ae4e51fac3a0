/*
 * Runs the gallery's choice of stack axes and the colour of its data labels from one toolbar. The
 * toolbar itself holds the pressed type and the "Data" state; handlers read them back from it
 * instead of keeping copies. A type change ends in UpdateDataImage, and a colour change, whether
 * from the popup or from a caller, ends in SetDataColor, which stores, saves, draws and forwards
 * it. CalcLayout fills the rectangles that the WM_SIZE and WM_PAINT branches then use.
 */
#include "dataserver/toolbars/bars/GalleryDialogBar.h"

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"

// The type buttons need two ranges in the map below because their ids are split: 1867 to 1868 and
// 1874 to 1877, with the data, colour and subset ids in between.
IMPLEMENT_DYNCREATE(CGalleryDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CGalleryDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdGalleryColor, OnColorButton)
ON_COMMAND(kCmdGalleryColorChosen, OnColorChosen)
ON_COMMAND(kCmdGalleryData, OnData)
ON_COMMAND_RANGE(kCmdGalleryLambda, kCmdGalleryLambdaZ, OnGalleryType)
ON_COMMAND_RANGE(kCmdGalleryTime, kCmdGalleryZ, OnGalleryType)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSection = "GalleyFlags";
constexpr RECT kSwatch{0, 0, 30, 20};

struct GalleryButton {
  int id;
  const char* caption;
  int style, state;
  int picture;  // the bitmap resource; the colour button shows its swatch
};
// The pictures of "Data" as it follows the gallery type.
const int kDataPictures[3] = {5180, 5181, 5182};

const GalleryButton kButtons[] = {
    {kCmdGalleryData, "Data", kButtonToggle, kButtonEnabled, 5180},
    {kCmdGalleryColor, nullptr, 0, kButtonEnabled, 0},
    {kCmdGallerySubset, "Subset", 0, 0, 5183},
    {0, nullptr, kButtonSeparator, kButtonEnabled, 0},
    {kCmdGalleryZ, "Z", kButtonRadio, kButtonDown, 5184},
    {kCmdGalleryTime, "Time", kButtonRadio, 0, 5185},
    {kCmdGalleryLambda, "Lambda", kButtonRadio, 0, 5186},
    {kCmdGalleryTimeZ, "Time + Z", kButtonRadio, 0, 5187},
    {kCmdGalleryLambdaZ, "Lbd + Z", kButtonRadio, 0, 5188},
    {kCmdGalleryTimeLambda, "Time+Lbd", kButtonRadio, 0, 5189},
};

}  // namespace

CGalleryDialogBar::CGalleryDialogBar()
    : m_dataColor(static_cast<COLORREF>(GetProfileLong(kSection, "Color", 0xFFFFFF, 0, 0xFFFFFF))) {}

// The popup was opened with this bar as its parent, so it goes first.
CGalleryDialogBar::~CGalleryDialogBar() {
  m_popup.reset();
  m_toolbar.DestroyWindow();
}

BOOL CGalleryDialogBar::CreateToolButtons() {
  m_toolbar.RemoveAllButtons();
  // A picture the module lacks leaves the button its caption alone.
  for (const GalleryButton& b : kButtons) {
    if (!m_toolbar.AddButtonFromHandle(b.id, nullptr, b.caption, b.style, b.state)) return FALSE;
    m_toolbar.SetButtonBitmapFromResource(b.id, b.picture);
  }
  // The colour button fires when pressed, so the palette opens at once; OnColorChosen lets the
  // button up again.
  return m_toolbar.SetFireOnPress(kCmdGalleryColor, TRUE);
}

BOOL CGalleryDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_toolbar.CreateInWindow(this, nullptr, 0, nullptr) || !m_title.Measure(this)) return FALSE;
  // The window exists by now, so this also saves the colour and forwards kCmdGalleryColorChanged
  // once during creation.
  SetDataColor(m_dataColor);
  OnData();
  return TRUE;
}

void CGalleryDialogBar::SetDataColor(COLORREF color) {
  m_dataColor = color;
  WriteProfileLong(kSection, "Color", static_cast<long>(color));
  m_toolbar.SetButtonColorSwatch(kCmdGalleryColor, kSwatch, color, FALSE);
  if (m_hWnd) m_helper.ForwardCommand(this, kCmdGalleryColorChanged, 0, FALSE);
}

// A pair needs both of its axes: with z and time but no lambda, Z, Time and Time + Z are enabled
// and the other three disabled. The pressed type is not changed.
void CGalleryDialogBar::EnableGalleryTypes(BOOL z, BOOL time, BOOL lambda) {
  m_toolbar.EnableButton(kCmdGalleryZ, z);
  m_toolbar.EnableButton(kCmdGalleryTime, time);
  m_toolbar.EnableButton(kCmdGalleryLambda, lambda);
  m_toolbar.EnableButton(kCmdGalleryTimeZ, time && z);
  m_toolbar.EnableButton(kCmdGalleryLambdaZ, lambda && z);
  m_toolbar.EnableButton(kCmdGalleryTimeLambda, time && lambda);
}

void CGalleryDialogBar::SetGalleryType(int commandId) {
  // The press comes first because UpdateDataImage reads the type back from the toolbar.
  m_toolbar.PressButton(commandId, TRUE);
  UpdateDataImage();
}

void CGalleryDialogBar::UpdateDataImage() {
  switch (GetGalleryType()) {
    case kCmdGalleryTime:
      m_dataImageKind = 1;
      break;
    case kCmdGalleryTimeZ:
    case kCmdGalleryTimeLambda:
      m_dataImageKind = 2;
      break;
    default:
      m_dataImageKind = 0;
  }
  // The kind indexes the picture table: Time + Lbd gives kind 2 and picture 5182.
  m_toolbar.SetButtonBitmapFromResource(kCmdGalleryData, kDataPictures[m_dataImageKind]);
}

void CGalleryDialogBar::OnColorButton() {
  if (!m_hWnd) return;
  m_popup.reset();
  m_popup = std::make_unique<CColorPalette>();
  RECT r{};
  m_toolbar.GetButtonRectById(kCmdGalleryColor, &r);
  // The popup is placed in screen coordinates, while the button's rectangle is relative to the
  // toolbar.
  m_toolbar.ClientToScreen(&r);
  m_popup->SetChosenColor(m_dataColor);
  m_popup->Open(this, kCmdGalleryColorChosen, r);
}

void CGalleryDialogBar::OnColorChosen() {
  // The popup object stays in m_popup after the choice, until the next press or the destructor.
  m_toolbar.SetButtonPushed(kCmdGalleryColor, FALSE);
  if (m_popup) SetDataColor(m_popup->GetChosenColor());
}

// The label colour can be changed only while "Data" is down.
void CGalleryDialogBar::OnData() { m_toolbar.EnableButton(kCmdGalleryColor, m_toolbar.IsButtonDown(kCmdGalleryData)); }

void CGalleryDialogBar::OnGalleryType(UINT) { UpdateDataImage(); }

CSize CGalleryDialogBar::CalcLayout(int minWidth, int minHeight) {
  RECT need{};
  m_toolbar.CalcSize(&need);
  const SIZE toolbar{need.right, need.bottom};
  CTitledBarLayout layout(minWidth, {m_title.GetSize(), toolbar});
  m_title.m_rect = layout.Title();
  m_toolbarRect = layout.Next(toolbar, 4);
  return layout.Finish(minHeight);
}

LRESULT CGalleryDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Called for the rectangles it stores; the returned size is not needed here.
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
