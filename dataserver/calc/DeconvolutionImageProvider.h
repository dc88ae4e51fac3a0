#pragma once
// CDeconvolutionImageProvider: the deconvolution job's view of real image
// data stores: shapes and voxel sizes from the store, volumes copied line by
// line, CDcvImage objects for the outside server, and the plane count
// written into the store's recording. Installs itself for its life.
//
// Owner: the data server's session (or a test); made and destroyed on the
// main thread while no deconvolution runs; called from the job's thread.
#include "dataserver/calc/DeconvolutionImages.h"

class CDeconvolutionImageProvider final : public IDeconvolutionImages {
 public:
  CDeconvolutionImageProvider() : m_previous(SetDeconvolutionImages(this)) {}
  ~CDeconvolutionImageProvider() override { SetDeconvolutionImages(m_previous); }
  CDeconvolutionImageProvider(const CDeconvolutionImageProvider&) = delete;
  CDeconvolutionImageProvider& operator=(const CDeconvolutionImageProvider&) = delete;

  // The type code and sample bytes are channel 0's.
  bool GetShape(CImageDataStore* store, VolumeShape* shape) override;
  bool IsEmpty(CImageDataStore* store) override;
  // Lateral is the X size, axial the Z size.
  bool GetVoxelSizes(CImageDataStore* store, double* lateral, double* axial) override;
  // The part both volumes have, converted to the target channel's type.
  bool CopyVolume(CImageDataStore* from, int fromTime, int fromChannel, CImageDataStore* to, int toTime,
                  int toChannel) override;
  HRESULT CreateImageObject(CImageDataStore* store, int timePoint, int channel, IUnknown** object) override;
  bool WritePlaneCount(CImageDataStore* store) override;
  // The channel's optics from its recording's description (objective,
  // filters, beam splitters, laser lines, pinhole); false without a
  // recording or when the description names no detection channel, so that
  // the job keeps its parameters' optics.
  bool ReadChannelOptics(CImageDataStore* store, int channel, RecordingChannelOptics* optics) override;

 private:
  IDeconvolutionImages* m_previous;
};
