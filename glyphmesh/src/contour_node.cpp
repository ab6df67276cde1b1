#include "contour_node.h"

#include <algorithm>

namespace glyphmesh {

void ContourNode::Reverse() {
  std::reverse(points.begin(), points.end());
  std::reverse(offsets.begin(), offsets.end());
  std::reverse(links.begin(), links.end());
}

ContourNode* ContourPool::Create() {
  nodes_.push_back(std::make_unique<ContourNode>());
  return nodes_.back().get();
}

void UnlinkSibling(ContourNode* node, ContourNode*& first) {
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  if (first == node) first = node->next;
  node->next = node->prev = nullptr;
}

ContourNode* LastSibling(ContourNode* first) {
  while (first && first->next) first = first->next;
  return first;
}

void AppendSibling(ContourNode*& first, ContourNode* node) {
  node->next = nullptr;
  ContourNode* last = LastSibling(first);
  node->prev = last;
  if (last) {
    last->next = node;
  } else {
    first = node;
  }
}

}  // namespace glyphmesh
