#pragma once
// CChannelColorDialog: "Channel Colors", the predefined colours as buttons
// (up to 23) and an editor of the current colour in red, green and blue and
// in the dialog's own hue, saturation and luminance model: a hue and
// saturation field and a luminance bar to drag in. "&Add " appends the
// current colour, "&Remove" the selected user colour; closing keeps the
// current colour as "LastEditedColor".
//
// Owner: the caller, for one DoModal. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/session/ChannelColorHsl.h"

class CPredefinedChannelColorList;

inline constexpr UINT kChannelColorTemplate = 3042;

class CChannelColorDialog : public CExtendedDialog {
 public:
  static constexpr int kFirstColorButton = 1485, kLastColorButton = 1507;
  static constexpr int kButtonCount = kLastColorButton - kFirstColorButton + 1;
  static constexpr int kRemoveButton = 2585, kAddButton = 1332;
  static constexpr int kField = 1514, kLuminanceBar = 1515, kSample = 1511;
  static constexpr int kHueEdit = 1509, kSaturationEdit = 1513, kLuminanceEdit = 1510;
  static constexpr int kRedEdit = 1512, kGreenEdit = 1508, kBlueEdit = 1483;
  static constexpr int kHueSpin = 2738, kSaturationSpin = 2741, kLuminanceSpin = 2739;
  static constexpr int kRedSpin = 2740, kGreenSpin = 2737, kBlueSpin = 2736;
  static constexpr const char* kLastEditedKey = "LastEditedColor";

  explicit CChannelColorDialog(CPredefinedChannelColorList& list);
  ~CChannelColorDialog() override;

  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  const ChannelColorRgb& CurrentRgb() const { return m_rgb; }
  const ChannelColorHsl& CurrentHsl() const { return m_hsl; }
  int SelectedButton() const { return m_selected; }
  // The field, the luminance bar and the sample, in dialog client
  // coordinates.
  void DrawSurfaces(HDC dc);
  void DrawColorButton(HDC dc, int buttonId, const RECT& rect, BOOL focused);

 private:
  enum class Drag { kNone, kField, kLuminance };
  void TakeRgb(int color);
  void OnBoundValueChanged(int editId) override;
  void RefreshEdits();
  void RefreshButtons();
  void RedrawSurfaces();
  void OnColorButton(int buttonId);
  void OnAdd();
  void OnRemove();
  BOOL SurfaceRect(int id, RECT& rect);
  void StartDrag(POINT point);
  void DragTo(POINT point);
  void EndDrag();
  // A typed number outside the edit's range becomes the nearest limit.
  void ClampTypedValue(int editId);
  HBITMAP FieldBitmap();

  CPredefinedChannelColorList& m_list;
  ChannelColorRgb m_rgb;
  ChannelColorHsl m_hsl;
  int m_selected = 0;  // button id, 0 for none
  Drag m_drag = Drag::kNone;
  BOOL m_cursorConfined = FALSE;
  HBITMAP m_field = nullptr;  // 240 x 241, made once per dialog
};
