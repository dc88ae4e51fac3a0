#pragma once
// The check the two-source previews (ratio, arithmetic) make before they
// calculate: both sources open with image data, the same mean-of-regions
// state and the same samples, lines, planes and time points.
class CCalculationDialog;
struct CCalculationDescriptor;

bool TwoSourcesMatch(CCalculationDialog& dialog, const CCalculationDescriptor& descriptor);
