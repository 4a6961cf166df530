#include "bridge/BusyList.h"

#include <algorithm>

#include "core/App.h"

namespace BusyList {

std::string CleanJobId(const std::string& jobId) {
  std::string id = jobId;
  std::erase_if(id, [](char c) { return c == '\r' || c == '\n'; });
  return id;
}

std::string WithoutEntry(const std::string& list, const std::string& jobId) {
  const std::string entry = " " + jobId;
  // An entry ends where the next one begins (a blank) or at the end of the list;
  // a match that runs on into more of an id is a different id (1 inside 17).
  for (size_t at = list.find(entry); at != std::string::npos; at = list.find(entry, at + 1)) {
    const size_t end = at + entry.size();
    if (end == list.size() || list[end] == ' ') return list.substr(0, at) + list.substr(end);
  }
  return list;
}

void Add(const std::string& jobId) { App::sBusy += " " + CleanJobId(jobId); }

void Remove(const std::string& jobId) { App::sBusy = WithoutEntry(App::sBusy, CleanJobId(jobId)); }

}  // namespace BusyList
