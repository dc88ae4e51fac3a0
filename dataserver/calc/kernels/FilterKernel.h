#pragma once
// The filter of the calculation engine for the median, the built-in
// lowpass kernels and the box mean (the topography's large Gauss filter),
// over XY planes. Each plane streams row by row through a ring of padded
// 16-bit rows (edge samples repeated) and each output row is written at
// once, so the output may be the input itself. The sharpness, user and file
// kernels and XZ sections are not built here; they are refused as invalid.
// Runs on the caller's thread; `job` (may be null) gets the progress (one
// plane adds as much as its samples) and is asked for stop requests.
class CFilterParameters;
class CImageDataStore;
class CProgressThread;

// The box mean's mode word beside CFilterParameters' modes.
constexpr int kFilterBoxMean = 5;

// 1 done, -1 stopped, 0 no memory, -2 missing or unusable images or a mode
// not built. Every channel, time point and plane the two stores share.
int ApplyImageFilter(const CFilterParameters* request, CProgressThread* job, int preview, CImageDataStore* output,
                     CImageDataStore* input);
// One plane: (time, channel, plane) of `input` into the same of `output`.
int FilterSection(const CFilterParameters* request, CProgressThread* job, int time, int channel, int plane,
                  CImageDataStore* output, CImageDataStore* input);
