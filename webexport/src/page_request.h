// What a page writer works from: the record and its image names, read once.
#pragma once

#include <string>
#include <vector>

#include "page_writer.h"
#include "records/web_page_desc.h"

namespace webexport {

struct PageRequest {
  const _WEBPAGEDESC& desc;
  // The first iImageCount names (at most 128), as ImageUrl gives them; a slot that names
  // nothing gives "".
  std::vector<std::string> names;

  // Name i, or "" when the record holds fewer names.
  const std::string& name(size_t i) const;
};

PageRequest ReadPageRequest(const _WEBPAGEDESC& desc);

using PageWriterFunction = void (*)(const PageRequest& request, PageWriter& out);

void WriteSwapPage(const PageRequest& request, PageWriter& out);
void WritePressSwapPage(const PageRequest& request, PageWriter& out);
void WriteFadePage(const PageRequest& request, PageWriter& out);
void WriteBlurPage(const PageRequest& request, PageWriter& out);
void WriteWavePage(const PageRequest& request, PageWriter& out);
void WriteGlowPage(const PageRequest& request, PageWriter& out);
void WriteShakePage(const PageRequest& request, PageWriter& out);
void WriteSlideshowPage(const PageRequest& request, PageWriter& out);
void WriteAutoplayPage(const PageRequest& request, PageWriter& out);
void WriteFlyPage(const PageRequest& request, PageWriter& out);
void WriteFollowPage(const PageRequest& request, PageWriter& out);
void WriteDragPage(const PageRequest& request, PageWriter& out);

}  // namespace webexport
