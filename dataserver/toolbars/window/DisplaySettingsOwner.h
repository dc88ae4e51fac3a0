#pragma once
// The two owner interfaces of the display tool windows: the owner's tables
// (the image data store's lookup tables, palette tables and colour table,
// and whether its display shows a single channel) and the owner view's
// permissions. The getters hand out one use that the caller drops
// (CCountedObject::DropUse); null when the store has none.
class CChannelColorTable;
class CChannelLookupTables;

class IDisplayTablesOwner {
 public:
  virtual ~IDisplayTablesOwner() = default;
  virtual CChannelLookupTables* GetLookupTables() = 0;
  virtual CChannelLookupTables* GetPaletteTables() = 0;
  virtual CChannelColorTable* GetColorTable() = 0;
  virtual bool IsSingleChannelDisplay() = 0;
};

class IDisplayViewOwner {
 public:
  virtual ~IDisplayViewOwner() = default;
  // "&More" of the brightness and contrast window.
  virtual bool IsShapeEditingAllowed() = 0;
  // The shapes, files and colour radios of the colour palette window.
  virtual bool IsPaletteEditingAllowed() = 0;
};

// Both sides in one object, as the image window's bar set keeps it.
class IDisplayToolOwner : public IDisplayTablesOwner, public IDisplayViewOwner {};
