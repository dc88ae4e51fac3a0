#pragma once
// CChannelColorSelectCtrl: the channel colour selector of the channels bar
// (control id 1471): one item per image channel with the channel's colour
// and name, then "Mono" (monochrome display on or off) and "Colors" (edit
// the predefined colours). A click on a channel opens the predefined-colour
// popup for it. It keeps no colours of its own: every paint and query goes
// to the recording's channel colour table through the image-data pipe.
//
// Owned by the channels bar, which connects its two pipe ends; UI thread only.
#include <memory>

#include "dataserver/toolbars/controls/PredefinedColorPopup.h"
#include "interfaces/dataserver/links/ImageDataLink.h"
#include "platform/afx/Wnd.h"

class CChannelColorTable;
class CSafeString;

inline constexpr UINT kChannelColorSelectId = 1471;

class CChannelColorSelectCtrl : public CWnd {
  DECLARE_DYNCREATE(CChannelColorSelectCtrl)
 public:
  // The item grid for n channels with captions `textHeight` high.
  struct Geometry {
    int columns, rows, swatchHeight, gap, itemHeight;
  };
  static Geometry GeometryFor(int channels, int textHeight);

  CChannelColorSelectCtrl() = default;
  ~CChannelColorSelectCtrl() override;

  BOOL CreateIn(CWnd* parent, UINT id, const RECT* rect);
  void ConnectPipes(IImageDataLink* imageData, IChannelColorLink* colors) {
    m_imageData.m_linkA = imageData;
    m_colors.m_linkA = colors;
  }
  void SetChannelCount(int n) { m_channels = n; }
  int GetChannelCount() const { return m_channels; }
  BOOL CalcSize(RECT* out);
  COLORREF GetChannelColor(int channel);
  BOOL GetChannelName(CSafeString& out, int channel);
  // 1 when the colour table took the colour.
  BOOL SetChannelColor(int channel, COLORREF color);
  BOOL IsMonochrome();
  void SetMonochrome(BOOL on);
  HWND GetPopupWindow() const;
  CPredefinedColorPopup* GetPopup() const { return m_popup.get(); }
  // Item i (channels, then "Mono", then "Colors") in the client area.
  RECT GetItemRect(int item) const;
  // The item under the point as the tool (item + 1, its rectangle); its tip
  // from string 1472 for a channel, 1470 for "Mono" and 1467 for "Colors".
  // 0 for no item, -1 when the tip text is missing.
  INT_PTR OnToolHitTest(POINT point, TOOLINFOA* info) const override;
  void PaintInto(HDC dc);

  int m_pressedItem = -1;
  int m_editedChannel = -1;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  struct ImageDataEnd : IImageDataLink {};
  struct ColorsEnd : IChannelColorLink {};
  // The table with a use taken (the caller drops it), or null.
  CChannelColorTable* Table();
  int TextHeight() const;
  int ItemAt(POINT point) const;
  void Post();
  BOOL DrawItem(HDC dc, int item, CChannelColorTable& table);

  ImageDataEnd m_imageData;
  ColorsEnd m_colors;
  int m_channels = 0;
  std::unique_ptr<CPredefinedColorPopup> m_popup;
};
