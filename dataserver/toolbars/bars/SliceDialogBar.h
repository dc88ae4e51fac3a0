#pragma once
// CSliceDialogBar ("Slice"): three columns of a vertical slider and a
// position field that choose the displayed plane ("z"), time point ("Time")
// and spectral channel ("Chan"), with the plane's distance, the time stamp
// and the wavelength printed under the labels. Indices are 0-based here and
// shown 1-based. A position is kept inside its column's range, so the field
// and the getter always agree.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/bars/SliceValueText.h"
#include "platform/afx/Edit.h"
#include "platform/afx/SliderCtrl.h"

class CImageDataStore;

class CSliceDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CSliceDialogBar)
 public:
  struct Column {
    int sliderId, editId;
    const char* label;
    int minimum = 0, maximum = 0, position = 0;
    BOOL enabled = TRUE, shown = TRUE;
    CSliderCtrl slider;
    CEdit edit;
    RECT labelRect{}, valueRect{}, unitRect{}, sliderRect{}, editRect{};
    Column(int slider, int edit, const char* text) : sliderId(slider), editId(edit), label(text) {}
    bool Visible() const { return minimum < maximum && shown; }
  };

  CSliceDialogBar();
  ~CSliceDialogBar() override;

  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnVScroll(UINT code, UINT position, CWnd* control) override;

  void SetFirstSliderRange(int minimum, int maximum) { SetRange(0, minimum, maximum); }
  void SetSecondSliderRange(int minimum, int maximum) { SetRange(1, minimum, maximum); }
  void SetThirdSliderRange(int minimum, int maximum) { SetRange(2, minimum, maximum); }
  void SetFirstSliderPos(int index) { SetPos(0, index); }
  void SetSecondSliderPos(int index) { SetPos(1, index); }
  void SetThirdSliderPos(int index) { SetPos(2, index); }
  int GetFirstSliderPos() const { return GetPos(0); }
  int GetSecondSliderPos() const { return GetPos(1); }
  int GetThirdSliderPos() const { return GetPos(2); }
  void EnableFirstSlider(BOOL on) { SetFlag(0, &Column::enabled, on); }
  void EnableSecondSlider(BOOL on) { SetFlag(1, &Column::enabled, on); }
  void EnableThirdSlider(BOOL on) { SetFlag(2, &Column::enabled, on); }
  void ShowFirstSlider(BOOL show) { SetFlag(0, &Column::shown, show); }
  void ShowSecondSlider(BOOL show) { SetFlag(1, &Column::shown, show); }
  void ShowThirdSlider(BOOL show) { SetFlag(2, &Column::shown, show); }

  // The value printed under a column's label for its position; empty when
  // the recording gives none.
  SliceValueText GetValueText(int column);
  std::string GetEditText(int column) const;

  Column m_columns[3];
  CBarTitle m_title{"Slice"};

 private:
  void SetRange(int column, int minimum, int maximum);
  void SetPos(int column, int index);
  int GetPos(int column) const;
  void SetFlag(int column, BOOL Column::*flag, BOOL value);
  void UpdateEditText(int column);
  // A position typed into a column's field (1-based, clamped) once Enter
  // ended it or, with `ended`, the field lost the focus; TRUE when the
  // position moved, which the bar then reports as its slider does.
  BOOL TakeTypedPosition(int column, bool ended);
  CImageDataStore* Store();
  void PaintValues(HDC dc);

  SIZE m_valueSize{}, m_unitSize{}, m_sliderSize{27, 100};
  bool m_settingText = false;
};
