#pragma once
// The board module of the LEGO MINDSTORMS EV3 over its Bluetooth serial port.
// Every command goes on the command queue and leaves it only in a poll tick,
// which also reads the four sensor ports and follows a degree move to its
// end; the brick is spoken to one exchange at a time.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "boards/mindstorms/ev3_bytecode.h"
#include "bridge/BoardModules.h"

namespace EV3 {

constexpr int32_t kBaudRate = 38400;
constexpr int kPollPeriodMs = 200;
constexpr int kReplyWaitSeconds = 5;
// A brick that has sent no whole reply for this long, while we waited for
// one, is reported lost: two reply waits in a row that ran out.
constexpr int64_t kSilenceBudgetMs = 10000;
constexpr int32_t kKeepAliveTicks = 500;  // the keep-alive goes out on the tick after
constexpr int64_t kMovePollTicks = 5;  // ask about a degree move every 5/60 s at most
constexpr int64_t kMoveGiveUpTicks = 1800;  // 30 s

// --- Link and queue ---
inline std::string rxFifo;  // received bytes, one character each
inline bool ReadInProgress = false;
inline std::string txFifo;  // the command queue
inline int64_t lastAnswerMs = 0;  // when the last whole reply came
inline uint16_t messageCounter = 0;  // the counter of the last request that wanted a reply

// --- Motors A..D ---
inline std::array<bool, 4> Motor_On{};
inline std::array<bool, 4> Motor_HasChanged{};
inline std::array<int32_t, 4> Motor_Power{};
inline std::array<int32_t, 4> Motor_Dir{};

// --- Sensor ports 1..4 ---
inline std::array<std::string, 4> Sensor_ScratchName;
inline std::array<int32_t, 4> Sensor_Type{};
inline std::array<int32_t, 4> Sensor_Mode{};
inline std::array<int32_t, 4> Sensor_I2C{};
inline std::array<float, 4> Sensor_Value{};
inline std::array<bool, 4> Sensor_Initialised{};
inline std::array<std::string, 4> Sensor_EV3Name;
inline std::array<int64_t, 4> Sensor_LastReadingMs{};  // when the port last gave a reading
// An HT sensor whose transfers fail keeps its last value this long after
// its last reading (a loose plug), then reads as a sensor that is not there.
constexpr int64_t kHtValueLifeMs = 1000;
inline float Battery = 0;  // what a battery read gives when the brick does not answer

// --- Poll tick ---
inline std::string OldS;  // the live panel last shown
inline int32_t KeepAliveCounter = 0;

// --- The degree move in progress ---
inline int32_t motorStepping_Port = -1;  // the motor asked about; -1: none
inline int64_t motorStepping_Timeout = 0;  // tick count at its start
inline int64_t motorStepping_LastTick = 0;  // tick count of the last ready poll
inline std::string motorStepping_WaitThreadId;

// The board's row for the bridge.
BoardModule Module();

// Board-module operations.
void ComPort_Start();
void ComPort_Stop();
void ComPort_DataReceived(const std::string& text);
void PollTimer_Start();
void PollTimer_Stop();
void PollTimer_Ticked();
void HandleScratch(std::string& reply, const std::vector<std::string>& path);
// The end of a timed block: "LED" switches the lamp off, "motor A".."motor D"
// that motor, anything else all four.
void StopTimedBlock(const std::string& motorDescription);
// The test window's four buttons.
void TestButton(int button);

// Link layer.
void SpWriteBuffer(const std::string& frame);
// Waits up to `seconds` for the whole reply that carries the counter and
// moves it into reply; replies to other requests are dropped on the way.
// False when none came or the link went meanwhile.
bool ComPort_Read(uint16_t counter, std::string& reply, int seconds);
// Writes the query with a counter of its own and waits for its reply.
bool Ask(Ev3Command query, std::string& reply);
bool EV3_Init();
void Send(const std::string& name, const std::string& fields);
void Actual();
// Empties the queue; the blocks waiting for a queued move are freed.
void DropQueue();
bool LinkStands();  // the port is open and the brick answered the link check
// Ends the degree move in progress, if any, and frees its block.
void EndMove();

// Queuing senders.
void SendMotors();
void SendMotorControl_Simple();
void SendMotorControl_Steps(const std::string& jobId, int32_t port, int32_t direction, int32_t degrees);
void SendPlaySoundFile(const std::string& name);
void SendTone(int32_t frequencyHz, int32_t durationMs);
void SendLEDColour(int32_t pattern);
void SendMindstormsRunScreen();

// Transmitting operations.
void Actual_SendMotors();
void Actual_SendMotorControl_Simple();
void Actual_SendMotorControl_Steps(const std::string& jobId, int32_t port, int32_t direction, int32_t degrees);
bool Actual_SendMotorControl_Poll(int32_t port);
void Actual_SendPlaySoundFile(const std::string& name);
void Actual_SendTone(int32_t frequencyHz, int32_t durationMs);
void Actual_SendLEDColour(int32_t pattern);
void Actual_SendMindstormsRunScreen();
void Actual_SendKeepAlive();

// Sensors.
// A new name starts the port afresh: value 0 and no device name until it
// reads again, so that no value of the sensor set up before is taken for
// the new one's.
void EV3_SetSensorStringToType(int32_t port, const std::string& name);
// A port's reading, or kNoReading when the port gave none (no answer, or no
// number): its device counts as gone. Nothing when an HT sensor's transfer
// failed: the port keeps its set-up and, for a while (kHtValueLifeMs), its
// last value, and the next tick asks again, so that one bad transfer does
// not lose the sensor.
std::optional<float> EV3_ProcessSensor(int32_t port, int32_t type, int32_t mode);
std::optional<float> EV3_ProcessI2C(int32_t port);
std::string EV3_GetSensorName(int32_t port);
float EV3_GetBattery(float fallback);
// Forgets what the port found: its value and its device's name, until it
// reads again; its set-up stays.
void EV3_ForgetReading(int32_t port);
void EV3_ClearSensorName(int32_t port);
int32_t Math_Round(double x);

}  // namespace EV3
