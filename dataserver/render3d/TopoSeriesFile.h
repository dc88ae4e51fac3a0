#pragma once
// Topography series files (".t3d"): the set-up of the topography series tool
// window (mode, number of views, first and difference angle, the list
// mode's interpolation flags) and every entry of the mode's set with its
// angles, height and surface render properties. Text parameter archive. The
// key "Rotation" holds an entry's first angle (the window's "Tilt") and
// "Tilt" its second angle (the window's "Rotation").
//
// Loading reads into a copy of the set-up, which replaces it only when the
// whole file was read. ListSize must be 0..1000.
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/render3d/TopoSeriesSetup.h"

class CTopoSeriesFile {
 public:
  static constexpr const char* kVersionKey = "Gorm Kvist KQV 770 - Topo series property file";

  // The same sequence writes the set-up (archive writing) or reads into it.
  // In the modes with fixed entries (turn: 1, start and end: 2) entries
  // beyond them are read and dropped, and entries the file lacks keep
  // their values; the list mode's list takes the file's size.
  static BOOL Serialize(CParameterArchive& archive, CTopoSeriesSetup& setup);

  // With their messages ("Unable to write to the file." / "Unable to read
  // from render-property-file." with the path).
  static BOOL Save(const char* path, CTopoSeriesSetup& setup);
  static BOOL Load(const char* path, CTopoSeriesSetup& setup);
};
