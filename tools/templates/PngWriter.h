#pragma once

#include <cstdint>
#include <string>

// A PNG file of an 8-bit RGBA picture: `rgba` holds width x height pixels,
// four bytes each, row by row from the top.
std::string EncodePng(uint32_t width, uint32_t height, const std::string& rgba);
