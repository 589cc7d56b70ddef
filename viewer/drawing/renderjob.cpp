#include "viewer/drawing/renderjob.h"

namespace atacor {

RenderJob MakeRenderJob(const WorldRect& extent, double originX, double originY, int width, int height,
                        double pixelRatio, MapFill fill) {
  RenderJob job;
  job.extent = job.cellFrame = extent;
  job.originX = originX;
  job.originY = originY;
  job.pixelWidth = width;
  job.pixelHeight = height;
  job.pixelRatio = pixelRatio;
  job.fill = fill;
  return job;
}

}  // namespace atacor
