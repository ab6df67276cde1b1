// libFuzzer: a merge command line of any bytes is refused or gives three names that fit their
// buffers; when the names are plain files of a scratch folder the merge runs on two small
// galleries there and ends with one of its exit codes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzzsupport/scratch_folder.h"
#include "gallerymerge/gallery_merge_main.h"
#include "gallerymerge/merge_command_line.h"

namespace {

constexpr const char* kFirst =
    "[gallery]\nname=First\ndesc=one\ngroup_count=1\ngroup001_name=G\ngroup001_desc=g\n"
    "group001_entry_count=1\ngroup001_kind=0\n[group001]\nentry001_desc=e\nentry001_file=a.mtl\n"
    "entry001_icon=a.bmp\nentry001_user_data=\n";

bool Fits(const std::string& name) { return !name.empty() && name.size() <= gallerymerge::kMergeNameMax; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LUMORA_DISPLAY", "headless", 1);
  if (chdir(fuzzsupport::ScratchFolder().c_str()) != 0) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  gallerymerge::MergeCommandLine line;
  if (!gallerymerge::ParseMergeCommandLine(text, &line)) return 0;
  if (!Fits(line.first) || !Fits(line.second) || !Fits(line.output)) __builtin_trap();
  if (!fuzzsupport::PlainName(line.first) || !fuzzsupport::PlainName(line.second) ||
      !fuzzsupport::PlainName(line.output)) {
    return 0;
  }
  fuzzsupport::EmptyScratchFolder();
  fuzzsupport::WriteScratchFile("a.cfg", kFirst);
  fuzzsupport::WriteScratchFile("b.cfg", kFirst);
  const int code = gallerymerge::GalleryMergeMain(text.c_str());
  if (code < gallerymerge::kMergeOk || code > gallerymerge::kMergeGroupsLeftOut) __builtin_trap();
  return 0;
}
