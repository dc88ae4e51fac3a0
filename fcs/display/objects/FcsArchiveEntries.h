#pragma once
// Archive entries the method blocks share: a date as
// "hour:minute:second month/day/year" in the text form (a double in the
// binary form), a row of placeholder entries, and record lists.
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/RecordArray.h"
#include "fcs/display/data/FcsArchiveReserved.h"

// The local date and time now, as a day count.
double LocalDateNow();

// TRUE when the date was written, or read as six numbers of a valid date.
BOOL ExchangeArchiveDate(CParameterArchive& archive, const char* name, double& date);
// "Reserved" x 6: two longs, two doubles, two texts, all empty.
BOOL ExchangeReservedSix(CParameterArchive& archive);

// A list block: "Count", then one entry block per record, exchanged by
// exchange(record, the entry block's version). Read, the entries go into a
// list of their own that grows entry by entry, so a count that the file
// does not hold ends at the first missing entry instead of allocating it
// all first, and a block that fails leaves the list as it was.
template <class Record, class Exchange>
BOOL ExchangeRecordList(CParameterArchive& archive, const char* listName, const char* entryName, LONG entryVersion,
                        CRecordArray<Record>& list, Exchange exchange) {
  LONG version = 0x10000;
  if (!archive.BeginBlock(listName, version)) return FALSE;
  LONG count = list.GetSize();
  if (!archive.ExchangeLong("Count", count)) return FALSE;
  const bool reading = !archive.IsWriting();
  if (reading && count < 0) return FALSE;
  CRecordArray<Record> read;
  CRecordArray<Record>& target = reading ? read : list;
  if (reading) {
    // Entries read keep the fields the block does not carry.
    for (int i = 0; i < count && i < list.GetSize(); ++i) read.Add(*list.GetRecord(i));
  }
  for (int i = 0; i < count; ++i) {
    if (reading && i >= target.GetSize() && !target.SetCount(i + 1)) return FALSE;
    LONG version = entryVersion;
    if (!archive.BeginBlock(entryName, version) || !exchange(*target.GetRecord(i), version) || !archive.EndBlock())
      return FALSE;
  }
  if (!archive.EndBlock()) return FALSE;
  return !reading || list.CopyFrom(read);
}
