#pragma once
// The regions a recording's scan measured, in the coordinates of the image
// the scan made: a frame fitted to the regions begins at their bounding
// corner (GetRoiFrameLeft, GetRoiFrameTop), so the copy is moved by minus
// that corner; a frame scanned whole holds them as they stand.
class COleRecording;
class CVectorOverlay;

// A new overlay the caller releases; null without regions or memory. The
// recording's own overlay is left as it is.
CVectorOverlay* CopyScanRegionsInImage(COleRecording* recording);
