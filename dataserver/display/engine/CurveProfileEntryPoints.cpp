/*
 * Opens an image store and hands its geometry, root and voxel sizes to the functions that compute
 * profiles. Each entry point refuses a null store, builds a CEngineStoreAccess, lets
 * OpenForProfile check it and returns the compute function's result unchanged. The access object
 * has to outlive that last call, because the geometry and root passed on come from it.
 */
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"
#include "dataserver/display/engine/MeasureWorkers.h"

namespace {

// Locks, checks the geometry (float channels allowed), fetches the tables
// and the voxel sizes; false after reporting.
bool OpenForProfile(CEngineStoreAccess& access, CImageDataStore* store, double voxel[3], BOOL silent) {
  // The order matters: the geometry is looked at only once the lock is held, and the tables are
  // fetched only for a geometry that passed.
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 1) || !access.FetchTables()) {
    ReportEngineFailure(kMsgPaintInvalid, silent);
    return false;
  }
  // voxel is filled only on success, so a caller must not use it after false.
  store->GetVoxelSize(voxel[0], voxel[1], voxel[2]);
  return true;
}

}  // namespace

// The lookup table is not passed on here, although OpenForProfile has fetched it.
int GetLineProfileInterpolated(double** values, int* count, double* step, CImageDataStore* store, int channel,
                               const double from[4], const double to[4], BOOL silent) {
  if (!store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  double voxel[3];
  if (!OpenForProfile(access, store, voxel, silent)) return 0;
  return ComputeInterpolatedLineProfile(values, count, step, &access.Geometry(), access.Root(), channel, from, to,
                                        voxel, silent);
}

int GetLineProfileFloat(double** values, int* count, double* step, CImageDataStore* store, int channel,
                        const double from[4], const double to[4], BOOL silent) {
  if (!store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  double voxel[3];
  if (!OpenForProfile(access, store, voxel, silent)) return 0;
  return ComputeFloatLineProfile(values, count, step, &access.Geometry(), access.Root(), channel, from, to, voxel,
                                 silent);
}

// Unlike the straight-line profiles above, this one passes the lookup table along. x, y and z hold
// n vertices each, and one time applies to the whole path.
int GetPolylineProfile(int** values, double** xs, double** ys, double** zs, int* count, double* step,
                       CImageDataStore* store, int channel, const double* x, const double* y, const double* z, int n,
                       int time, BOOL silent) {
  if (!store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  double voxel[3];
  if (!OpenForProfile(access, store, voxel, silent)) return 0;
  return ComputePolylineProfile(values, xs, ys, zs, count, step, &access.Geometry(), access.Root(), channel, x, y, z,
                                n, time, access.Lookup(), voxel, silent);
}

// n counts control points, not segments; ComputeBezierProfile refuses anything but 4, 7, 10 and so
// on.
int GetBezierProfile(int** values, double** xs, double** ys, double** zs, int* count, double* step,
                     CImageDataStore* store, int channel, const double* x, const double* y, const double* z, int n,
                     int time, BOOL silent) {
  if (!store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  double voxel[3];
  if (!OpenForProfile(access, store, voxel, silent)) return 0;
  return ComputeBezierProfile(values, xs, ys, zs, count, step, &access.Geometry(), access.Root(), channel, x, y, z, n,
                              time, access.Lookup(), voxel, silent);
}
