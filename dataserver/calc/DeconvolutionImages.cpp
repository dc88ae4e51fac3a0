/*
 * Keeps the installed provider in one atomic pointer, so a swap and the return of the previous
 * provider are a single step.
 */
#include "dataserver/calc/DeconvolutionImages.h"

#include <atomic>

namespace {
std::atomic<IDeconvolutionImages*> g_images{nullptr};
}  // namespace

IDeconvolutionImages* SetDeconvolutionImages(IDeconvolutionImages* images) { return g_images.exchange(images); }

IDeconvolutionImages* GetDeconvolutionImages() { return g_images.load(); }
