#pragma once
// The lines a scan of kind 2 wrote into one stack since its last report, as
// the views that follow it draw them: within the plane (wrapping round when
// the line went back), the rest of the previous plane and the start of the
// next, or, after a skip, the plane before the current one from its line.
// draw (plane, first, last) draws lines first..last of a plane.
#include "interfaces/dataserver/IBackgroundJob.h"

template <class Draw>
void DrawStackLinesSince(const ScanProgressReport& o, const ScanProgressReport& n, int lines, Draw draw) {
  if (n.plane == o.plane) {
    if (o.line < n.line) {
      draw(n.plane, o.line, n.line);
    } else if (n.line < o.line) {
      draw(n.plane, o.line, lines);
      draw(n.plane, 0, n.line);
    }
  } else if (n.plane == o.plane + 1) {
    draw(o.plane, o.line, lines);
    draw(n.plane, 0, n.line);
  } else if (n.plane > 0) {
    draw(n.plane - 1, n.line, lines);
    draw(n.plane, 0, n.line);
  }
}
