// The merge tool's run: parse, read both galleries, merge, rebuild, write, report.
#pragma once

namespace gallerymerge {

// Exit codes of a run.
enum MergeExitCode {
  kMergeOk = 0,
  kMergeBadInputKey = 1,    // an input file lacks a key or holds a value it cannot carry
  kMergeBadCommandLine = 2,
  kMergeInputMissing = 3,   // an input file does not exist or cannot be read
  kMergeOutputFailed = 4,   // the output file could not be written; nothing was replaced
  kMergeGroupsLeftOut = 5,  // written, but groups of kinds other than 0 and 1 were left out
};

// `commandLine` is the program's arguments as one text.
int GalleryMergeMain(const char* commandLine);

}  // namespace gallerymerge
