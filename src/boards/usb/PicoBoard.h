#pragma once
// The board module of the PicoBoard: slider, light, sound, button and four
// resistance inputs on a USB serial port. It speaks only when asked: one
// request byte per poll tick, one 18-byte frame back.
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/BoardModules.h"

namespace PicoBoard {

// Bytes of the frame being collected, one character per byte.
inline std::string rxFifo;
// Milliseconds left before the board counts as silent.
inline int32_t timeout = 0;

// Poll value texts, each with its leading blank; they keep their last values
// when the link goes, only a good frame changes them.
inline std::string sValueResistanceA, sValueResistanceB, sValueResistanceC, sValueResistanceD;
inline std::string sValueButton, sValueLight, sValueSound, sValueSlider;
inline std::string sBooleanValueResistanceA, sBooleanValueResistanceB, sBooleanValueResistanceC,
    sBooleanValueResistanceD, sBooleanValueButton;

constexpr int32_t kBaudRate = 38400;
constexpr int kPollPeriodMs = 200;
constexpr int32_t kReplyBudgetMs = 2000;  // ten ticks without a frame

// The row the bridge calls.
BoardModule Module();

// Board-module operations.
void ComPort_Start();
void ComPort_Stop();
void ComPort_DataReceived(const std::string& text);
void PollTimer_Start();
void PollTimer_Stop();
void PollTimer_Ticked();
void HandleScratch(std::string& reply, const std::vector<std::string>& path);

}  // namespace PicoBoard
