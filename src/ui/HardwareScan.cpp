#include "ui/HardwareScan.h"

#include "platform/text.h"
#include "core/Utility.h"

namespace HardwareScan {

namespace {

// Bytes in the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

bool IsDeviceNameCharacter(std::string_view c, std::string_view extra) {
  if (c.empty()) return false;
  const std::string allowed = std::string(kDeviceNameCharacters) + std::string(extra);
  return allowed.find(c) != std::string::npos;
}

const Row* Find(const std::string& board) {
  const BoardCatalogue::Board* row = BoardCatalogue::Find(board);
  return row ? row->scan : nullptr;
}

bool Failed(const std::string& output, const Row& row) {
  if (Utility::Trim(output).empty()) return true;
  const std::string_view prefix = row.errorPrefix;
  return platform::TextEquals(std::string_view(output).substr(0, prefix.size()), prefix);
}

std::string FirstDevicePath(const std::string& listing, const std::string& prefix) {
  const std::string trimmed = Utility::Trim(listing);
  if (trimmed.empty()) return {};
  const size_t at = platform::InStrNoCase(trimmed, prefix);
  if (at == std::string::npos) return {};
  // The blank ends the walk even when the path runs to the end of the listing.
  const std::string rest = trimmed.substr(at) + " ";
  size_t stop = 0;
  while (IsDeviceNameCharacter(std::string_view(rest).substr(stop, 1))) ++stop;
  // The stopping character is kept (a ":" after a path stays); trimming drops
  // it when it is white space.
  const size_t end = std::min(rest.size(), stop + SequenceLength(static_cast<unsigned char>(rest[stop])));
  return Utility::Trim(rest.substr(0, end));
}

}  // namespace HardwareScan
