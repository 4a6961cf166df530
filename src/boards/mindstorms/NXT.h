#pragma once
// The board module of the LEGO MINDSTORMS NXT, for the two board names "NXT"
// and "NXT with MotorControl22": direct commands over the brick's Bluetooth
// serial port, and on the second board the mailbox messages of the on-brick
// program MotorControl22 for continuous motor states.
//
// One exchange at a time: every question-and-answer sequence with the brick
// (a queued command with its pauses, a sensor read, a set-up, an I2C
// transaction, the link check) holds the link while it runs, and the next
// one waits for it. Exchanges run in cooperative threads, so a caller on the
// main stack pumps the loop while its exchange waits, and one that arrives
// inside another's wait never has to finish first.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "boards/mindstorms/nxt_telegram.h"
#include "bridge/BoardModules.h"

namespace NXT {

// --- Module state; motors 0..2 are outputs A..C, sensor ports 0..3 inputs 1..4 ---
inline std::string rxFifo;  // received bytes not yet taken, one character per byte
inline bool ExchangeInProgress = false;  // an exchange holds the link
inline std::string txFifo;  // the command queue (command_queue.h)
inline std::array<bool, 3> Motor_On{};
inline std::array<bool, 3> Motor_HasChanged{};  // the motor's state still has to be sent
inline std::array<int32_t, 3> Motor_Power{};  // as the last command gave it; limited when sent
inline std::array<int32_t, 3> Motor_Dir{};  // below 0 runs backwards
inline std::array<std::string, 4> Sensor_Name;
inline std::array<int32_t, 4> Sensor_Type{};  // sensor index (nxt_sensor_table.h)
inline std::array<int32_t, 4> Sensor_Value{};
inline std::array<bool, 4> Sensor_FirstTime{};  // the temperature sensor's set-up went out
inline float Battery = 0;  // millivolts
inline int32_t I2C_Value = 0;  // the last "readI2C"
inline std::string OldS;  // the live-panel text last shown
inline int32_t KeepAliveCounter = 0;  // ticks since the last keep-alive
// The degree move in progress: -1 none; 0..2 the motor asked about, 3 the robot.
inline int32_t motorStepping_Port = -1;
inline int32_t motorStepping_Mode = 0;  // 1 first half of a robot turn, 2 any other move
inline int64_t motorStepping_Timeout = 0;  // tick count at which the move (or its half) started
inline int64_t motorStepping_LastTick = 0;  // tick count of the last ready query
inline std::string motorStepping_WaitThreadId;
inline int32_t motorStepping_Steps = 0;  // degrees of a robot turn
inline int32_t motorStepping_Dir = 0;  // direction code of a robot turn

constexpr int32_t kBaudRate = 38400;
constexpr int32_t kNoReading = 99999;  // a sensor read without an answer
constexpr int kReplySeconds = 5;
constexpr int kPollPeriodMs = 200;
constexpr int32_t kKeepAliveTicks = 500;
constexpr int64_t kMovePollTicks = 5;  // between ready queries
constexpr int64_t kMoveGiveUpTicks = 1800;  // 30 s
constexpr const char* kMotorControlBoard = "NXT with MotorControl22";

// The row the bridge calls, the same for both board names (NXTModule.cpp).
BoardModule Module();

// --- Link (NXT.cpp) ---
void ComPort_Start();
void ComPort_Stop();
void ComPort_DataReceived(const std::string& text);
// Empties the receive buffer and writes the frame, so a reply starts at offset 0.
void SpWriteBuffer(const std::string& frame);
// Waits (pumping) until a whole reply to the opcode has come, at most the
// seconds; replies to other commands are dropped on the way. A wait that runs
// out while the link stands reports the brick as not communicating.
bool ComPort_Read(nxt::Opcode opcode, std::string& reply, int seconds = kReplySeconds);
// Pauses at least the ticks (60 per second), pumping the loop; ends early
// when the link closes.
void Pause(int64_t ticks);
bool IsMotorControlBoard();

// Runs the exchange once the link is free and holds the link while it runs.
// On the main stack it runs in a cooperative thread and this call pumps the
// loop until it has ended; inside a cooperative thread it runs in place.
void OnLink(const std::function<void()>& exchange);

// --- Command queue (NXT.cpp) ---
// Queues an entry; on an idle link (nothing queued, no exchange, no degree
// move) the queue is run at once.
void Send(const std::string& name, const std::string& fields);
// Carries out the oldest entry; the link must be held.
void Actual();
// Carries out entries, oldest first, until the queue is empty or a degree
// move starts; the link must be held.
void RunQueue();

// --- Commands (NXTCommands.cpp): front ends queue, Actual_ ones send (link held) ---
void SendMotors();
void SendMotorControl_Simple();
void SendMotorControl_Steps(const std::string& jobId, int32_t port, int32_t direction, int32_t degrees);
void SendPlaySoundFile(const std::string& name);
void SendTone(int32_t hz, int32_t ms);
void Actual_SendMotors();
void Actual_SendMotorControl_Simple();
void Actual_SendMotorControl_Steps(const std::string& jobId, int32_t port, int32_t direction, int32_t degrees);
void Actual_SendMotorControl_Steps_Mode1(const std::string& jobId, int32_t port, int32_t direction, int32_t degrees);
// What the ready query learnt of a move's motor. Running also when either
// reply did not come; Refused when the brick would not take the query.
enum class MoveAnswer { Running, Ready, Refused };
MoveAnswer Actual_SendMotorControl_Poll(int32_t port);
void Actual_SendPlaySoundFile(const std::string& name);
void Actual_SendTone(int32_t hz, int32_t ms);
void Actual_SendKeepAlive();
// Every motor off on the brick, the board's own way; the link must be held.
void SwitchAllMotorsOff();
// Ends the degree move in progress (its job id leaves the busy list).
void EndMove();

// --- Sensors (NXTSensors.cpp), the link held ---
void NXT_SetupSensor(int32_t port, const std::string& name);
int32_t NXT_ProcessSensor(int32_t port, int32_t index);  // kNoReading without an answer
int32_t NXT_ReadI2C(int32_t port, int32_t address, int32_t reg);  // 255 without an answer
void NXT_WriteI2C(int32_t port, int32_t address, int32_t reg, int32_t value);

// --- Poll tick (NXTPollTick.cpp) ---
void PollTimer_Start();
void PollTimer_Stop();
void PollTimer_Ticked();

// --- The editor's requests (NXTScratch.cpp) ---
void HandleScratch(std::string& reply, const std::vector<std::string>& path);
// The end of a timed block: the described motor(s) off.
void StopTimedBlock(const std::string& motorDescription);

}  // namespace NXT
