// Size estimates of the export panels: the output written into a scratch folder (or the
// project written beside it) and its size shown in kilobytes.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "engine/pictor2.h"
#include "panels/page_objects.h"
#include "scene/project_file.h"
#include "platform/files.h"
#include "scene/output.h"
#include "scene/path_format.h"
#include "scene/scene_globals.h"
#include "shell/startup_checks.h"

namespace {

struct EstimateKind {
  int id;
  int32_t outputKind;
  const char* path;
  int textId;
};

constexpr EstimateKind kEstimates[] = {
    {ESTIMATE_GIF, OUTPUT_GIF, ".\\system\\estimate\\estimate.gif", 0x1000054a},
    {ESTIMATE_BMP, OUTPUT_BMP, ".\\system\\estimate\\estimate.bmp", 0x1000054b},
    {ESTIMATE_JPG, OUTPUT_JPG, ".\\system\\estimate\\estimate.jpg", 0x1000054c},
};

constexpr char kEstimateFolder[] = ".\\System\\estimate\\";
constexpr char kPackedEstimate[] = ".\\system\\estimate.vpp";
constexpr char kProjectEstimate[] = ".\\system\\estimate.vpj";

void ShowEstimate(int textId, int bytes) {
  if (g_pAdExport) g_pAdExport->SetEstimateText(textId, FormatKilobytes(bytes).c_str());
}

// The size of a file, -1 when it cannot be opened.
long FileBytes(const char* path) {
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  DWORD size = GetFileSize(file, nullptr);
  CloseHandle(file);
  return static_cast<long>(size);
}

}  // namespace

std::string FormatKilobytes(int bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", bytes / 1024, static_cast<int>((bytes % 1024) * 0.09765625));
  return text;
}

void (*g_gifOutputEstimate)(const char* text) = nullptr;

int RenderEstimate(int id) {
  const EstimateKind* kind = nullptr;
  for (const EstimateKind& k : kEstimates)
    if (k.id == id) kind = &k;
  if (!kind) return 0;
  OutputDesc& out = m_oImageDesc.oOutputDesc;
  out.iOutputKind = kind->outputKind;
  out.iOutputFlags |= OUTPUT_ESTIMATE;
  FormatPath(out.szOutputPath, "%s", kind->path);
  RenderOutputFrames(out.szOutputPath);
  const int first = out.iFrameRange & 0xffff;
  const int last = (out.iFrameRange >> 16) & 0xffff;
  // A still or a GIF: the engine reports the size of the file just written.
  if (first == last || (kind->outputKind != OUTPUT_BMP && kind->outputKind != OUTPUT_JPG))
    GenerateImage2(&m_oImageDesc);
  const int bytes = out.iOutputBytes;
  ShowEstimate(kind->textId, bytes);
  if (id == ESTIMATE_GIF && g_gifOutputEstimate) g_gifOutputEstimate(FormatKilobytes(bytes).c_str());
  EmptyFolder(kEstimateFolder);
  out.iOutputFlags &= ~OUTPUT_ESTIMATE;
  return bytes;
}

void EstimateProjectSize(int id, BOOL packed) {
  // Writing the project marks the scene as saved; an estimate must not, or the offer to
  // save at exit would be skipped.
  auto saved = std::make_unique<ImageDesc>(g_savedDesc);
  const char* path = packed ? kPackedEstimate : kProjectEstimate;
  bool written = packed ? PackProject(path) != 0 : (WriteProjectFile(path, 0, 0, 0) & 0xff) != 0;
  g_savedDesc = *saved;
  if (!written) return;
  long bytes = FileBytes(path);
  if (bytes < 0) return;
  ShowEstimate(id, static_cast<int>(bytes));
  SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
  DeleteFile(path);
}
