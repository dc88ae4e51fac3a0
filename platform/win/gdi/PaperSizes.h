#pragma once
// The paper sizes the PDF printer offers: the device settings' paper
// number, its name as the print dialog lists it, and its size in tenths of
// a millimetre (portrait).
#include <cstddef>

#include "platform/win/gdi/GdiTypes.h"

namespace yrel::platform::gdi {

struct PaperSize {
  short id;
  const char* name;
  int width, height;  // 0.1 mm
};

inline constexpr PaperSize kPaperSizes[] = {
    {DMPAPER_A4, "A4", 2100, 2970},          {DMPAPER_A3, "A3", 2970, 4200},
    {DMPAPER_A5, "A5", 1480, 2100},          {DMPAPER_LETTER, "Letter", 2159, 2794},
    {DMPAPER_LEGAL, "Legal", 2159, 3556},
};

// The paper of a number; A4 for one the printer does not offer.
inline const PaperSize& FindPaper(short id) {
  for (const PaperSize& paper : kPaperSizes)
    if (paper.id == id) return paper;
  return kPaperSizes[0];
}

}  // namespace yrel::platform::gdi
