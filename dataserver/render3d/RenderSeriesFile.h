#pragma once
// Render series files (".r3d"): the set-up of the render series tool window
// (mode, number of views, first and difference angle, the position list's
// interpolation flags) and, in the modes "Start and End" and "Position List",
// every entry of the mode's render series with its global and per-channel
// render properties. Text parameter archive, keys as the library names them
// ("Light", where the render property files say "Ligth").
//
// Reading fills a copy first: the settings, the tool window's values and the
// series change only when the whole file was read. Counts from a file are
// checked: NumberChannels 0..4096, ListSize 0..1000.
#include <vector>

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/render3d/RenderSeriesSettings.h"
#include "interfaces/render3d/RenderProperties.h"

// One series entry's render properties.
struct RenderSeriesChannel {
  ULONG channelColor = 0, ambientLightColor = 0, directionalLightColor = 0;
  double ambientLightIntensity = 0, directionalLightIntensity = 0, shininess = 0;
  double transparencyAscent = 0, transparencyOffset = 0, transparencyMaximum = 0;
  double lowerThreshold = 0, upperThreshold = 0;
};
struct RenderSeriesEntry {
  LONG drawBackground = 0;
  double backgroundDistance = 0;
  ULONG backgroundColor = 0;
  double lightAzimut = 0, lightElongation = 0, lightDistance = 0, brightness = 0, roughness = 0;
  double viewAngle = 0, projectionDistance = 0, projectionZoom = 0;
  double rotationX = 0, rotationY = 0, rotationZ = 0;
  std::vector<RenderSeriesChannel> channels;
};

// Everything a file holds.
struct RenderSeriesFileContents {
  LONG numberProjections = 10;
  double firstAngle = 0, differenceAngle = 10;
  LONG mode = 0;
  LONG interpolate[CRenderSeriesSettings::kFlagCount] = {};
  LONG channelCount = 0;
  std::vector<RenderSeriesEntry> entries;  // modes 2 and 3
};

// The tool window's own copies that the file carries or needs.
struct RenderSeriesView {
  LONG numberProjections = 10;
  double firstAngle = 0, differenceAngle = 10;  // degrees
  LONG channelCount = 0;     // the recording's channels
  BOOL timeSeries = FALSE;   // the recording has time points
};

class CRenderSeriesFile {
 public:
  static constexpr const char* kVersionKey = "Gorm Kvist KQV 770 - Render series property file";

  // The same sequence writes `contents` (archive writing) or reads into it;
  // a reading starts from the values already in `contents`. A `Mode` other
  // than 0..4 keeps the mode; mode 4 becomes 0 without time points.
  static BOOL Exchange(CParameterArchive& archive, RenderSeriesFileContents& contents, BOOL timeSeries);

  // What the settings, the view and the mode's series hold; FALSE when the
  // series cannot be had or read.
  static BOOL Take(CRenderSeriesSettings& settings, const RenderSeriesView& view, RenderSeriesFileContents& out);
  // Gives the settings, the view's number of views and angles and the mode's
  // series what was read; FALSE when the series cannot be had or set.
  static BOOL Apply(const RenderSeriesFileContents& contents, CRenderSeriesSettings& settings, RenderSeriesView& view);

  // The whole save and load with their messages ("Unable to write to the
  // file." / "Unable to read from render-property-file." with the path).
  static BOOL Save(const char* path, CRenderSeriesSettings& settings, const RenderSeriesView& view);
  static BOOL Load(const char* path, CRenderSeriesSettings& settings, RenderSeriesView& view);
};
