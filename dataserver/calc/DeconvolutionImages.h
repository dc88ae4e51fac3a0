#pragma once
// What the deconvolution job needs of image stores: their shape and voxel
// sizes, copying one volume into another, the image automation object over
// one (store, time point, channel) volume that the outside server reads or
// fills, and writing the result's plane count into its recording. The image
// memory and the rendering engine that provide these install themselves
// here (tests install a double).
//
// Installed process-wide for as long as jobs run; called from the job's
// worker thread.
#include <string>

#include "dataserver/calc/DeconvolutionParameters.h"
#include "platform/com/Unknown.h"

class CImageDataStore;

struct VolumeShape {
  int samples = 0, lines = 0, planes = 0;  // per line, per plane, per volume
  int timePoints = 0, channels = 0;
  int dataType = 0;                        // the store's sample type code
  int sampleBytes = 0;
};

// One channel's optics as its scan information gives them. Wavelengths in
// metres.
struct DeconvolutionChannelOptics {
  std::string name;
  std::string pinholeDescription;  // empty: no pinhole (wide-field)
  double pinholeAiry = 1.0;        // Airy units
  double excitation = 6.33e-7;     // metres
  double emission = 6.33e-7;       // metres
  bool nlo = false;                // multi-photon excitation
};

// The optics of one channel of a recording, as its scan information gives them.
struct RecordingChannelOptics {
  DeconvolutionChannelOptics channel;
  double magnification = 40.0;
  double numericalAperture = 1.0;
  double refractiveIndex = 1.0;
};

class IDeconvolutionImages {
 public:
  virtual ~IDeconvolutionImages() = default;
  virtual bool GetShape(CImageDataStore* store, VolumeShape* shape) = 0;
  virtual bool IsEmpty(CImageDataStore* store) = 0;
  // Voxel sizes in metres.
  virtual bool GetVoxelSizes(CImageDataStore* store, double* lateral, double* axial) = 0;
  virtual bool CopyVolume(CImageDataStore* from, int fromTime, int fromChannel, CImageDataStore* to, int toTime,
                          int toChannel) = 0;
  // An image automation object over all planes of the volume (answers
  // IUnknown, IDispatch and the server's image interface), with one reference.
  virtual HRESULT CreateImageObject(CImageDataStore* store, int timePoint, int channel, IUnknown** object) = 0;
  // Writes the store's plane count into its recording's parameters.
  virtual bool WritePlaneCount(CImageDataStore* store) = 0;
  // The channel's optics from the recording's scan information.
  virtual bool ReadChannelOptics(CImageDataStore* store, int channel, RecordingChannelOptics* optics) = 0;
};

// Installs the provider (null removes it); returns the previous one.
IDeconvolutionImages* SetDeconvolutionImages(IDeconvolutionImages* images);
IDeconvolutionImages* GetDeconvolutionImages();
