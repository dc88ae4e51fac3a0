#pragma once
// The data callback a client hands to a diagram or table data set: the
// values of one series by index, its range, and for drawing long series the
// minimum-maximum questions asked once per pixel column. Called
// synchronously on the thread that reads or draws the data set.
#include "platform/com/Dispatch.h"

struct IPlotwerkDataCallback : IDispatch {
  // The value at index (counted from 0 within the data set).
  STDMETHOD(GetValue)(LONG lIndex, double* Value) PURE;
  STDMETHOD(GetMinimumValue)(double* MinimumValue) PURE;
  STDMETHOD(GetMaximumValue)(double* MinimumValue) PURE;
  // Whether the three methods below are answered.
  STDMETHOD(SupportsMinimumMaximumMode)(VARIANT_BOOL* Supported) PURE;
  // The last point before CurrentX.
  STDMETHOD(GetPrevious)(double CurrentX, double* PreviousX, double* PreviousY, VARIANT_BOOL* Present) PURE;
  // First, smallest, largest and last Y of the points with X in [StartX, EndX).
  STDMETHOD(GetMinimumMaximum)(double StartX, double EndX, double* StartY, double* MinimumY, double* MaximumY,
                               double* EndY, VARIANT_BOOL* Present) PURE;
  // The first point after CurrentX.
  STDMETHOD(GetNext)(double CurrentX, double* NextX, double* NextY, VARIANT_BOOL* Present) PURE;

 protected:
  ~IPlotwerkDataCallback() = default;
};
YREL_DECLARE_IID(IPlotwerkDataCallback, 0x712E2610, 0x9606, 0x44A3, 0xB3, 0x4A, 0xF2, 0x39, 0xA1, 0x88, 0x70, 0x4C);
