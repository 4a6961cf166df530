#pragma once
// What the NXT module needs of the shared serial port and of the main window,
// in one place.
#include <functional>
#include <string>

#include "bridge/ComLink.h"

namespace NXT::LinkPort {

// Opens the remembered port of the chosen board at 38400 baud; on failure the
// message and status are shown and the controls reset. True when open.
bool Open();
void Close();
void Flush();
void Discard();  // reads and drops what the port holds
void Write(const std::string& bytes);
// Pumps the loop until done() holds (true) or the time is up or the port has
// closed meanwhile (false).
bool WaitFor(const std::function<bool()>& done, int budgetMs);
void Pause(int ms);

void ShowLive(const std::string& text);
void ResetControls();
void EnableTest();

}  // namespace NXT::LinkPort
