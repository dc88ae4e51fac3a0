#pragma once
// CSpanWarper: a warper whose fill and sampler are chosen by the stage that
// presents (FillWords with SampleColor for a colour image, KeepDestination
// with SampleColorOver for blending, ...). Four bytes per destination pixel,
// or one when built for byte images.
#include "dataserver/render3d/software/ImageWarper.h"

class CSpanWarper : public CImageWarper {
 public:
  CSpanWarper(WarpFillFunction fill, WarpSampleFunction sample, int destinationBytes = 4)
      : m_fill(fill), m_sample(sample), m_bytes(destinationBytes == 1 ? 1 : 4) {}
  void FillSpan(void* destination, int count, DWORD fillValue) override { m_fill(destination, count, fillValue); }
  void SampleSpan(const WarpSpanArgs& args) override { m_sample(args); }

 protected:
  int DestinationPixelBytes() const override { return m_bytes; }

 private:
  WarpFillFunction m_fill;
  WarpSampleFunction m_sample;
  int m_bytes;
};
