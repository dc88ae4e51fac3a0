#pragma once
// CJcampFile: correlograms and count-rate traces as JCAMP-DX 4.24 text: one
// file per curve (one repeat or the average of one correlation), the
// correlogram in milliseconds against the correlation value, the count rate
// in seconds against kHz, with a few descriptive lines from the measure
// parameters and the sample carrier. Import reads such a file back into one
// data set and repeat.
//
// Owner: none (static operations). Threads: the file job's.
#include <functional>
#include <string>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

class IFcsData;
class IFcsExchangeProgress;

class CJcampFile {
 public:
  // The whole text of one file (lines end in CR LF; no NUL); FALSE for a
  // bad row or missing parameters or carrier.
  static BOOL BuildText(IFcsData& data, int g, int repeat, std::string& text);
  // Writes one file (the text and a NUL), replacing an old one only when
  // complete; reports failures.
  static BOOL Write(IFcsData& data, int g, int repeat, const char* path);

  // The numbered name of file index (0-based) of total.
  static BOOL MakeNumberedName(CSafeString& name, const char* path, int index, int total);

  // The answer to "... already exists! Overwrite?": IDYES, IDNO or
  // kAnswerYesToAll (10000). Called only for a file that exists.
  using OverwriteQuestion = std::function<int(const char* path)>;
  // Exports every complete repeat (and average) of the document, or only the
  // selected ones, or the current one to the path as given.
  static BOOL Export(IFcsData& data, const char* path, BOOL selectedOnly, BOOL currentOnly,
                     const OverwriteQuestion& ask, IFcsExchangeProgress* progress);

  // Reads one file into data set dataSet, repeat repeat. With allAsRepeats
  // the data set's arrays are sized by the caller beforehand.
  static BOOL Import(IFcsData& data, int dataSet, int repeat, const char* path, LONG fitAverageType,
                     BOOL allAsRepeats);
  // The points of both blocks of a file; FALSE when it cannot be read or
  // either block does not parse (its message shown).
  static BOOL CountPoints(const char* path, int& correlationPoints, int& countRatePoints);

  // One block's X/Y pairs from the line holding its "##DATA TYPE" label;
  // FALSE after the message messageId with the path.
  static BOOL ParseBlock(DWORD messageId, const char* path, const char* blockStart, std::vector<double>& x,
                         std::vector<double>& y, double xFactor, double yFactor);
  // The "##DATE=" and "##TIME=" lines as an automation date; 0 without a
  // valid date.
  static double ReadDate(const char* text);
  // The start of the next line (after CR, LF, CR LF or LF CR), or null at
  // the end of the text.
  static const char* NextLine(const char* text);
};
