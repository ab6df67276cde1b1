#include "renderer_common/glow.h"

#include <vector>

#include "renderer_common/mask_marking.h"
#include "renderer_common/work_frames.h"

void MarkGlowZones(const GlowJob& job) {
  if (!job.mask || !job.depth || job.width <= 0 || job.height <= 0) return;
  const size_t count = static_cast<size_t>(job.width) * job.height;
  std::vector<uint8_t> sources(count);
  auto stroke = [&](size_t p) { return job.strokesStartBand && (job.mask[p] & PX_MASK_STROKE); };
  for (size_t p = 0; p < count; ++p) sources[p] = job.depth[p] != 0xFFFFFFFFu || stroke(p);
  MarkMaskSquares(job.mask, PX_MASK_GLOW, sources.data(), job.width, job.height, job.band, job.step);
  for (size_t p = 0; p < count; ++p)
    sources[p] = (job.mask[p] & PX_MASK_GLOW) && job.depth[p] == 0xFFFFFFFFu && !stroke(p);
  MarkMaskSquares(job.mask, PX_MASK_SOFT, sources.data(), job.width, job.height, job.blur, job.step);
}
