#pragma once
// CDialogControlHelper: keeps bound numbers - each shown by an edit field and
// optionally a slider and a spin control - in step with their program
// variables, ranges, resolutions and steps. Embedded in the data server's
// dialogs, dialog bars and dialog views; the owner routes its scroll
// messages, commands and the edit fields' key notifications here. It also
// offers defensive operations on the owner's child controls (batched moves,
// texts, combo and list boxes, measuring and placing, command forwarding):
// each looks the control up by id and fails quietly when it is missing.
//
// Lives on the owner's window thread. A binding lasts until Clear; the bound
// variable must outlive the owner's window, the helper writes it on every change.
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/dialogs/TabPageTable.h"
#include "platform/afx/GdiObject.h"
#include "platform/afx/Wnd.h"

class CDialogControlHelper {
 public:
  struct Binding {
    BOOL isInt = FALSE;
    int editId = 0, sliderId = 0, spinId = 0;
    double minimum = 0, maximum = 0;  // value units
    double lineStep = 0, pageStep = 0;
    double displayFactor = 1;  // the edit shows value x displayFactor
    int* intVariable = nullptr;
    double value = 0;  // the current value unless doubleVariable is set
    double* doubleVariable = nullptr;
    double resolution = 0;   // smallest meaningful difference
    double sliderScale = 1;  // slider position = value x sliderScale
    double spinScale = 1;    // spin position = (value + spinOffset) x spinScale
    double spinOffset = 0;
    BOOL exponent = FALSE;  // the edit shows "%.*E" rather than "%.*lf"
    BOOL spinReady = FALSE;
    CWnd* editObject = nullptr;  // the CNumericEdit attached, owned here
  };

  CDialogControlHelper() : m_tabPages(*this) {}
  virtual ~CDialogControlHelper() { Clear(); }
  CDialogControlHelper(const CDialogControlHelper&) = delete;
  CDialogControlHelper& operator=(const CDialogControlHelper&) = delete;

  // Draws an owner-drawn button of parent into its own client area, with
  // the focus mark when it has the focus.
  virtual BOOL DrawButton(HWND parent, int controlId, UINT bitmapId, HBITMAP bitmap, UINT iconId, BOOL pressed);
  // Slider and spin positions pass through this pair with the control's id.
  virtual double ControlToValue(int controlId, double position);
  virtual double ValueToControl(int controlId, double value);
  // A binding stored a value from its controls (the dialog base passes it on).
  virtual void OnValueChanged(int editId);
  // The owner's mapping between a control's positions and its scaled values
  // (a logarithmic slider); null keeps positions and values equal.
  using Conversion = std::function<double(int controlId, double number)>;
  void SetValueConversion(Conversion toValue, Conversion toControl) {
    m_toValue = std::move(toValue);
    m_toControl = std::move(toControl);
  }

  // exponent: the edit shows the value in exponent form, with the decimals
  // of the resolution.
  BOOL AddIntControl(CWnd* dialog, int* variable, int editId, int sliderId, int spinId, double resolution,
                     double displayFactor, double minimum, double maximum, double lineStep, double pageStep,
                     BOOL exponent = FALSE);
  BOOL AddDoubleControl(CWnd* dialog, double* variable, int editId, int sliderId, int spinId, double resolution,
                        double displayFactor, double minimum, double maximum, double lineStep, double pageStep,
                        BOOL exponent = FALSE);
  BOOL RefreshBinding(CWnd* dialog, int controlId);
  BOOL SetBindingRange(CWnd* dialog, int controlId, double minimum, double maximum);
  BOOL GetBindingRange(int controlId, double* minimum, double* maximum) const;
  BOOL SetDisplayFactor(CWnd* dialog, int controlId, double factor);
  BOOL ValidateAll(CWnd* dialog);
  BOOL OnEditCommand(CWnd* dialog, int controlId, int notification);
  BOOL OnEditKey(CWnd* dialog, int controlId, int keyCode);
  BOOL OnScroll(CWnd* dialog, int scrollCode, int position, CWnd* control);

  // Frees the in-memory template and takes the owner's template id.
  BOOL Reset(UINT templateId);
  // Ends the bindings (deleting the edit subclasses), applies an open move
  // batch, forgets the forwarded ids and the in-memory template.
  void Clear();
  // What the owner's window destruction ends: the bindings, an open batch
  // and the forwarded ids. Template id, in-memory template and tab pages stay
  // for the next window made from them.
  void ClearWindowState();

  // Layout batch: moves, shows and hides between Begin and End are applied
  // at once, so that a rearranged dialog repaints once.
  void BeginControlLayout();
  BOOL EndControlLayout();
  BOOL IsLayoutOpen() const { return m_deferHandle != nullptr; }
  BOOL MoveControl(CWnd* owner, int id, const RECT& rect);
  BOOL OffsetControl(CWnd* owner, int id, int dx, int dy);
  BOOL ShowControl(CWnd* owner, int id, BOOL show);
  BOOL ShowControl(HWND control, BOOL show);
  BOOL EnableAndShowControl(CWnd* owner, int id, BOOL flag);
  static BOOL EnableControl(CWnd* owner, int id, BOOL enable);
  static BOOL IsControlEnabled(CWnd* owner, int id);
  static BOOL IsControlVisible(CWnd* owner, int id);
  // The control's window rectangle in owner client coordinates.
  static BOOL GetControlRect(CWnd* owner, int id, RECT* out);

  static BOOL SetControlText(CWnd* owner, int id, const char* text);
  // A new[] copy (free with delete[]), null when missing.
  static char* GetControlTextCopy(CWnd* owner, int id);
  static BOOL GetControlText(CWnd* owner, int id, CSafeString& text);
  static BOOL SetCheck(CWnd* owner, int id, int state);
  static int GetCheck(CWnd* owner, int id);
  static BOOL LimitText(CWnd* owner, int id, int count);
  static int GetTabSel(CWnd* owner, int id);
  static BOOL RedrawControl(CWnd* owner, int id, BOOL erase);
  // Sends the font to the control and redraws it.
  static BOOL SetDlgItemFont(HWND window, int id, HFONT font);

  // Combo boxes, by the owner's window handle. Item data goes on the item the
  // box reports as added (a sorted box may insert it anywhere).
  static BOOL AddComboResourceString(HWND owner, int id, UINT stringId);
  static BOOL AddComboString(HWND owner, int id, const char* text, DWORD_PTR itemData);
  // Without item data; FALSE when the box does not answer its item count.
  static BOOL AddComboString(HWND owner, int id, const char* text);
  static BOOL ResetCombo(HWND owner, int id);
  static BOOL SetComboSel(HWND owner, int id, int index);
  static int GetComboSel(HWND owner, int id);
  static DWORD_PTR GetComboSelData(HWND owner, int id);
  static BOOL GetComboSelText(HWND owner, int id, CSafeString& text);
  static BOOL GetComboItemText(HWND owner, int id, int index, CSafeString& text);
  static int GetComboCount(HWND owner, int id);
  // The first item after start equal to the text ignoring case, or -1 (the
  // 3D and camera code call it FindComboString).
  static int FindComboStringExact(HWND owner, int id, int start, const char* text);
  static BOOL SetComboItemHeight(HWND owner, int id, int index, int height);

  static BOOL AddListBoxResourceString(CWnd* owner, int id, UINT stringId);
  static BOOL AddListBoxString(CWnd* owner, int id, const char* text);
  static BOOL ResetListBox(CWnd* owner, int id);
  static BOOL SetListBoxSel(CWnd* owner, int id, int index);
  static int GetListBoxSel(CWnd* owner, int id);
  static DWORD_PTR GetListBoxSelData(CWnd* owner, int id);
  static BOOL GetListBoxSelText(CWnd* owner, int id, CSafeString& text);
  static char* GetListBoxSelTextCopy(CWnd* owner, int id);
  // The first item that begins with text, -1 when none.
  static int FindListBoxString(CWnd* owner, int id, int start, const char* text);

  // The same for a WM_DRAWITEM request.
  static BOOL DrawButtonItem(const DRAWITEMSTRUCT* item, UINT bitmapId, HBITMAP bitmap, UINT iconId);
  // One line centred both ways, black on the button face, opaque; an empty
  // text clears the rectangle. FALSE for an empty rectangle.
  static BOOL PaintCenteredText(CWnd* owner, const char* text, const RECT& rect);
  static BOOL PaintCenteredResourceText(CWnd* owner, UINT stringId, const RECT& rect);

  // Measuring and placing, in pixels.
  // The text in the window's font, 4 pixels wider and higher.
  static BOOL MeasureText(CWnd* window, const char* text, RECT* out);
  // All items and the extra text (or null), plus room for the button.
  static BOOL MeasureComboWidth(CWnd* combo, const char* extra, RECT* out);
  // A null text is the button's own; an empty one is the bare box.
  static BOOL MeasureCheckBox(CWnd* button, const char* text, RECT* out);
  static BOOL MeasureCharBox(CWnd* window, int columns, int lines, RECT* out);
  static void GetDefaultSpinRect(RECT* out);
  static void GetDefaultSliderRects(RECT* upright, RECT* lying);
  static int MaxRectWidth(std::initializer_list<const RECT*> rects);
  static int MaxRectHeight(std::initializer_list<const RECT*> rects);
  static BOOL PlaceControl(CWnd* control, const RECT& rect, BOOL setVisibility, BOOL visible);
  static BOOL PlaceSlider(CWnd* slider, const RECT& rect, BOOL visible);
  static BOOL PlaceComboBox(CWnd* combo, const RECT& rect);

  // Command forwarding to the notification window.
  BOOL AddForwardId(int id);
  BOOL IsForwardId(int id) const;
  BOOL ForwardCommand(CWnd* source, int id, int code, BOOL onlyListed);
  LRESULT SendCommand(CWnd* source, int id, int code);
  CWnd* GetNotifyWindow() const { return m_notifyWindow; }
  void SetNotifyWindow(CWnd* window) { m_notifyWindow = window; }

  // The primary screen; one desktop spanning two monitors side by side
  // counts as its left half.
  static void GetScreenArea(CWnd* window, RECT* out);
  static void CenterWindowOnScreen(CWnd* window);

  CFont& Font() { return m_font; }
  CTabPageTable& TabPages() { return m_tabPages; }
  const CTabPageTable& TabPages() const { return m_tabPages; }
  std::unique_ptr<DialogTemplate>& InMemoryTemplate() { return m_dialogTemplate; }

  // 15 below 1e-15, else how often x is multiplied by 10 to reach 1.
  static int Decimals(double x);

  const Binding* FindBinding(int controlId) const;
  int GetBindingCount() const { return static_cast<int>(m_bindings.size()); }
  BOOL ReportsInvalidInput() const { return m_reportInvalidInput; }
  void SetReportInvalidInput(BOOL on) { m_reportInvalidInput = on; }
  UINT GetTemplateId() const { return m_templateId; }

 private:
  Conversion m_toValue, m_toControl;
  BOOL AddBinding(CWnd* dialog, Binding binding, double variable);
  Binding* Find(int controlId);
  static double Current(const Binding& b) { return b.doubleVariable ? *b.doubleVariable : b.value; }
  static void Store(Binding& b, double value);
  void ShowValue(CWnd* dialog, const Binding& b);
  void RefreshSlider(CWnd* dialog, Binding& b);
  void RefreshSpin(CWnd* dialog, Binding& b);
  BOOL EditToValue(CWnd* dialog, Binding& b);
  void Refuse(CWnd* dialog, const Binding& b, const char* text);
  void ImitateSpinPress(CWnd* dialog, Binding& b, int keyCode);

  CTabPageTable m_tabPages;
  BOOL m_reportInvalidInput = FALSE;
  UINT m_templateId = 0;
  CWnd* m_notifyWindow = nullptr;
  CFont m_font;
  std::vector<Binding> m_bindings;
  HDWP m_deferHandle = nullptr;
  std::unique_ptr<DialogTemplate> m_dialogTemplate;
  std::vector<int> m_forwardIds;
};
