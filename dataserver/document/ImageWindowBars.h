#pragma once
// The control bars of an image window, in their creation order (the order
// its views take them over from the window part when they are created).
enum ImageWindowBar : int {
  kBarStatus, kBarSelect, kBarDisplay, kBarZoom, kBarChannels, kBarScanMeanOfRoi, kBarSpectralRoi, kBarPointScan,
  kBarTopography, kBarRender3d, kBarAspectXZ, kBarAspectXT, kBarGallery, kBarSlice, kBarOverlay, kBarOrtho,
  kBarCut, kBarPrint, kBarLinscanDiagram, kBarLinscanXy, kBarPseudo3d, kBarProfile, kBarHistogram,
  kBarIntensityProfile, kBarMeanOfRoi, kBarMeanOfLine, kBarCount
};
