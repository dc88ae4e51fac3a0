#pragma once
// The "AVI - Video for Windows (*.avi)" row of the format table.
#include "dataserver/formats/AviFile.h"
#include "dataserver/formats/MovieFileFormat.h"

class CAviFileFormat : public CMovieFileFormat<CAviFile> {
 public:
  CAviFileFormat() : CMovieFileFormat("AVI - Video for Windows (*.avi)", "*.avi", eExportAvi) {}
};
