#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A RIFF WAVE file of 16-bit mono PCM samples.
std::string EncodeWav(const std::vector<int16_t>& samples, uint32_t sampleRate);
