#pragma once
// The view class of each display mode the image window makes, and the way
// back from a class to its mode. Modes whose own classes are not built yet
// make a plain CRecordingView; print preview (21) keeps the least view.
#include "platform/afx/RuntimeClass.h"

// Null for numbers that are no mode and for the modes without a window view.
CRuntimeClass* ViewClassOfMode(int viewMode);
// The mode a new window opens in for a view class: the XY mode for classes
// of the modes that open no window (16, 18, 21) and for classes the table
// does not know.
int ModeOfViewClass(const CRuntimeClass* viewClass);
// The modes a new image window can open in: 2 to 15, 17, 19, 20, 22 to 29.
bool OpensImageWindow(int viewMode);
