#pragma once
// The board module of the LEGO WeDo 1.0 hub: two ports A and B, each with a
// motor, a light brick or a sensor, reached over USB HID.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridge/BoardModules.h"

class MyMacHIDMBS;

namespace WeDo {

// Output state. C and D may be switched by the editor like A and B, but the
// hub has two ports: only A and B reach its output report.
inline bool MotorAOn = false, MotorBOn = false, MotorCOn = false, MotorDOn = false;
// Switched off while running: the motor may still turn, so its port is not
// sampled until the coast timer clears the flag.
inline bool MotorACoasting = false, MotorBCoasting = false, MotorCCoasting = false, MotorDCoasting = false;
inline int32_t MotorAPower = 100, MotorBPower = 100, MotorCPower = 100, MotorDPower = 100;
// Below 0 reverse, otherwise forward.
inline int32_t MotorADir = 0, MotorBDir = 0, MotorCDir = 0, MotorDDir = 0;

// Device-ID byte last read for each port; C and D stay 0, which passes none
// of the motor, servo or lights tests.
inline int32_t IDA = 0, IDB = 0, IDC = 0, IDD = 0;

// Poll value texts, each with its leading blank once filled.
inline std::string sensorA, sensorB, sValueTilt, sValueDistance;

// The connected hub; null while not connected.
inline std::shared_ptr<MyMacHIDMBS> MacHIDHandle;
// The latest input report; decoded on the next poll tick.
inline std::string OldWedoBlock;

constexpr int kPollPeriodMs = 100;
constexpr int kCoastPeriodMs = 800;  // long enough for a motor at full power to run down

// The row the bridge, the coast timer and the test window call.
BoardModule Module();

// Board-module operations.
void ComPort_Start();
void ComPort_Stop();
void ComPort_DataReceived(const std::string& text);
void PollTimer_Start();
void PollTimer_Stop();
void PollTimer_Ticked();
void HandleScratch(std::string& reply, const std::vector<std::string>& path);

// Hands the state of outputs A and B to the hub, when one is connected.
void SendMotors();
// Decodes one input report into IDs, value texts and the live panel.
void ProcessInputReport(const std::string& report);

// What the hub connection reports.
void ReceivedReport(const std::string& report);
void HubRemoved();

// Output selection by the editor's motor words (English, any letter case).
void SwitchOnSelection(const std::string& motorWord);
void SwitchOffSelection(const std::string& motorWord);
// Stops one output: an output that was on starts coasting.
void StopOutput(size_t output);  // 0..3 for A..D
// Clears the four coasting flags: the coast timer's work.
void EndCoasting();

}  // namespace WeDo
