/*
 * Turns raw RGBA pixels into a PNG held in memory. EncodePng checks the pixel count, puts a filter
 * byte before each row, compresses the result with zlib and writes it as a single IDAT chunk
 * between IHDR and IEND. A wrong size or a failed compression throws, so no partial picture is
 * returned.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace {

// PNG stores numbers with the high byte first: 480 becomes 00 00 01 E0.
void putU32be(std::string& out, uint32_t v) {
  out += char(v >> 24);
  out += char((v >> 16) & 0xFF);
  out += char((v >> 8) & 0xFF);
  out += char(v & 0xFF);
}

// length, type, data, then the CRC-32 of type and data
void putChunk(std::string& out, const char* type, const std::string& data) {
  putU32be(out, static_cast<uint32_t>(data.size()));
  std::string typed = std::string(type, 4) + data;
  out += typed;
  putU32be(out, static_cast<uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string EncodePng(uint32_t width, uint32_t height, const std::string& rgba) {
  const size_t rowBytes = size_t{width} * 4;
  // The row copies below rely on this check, since they slice rgba by rowBytes.
  if (rgba.size() != rowBytes * height) throw std::invalid_argument("picture size does not match its pixels");

  std::string header;
  putU32be(header, width);
  putU32be(header, height);
  header += char(8);  // bits per channel
  header += char(6);  // colour type RGBA
  header += char(0);  // deflate
  header += char(0);  // adaptive filtering
  header += char(0);  // no interlace

  // Filter type 0 (none) in front of every row.
  std::string raw;
  raw.reserve((rowBytes + 1) * height);
  for (uint32_t y = 0; y < height; ++y) {
    raw += char(0);
    raw.append(rgba, y * rowBytes, rowBytes);
  }
  // packedSize goes in as the buffer's capacity and comes back as the bytes used. Without the
  // resize below, the unused tail would end up inside IDAT.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), 9) != Z_OK) {
    throw std::runtime_error("cannot compress picture");
  }
  packed.resize(packedSize);

  std::string png = "\x89PNG\r\n\x1a\n";
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", packed);
  putChunk(png, "IEND", {});
  return png;
}
