#pragma once

#include <cstdint>
#include <string>

// The pictures and sounds every template carries, drawn and synthesised here
// so the templates hold nothing taken from elsewhere. Member names follow the
// Scratch 2 numbering: layer and sound ids become "<id>.<ending>".
struct Sound {
  std::string wav;
  uint32_t sampleCount;
  uint32_t rate;
};

std::string PenLayerPng();  // 0.png: the empty, fully transparent pen layer
std::string BackdropPng();  // 3.png: sky, hills and sun, 480 x 360
std::string RobotSvg(bool lit);  // 1.svg and 2.svg: the robot, antenna dark or lit
Sound BeepWav();  // 0.wav: the robot's short beep
Sound ChimeWav();  // 1.wav: the stage's two-note chime

constexpr int kStageWidth = 480;
constexpr int kStageHeight = 360;
constexpr int kRobotCentreX = 48;
constexpr int kRobotCentreY = 56;
