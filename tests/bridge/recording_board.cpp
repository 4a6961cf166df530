#include "bridge/recording_board.h"

#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"

namespace RecordingBoard {
namespace {

std::string Joined(const std::vector<std::string>& elements) {
  std::string text;
  for (size_t i = 0; i < elements.size(); ++i) text += (i ? "|" : "") + elements[i];
  return text;
}

}  // namespace

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

void Install(const std::string& boardName, int32_t port, bool bleTick) {
  BoardModule m;
  m.ComPort_Start = [boardName] { Log().push_back(boardName + ".start"); };
  m.ComPort_Stop = [boardName] { Log().push_back(boardName + ".stop"); };
  m.PollTimer_Ticked = [boardName] { Log().push_back(boardName + ".tick"); };
  m.ComPort_DataReceived = [boardName](const std::string& text) { Log().push_back(boardName + ".data " + text); };
  m.HandleScratch = [boardName](std::string& body, const std::vector<std::string>& path) {
    Log().push_back(boardName + ".request " + Joined(path));
    body += boardName + ":" + Joined(path) + "\r\n";
  };
  m.Port = [port] { return port; };
  m.StopTimedBlock = [boardName](const std::string& output) {
    Log().push_back(boardName + ".stop-block " + output);
    if (DuringStopBlock) DuringStopBlock(output);
    Log().push_back(boardName + ".stop-block-done " + output);
  };
  m.bleTick = bleTick;
  BoardModules::Install(boardName, std::move(m));
  ComLink::BleTickHook = [] { Log().push_back("BLE.tick"); };
}

void InstallAll() {
  const struct {
    const char* name;
    int32_t port;
    bool ble;
  } kBoards[] = {
      {"PicoBoard", 17302, false},
      {"Sphero", 17307, false},
      {"Ollie", 17312, true},
      {"BB8", 17313, true},
      {"WeDo", 17301, false},
      {"NXT", 17304, false},
      {"NXT with MotorControl22", 17305, false},
      {"EV3", 17306, false},
      {"SBrick", 17310, true},
      {"WeDo 2.0", 17311, true},
  };
  for (const auto& b : kBoards) Install(b.name, b.port, b.ble);
}

}  // namespace RecordingBoard
