#pragma once
// The WeDo hub's 8-byte output report: header byte, drive bytes of A and B.
#include <cstddef>
#include <cstdint>
#include <string>

namespace WeDo {

constexpr uint8_t kOutputReportHeader = 0x40;
constexpr size_t kOutputReportSize = 8;
constexpr int32_t kMaxPower = 100;

// Signed drive byte of one output: 0 when off, forward 0x12..0x7F for power
// 1..100, reverse the two's complement of forward.
uint8_t DriveByte(bool on, int32_t power, int32_t dir);

std::string OutputReport(uint8_t driveA, uint8_t driveB);

}  // namespace WeDo
