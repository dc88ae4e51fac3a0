#pragma once
// CControlLook: how a kind of the control library that is more than one
// plain platform control draws and works (a slider with its value, a time
// in an edit field, a list of several choices, ...). The look makes the
// control's window in its host and shows the command the control is bound
// to; what the window tells its host comes back to the look.
//
// Owner: its CFrameControl. Threads: the main thread.
#include <memory>
#include <optional>
#include <string>

#include "interfaces/uiroot/Frontis.h"
#include "platform/win/WindowMessages.h"

class CControlLook {
 public:
  virtual ~CControlLook();
  // The control's window in its host, of the host's size; null when it cannot be made.
  virtual HWND Create(HWND host, int id, const std::string& caption, int width, int height) = 0;
  // The command the look shows (null, 0: none).
  void Bind(IYrelCommandDistributor* distributor, LONG handle) { distributor_ = distributor, handle_ = handle; }
  // The command changed: the window shows it.
  virtual void Show() = 0;
  // The control's window told its host something (WM_COMMAND's code, or
  // a scroll's); true when the look acted on it.
  virtual bool OnNotify(UINT, UINT) { return false; }
  // Enter in the look's edit field: its text is taken; false when it has none.
  virtual bool TakeTypedValue() { return false; }
  // The object whose properties the container's property controls show (null: none).
  virtual void SetPropertyObject(IDispatch*) {}

 protected:
  bool Bound() const { return distributor_ && handle_; }
  std::string StringValue() const;
  std::optional<double> DoubleValue() const;
  IYrelCommandDistributor* distributor_ = nullptr;
  LONG handle_ = 0;
};

// A look that is a window of its own holding platform controls: they tell it
// what a user did, it lays them out in its size and may draw between them.
class CCompoundLook : public CControlLook {
 public:
  ~CCompoundLook() override;
  HWND Create(HWND host, int id, const std::string& caption, int width, int height) override;
  HWND Window() const { return window_; }

 protected:
  virtual void MakeChildren(const std::string& caption) = 0;
  virtual void Layout(int width, int height) = 0;
  // A child's WM_COMMAND (code) or WM_HSCROLL/WM_VSCROLL (request); true when taken.
  virtual bool OnChild(HWND, UINT, UINT) { return false; }
  // A child's WM_NOTIFY; true when taken.
  virtual bool OnChildNotify(const NMHDR&) { return false; }
  virtual void Paint(HDC, const RECT&) {}
  // A press of the left button on the look itself, between its children.
  virtual void OnPress(int, int) {}
  HWND Child(const char* windowClass, const char* text, DWORD style);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
};

// What the plain kinds and the looks show alike: a slider's range and
// position from its command; a list's or combo box's entries (a combo box's
// dropped list as wide as its longest entry needs).
void ShowSliderPosition(IYrelCommandDistributor* distributor, LONG handle, HWND slider);
void FillList(IYrelCommandDistributor* distributor, LONG handle, HWND list, bool comboBox);
// A typed number becomes the command's value, taken at the nearer end of the
// command's range when it lies outside it.
HRESULT SetValueInRange(IYrelCommandDistributor* distributor, LONG handle, double number);

// A time in seconds as a Time Edit shows it ("1:02:03", "0:00:02.5") and what
// it takes typed ("1:30" is 90 s, "2.5" is 2.5 s); none for other text.
std::string FormatTime(double seconds);
std::optional<double> ParseTime(const std::string& text);

// The look of a kind; null for the kinds the frame draws as one platform control.
std::unique_ptr<CControlLook> MakeControlLook(const std::string& kind);

// The looks, one per file.
std::unique_ptr<CControlLook> MakeZovSliderLook();
std::unique_ptr<CControlLook> MakeTimeEditLook();
std::unique_ptr<CControlLook> MakeMultiListLook();
std::unique_ptr<CControlLook> MakeSliceLook();
std::unique_ptr<CControlLook> MakeGrabFieldLook();
std::unique_ptr<CControlLook> MakePopupListLook();
std::unique_ptr<CControlLook> MakePopupDialogLook();
std::unique_ptr<CControlLook> MakeButtonListLook();
std::unique_ptr<CControlLook> MakeSpectraLook();
std::unique_ptr<CControlLook> MakeTreeLook();
std::unique_ptr<CControlLook> MakePropertyBrowserLook();
