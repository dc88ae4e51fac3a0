#pragma once
// CFloatImageWarper: the image warp for float images (the base of the depth
// warpers): fills with FillWords and samples with SampleFloat unless a
// derived warper chooses otherwise.
#include "dataserver/render3d/software/ImageWarper.h"

class CFloatImageWarper : public CImageWarper {
 public:
  void SampleSpan(const WarpSpanArgs& args) override { SampleFloat(args); }
};
