/*
 * Each option is reached through its own numbered slots of the options link. A choice of three
 * values is kept there as separate flags: a getter queries them one by one until one answers
 * nonzero, and a setter makes exactly one of three calls. Ranges come back through the address of
 * the caller's variable and go out by value, a double being split into two words first. Nothing is
 * cached here, so every call goes to the link again.
 */
#include "dataserver/toolbars/measure/MeasureOptionCalls.h"

#include <cstdint>
#include <cstring>

namespace {

// A double goes over the link as two words, the low 32 bits first.
void SplitDouble(double value, LinkWord* low, LinkWord* high) {
  uint64_t bits;
  // Copying the bytes keeps the exact bit pattern; a cast would convert the number instead. For
  // 1.0 the bits are 0x3FF0000000000000, so low becomes 0 and high 0x3FF00000.
  std::memcpy(&bits, &value, sizeof(bits));
  *low = static_cast<LinkWord>(bits & 0xFFFFFFFFu);
  *high = static_cast<LinkWord>(bits >> 32);
}

LinkWord Address(void* target) { return reinterpret_cast<LinkWord>(target); }

}  // namespace

int CMeasureOptionCalls::GetPointScanScalingType() {
  // Type 2 is asked first and wins if both flags are set; with neither set the answer is 0,
  // automatic.
  if (m_link.Op99()) return 2;
  return m_link.Op98() ? 1 : 0;
}

// Any type other than 1 or 2 falls through to automatic.
void CMeasureOptionCalls::SetPointScanScalingType(int type) {
  if (type == 2)
    m_link.Op102();
  else if (type == 1)
    m_link.Op101();
  else
    m_link.Op100();
}

int CMeasureOptionCalls::GetPointScanDiagramType() { return m_link.Op108() ? 1 : 0; }

// The result is FALSE when the link answers 0, so a caller should preset the variable with its
// default.
BOOL CMeasureOptionCalls::GetPointScanCycleRange(int* cycles) { return m_link.Op103(Address(cycles)) != 0; }

void CMeasureOptionCalls::SetPointScanCycleRange(int cycles) { m_link.Op104(static_cast<LinkWord>(cycles)); }

BOOL CMeasureOptionCalls::GetPointScanSecondsRange(double* seconds) { return m_link.Op105(Address(seconds)) != 0; }

void CMeasureOptionCalls::SetPointScanSecondsRange(double seconds) {
  LinkWord low, high;
  SplitDouble(seconds, &low, &high);
  m_link.Op106(low, high);
}

int CMeasureOptionCalls::GetMeanOfRoiScalingType() {
  if (m_link.Op82()) return 2;
  return m_link.Op81() ? 1 : 0;
}

void CMeasureOptionCalls::SetMeanOfRoiScalingType(int type) {
  if (type == 2)
    m_link.Op85();
  else if (type == 1)
    m_link.Op84();
  else
    m_link.Op83();
}

int CMeasureOptionCalls::GetMeanOfRoiDiagramType() {
  if (m_link.Op92()) return 2;
  return m_link.Op91() ? 1 : 0;
}

BOOL CMeasureOptionCalls::IsMeanOfRoiMonoDiagram() { return m_link.Op93() != 0; }

BOOL CMeasureOptionCalls::GetMeanOfRoiCycleRange(int* cycles) { return m_link.Op86(Address(cycles)) != 0; }

void CMeasureOptionCalls::SetMeanOfRoiCycleRange(int cycles) { m_link.Op87(static_cast<LinkWord>(cycles)); }

BOOL CMeasureOptionCalls::GetMeanOfRoiSecondsRange(double* seconds) { return m_link.Op88(Address(seconds)) != 0; }

void CMeasureOptionCalls::SetMeanOfRoiSecondsRange(double seconds) {
  LinkWord low, high;
  SplitDouble(seconds, &low, &high);
  m_link.Op89(low, high);
}

int CMeasureOptionCalls::GetMeanOfRoisUnit() {
  if (m_link.Op114()) return 1;
  return m_link.Op115() ? 2 : 0;
}
