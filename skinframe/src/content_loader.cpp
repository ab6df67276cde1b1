// Reads a .cnt skin into a content object and creates its child windows.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "child_control.h"
#include "child_window_tag.h"
#include "shapewin/shapewin.h"
#include "skinframe/content.h"

namespace {

// Closes the skin file on every path; Release hands the close result to the caller.
class SkinFile {
 public:
  explicit SkinFile(FILE* file) : file_(file) {}
  ~SkinFile() {
    if (file_) fclose(file_);
  }
  SkinFile(const SkinFile&) = delete;
  SkinFile& operator=(const SkinFile&) = delete;
  FILE* get() const { return file_; }
  bool Close() {
    FILE* file = file_;
    file_ = nullptr;
    return fclose(file) == 0;
  }

 private:
  FILE* file_;
};

std::string SkinPath(const char* cntDir, const char* cntFile) {
  std::string path = cntDir ? cntDir : "";
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + (cntFile ? cntFile : "");
}

// "bmp" or ".bmp" in any case gives ".BMP"; anything else is not an image this loader reads.
bool ImageExtension(const char* imgExt, std::string& upper) {
  upper = imgExt;
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  if (upper != ".BMP" && upper != "BMP") return false;
  if (upper[0] != '.') upper.insert(0, ".");
  return true;
}

long BytesLeft(FILE* file) {
  long here = ftell(file);
  if (here < 0 || fseek(file, 0, SEEK_END) != 0) return -1;
  long end = ftell(file);
  fseek(file, here, SEEK_SET);
  return end - here;
}

}  // namespace

int CContent::LoadContent(HWND wnd, const char* cntDir, const char* cntFile, const char* imgDir, const char* imgExt,
                          DWORD regionMode) {
  SkinFile file(FOpenPath(SkinPath(cntDir, cntFile).c_str(), "rb"));
  if (!file.get()) throw CContentError(CNTERR_OPEN);
  if (!ReadContentHeader(file.get())) throw CContentError(CNTERR_HEADER);
  if (!ReadContentChunk(file.get())) throw CContentError(CNTERR_CHUNK);
  face = ReadContentImage(file.get(), imgDir, imgExt, wnd, &region, regionMode);
  if (!face) throw CContentError(CNTERR_FACE);
  sheet = ReadContentImage(file.get(), imgDir, imgExt, nullptr, nullptr, CNT_REGION_NONE);
  if (!sheet) throw CContentError(CNTERR_SHEET);
  DWORD count = CntChildCount(chunk);
  // A count the file cannot hold is refused before the array is made.
  long left = BytesLeft(file.get());
  if (left < 0 || count > static_cast<DWORD>(left) / sizeof(CNT_CHILD)) throw CContentError(CNTERR_CHILDREN);
  childCount = static_cast<int>(count);
  if (!ReadContentObject(wnd, file.get(), childCount)) throw CContentError(CNTERR_CHILDREN);
  if (!file.Close()) throw CContentError(CNTERR_CLOSE);
  return 1;
}

int CContent::ReadContentHeader(FILE* file) {
  return fread(&header, 1, sizeof(header), file) == sizeof(header) && CntHeaderValid(header);
}

int CContent::ReadContentChunk(FILE* file) {
  return fread(&chunk, 1, sizeof(chunk), file) == sizeof(chunk) && CntChunkValid(chunk);
}

HBITMAP CContent::ReadContentImage(FILE* file, const char* imgDir, const char* imgExt, HWND wnd, HRGN* rgn,
                                   DWORD regionMode) {
  char name[CNT_IMAGE_NAME_SIZE + 8] = {};
  if (fread(name, 1, CNT_IMAGE_NAME_SIZE, file) != CNT_IMAGE_NAME_SIZE) return nullptr;
  if (imgExt) {
    std::string extension;
    if (!ImageExtension(imgExt, extension)) return nullptr;
    strcat(name, extension.c_str());
  }
  HBITMAP bmp = LoadCurBmp(imgDir, name);
  if (!rgn || regionMode == CNT_REGION_NONE || !bmp) return bmp;
  HRGN made = LoadCurRgn(imgDir, name, wnd, bmp, SHAPEWIN_KEY_CORNER, -1);
  if (!made) {
    made = CreateRgn(wnd, bmp, SHAPEWIN_KEY_CORNER);
    if (made && !SaveCurRgn(imgDir, name, made)) {
      DeleteObject(made);
      made = nullptr;
    }
  }
  if (!made) {
    DeleteObject(bmp);
    throw CContentError(CNTERR_REGION);
  }
  *rgn = made;
  return bmp;
}

int CContent::ReadContentObject(HWND parent, FILE* file, int count) {
  children = new CCntLink[count]();
  for (int i = 0; i < count; ++i) {
    if (fread(&children[i].Record(), 1, sizeof(CNT_CHILD), file) != sizeof(CNT_CHILD)) return 0;
    LoadChild(parent, i);
    ContentLoadCallBack(i, children[i].name);
  }
  return 1;
}

void CContent::LoadChild(HWND parent, int index) {
  CCntLink& child = children[index];
  CntCleanChildName(child.name);
  child.secondState = 0;
  switch (child.name[0]) {
    case CNT_KIND_DATA:
    case CNT_KIND_DATA2:
      return;
    case CNT_KIND_LINKED:
      LinkPicture(parent, index);
      return;
    case CNT_KIND_RADIO:
      JoinRing(index);
      break;
    case CNT_KIND_SCROLL:
    case CNT_KIND_SLIDER:
      InitScroll(child);
      break;
    default:
      break;
  }
  CreateChildWindows(parent, index);
}

void CContent::LinkPicture(HWND parent, int index) {
  CCntLink& child = children[index];
  int owner = CntLinkedOwner(child.name);
  // An owner outside the skin would send the chain outside the child array.
  if (owner >= childCount) throw CContentError(CNTERR_CHILDREN);
  child.owner = static_cast<SHORT>(owner);
  child.link = children[owner].link;
  children[owner].link = static_cast<SHORT>(index);
  child.imgWnd = CreateWindowEx(0, CNT_CLASS_IMAGE, nullptr, WS_CHILD, child.imgX, child.imgY, child.imgW,
                                child.imgH, parent, nullptr, nullptr, nullptr);
  if (!child.imgWnd) throw CContentError(CNTERR_WINDOW);
  AttachChildTag(child.imgWnd, this, index);
  ShowWindow(child.imgWnd, SW_SHOW);
}

void CContent::JoinRing(int index) {
  CCntLink& child = children[index];
  child.ringNext = static_cast<SHORT>(index);
  for (int i = 0; i < index; ++i) {
    CCntLink& member = children[i];
    if (member.name[0] == CNT_KIND_RADIO && member.name[1] == child.name[1]) {
      child.ringNext = member.ringNext;
      member.ringNext = static_cast<SHORT>(index);
      return;
    }
  }
}

void CContent::InitScroll(CCntLink& child) {
  bool horizontal = child.hitW > child.hitH;
  child.min = 0;
  child.dragAnchor = 0;
  child.page = 1;
  child.max = horizontal ? child.hitW : child.hitH;
  child.value = horizontal ? child.imgX - child.hitX : child.imgY - child.hitY;
}

void CContent::CreateChildWindows(HWND parent, int index) {
  CCntLink& child = children[index];
  if (child.srcX >= 0) {
    child.imgWnd = CreateWindowEx(0, CNT_CLASS_IMAGE, nullptr, WS_CHILD, child.imgX, child.imgY, child.imgW,
                                  child.imgH, parent, nullptr, nullptr, nullptr);
  }
  bool slider = child.name[0] == CNT_KIND_SLIDER;
  child.hitWnd = CreateWindowEx(WS_EX_TRANSPARENT, CNT_CLASS_RESPONSE, child.name, WS_CHILD,
                                slider ? child.imgX : child.hitX, slider ? child.imgY : child.hitY,
                                slider ? child.imgW : child.hitW, slider ? child.imgH : child.hitH, parent, nullptr,
                                nullptr, nullptr);
  if (!child.hitWnd) throw CContentError(CNTERR_WINDOW);
  AttachChildTag(child.hitWnd, this, index);
  ShowWindow(child.hitWnd, SW_SHOW);
  if (child.imgWnd) {
    AttachChildTag(child.imgWnd, this, index);
    ShowWindow(child.imgWnd, SW_SHOW);
  }
  if (child.name[0] == CNT_KIND_LOOP) {
    if (child.imgWnd) SetTimer(child.imgWnd, CNT_SEQ_TIMER, timeBase, ChildControl::SeqTimerProc);
    child.seqRunning = 1;
  }
  child.state = 0;
  child.face = -1;
  SetWindowPos(child.hitWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
