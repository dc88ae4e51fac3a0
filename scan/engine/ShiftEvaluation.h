#pragma once
// Measuring the shift between the forward and backward lines of a
// bidirectional scan that scanned one object line over and over: every
// channel's line pairs are correlated over shifts of +-3 % of the line
// period, and the best match, refined by a parabola through its neighbours,
// becomes a phase step of the X scanner.
//
// Stateless; the caller owns the image and serialises its use.
class CScanDestination;

enum class EShiftFailure { kNone, kOutOfRange, kLowContrast };

struct CShiftResult {
  EShiftFailure failure = EShiftFailure::kLowContrast;
  double shift = 0.0;      // pixels, backward against forward
  double phaseStep = 0.0;  // radians
};

// period: samples per line with turn-around over the oversampling (pixels);
// pixelsX: samples per image line.
CShiftResult EvaluateShift(CScanDestination& image, long period, int pixelsX);
