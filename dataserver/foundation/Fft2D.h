#pragma once
// Radix-2 fast Fourier transform of a complex 2D array of floats, in place:
// rows first, then columns. Direction 0 computes sum x[n] e^(-2 pi i nk/N),
// any other the same with e^(+2 pi i nk/N); neither direction scales, so a
// round trip multiplies the input by W x H.
#include "dataserver/foundation/DynArray.h"

using CFloatArray = CDynArray<float>;
using CIntArray = CDynArray<int>;

// real[row] and imag[row] point at 2^log2Width floats each, for 2^log2Height
// rows. FALSE when a table cannot be allocated or the width would be 2^31.
int Fft2D(float** real, float** imag, int log2Width, int log2Height, int direction);

// One sequence of 2^log2Count values with the tables of its length.
void Fft1D(float* real, float* imag, int log2Count, const float* sine, const float* cosine, const int* bitReversal);

// The sine, cosine and bit-reversal tables of length 2^log2Count.
int MakeFftTables(int log2Count, int direction, CFloatArray& sine, CFloatArray& cosine, CIntArray& bitReversal);
