#pragma once
// DiagramProperties: the saved properties of the diagram control: the
// diagram's appearance values, texts, font kinds, the plot rectangle of the
// last drawing, the hit tolerance, the change flags, and the control's
// extent (0.01 mm). Data sets, axes, markers and annotations are not saved.
//
// A stream is read completely and checked before anything is applied, so a
// malformed or implausible one (font kinds outside 0..3, a hit tolerance
// that is not a finite number above 0, an inverted or huge rectangle or
// extent) changes nothing and answers 0x80100006.
//
// Threads: Save and Load hold the view's object lock exclusive.
#include "diagram/model/DiagramModel.h"
#include "diagram/module/PropertyArchive.h"
#include "platform/com/Storage.h"

class CDiagramView;

struct DiagramProperties {
  static constexpr LONG kVersion = 0x00030200;

  static constexpr int kLongCount = 29;
  LONG longs[kLongCount] = {};  // the integer entries in stream order, texts and the tolerance left out
  CSafeString headingText, bottomText;
  double hitTolerance = 5.0;
  LONG extentWidth = 5080, extentHeight = 5080;
  bool hasExtent = false;  // loading: the stream carried the extent block

  // Both directions over one archive.
  HRESULT Serialize(CPropertyArchive& archive);
  void CaptureFrom(const CDiagramModel& model, LONG width, LONG height);
  // 0x80100006 (recorded) for values no drawing can use.
  HRESULT Check() const;
  // The extent only when the stream carried it.
  void ApplyTo(CDiagramModel& model, LONG* width, LONG* height) const;
};

// The control's stream framing around the properties (4-byte length and a
// tagged archive).
HRESULT SaveDiagramProperties(IStream* stream, CDiagramView& view, LONG width, LONG height);
HRESULT LoadDiagramProperties(IStream* stream, CDiagramView& view, LONG* width, LONG* height);
