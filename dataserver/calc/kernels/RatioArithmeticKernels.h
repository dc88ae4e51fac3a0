#pragma once
// The entries of the ratio (operation 3) and the four arithmetic operations
// (4 to 7): each checks the stores, takes the coefficients of its set and
// runs the pixel formula engine (PixelFormula.h) with its formula code. A
// failure is reported with the operation's own message; the engine's "no
// buffers" as "System is low on memory.". Kernel results as
// KernelConventions.h; the job's thread.
#include "dataserver/calc/kernels/PixelFormula.h"

class CArithParameters;
class CRatioParameters;

int RatioKernel(const CRatioParameters* parameters, CImageCalculation* job, const PixelFormulaSources& sources);
int AddKernel(const CArithParameters* parameters, CImageCalculation* job, const PixelFormulaSources& sources);
int SubtractKernel(const CArithParameters* parameters, CImageCalculation* job, const PixelFormulaSources& sources);
int MultiplyKernel(const CArithParameters* parameters, CImageCalculation* job, const PixelFormulaSources& sources);
int DivideKernel(const CArithParameters* parameters, CImageCalculation* job, const PixelFormulaSources& sources);
