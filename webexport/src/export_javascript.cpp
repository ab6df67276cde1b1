// ExportJavascript: checks the record and runs the page writer of its kind.
#include "webexport/export_javascript.h"

#include <cstring>

#include "page_request.h"

namespace webexport {

namespace {

constexpr int32_t kVersion = 0x20000;

struct KindWriter {
  int32_t kind;
  PageWriterFunction write;
};

const KindWriter kWriters[] = {
    {WEB_SWAP, WriteSwapPage},           {WEB_FADE, WriteFadePage},
    {WEB_BLUR, WriteBlurPage},           {WEB_GLOW, WriteGlowPage},
    {WEB_SHAKE, WriteShakePage},         {WEB_WAVE, WriteWavePage},
    {WEB_SLIDESHOW, WriteSlideshowPage}, {WEB_AUTOPLAY, WriteAutoplayPage},
    {WEB_FLY_BOUNCE, WriteFlyPage},      {WEB_FLY_EDGES, WriteFlyPage},
    {WEB_PRESS_SWAP, WritePressSwapPage}, {WEB_FOLLOW, WriteFollowPage},
    {WEB_DRAG, WriteDragPage},
};

PageWriterFunction WriterOf(int32_t kind) {
  for (const KindWriter& entry : kWriters)
    if (entry.kind == kind) return entry.write;
  return nullptr;
}

}  // namespace

}  // namespace webexport

extern "C" __attribute__((visibility("default"))) int ExportJavascript(_WEBPAGEDESC desc) {
  using namespace webexport;
  if (desc.iVersion != kVersion || desc.iSize != _WEBPAGEDESC::kSize) return 0;
  PageWriterFunction write = WriterOf(desc.iEffectKind);
  if (!write) return 0;
  char path[sizeof desc.szOutputPath + 1] = {};
  std::memcpy(path, desc.szOutputPath, sizeof desc.szOutputPath);  // terminated even when the field is full
  PageRequest request = ReadPageRequest(desc);
  PageWriter out(path);
  if (!out.isOpen()) return 0;
  write(request, out);
  return out.Finish() ? 1 : 0;
}
