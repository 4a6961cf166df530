#include "bridge/recording_board.h"

#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "core/BoardCatalogue.h"

namespace RecordingBoard {
namespace {

std::string Joined(const std::vector<std::string>& elements) {
  std::string text;
  // The separator goes before every element but the first, so {"", "poll"} becomes "|poll".
  for (size_t i = 0; i < elements.size(); ++i) text += (i ? "|" : "") + elements[i];
  return text;
}

}  // namespace

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

void Install(const std::string& boardName) {
  BoardModule m;
  // The name is captured by value, since the callbacks run long after the reference passed to
  // Install has ended.
  m.ComPort_Start = [boardName] { Log().push_back(boardName + ".start"); };
  m.ComPort_Stop = [boardName] { Log().push_back(boardName + ".stop"); };
  m.PollTimer_Ticked = [boardName] { Log().push_back(boardName + ".tick"); };
  m.ComPort_DataReceived = [boardName](const std::string& text) { Log().push_back(boardName + ".data " + text); };
  m.HandleScratch = [boardName](std::string& body, const std::vector<std::string>& path) {
    Log().push_back(boardName + ".request " + Joined(path));
    body += boardName + ":" + Joined(path) + "\r\n";
  };
  m.StopTimedBlock = [boardName](const std::string& output) {
    Log().push_back(boardName + ".stop-block " + output);
    // The hook is looked up at call time, so it can be set after Install. Calling an empty
    // std::function would throw, hence the test.
    if (DuringStopBlock) DuringStopBlock(output);
    Log().push_back(boardName + ".stop-block-done " + output);
  };
  BoardModules::Install(boardName, std::move(m));
}

void InstallAll() {
  for (const BoardCatalogue::Board& board : BoardCatalogue::All())
    if (board.listRow >= 0) Install(board.name);
}

}  // namespace RecordingBoard
