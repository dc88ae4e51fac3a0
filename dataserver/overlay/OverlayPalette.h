#pragma once
// COverlayPalette: a rectangle filled with the overlay's colour palette as
// a colour bar (entry 0 at the left or bottom, 255 at the right or top),
// with an axis of the palette's value range while measure flags are set
// (type 16). Its record carries the palette's 768-byte table.
#include <memory>

#include "dataserver/overlay/OverlayRectangle.h"

class COverlayPalette : public COverlayRectangle {
 public:
  COverlayPalette() = default;

  // Copies the tables (a missing one becomes the ramp 0..255), the range
  // and the title; 3357 when the table cannot be had for a given palette.
  BOOL SetPalette(const BYTE* red, const BYTE* green, const BYTE* blue, double minimum, double maximum,
                  const char* title) override;
  double HitTest(const OverlayPoint& point, const CViewMapping* mapping) override;
  BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) override;
  int GetRecordSize() const override;
  BOOL Serialize(BYTE* record, int size) const override;
  BOOL Deserialize(const BYTE* record, int size, double sx, double sy) override;

  // Red, green and blue tables of 256 entries each, or null.
  const BYTE* GetTable() const { return m_table.get(); }

 private:
  COLORREF EntryColour(int index) const;
  void DrawAxis(HDC hdc, const CViewMapping* mapping, const RECT& bar);

  std::unique_ptr<BYTE[]> m_table;
  double m_minimum = 0.0, m_maximum = 1.0;
  CSafeString m_title;
};
