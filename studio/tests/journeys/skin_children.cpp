/*
 * Walks a skin file front to back, header, chunk, image names, then child records, since each read
 * starts where the last ended.
 */
#include "skin_children.h"

#include <fstream>

#include "skinframe/cnt_format.h"

namespace journeys {

std::map<std::string, HitRect> SkinChildren(const std::string& cntPath) {
  std::map<std::string, HitRect> children;
  std::ifstream in(cntPath, std::ios::binary);
  CNT_HEADER header{};
  CNT_CHUNK chunk{};
  char images[2 * CNT_IMAGE_NAME_SIZE];
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || !CntHeaderValid(header)) return children;
  if (!in.read(reinterpret_cast<char*>(&chunk), sizeof chunk) || !CntChunkValid(chunk)) return children;
  if (!in.read(images, sizeof images)) return children;
  for (DWORD i = 0, count = CntChildCount(chunk); i < count; ++i) {
    CNT_CHILD child{};
    // A file cut short here still yields the children read so far.
    if (!in.read(reinterpret_cast<char*>(&child), sizeof child)) break;
    CntCleanChildName(child.name);
    // When two children share a cleaned name, the later rectangle replaces the earlier.
    children[child.name] = {child.hitX, child.hitY, child.hitW, child.hitH};
  }
  return children;
}

}  // namespace journeys
