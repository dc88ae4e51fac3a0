#pragma once
// CTransparencyParameters: how the voxels of a stack are weighted when they
// are projected: mode Maximum (not transparent), Transparent or Keep
// Maximum, and the opacity curve (threshold, ramp, maximum level, all 0..1
// of the full range) and a brightness factor. The leading part of the
// projection, depth coding and stereo image sets; stored in their section.
struct CTransparencyParameters {
  double m_threshold = 0.1;
  double m_ramp = 0.5;
  double m_maximumLevel = 0.5;
  double m_brightness = 1.0;
  int m_transparent = 0;
  int m_keepMaximum = 0;

  // brightnessKey names the key of the brightness; another key than
  // "Brightness" falls back to "Brightness" while it is not stored.
  void LoadFromProfile(const char* section, const char* brightnessKey = "Brightness");
  int SaveToProfile(const char* section, const char* brightnessKey = "Brightness") const;
};
