// A _WEBPAGEDESC with its image names registered in pointer slots, for the exporter's tests.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "records/web_page_desc.h"

class WebPageRecord {
 public:
  WebPageRecord(int32_t kind, const std::vector<std::string>& images, const std::string& outputPath) {
    desc.iSize = _WEBPAGEDESC::kSize;
    desc.iVersion = 0x20000;
    desc.iEffectKind = kind;
    desc.iImageCount = static_cast<int32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
      blocks_.push_back(std::make_unique<char[]>(128));
      std::strncpy(blocks_.back().get(), images[i].c_str(), 127);
      desc.pszImageName[i].set(blocks_.back().get(), 128);
    }
    std::strncpy(desc.szOutputPath, outputPath.c_str(), sizeof desc.szOutputPath - 1);
  }
  ~WebPageRecord() {
    for (auto& slot : desc.pszImageName) slot.reset();
  }
  WebPageRecord(const WebPageRecord&) = delete;
  WebPageRecord& operator=(const WebPageRecord&) = delete;

  _WEBPAGEDESC desc{};

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
};
