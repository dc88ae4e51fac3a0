#pragma once
// Fills a deconvolution set's per-channel record from the acquisition
// description of the recording the image was scanned with.
class COleRecording;
struct CDeconvolutionParameters;

// Image channel `channel` is the channel-th acquired data channel of the
// acquired tracks in order. Its record (made with the records before it)
// takes the data channel's name ("Ch<n>" without one), the excitation of
// the track's first acquired laser line and, when the track's detector of
// the same index has a spectral range, its centre as emission. Values the
// description lacks keep the record's. The recording may be null.
void FillDeconvolutionChannelFromRecording(CDeconvolutionParameters& set, COleRecording* recording, int channel);
