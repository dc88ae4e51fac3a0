/*
 * Keeps one unowned pointer, null at the start, which getter and setter share.
 */
#include "configtool/tools/SystemDatabase.h"

namespace yrel::setarn {
namespace {
CDaoDatabase* g_database = nullptr;
}

CDaoDatabase* SystemDatabase() { return g_database; }
void SetSystemDatabase(CDaoDatabase* database) { g_database = database; }

}  // namespace yrel::setarn
