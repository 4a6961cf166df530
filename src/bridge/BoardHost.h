#pragma once

#include <functional>
#include <string>

// The few things board code needs of the main window. The window installs
// its operations when it opens and removes them when it closes; until then,
// and after, every call does nothing (the chooser answers "", as Cancel), so
// a board that runs on after the window has gone never builds a new one.
namespace BoardHost {

struct Operations {
  std::function<void()> ResetControls;
  std::function<void(const std::string& text)> ShowLive;
  std::function<void(bool enabled)> EnableTest;
  std::function<void(int periodMs)> StartCoastTimer;
  std::function<void()> Refresh;
  // The BLE device chooser: a fresh one opens empty, rows arrive while it is
  // shown, ShowModal returns the chosen address or "" for Cancel.
  std::function<void()> ChooserOpen;
  std::function<void(const std::string& row)> ChooserAdd;
  std::function<std::string()> ChooserShowModal;
  std::function<void()> ChooserClose;
};

void Install(Operations operations);
void Remove();

// Back to the disconnected state: Connect shown, Disconnect hidden, Test
// disabled, board and port choice enabled, live panel empty, lamp yellow.
void ResetControls();
// Shows the board's live value table; the panel is set only when the text
// differs from what it shows, so an unchanged frame costs no layout.
void ShowLive(const std::string& text);
void EnableTest(bool enabled);
// Starts (or restarts) the coast timer; when it runs out every installed
// board's EndCoasting runs.
void StartCoastTimer(int periodMs);
// Repaints the window at once, before a long wait on a device.
void Refresh();

void ChooserOpen();
void ChooserAdd(const std::string& row);
std::string ChooserShowModal();
void ChooserClose();

}  // namespace BoardHost
