/*
 * Keeps one render mode pressed across three separate radio toolbars and shows the speed slider
 * that fits it. Each mode handler releases the other two groups, saves the new id and calls
 * UpdateSliders. The three sliders share one rectangle, with one of them visible at a time. Speeds
 * come from the profile on construction, go to the sliders in Create and are written back when a
 * slider scrolls. CalcLayout fills the rectangles that the WM_SIZE and WM_PAINT branches use.
 */
#include "dataserver/toolbars/volume/Render3dDialogBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"

IMPLEMENT_DYNCREATE(CRender3dDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CRender3dDialogBar, CDialogBarWithPipes)
ON_COMMAND_RANGE(kCmdSurfaceAdvanced, kCmdSurfaceBasic, OnSurface)
ON_COMMAND_RANGE(kCmdTransparencyAdvanced, kCmdTransparencyBasic, OnTransparency)
ON_COMMAND_RANGE(kCmdShadowAnyView, kCmdShadowFront, OnShadow)
ON_COMMAND(kCmdRenderAppearance, OnEmpty)
END_MESSAGE_MAP()

namespace {

// The pointer to member lets one constant table serve every instance of the bar.
struct ModeButton {
  CKqvToolbarControl CRender3dDialogBar::*toolbar;
  int id;
  const char* caption;
  int style, picture;  // picture: the bitmap resource
};
// Appearance and Series carry style 0 instead of kButtonRadio, so they take no part in the choice
// of a mode. Create repeats the number of rows per toolbar, which must change along with this
// table.
const ModeButton kButtons[] = {
    {&CRender3dDialogBar::m_surface, kCmdSurfaceBasic, "Basic", kButtonRadio, 1018},
    {&CRender3dDialogBar::m_surface, kCmdSurfaceAdvanced, "Advanced", kButtonRadio, 1017},
    {&CRender3dDialogBar::m_surface, kCmdSurfaceFullResolution, "Full Res.", kButtonRadio, 1016},
    {&CRender3dDialogBar::m_transparency, kCmdTransparencyBasic, "Basic", kButtonRadio, 1022},
    {&CRender3dDialogBar::m_transparency, kCmdTransparencyAdvanced, "Advanced", kButtonRadio, 1021},
    {&CRender3dDialogBar::m_shadow, kCmdShadowFront, "Front", kButtonRadio, 1014},
    {&CRender3dDialogBar::m_shadow, kCmdShadowBack, "Back", kButtonRadio, 1013},
    {&CRender3dDialogBar::m_shadow, kCmdShadowAnyView, "Any View", kButtonRadio, 1012},
    {&CRender3dDialogBar::m_appearance, kCmdRenderAppearance, "Appearance", 0, 1004},
    {&CRender3dDialogBar::m_series, kCmdRenderSeries, "Series", 0, 1011},
};
// The order is tied to m_labelSizes, which CalcLayout reads by index: 0 shadow, 1 transparency, 2
// surface. Paint spells the texts again, so a label must change in both places or its measured
// size no longer fits.
const char* const kGroupLabels[3] = {"Shadow", "Transparency", "Surface"};

SIZE Measure(CWnd* bar, const char* text) {
  RECT r{};
  if (!bar || !bar->m_hWnd || !MeasureTextInWindow(text, bar, &r, nullptr, 0)) return SIZE{0, 0};
  return SIZE{r.right - r.left, r.bottom - r.top};
}

SIZE ToolbarSize(CKqvToolbarControl& toolbar) {
  RECT need{};
  toolbar.CalcSize(&need);
  return SIZE{need.right, need.bottom};
}

// Only builds a rectangle from left edge, top and size; the centring lies in the offset that the
// caller passes.
RECT Centred(int offset, int width, int top, int height) { return RECT{offset, top, offset + width, top + height}; }

}  // namespace

// The members hold the stored speeds until the sliders exist; from then on GetSpeed refreshes them
// from the slider positions.
CRender3dDialogBar::CRender3dDialogBar()
    : m_surfaceSpeed(GetProfileLong(kSection, "SpeedSurface", 3, 1, 9)),
      m_transparencySpeed(GetProfileLong(kSection, "SpeedTransparency", 3, 1, 9)),
      m_voxelSpeed(GetProfileLong(kSection, "SpeedVoxel", 3, 1, 9)) {}

CRender3dDialogBar::~CRender3dDialogBar() {
  // Done here, while the member controls are still whole and the base destructor has not run.
  for (CKqvToolbarControl* t : {&m_surface, &m_transparency, &m_shadow, &m_appearance, &m_series}) t->DestroyWindow();
  for (CSliderCtrl* s : {&m_surfaceSlider, &m_transparencySlider, &m_voxelSlider}) s->DestroyWindow();
}

BOOL CRender3dDialogBar::CreateToolButtons() {
  for (CKqvToolbarControl* t : {&m_surface, &m_transparency, &m_shadow, &m_appearance, &m_series})
    t->RemoveAllButtons();
  // A picture the module lacks leaves the button its caption alone.
  for (const ModeButton& b : kButtons) {
    if (!(this->*b.toolbar).AddButtonFromHandle(b.id, nullptr, b.caption, b.style, kButtonEnabled)) return FALSE;
    (this->*b.toolbar).SetButtonBitmapFromResource(b.id, b.picture);
  }
  // The profile holds one id for all three groups. As the ids differ between the toolbars, it is
  // offered to each in turn without first finding its owner.
  const int mode = GetProfileLong(kSection, "RenderMode", kCmdShadowFront, 0, 0xFFFFFF);
  for (CKqvToolbarControl* t : {&m_surface, &m_transparency, &m_shadow}) t->PressButton(mode, TRUE);
  return TRUE;
}

BOOL CRender3dDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  struct Layout {
    CKqvToolbarControl* toolbar;
    int rows;
  };
  for (const Layout& l : {Layout{&m_surface, 3}, Layout{&m_transparency, 2}, Layout{&m_shadow, 3},
                          Layout{&m_appearance, 1}, Layout{&m_series, 1}})
    if (!l.toolbar->CreateInWindow(this, nullptr, 0, nullptr) || !l.toolbar->SetLayout(l.rows, 1, FALSE)) return FALSE;
  struct Slider {
    CSliderCtrl* slider;
    int id, speed;
  };
  for (const Slider& s : {Slider{&m_surfaceSlider, kSurfaceSpeedSliderId, m_surfaceSpeed},
                          Slider{&m_transparencySlider, kTransparencySpeedSliderId, m_transparencySpeed},
                          Slider{&m_voxelSlider, kVoxelSpeedSliderId, m_voxelSpeed}}) {
    if (!m_helper.CreateSlider(s.slider, s.id, TBS_HORZ | TBS_AUTOTICKS, 0, 1, 9)) return FALSE;
    // The range is set before the position, because a slider forces its position into the current
    // range.
    s.slider->SetRange(1, 9, TRUE);
    s.slider->SetPos(s.speed);
  }
  RECT upright{}, lying{};
  CDialogControlHelper::GetDefaultSliderRects(&upright, &lying);
  // Only the lying rectangle is used, and the slider is made 20 pixels shorter than that default.
  m_sliderSize = SIZE{lying.right - lying.left - 20, lying.bottom - lying.top};
  m_titleSize = Measure(this, "3D");
  for (int i = 0; i < 3; ++i) m_labelSizes[i] = Measure(this, kGroupLabels[i]);
  m_fastSize = Measure(this, "Fast");
  m_preciseSize = Measure(this, "Precise");
  if (m_titleSize.cx == 0 || m_fastSize.cx == 0) return FALSE;
  UpdateSliders();
  return TRUE;
}

void CRender3dDialogBar::OnSurface(UINT id) {
  m_transparency.ReleaseRadioButtons();
  m_shadow.ReleaseRadioButtons();
  // The other groups are released above and the other surface buttons here, which leaves id as the
  // one mode.
  for (int other : {kCmdSurfaceBasic, kCmdSurfaceAdvanced, kCmdSurfaceFullResolution})
    if (other != static_cast<int>(id)) m_surface.PressButton(other, FALSE);
  WriteProfileLong(kSection, "RenderMode", static_cast<long>(id));
  UpdateSliders();
}

void CRender3dDialogBar::OnTransparency(UINT) {
  m_surface.ReleaseRadioButtons();
  m_shadow.ReleaseRadioButtons();
  WriteProfileLong(kSection, "RenderMode", m_transparency.GetGroupDownId(kCmdTransparencyBasic));
  UpdateSliders();
}

void CRender3dDialogBar::OnShadow(UINT) {
  m_surface.ReleaseRadioButtons();
  m_transparency.ReleaseRadioButtons();
  WriteProfileLong(kSection, "RenderMode", m_shadow.GetGroupDownId(kCmdShadowFront));
  UpdateSliders();
}

// Two modes have a slider of their own; the other six, such as Basic surface or Front shadow,
// share the voxel slider.
const CSliderCtrl* CRender3dDialogBar::GetVisibleSlider() const {
  if (IsSurfaceAdvanced()) return &m_surfaceSlider;
  if (IsTransparencyAdvanced()) return &m_transparencySlider;
  return &m_voxelSlider;
}

// Create calls this before the first layout, when m_sliderRect is still empty; the sliders get
// their real place with WM_SIZE.
void CRender3dDialogBar::UpdateSliders() {
  const CSliderCtrl* shown = GetVisibleSlider();
  for (CSliderCtrl* s : {&m_surfaceSlider, &m_transparencySlider, &m_voxelSlider})
    if (s->m_hWnd) CDialogControlHelper::PlaceSlider(s, m_sliderRect, s == shown);
}

// Refreshes all three members, not just the one returned; a slider without a window leaves its
// member as it was. With Advanced transparency down and its slider at 7 the result is 7. Testing
// transparency before surface, unlike GetVisibleSlider, gives the same choice as long as only one
// mode is down.
int CRender3dDialogBar::GetSpeed() {
  if (m_surfaceSlider.m_hWnd) m_surfaceSpeed = m_surfaceSlider.GetPos();
  if (m_transparencySlider.m_hWnd) m_transparencySpeed = m_transparencySlider.GetPos();
  if (m_voxelSlider.m_hWnd) m_voxelSpeed = m_voxelSlider.GetPos();
  if (IsTransparencyAdvanced()) return m_transparencySpeed;
  if (IsSurfaceAdvanced()) return m_surfaceSpeed;
  return m_voxelSpeed;
}

// Also serves OnHScroll, the route by which these TBS_HORZ sliders report.
void CRender3dDialogBar::OnVScroll(UINT code, UINT position, CWnd* control) {
  struct Slider {
    CSliderCtrl* slider;
    int id;
    int* speed;
    const char* key;
  };
  for (const Slider& s : {Slider{&m_surfaceSlider, kSurfaceSpeedSliderId, &m_surfaceSpeed, "SpeedSurface"},
                          Slider{&m_transparencySlider, kTransparencySpeedSliderId, &m_transparencySpeed,
                                 "SpeedTransparency"},
                          Slider{&m_voxelSlider, kVoxelSpeedSliderId, &m_voxelSpeed, "SpeedVoxel"}}) {
    // A null control means a scroll bar of the window itself; that and foreign controls fall
    // through to the base class.
    if (!control || !s.slider->m_hWnd || control->m_hWnd != s.slider->m_hWnd) continue;
    // The end-of-scroll code is 8 and SB_BOTTOM 7, so the end sends no command but still saves the
    // position. A receiver that calls GetSpeed gets the new value although *s.speed is set
    // afterwards, because GetSpeed asks the slider.
    if (code <= SB_BOTTOM) m_helper.ForwardCommand(this, s.id, 0, FALSE);
    *s.speed = s.slider->GetPos();
    WriteProfileLong(kSection, s.key, *s.speed);
    return;
  }
  CDialogBarWithPipes::OnVScroll(code, position, control);
}

CSize CRender3dDialogBar::CalcLayout(int minWidth, int minHeight) {
  const SIZE surface = ToolbarSize(m_surface), transparency = ToolbarSize(m_transparency);
  const SIZE shadow = ToolbarSize(m_shadow), appearance = ToolbarSize(m_appearance), series = ToolbarSize(m_series);
  const int c = std::max<int>({m_titleSize.cx, surface.cx, transparency.cx, shadow.cx, appearance.cx, series.cx,
                               m_labelSizes[0].cx, m_labelSizes[1].cx, m_labelSizes[2].cx});
  // The slider may be wider than the button column. With c = 60, a slider of 80, short end labels
  // and a small minWidth, w is 72 and width 88, so the column starts at 8 and the slider at 4.
  // With c = 100, sliderWidth and w are both 108, width is 116 and both start at 4.
  const int sliderWidth = std::max<int>({m_sliderSize.cx, m_fastSize.cx + m_preciseSize.cx + 4, c + 8});
  const int w = sliderWidth > c + 16 ? sliderWidth - 8 : c + 8;
  const int width = std::max({minWidth, c + 16, sliderWidth + 8});
  const int x = (width - w) / 2;
  m_titleRect = Centred(x, w, 4, m_titleSize.cy);
  m_shadowLabelRect = Centred(x, w, m_titleRect.bottom + 4, m_labelSizes[0].cy);
  m_shadowRect = Centred(x, w, m_shadowLabelRect.bottom + 2, shadow.cy);
  m_transparencyLabelRect = Centred(x, w, m_shadowRect.bottom + 8, m_labelSizes[1].cy);
  m_transparencyRect = Centred(x, w, m_transparencyLabelRect.bottom + 2, transparency.cy);
  m_surfaceLabelRect = Centred(x, w, m_transparencyRect.bottom + 8, m_labelSizes[2].cy);
  m_surfaceRect = Centred(x, w, m_surfaceLabelRect.bottom + 2, surface.cy);
  m_appearanceRect = Centred(x, w, m_surfaceRect.bottom + 8, appearance.cy);
  m_seriesRect = Centred(x, w, m_appearanceRect.bottom, series.cy);
  m_sliderRect = Centred((width - sliderWidth) / 2, sliderWidth, m_seriesRect.bottom + 4, m_sliderSize.cy);
  const int labelTop = m_sliderRect.bottom + 4;
  m_preciseRect = RECT{m_sliderRect.left + 4, labelTop, m_sliderRect.left + 4 + m_preciseSize.cx,
                       labelTop + m_preciseSize.cy};
  m_fastRect = RECT{m_sliderRect.right - 4 - m_fastSize.cx, labelTop, m_sliderRect.right - 4,
                    labelTop + m_fastSize.cy};
  // Extra height stays empty at the bottom; no row is stretched.
  return CSize(width, std::max<int>(minHeight, std::max(m_preciseRect.bottom, m_fastRect.bottom) + 4));
}

void CRender3dDialogBar::Paint() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct Label {
    const char* text;
    RECT rect;
  };
  // Labels are copied by value because DrawTextPlain gets a pointer to a writable rectangle, and
  // the layout members must stay unchanged for the next paint.
  for (Label l : {Label{"3D", m_titleRect}, Label{"Shadow", m_shadowLabelRect},
                  Label{"Transparency", m_transparencyLabelRect}, Label{"Surface", m_surfaceLabelRect},
                  Label{"Precise", m_preciseRect}, Label{"Fast", m_fastRect}})
    DrawTextPlain(m_hWnd, nullptr, l.text, &l.rect, DT_CENTER | DT_SINGLELINE, RGB(0, 0, 0), face, 0);
}

LRESULT CRender3dDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_surface.MoveTo(m_surfaceRect, TRUE);
    m_transparency.MoveTo(m_transparencyRect, TRUE);
    m_shadow.MoveTo(m_shadowRect, TRUE);
    m_appearance.MoveTo(m_appearanceRect, TRUE);
    m_series.MoveTo(m_seriesRect, TRUE);
    // Has to follow CalcLayout, which sets the m_sliderRect used here.
    UpdateSliders();
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Drawn after the base class has painted, so that its painting cannot cover the labels.
    Paint();
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
