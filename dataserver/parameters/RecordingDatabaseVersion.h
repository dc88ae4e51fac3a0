#pragma once
// Recording database versions: major in the high 16 bits, minor in the low
// 16 bits (1.7 is 0x00010007). Each row reader decides from it which
// columns a row has.

class CDaoDatabaseAccess;

constexpr long MakeDatabaseVersion(long major, long minor) { return (major << 16) + (minor & 0xFFFF); }

// The version in the table "Version" of an open database; 0 when there is
// none or it cannot be read.
long ReadDatabaseVersion(CDaoDatabaseAccess* access);
