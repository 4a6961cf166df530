#include "core/TextFile.h"

#include <algorithm>
#include <fstream>
#include <system_error>

std::optional<std::string> ReadFileStart(const std::filesystem::path& path, size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // A file whose size the system does not tell (a pipe) is read up to the cap.
  std::string text(error ? maxBytes : size_t(std::min<std::uintmax_t>(size, maxBytes)), '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  return text;
}
