#pragma once
// The regions a recording's scan measured, in the coordinates of the image
// the scan made: a frame fitted to the regions begins at their bounding
// corner (GetRoiFrameLeft, GetRoiFrameTop), so the copy is moved by minus
// that corner; a frame scanned whole holds them as they stand.
class COleRecording;
class CRoiTableDialogBar;
class CVectorOverlay;

// A new overlay the caller releases; null without regions or memory. The
// recording's own overlay is left as it is.
CVectorOverlay* CopyScanRegionsInImage(COleRecording* recording);

// The bar's "ROIs used during scan" line: the recording's regions as above,
// serialised; a recording without regions clears the line.
void GiveScanRegionsTo(CRoiTableDialogBar* bar, COleRecording* recording);
