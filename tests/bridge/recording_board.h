#pragma once

#include <functional>
#include <string>
#include <vector>

// A board module that only records what the bridge asks of it, so dispatch,
// routing and timed blocks can be watched without a device.
namespace RecordingBoard {

// Every call, in order: "<board>.start", "<board>.stop", "<board>.data <text>",
// "<board>.tick", "<board>.request <elements joined by |>" and "<board>.stop-block <output>".
std::vector<std::string>& Log();

// Runs inside a stop-block call, before it is logged as finished with
// "<board>.stop-block-done <output>".
inline std::function<void(const std::string& output)> DuringStopBlock;

// Installs a row for boardName. Its HandleScratch appends
// "<board>:<elements joined by |>" and CR LF to the body.
void Install(const std::string& boardName);
// Rows for every board the board list offers (all but "Tolvane Board").
void InstallAll();

}  // namespace RecordingBoard
