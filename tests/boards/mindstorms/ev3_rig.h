#pragma once
// The real program offscreen with the Mindstorms boards installed, a private
// home folder and dialogs recorded, driving a pretend EV3 brick.
#include <string>

#include "sim/dialog_recorder.h"
#include "sim/ev3_brick_sim.h"
#include "sim/private_home.h"

namespace ev3test {

class Ev3Rig {
  sim::PrivateHome home_{"ev3"};

 public:
  Ev3Rig();
  ~Ev3Rig();
  Ev3Rig(const Ev3Rig&) = delete;
  Ev3Rig& operator=(const Ev3Rig&) = delete;

  void Open();
  // Chooses "EV3", types the brick's port and presses Connect.
  void Connect();
  void Disconnect();
  // The editor's request ("/motorOn/motor A"), split as the bridge hands it
  // to the board; a poll answer holds the board's lines only.
  std::string Request(const std::string& path);

  std::string StatusText() const;
  std::string LiveText() const;
  bool ConnectShown() const;

  sim::DialogRecorder dialogs;
  sim::Ev3BrickSim brick;
};

}  // namespace ev3test
