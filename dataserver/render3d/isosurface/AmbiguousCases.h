#pragma once
// The decisions of the ambiguous cell handlers as data: per handler the
// pairing tests (four positions of the case's vertex list each) and, per
// combination of test results, the triangles and quads to emit.
#include "platform/base/WinTypes.h"

struct AmbiguousTest {
  BYTE v[4];
};
struct AmbiguousPolygon {
  BYTE corners;  // 3 or 4
  BYTE v[4];     // list positions
};
struct AmbiguousOutcome {
  BYTE count;
  AmbiguousPolygon polygons[10];
};
// Outcome index: the first test's result is the highest bit (true = 1).
struct AmbiguousCase {
  int testCount;
  const AmbiguousTest* tests;
  const AmbiguousOutcome* outcomes;
};

extern const AmbiguousCase kHexa1Case;
extern const AmbiguousCase kHepta1Case;
extern const AmbiguousCase kOcta2aCase;
extern const AmbiguousCase kOcta2bCase;
extern const AmbiguousCase kNona3Case;
extern const AmbiguousCase kDodeca6Case;
