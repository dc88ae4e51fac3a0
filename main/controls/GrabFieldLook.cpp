// The Grab Field kind: a sunken field holding its command's text (its own
// caption while the command has none), centred.
#include "main/controls/ControlLook.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

class CGrabFieldLook : public CCompoundLook {
 public:
  void Show() override {
    // The text is kept even before there is a window, so the first paint already has it.
    text_ = StringValue();
    if (Window()) InvalidateRect(Window(), nullptr, TRUE);
  }

 protected:
  void MakeChildren(const std::string& caption) override { caption_ = caption; }
  // The text is centred, so a new size moves it and the whole field is drawn again.
  void Layout(int, int) override { InvalidateRect(Window(), nullptr, TRUE); }
  void Paint(HDC dc, const RECT& client) override {
    RECT field = client;
    FillRect(dc, &field, GetSysColorBrush(COLOR_WINDOW));
    // BF_ADJUST shrinks field to the inside of the edge, so the text below is centred within the
    // frame and does not run over it.
    DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(Window()) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const std::string& text = text_.empty() ? caption_ : text_;
    // DT_NOPREFIX draws an ampersand as it is instead of underlining the next letter; text too
    // long for the field ends in dots.
    DrawTextA(dc, text.c_str(), -1, &field, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, oldFont);
  }

 private:
  std::string caption_, text_;
};

}  // namespace

std::unique_ptr<CControlLook> MakeGrabFieldLook() { return std::make_unique<CGrabFieldLook>(); }
