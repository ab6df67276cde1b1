// Output: writing what the studio makes through the engine (stills, frame series, animated
// GIFs, the scene model), the composed animation, the web page with its images, and the
// size estimates of the export panels.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "records/image_desc.h"
#include "scene/save_output.h"

// Estimate ids of the export sub-panels and the texts that show them.
enum : int {
  ESTIMATE_GIF = 0x10000554,
  ESTIMATE_BMP = 0x1000055e,
  ESTIMATE_JPG = 0x10000565,
  ESTIMATE_PROJECT_TEXT = 0x1000054d,
};

void OutputKindFromPath(const char* path, ImageDesc* desc);
// Renders and writes the frame range of the scene to `path`.
void RenderOutputFrames(const char* path);
// Renders the output range into the frame cache and fills the in-range table.
void CacheOutputFrames();
// The estimated size in bytes, shown on the export panel.
int RenderEstimate(int id);
// Also receives the GIF estimate text while the web project's GIF output page is open.
extern void (*g_gifOutputEstimate)(const char* text);
void EstimateProjectSize(int id, BOOL packed);
// "K.hh": whole kilobytes, a point and two digits of hundredths.
std::string FormatKilobytes(int bytes);
// Frees the in-range table of the last cached output (at exit).
void FreeOutputScratch();

// The writers of SaveOutputAs for what the engine, the composer and the web page write,
// after its dialog: `path` is the chosen file (the filter index is not used). Each returns
// 1, also when the user declined to replace files.
int SaveSceneModel(const char* path, DWORD filterIndex);
int SaveStillImage(const char* path, DWORD filterIndex);
int SaveComposedAnimation(const char* path, DWORD filterIndex);
int SaveFrames(const char* path, DWORD filterIndex);
int SaveWebPage(const char* path, DWORD filterIndex);

// Whether the save dialog asks before replacing the chosen file: always, except for a
// numbered frame series, which the series check asks about.
bool SaveDialogAsksOverwrite(int saveKind, const char* filter);

// The numbered files of a frame series: for folder\base.ext frame k goes to
// folder\baseNNN.ext, NNN = k + 1 in at least three digits.
int ConfirmOverwriteFrames(HWND owner, const char* path, int frameRange);
int IsFrameFileInRange(const char* fileName, const char* baseName, int frameRange);
// The list: the folder first, then the names (without folder) in the order found.
using FileList = std::vector<std::string>;
void CollectFrameFiles(const char* folder, const char* baseName, const char* extension, FileList& list,
                       int frameRange);
// Asks with template 111 about the files of `list`; 1 when the user agreed.
int AskOverwrite(HWND owner, const FileList& list);
INT_PTR CALLBACK OverwriteDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
