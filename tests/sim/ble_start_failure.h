#pragma once
// What a BLE board's start leaves when it ended without a link: the one
// message the user saw, the status of a link that is down, the window ready
// for the next Connect, and no connection left on the dongle.
#include <gtest/gtest.h>

#include <string>

#include "bridge/ComLink.h"
#include "sim/bled112_sim.h"
#include "sim/program_rig.h"

namespace sim {

inline ::testing::AssertionResult StartEndedWith(const ProgramRig& rig, const Bled112Sim& dongle,
                                                 const std::string& board, const std::string& message) {
  if (rig.dialogs.count() != 1) return ::testing::AssertionFailure() << rig.dialogs.count() << " messages shown";
  if (rig.dialogs.last().message != message)
    return ::testing::AssertionFailure() << "the message was \"" << rig.dialogs.last().message << "\"";
  if (rig.StatusText() != "Communication with " + board + " was disconnected")
    return ::testing::AssertionFailure() << "the status is \"" << rig.StatusText() << "\"";
  if (!rig.ConnectShown() || ComLink::flgComPortOpen || ComLink::flgComPortLinkEstablished)
    return ::testing::AssertionFailure() << "the link still counts as open";
  if (dongle.connected()) return ::testing::AssertionFailure() << "a connection stays behind";
  return ::testing::AssertionSuccess();
}

}  // namespace sim
