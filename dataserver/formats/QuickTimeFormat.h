#pragma once
// The "Apple - QuickTime (*.mov)" row of the format table.
#include "dataserver/formats/MovieFileFormat.h"
#include "dataserver/formats/QuickTimeMovie.h"

class CQuickTimeFormat : public CMovieFileFormat<CQuickTimeMovie> {
 public:
  CQuickTimeFormat() : CMovieFileFormat("Apple - QuickTime (*.mov)", "*.mov", eExportMov) {}
};
