#include "update_query.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "registry_value.h"

namespace tuupdate {

namespace {

struct QueryItem {
  const char* name;
  const char* value;
};

// The query names and the product key values they carry, in order; PID comes from the shared key first.
constexpr QueryItem kProductItems[] = {
    {"PB", "Product Build"},
    {"LNG", "Language"},
    {"PT", "Package Type"},
};
constexpr QueryItem kPackageId = {"PID", "Package ID"};

std::string PackageId(const UpdateEntry& entry) {
  char value[kValueSize];
  ReadMachineRegValue(entry.pszSharedKey, kPackageId.value, value, sizeof value);
  if (!value[0]) ReadMachineRegValue(entry.pszProductKey, kPackageId.value, value, sizeof value);
  return QueryValue(value);
}

void AppendEntry(std::string& query, const UpdateEntry& entry) {
  std::string tag = "[";
  tag += entry.pszTag ? entry.pszTag : "";
  tag += entry.pszSubTag ? entry.pszSubTag : "";
  tag += "]=";
  for (const QueryItem& item : kProductItems) {
    char value[kValueSize];
    ReadMachineRegValue(entry.pszProductKey, item.value, value, sizeof value);
    if (&item != kProductItems) query += "&";
    query += item.name + tag + QueryValue(value);
  }
  query += "&" + (kPackageId.name + tag) + PackageId(entry);
}

}  // namespace

std::string QueryValue(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (std::isalnum(c) || std::strchr("-._~", c)) {
      out += static_cast<char>(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    }
  }
  return out;
}

std::string BuildUpdateQuery(const char* address, unsigned count, const UpdateEntry* entries) {
  std::string query = address;
  if (query.empty() || query.back() != '?') query += "?";
  for (unsigned i = 0; i < count; ++i) {
    if (i > 0) query += "&";
    AppendEntry(query, entries[i]);
  }
  return query;
}

}  // namespace tuupdate
