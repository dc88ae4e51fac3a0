#include "fcs/controls/BSlider.h"

#include "interfaces/controls/OutsideControls.h"

void CBSlider::Setup(double minimum, double maximum, double increment) {
  SetProperty(outside::kSliderMinimum, VT_R8, minimum);
  SetProperty(outside::kSliderMaximum, VT_R8, maximum);
  SetProperty(outside::kSliderIncrement, VT_R8, increment);
  SetProperty(3, VT_BOOL, FALSE);
  SetProperty(15, VT_BOOL, TRUE);
  for (DISPID appearance : {18, 20, 21}) SetProperty(appearance, VT_R8, 1.0);
  SetProperty(outside::kEnabled, VT_BOOL, TRUE);
}

double CBSlider::GetValue() const {
  double value = 0;
  GetProperty(outside::kSliderValue, VT_R8, &value);
  return value;
}

void CBSlider::SetValue(double value) { SetProperty(outside::kSliderValue, VT_R8, value); }
