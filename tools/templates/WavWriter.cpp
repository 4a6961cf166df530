#include "WavWriter.h"

namespace {

void putU16le(std::string& out, uint16_t v) {
  out += char(v & 0xFF);
  out += char(v >> 8);
}

void putU32le(std::string& out, uint32_t v) {
  putU16le(out, static_cast<uint16_t>(v & 0xFFFF));
  putU16le(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::string EncodeWav(const std::vector<int16_t>& samples, uint32_t sampleRate) {
  constexpr uint16_t kChannels = 1;
  constexpr uint16_t kBytesPerSample = 2;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * kBytesPerSample;

  std::string wav = "RIFF";
  putU32le(wav, 36 + dataBytes);  // the rest of the file after this field
  wav += "WAVEfmt ";
  putU32le(wav, 16);  // size of the PCM format block
  putU16le(wav, 1);  // PCM
  putU16le(wav, kChannels);
  putU32le(wav, sampleRate);
  putU32le(wav, sampleRate * kChannels * kBytesPerSample);  // bytes per second
  putU16le(wav, kChannels * kBytesPerSample);  // bytes per frame
  putU16le(wav, 16);  // bits per sample
  wav += "data";
  putU32le(wav, dataBytes);
  for (int16_t s : samples) putU16le(wav, static_cast<uint16_t>(s));
  return wav;
}
