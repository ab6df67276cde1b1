// A byte copy of a scene record that never frees the slot buffers its handles name, as an
// ImageDesc object going out of scope would: scratch copies of the live record share its
// buffers.
#pragma once

#include <cstring>
#include <memory>

#include "records/image_desc.h"

class RecordCopy {
 public:
  explicit RecordCopy(const ImageDesc& from) : storage_(std::make_unique<uint8_t[]>(sizeof(ImageDesc))) {
    std::memcpy(storage_.get(), &from, sizeof(ImageDesc));
  }
  ImageDesc& get() { return *reinterpret_cast<ImageDesc*>(storage_.get()); }
  const ImageDesc& get() const { return *reinterpret_cast<const ImageDesc*>(storage_.get()); }
  ImageDesc* operator->() { return &get(); }

 private:
  std::unique_ptr<uint8_t[]> storage_;
};
