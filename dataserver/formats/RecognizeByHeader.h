#pragma once
// Recognition of a TIFF family's file by its header: *recognized is 1 when
// the header parses; the answer is true then and when the file is another
// format's, false when it could not be read (or without an out).
#include "dataserver/formats/Tiff16Messages.h"
#include "dataserver/foundation/MessageReporter.h"

template <class Info, class Format>
bool RecognizeByHeader(Format& format, const char* fileName, int* recognized) {
  if (!recognized) {
    ReportInternalError(tiff16_messages::kInvalidReadInfo);
    return false;
  }
  *recognized = 0;
  Info info;
  int other = 0;
  if (format.ParseHeader(fileName, &info, TRUE, &other)) {
    *recognized = 1;
    return true;
  }
  return other != 0;
}
