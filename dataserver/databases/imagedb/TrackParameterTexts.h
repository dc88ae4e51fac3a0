#pragma once
// Per-track texts of a recording: the four tables of its description record
// (beam splitters, laser lines, filters, pinholes) with their one-line
// summaries, and the eight multi-line texts of the status bar and prints.
// Tracks that all agree show the first track only; otherwise each entry is
// marked with its track. Pure functions over the recording; the caller
// holds the recording.
#include "dataserver/foundation/SafeString.h"

class COleRecording;
class CFastViewInformation;

// The time rule of the description texts ("1.50 s", "250 ms", "20.0 µs");
// nothing for times up to 1e-10 s.
BOOL AppendTimeText(CSafeString& out, double seconds);

// Fills the four tables of the record, each emptied first.
BOOL FillTrackTables(CFastViewInformation& record, COleRecording* recording);
// The four summaries from the tables, then the record's blob again.
BOOL ComposeSummaries(CFastViewInformation& record);

// Multi-line texts; out is emptied first. FALSE for a null recording or a
// multiplex order without a track.
BOOL FormatPixelTimeText(CSafeString& out, COleRecording* recording);
BOOL FormatDetectorGainText(CSafeString& out, COleRecording* recording);
BOOL FormatAmplifierOffsetText(CSafeString& out, COleRecording* recording);
BOOL FormatAmplifierGainText(CSafeString& out, COleRecording* recording);
BOOL FormatBeamSplitterText(CSafeString& out, COleRecording* recording);
BOOL FormatPinholeText(CSafeString& out, COleRecording* recording);
BOOL FormatFilterText(CSafeString& out, COleRecording* recording);
BOOL FormatLaserText(CSafeString& out, COleRecording* recording);
