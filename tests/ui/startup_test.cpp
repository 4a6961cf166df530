// Opening and closing the main window, and its server.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHostAddress>
#include <QTcpServer>

#include "bridge/SocketHandler.h"
#include "core/App.h"
#include "core/Utility.h"
#include "sim/program_rig.h"
#include "ui/winMain.h"

namespace {

TEST(UiStartUp, WithoutSettingsTheFirstBoardIsServed) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  EXPECT_EQ(w.popBoard->currentText().toStdString(), "WeDo");
  // The port belongs to the board, so the socket and the window title must both show the one for
  // WeDo.
  EXPECT_EQ(w.Socket->Port(), sim::ProgramRig::HttpPort("WeDo"));
  EXPECT_TRUE(w.Socket->IsListening());
  EXPECT_TRUE(Utility::flgServerRunning);
  EXPECT_EQ(w.windowTitle().toStdString(),
            "Veltrix(Mac) - Corvantis (" + std::to_string(sim::ProgramRig::HttpPort("WeDo")) + ")");
  EXPECT_EQ(rig.StatusText(), "Not connected to WeDo");
  EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST(UiStartUp, SavedBoardIsSelectedAndServed) {
  // "ev3" must match the "EV3" row although the case differs. Port8 is that board's own entry, and
  // its value appears in the port box.
  sim::ProgramRig rig("[Target]\nBoard=ev3\nPort8=/dev/rfcomm3\n");
  winMain& w = rig.Open();
  EXPECT_EQ(w.popBoard->currentText().toStdString(), "EV3");
  EXPECT_EQ(w.Socket->Port(), sim::ProgramRig::HttpPort("EV3"));
  EXPECT_TRUE(w.Socket->IsListening());
  EXPECT_EQ(w.windowTitle().toStdString(),
            "Veltrix(Mac) - Corvantis (" + std::to_string(sim::ProgramRig::HttpPort("EV3")) + ")");
  EXPECT_EQ(rig.StatusText(), "Not connected to EV3");
  EXPECT_EQ(w.cboComPort->currentText().toStdString(), "/dev/rfcomm3");
}

TEST(UiStartUp, PortHeldByAnotherProgramIsReportedOnce) {
  QTcpServer other;
  // Takes the port before the window opens, so the program's own server fails at start-up. Without
  // the port the test would prove nothing, hence the ASSERT.
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, sim::ProgramRig::HttpPort("WeDo")));
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  EXPECT_FALSE(w.Socket->IsListening());
  EXPECT_FALSE(Utility::flgServerRunning);
  ASSERT_EQ(rig.dialogs.shown.size(), 1u);
  // The message must name the port; its other wording is left open.
  EXPECT_NE(rig.dialogs.shown[0].message.find(std::to_string(sim::ProgramRig::HttpPort("WeDo"))), std::string::npos);
  EXPECT_EQ(rig.StatusText(),
            "Port " + std::to_string(sim::ProgramRig::HttpPort("WeDo")) + " is in use by another program");

  // Once the port is free, choosing a board that uses it serves it again.
  other.close();
  // WeDo is still the current row, and choosing it again would report no change, so another board
  // is chosen in between.
  rig.ChooseBoard("PicoBoard");
  rig.ChooseBoard("WeDo");
  EXPECT_TRUE(w.Socket->IsListening());
  EXPECT_TRUE(Utility::flgServerRunning);
  // Still the one message from start-up: serving the port again adds none.
  EXPECT_EQ(rig.dialogs.shown.size(), 1u);
}

TEST(UiStartUp, ClosingStoresBoardAndPortStopsTheServerAndSaves) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  rig.ChooseBoard("EV3");
  // Typed into the box and not picked from its list, so closing has to store the text as it
  // stands.
  w.cboComPort->setEditText("/dev/rfcomm7");
  SocketHandler* socket = w.Socket;
  ASSERT_TRUE(socket->IsListening());
  rig.Close();
  EXPECT_FALSE(winMain::exists());
  EXPECT_EQ(App::useBoard, "EV3");  // never connected, still remembered
  // Index 8 is EV3's place in the array and matches the Port8 key in the settings file.
  EXPECT_EQ(App::useComPort[8], "/dev/rfcomm7");
  EXPECT_FALSE(Utility::flgServerRunning);
  EXPECT_FALSE(socket->IsListening());
  // Read after Close, which is what writes the values. The searches look for single entries, so
  // their order and the other settings do not matter.
  const std::string saved = rig.ReadSettingsFile();
  EXPECT_NE(saved.find("Board=EV3"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Port8=/dev/rfcomm7"), std::string::npos) << saved;
}

}  // namespace
