// One child of a content window: its skin record as read, then its run-time state.
#pragma once

#include <platform/types.h>

#include "skinframe/cnt_format.h"

#define CNT_STATE_HOVER 1
#define CNT_STATE_PRESSED 2
#define CNT_STATE_DRAGGING 4
#define CNT_STATE_ON 8

class CCntLink {
 public:
  CCntLink() = default;
  ~CCntLink() = default;
  CCntLink& operator=(const CCntLink&) = default;

  const CNT_CHILD& Record() const { return *reinterpret_cast<const CNT_CHILD*>(this); }
  CNT_CHILD& Record() { return *reinterpret_cast<CNT_CHILD*>(this); }

  // The skin record (same layout as CNT_CHILD).
  char name[CNT_CHILD_NAME_SIZE];
  SHORT hitX, hitY, hitW, hitH;
  SHORT imgX, imgY, imgW, imgH;
  SHORT srcX, srcY;
  SHORT frames;
  // Run-time state.
  HWND hitWnd;
  HWND imgWnd;
  SHORT link;         // owner: first linked picture; linked picture: the next one; 0 ends
  SHORT owner;        // linked picture: its owner's index
  SHORT state;        // CNT_STATE_* bits
  SHORT seqRunning;
  SHORT face;         // sheet cell shown when idle; -1 none
  SHORT secondState;  // cell the linked picture shows while this child is pressed
  SHORT ringNext;     // radio: next ring member; sequence: current frame
  INT min;
  INT max;
  INT page;
  INT value;
  INT dragAnchor;
};

static_assert(offsetof(CCntLink, hitX) == offsetof(CNT_CHILD, hitX) &&
                  offsetof(CCntLink, srcX) == offsetof(CNT_CHILD, srcX) &&
                  offsetof(CCntLink, frames) == offsetof(CNT_CHILD, frames) && offsetof(CCntLink, hitWnd) == 32,
              "CCntLink begins with its CNT_CHILD record");
