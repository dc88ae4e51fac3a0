#pragma once
// CRenderC3dParameters: the multi-channel 3D render parameter set (a shading
// model): lights, background, projection, brightness, roughness and, per
// image channel, material, transparency ramp and surface threshold. Angles in
// radians, colours 0x00BBGGRR, distances relative to the image size.
//
// Owner: the 3D rendering tool window (its working set and its model list)
// and the 3D view that reads it. Threads: every accessor takes the set's lock,
// so the view may read while the window writes.
// Files: Serialize, SaveToFile and LoadFromFile keep the set in a ".rnd" file
// (text parameter archive); reading fills a copy and changes the set only
// when the whole file was read, with every value clamped to its range.
#include <mutex>
#include <vector>

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/SafeString.h"

// The values of one image channel.
struct RenderC3dChannel {
  double materialAmbient = 0.0;
  double materialSpecular = 1.0;
  double materialShininess = 0.3;
  COLORREF materialAmbientColor = 0xFFFFFF;
  COLORREF materialSpecularColor = 0xFFFFFF;
  // Kept in the profile only ("MaterialDiffuseColor%ld"); render property
  // files have no such key and leave it as it is.
  COLORREF materialDiffuseColor = 0xFFFFFF;
  double transparencyAscent = 2.0;
  double transparencyOffset = -0.25;
  double transparencyMaximum = 1.0;
  double threshold = 0.2;
};

// The global values of the set.
struct RenderC3dGlobals {
  double lightAmbient = 1.0;
  COLORREF lightAmbientColor = 0xFFFFFF;
  double lightDirectional = 1.0;
  COLORREF lightDiffuseColor = 0xFFFFFF;
  COLORREF backgroundColor = 0xFFFFFF;
  double lightDistance = 1.0;
  double lightAzimut;        // pi/2
  double lightElongation = 0.0;
  double shadowLightAzimut;  // pi/3
  double shadowLightElongation = 0.0;
  double projectionAngle;    // pi/4
  double brightness = 1.0;
  double backgroundDistance = 1.0;
  double roughness = 0.5;
  LONG drawCanvas = 1;
  double projectionDistance = 1.0;
  LONG useChannelColorsSingle = 1;
  LONG useChannelColorsMulti = 1;
  RenderC3dGlobals();
};

class CRenderC3dParameters {
 public:
  static constexpr const char* kSection = "RenderC3D";
  static constexpr const char* kVersionKey = "Gorm Kvist KQV 770 - Render property file for multiple channels Version";

  CRenderC3dParameters();
  CRenderC3dParameters(const CRenderC3dParameters&) = delete;
  CRenderC3dParameters& operator=(const CRenderC3dParameters&) = delete;

  BOOL CopyFrom(const CRenderC3dParameters& other);

  RenderC3dGlobals GetGlobals() const;
  void SetGlobals(const RenderC3dGlobals& globals);
  CSafeString GetName() const;
  BOOL SetName(const char* name);
  CSafeString GetFilePath() const;
  BOOL SetFilePath(const char* path);
  BOOL IsMultiChannel() const;
  void SetMultiChannel(BOOL multi);
  LONG GetRecordingChannelCount() const;
  void SetRecordingChannelCount(LONG count);
  // The use-channel-colours flag the multi-channel flag chooses.
  LONG GetUseChannelColors() const;
  void SetUseChannelColors(LONG use);

  LONG GetChannelRecordCount() const;
  // Makes records exist for channels 0..index; FALSE for a negative index or
  // when out of memory (the records made so far stay).
  BOOL EnsureChannel(LONG index);
  // Deletes every channel record.
  void RemoveAllChannels();
  // Index >= 0: that channel (records made up to it; the defaults when that
  // fails). Index -1: the means: the materials over every record, the
  // transparency, threshold and colours (per byte, whole-number division)
  // over the channels in use (GetRecordingChannelCount); the defaults
  // without any.
  RenderC3dChannel GetChannel(LONG index) const;
  // Index >= 0: that channel (records made up to it); -1: every channel.
  BOOL SetChannel(LONG index, const RenderC3dChannel& values);

  // One value of a channel, under the lock. Setters: index >= 0 that channel
  // (records made up to it; FALSE when that fails), -1 every record.
  // Getters: index >= 0 that channel (the default when its record cannot be
  // made), -1 the mean as GetChannel gives it.
  BOOL SetMaterialAmbient(LONG index, double value) { return SetField(index, &RenderC3dChannel::materialAmbient, value); }
  BOOL SetMaterialSpecular(LONG index, double value) { return SetField(index, &RenderC3dChannel::materialSpecular, value); }
  BOOL SetMaterialShininess(LONG index, double value) { return SetField(index, &RenderC3dChannel::materialShininess, value); }
  BOOL SetTransparencyAscent(LONG index, double value) { return SetField(index, &RenderC3dChannel::transparencyAscent, value); }
  BOOL SetTransparencyOffset(LONG index, double value) { return SetField(index, &RenderC3dChannel::transparencyOffset, value); }
  BOOL SetTransparencyMaximum(LONG index, double value) { return SetField(index, &RenderC3dChannel::transparencyMaximum, value); }
  BOOL SetThreshold(LONG index, double value) { return SetField(index, &RenderC3dChannel::threshold, value); }
  BOOL SetMaterialAmbientColor(LONG index, COLORREF value) { return SetField(index, &RenderC3dChannel::materialAmbientColor, value); }
  BOOL SetMaterialSpecularColor(LONG index, COLORREF value) { return SetField(index, &RenderC3dChannel::materialSpecularColor, value); }
  double GetMaterialAmbient(LONG index) const { return GetChannel(index).materialAmbient; }
  double GetMaterialSpecular(LONG index) const { return GetChannel(index).materialSpecular; }
  double GetMaterialShininess(LONG index) const { return GetChannel(index).materialShininess; }
  double GetTransparencyAscent(LONG index) const { return GetChannel(index).transparencyAscent; }
  double GetTransparencyOffset(LONG index) const { return GetChannel(index).transparencyOffset; }
  double GetTransparencyMaximum(LONG index) const { return GetChannel(index).transparencyMaximum; }
  double GetThreshold(LONG index) const { return GetChannel(index).threshold; }
  COLORREF GetMaterialAmbientColor(LONG index) const { return GetChannel(index).materialAmbientColor; }
  COLORREF GetMaterialSpecularColor(LONG index) const { return GetChannel(index).materialSpecularColor; }

  // Section "RenderC3D": the globals the profile keeps (a missing key keeps
  // the current value) and up to 8 channels.
  void LoadFromProfile();
  void SaveToProfile() const;
  // Clamps to 0.1..100, stores and writes "RenderC3D"/"ProjectionDistance".
  void SetProjectionDistance(double distance);

  // Writes into a writing archive or reads from a reading one (text form).
  // Reading changes the set only when every key and block was read.
  BOOL Serialize(CParameterArchive& archive);
  // Messages unless silent: "Unable to write to the file." / "Unable to read
  // from render-property-file." with the path, and the file's open failure.
  BOOL SaveToFile(const char* path, BOOL silent);
  // On success the set's file path becomes path.
  BOOL LoadFromFile(const char* path, BOOL silent);

 private:
  template <class V>
  BOOL SetField(LONG index, V RenderC3dChannel::*field, V value);
  BOOL Exchange(CParameterArchive& archive);

  mutable std::recursive_mutex m_lock;
  RenderC3dGlobals m_globals;
  CSafeString m_name;
  CSafeString m_filePath;
  BOOL m_multiChannel = FALSE;
  LONG m_recordingChannels = 0;
  std::vector<RenderC3dChannel> m_channels;
};
