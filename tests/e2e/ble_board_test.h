#pragma once
// A BLE board end to end: the program offscreen, the pretend dongle on a pty
// with one device in range, connected as the user does (board, port,
// Connect, the device picked in the chooser), and the editor's command
// connection open.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/ble_chooser_answer.h"
#include "sim/bled112_sim.h"
#include "sim/editor_client.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"

namespace e2e {

template <typename Device>
class BleBoardTest : public ::testing::Test {
 protected:
  explicit BleBoardTest(std::string board) : board_(std::move(board)), commands(sim::ProgramRig::HttpPort(board_)) {}

  void SetUp() override {
    ASSERT_TRUE(dongle.ok());
    dongle.Add(device);
    rig.Open();
    rig.Connect(board_, dongle.slavePath());
    ASSERT_EQ(chooser.answers, 1);
    ASSERT_EQ(rig.StatusText(), "Connected with " + board_ + " (" + device.macText() + ")");
    ASSERT_TRUE(rig.ServesChosenBoard());
    ASSERT_TRUE(commands.connect());
  }
  // Ends the link while the dongle is still there to confirm it.
  void TearDown() override { rig.Close(); }

  // A command as the editor sends it: answered at once, with an empty body.
  void Command(const std::string& path) {
    auto r = commands.get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(r->body, "");
  }
  // Pumps until the device holds what the test waits for.
  static bool DeviceShows(const std::function<bool()>& cond) {
    return sim::pumpUntil(cond, std::chrono::milliseconds(2000));
  }

  const std::string board_;
  sim::ProgramRig rig;
  sim::Bled112Sim dongle;
  Device device;
  std::string statusWhileChoosing;  // the main window's status line when the chooser was answered
  // Picks the device's row once the chooser lists it.
  sim::ChooserAnswer chooser{[this](const std::vector<std::string>& rows) -> std::optional<int> {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].rfind(device.macText(), 0) != 0) continue;
      statusWhileChoosing = rig.StatusText();
      return static_cast<int>(i);
    }
    return std::nullopt;
  }};
  sim::EditorClient commands;
};

}  // namespace e2e
