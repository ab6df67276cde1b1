#include "gallerymerge/gallery_merge_main.h"

#include <cstdio>
#include <string>

#include "gallerymerge/gallery_merge.h"
#include "gallerymerge/merge_command_line.h"
#include "platform/dialogs.h"

namespace gallerymerge {
namespace {

constexpr const char* kErrorTitle = "error";
constexpr const char* kCommandLineError = "CommandLine is error!";
constexpr const char* kInputFileError = "Input File Error!!\n";
constexpr const char* kOutputFileError = "Output File Error!!\n";
constexpr const char* kSuccessTitle = "Success";
constexpr const char* kSuccess = "Success!";
constexpr const char* kWarningTitle = "warning";
// "<section> <key> has a problem", the last three characters in code page 950 (Big5).
constexpr const char* kBadKeyFormat = "%s %s\xA6\xB3\xB0\xDD\xC3\x44\n";

int ReadInput(CGallery& gallery, const std::string& path) {
  if (gallery.Read(path.c_str())) return kMergeOk;
  const GalleryError& error = gallery.LastError();
  std::fprintf(stderr, "gallerymerge: %s: %s\n", path.c_str(), error.message.c_str());
  if (error.status == GalleryStatus::MissingKey || error.status == GalleryStatus::BadValue) {
    std::printf(kBadKeyFormat, error.section.c_str(), error.key.c_str());
    std::fflush(stdout);
    return kMergeBadInputKey;
  }
  MessageBox(nullptr, kInputFileError, kErrorTitle, MB_OK);
  return kMergeInputMissing;
}

void ReportLeftOut(const std::vector<LeftOutGroup>& leftOut) {
  std::string text = "Groups whose kind is neither 0 nor 1 were left out:\n";
  for (const LeftOutGroup& group : leftOut) {
    text += "\"" + group.name + "\" (kind " + std::to_string(group.kind) + ")\n";
  }
  MessageBox(nullptr, text.c_str(), kWarningTitle, MB_OK);
}

}  // namespace

int GalleryMergeMain(const char* commandLine) {
  MergeCommandLine args;
  if (!ParseMergeCommandLine(commandLine ? commandLine : "", &args)) {
    MessageBox(nullptr, kCommandLineError, kErrorTitle, MB_OK);
    return kMergeBadCommandLine;
  }
  CMergeGallery first, second, result;
  if (int code = ReadInput(first, args.first)) return code;
  if (int code = ReadInput(second, args.second)) return code;
  MergeGalleries(first, second);
  second.Clear();
  const std::vector<LeftOutGroup> leftOut = RebuildByKind(result, first);
  if (!result.Write(args.output.c_str())) {
    std::fprintf(stderr, "gallerymerge: %s\n", result.LastError().message.c_str());
    MessageBox(nullptr, kOutputFileError, kErrorTitle, MB_OK);
    return kMergeOutputFailed;
  }
  if (!leftOut.empty()) {
    ReportLeftOut(leftOut);
    return kMergeGroupsLeftOut;
  }
  if (args.flag) MessageBox(nullptr, kSuccess, kSuccessTitle, MB_OK);
  return kMergeOk;
}

}  // namespace gallerymerge
