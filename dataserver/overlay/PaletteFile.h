#pragma once
// CPaletteFile: one ".lut" palette file of the palette folder ("PALETTE"
// beside the program) with its path and palette name. A palette is a
// three-channel CChannelLookupTables (channel 0 red, 1 green, 2 blue).
//
// Current form: the header text and a zero byte (41 bytes), int32 name
// length L, the L name bytes, a zero byte, then 4096 16-bit entries (0..4095)
// for red, green and blue: 24622 + L bytes. Older form: any other file of
// at least 768 bytes, three 256-byte tables, named after the file.
//
// Owned by the colour palette tool window's list (or a caller's stack);
// UI thread.
#include <string>

#include "dataserver/foundation/SafeString.h"

class CChannelLookupTables;

class CPaletteFile {
 public:
  static constexpr const char* kHeader = "GK - KQV770 Color Palette , Version 1.00";
  static constexpr size_t kHeaderLength = 40;

  BOOL SetPath(const char* path);
  BOOL SetName(const char* name);
  const char* GetPath() const { return m_path.c_str(); }
  const char* GetName() const { return m_name.c_str(); }
  bool HasPath() const { return !m_path.empty(); }

  // SetPath, then a silent Load without target: whether it is a palette file.
  BOOL Open(const char* path);
  // Reads the file; with a target its tables go into channels 0..2 (the
  // target's table mode stays). Reports failures (silently when asked).
  BOOL Load(CChannelLookupTables* target, bool silent);
  // Writes a current-form file from the source's 12-bit tables beside the
  // target, renamed over it when complete; reports failures.
  BOOL Save(CChannelLookupTables* source);

 private:
  std::string m_path, m_name;
};

// The built-in palettes, into the adjustable curves of channels 0..2; the
// caller drops the caches and sets table mode 0. 1 when all three were set.
int SetRangeIndicatorPalette(CChannelLookupTables* tables);
int SetGlowScalePalette(CChannelLookupTables* tables);
int SetRainbowPalette(CChannelLookupTables* tables);
// The three 256-entry tables of a built-in palette (0 range indicator,
// 1 glow scale, 2 rainbow).
void BuildPresetPalette(int preset, BYTE red[256], BYTE green[256], BYTE blue[256]);
