#pragma once
// The export formats a client names by number (IDarvo's export calls); the
// data server turns a value into a format's display name.
enum enumExportFormats {
  eExportNone = 0,
  eExportBmp = 1,
  eExportJpegPoor = 2,
  eExportJpegMedium = 3,
  eExportJpegAccurate = 4,
  eExportGif = 5,
  eExportTiff = 6,
  eExportTiffLzw = 7,
  eExportTiff12Bit = 8,
  eExportTiff16Bit = 9,
  eExportKqv6Planar = 10,
  eExportKqv6Chunky = 11,
  eExportAvi = 12,
  eExportMov = 13,
};
