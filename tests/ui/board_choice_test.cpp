// Choosing a board, Connect and Disconnect.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHostAddress>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTextDocument>

#include "bridge/BoardModules.h"
#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "bridge/SocketHandler.h"
#include "core/App.h"
#include "core/AutoSizeLabel.h"
#include "core/AutoSizePushButton.h"
#include "core/LinkLabel.h"
#include "platform/event_loop.h"
#include "sim/program_rig.h"
#include "ui/winMain.h"

namespace {

// The ten boards are chosen in turn in one window, so what one board shows the next may have to
// hide: SBrick shows the BLED112 link and Sphero, the row after it, must take it away again.
TEST(UiBoardChoice, EachBoardSetsPortLabelAndControls) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  const struct {
    const char* board;
    int port;
    const char* label;
    bool bled112, serial;
  } kBoards[] = {
      {"WeDo", 17301, "USB Port", false, false},
      {"WeDo 2.0", 17311, "BLED112 Serial Port", true, true},
      {"SBrick", 17310, "BLED112 Serial Port", true, true},
      {"Sphero", 17307, "Bluetooth Port", false, true},
      {"Ollie", 17312, "BLED112 Serial Port", true, true},
      {"BB8", 17313, "BLED112 Serial Port", true, true},
      {"NXT", 17304, "Bluetooth Port", false, true},
      {"NXT with MotorControl22", 17305, "Bluetooth Port", false, true},
      {"EV3", 17306, "Bluetooth Port", false, true},
      {"PicoBoard", 17302, "USB Serial Port", false, true},
  };
  for (const auto& b : kBoards) {
    SCOPED_TRACE(b.board);
    rig.ChooseBoard(b.board);
    // The table holds the ports without the rig's test offset; the socket and the window title
    // must both show the shifted number.
    const int served = b.port + sim::ProgramRig::TestPortOffset();
    EXPECT_EQ(w.Socket->Port(), served);
    EXPECT_TRUE(w.Socket->IsListening());
    EXPECT_EQ(w.lblComPort->Text(), b.label);
    // isHidden() reports the widget's own state, whereas isVisible() would also be false while its
    // window is not shown, so the check does not depend on the window being on screen.
    EXPECT_EQ(!w.lnkBLED112->isHidden(), b.bled112);
    EXPECT_TRUE(w.lnkBLEDReset->isHidden());
    EXPECT_EQ(!w.cboComPort->isHidden(), b.serial);
    EXPECT_EQ(!w.lnkRefresh->isHidden(), b.serial);
    EXPECT_EQ(!w.lnkOpenDeviceManager->isHidden(), b.serial);
    EXPECT_TRUE(w.popComPort->isHidden());  // no board shows it again
    EXPECT_EQ(rig.StatusText(), std::string("Not connected to ") + b.board);
    EXPECT_EQ(w.windowTitle().toStdString(), "Veltrix(Mac) - Corvantis (" + std::to_string(served) + ")");
  }
  EXPECT_EQ(App::useBoard, "");  // only Connect stores the board
}

// An open connection of the editor shows whether the server was restarted:
// stopping the server closes every connection.
bool ConnectionSurvivesChoice(sim::ProgramRig& rig, const char* from, const char* to) {
  rig.ChooseBoard(from);
  QTcpSocket editor;
  editor.connectToHost(QHostAddress::LocalHost, winMain::instance().Socket->Port());
  EXPECT_TRUE(editor.waitForConnected(2000));
  // Gives the server time to take the connection in before the board changes; waitForConnected()
  // speaks for the client's side alone.
  sim::ProgramRig::Pump(100);
  rig.ChooseBoard(to);
  // A close by the server reaches this socket through the event loop, so without the wait state()
  // could still read ConnectedState.
  sim::ProgramRig::Pump(200);
  return editor.state() == QAbstractSocket::ConnectedState;
}

TEST(UiBoardChoice, ServerMovesOnlyWhenThePortDiffers) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  // The two ports differ, 17304 and 17305 before the offset, so the server has to move and the
  // connection drops.
  EXPECT_FALSE(ConnectionSurvivesChoice(rig, "NXT", "NXT with MotorControl22"));
  EXPECT_EQ(w.Socket->Port(), sim::ProgramRig::HttpPort("NXT with MotorControl22"));
  // "Tolvane Board" shares the Sphero's port; it is no row of the list, but
  // its text may still be shown.
  w.popBoard->addItem("Tolvane Board");
  EXPECT_TRUE(ConnectionSurvivesChoice(rig, "Sphero", "Tolvane Board"));
  EXPECT_EQ(w.Socket->Port(), sim::ProgramRig::HttpPort("Sphero"));
  // Sphero shows this combo, so finding it hidden proves that the second choice took effect even
  // though the port and the connection stayed.
  EXPECT_TRUE(w.cboComPort->isHidden());
}

TEST(UiBoardChoice, UnknownBoardTextKeepsPortAndLabel) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  rig.ChooseBoard("SBrick");
  w.popBoard->addItem("Mystery");
  rig.ChooseBoard("Mystery");
  EXPECT_EQ(w.Socket->Port(), sim::ProgramRig::HttpPort("SBrick"));
  EXPECT_EQ(w.lblComPort->Text(), "BLED112 Serial Port");
  // SBrick shows this link, so the unknown text is not simply ignored: it hides the link and
  // changes the status, while the port, label and port combo stay as SBrick left them.
  EXPECT_TRUE(w.lnkBLED112->isHidden());
  EXPECT_FALSE(w.cboComPort->isHidden());
  EXPECT_EQ(rig.StatusText(), "Not connected to Mystery");
  EXPECT_EQ(w.windowTitle().toStdString(),
            "Veltrix(Mac) - Corvantis (" + std::to_string(sim::ProgramRig::HttpPort("SBrick")) + ")");
}

TEST(UiBoardChoice, RememberedPortIsAddedToTheComboAndSelected) {
  // Port9 is the PicoBoard's entry, and its value is left out of List, so the combo can select it
  // only if the choice adds it.
  sim::ProgramRig rig("[Target]\nPort9=/dev/ttyUSB4\n[Ports]\nList=/dev/ttyUSB0\n");
  winMain& w = rig.Open();
  rig.ChooseBoard("PicoBoard");
  EXPECT_EQ(w.cboComPort->currentText().toStdString(), "/dev/ttyUSB4");
  // An empty remembered port leaves the selection as it was.
  rig.ChooseBoard("NXT");
  EXPECT_EQ(w.cboComPort->currentText().toStdString(), "/dev/ttyUSB4");
}

struct RecordedLink {
  int starts = 0, stops = 0;
};

TEST(UiBoardChoice, ConnectAndDisconnectDriveTheInstalledBoard) {
  // Declared before the rig so that it is destroyed after it; the module's callbacks hold a
  // reference to it.
  RecordedLink link;
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  BoardModule module;
  module.ComPort_Start = [&] {
    ++link.starts;
    // What a board does once its device answers.
    ComLink::flgComPortOpen = ComLink::flgComPortLinkEstablished = true;
    // Reads App::useBoard inside the start callback, so the status text expected below also proves
    // that Connect stores the board before it starts the module.
    ComLink::SetCommsLinkStatus("Link established with %1", App::useBoard, false);
    ComLink::SetCommsLinkLed("Green");
    winMain::instance().btnTest->setEnabled(true);
    winMain::instance().txtDebug->setPlainText("slider 42");
  };
  module.ComPort_Stop = [&] {
    ++link.stops;
    ComLink::flgComPortOpen = ComLink::flgComPortLinkEstablished = false;
  };
  BoardModules::Install("PicoBoard", module);

  rig.ChooseBoard("PicoBoard");
  // Typed in as free text, to show that Connect takes the port from the edit field and stores it
  // in the board's slot, 9.
  w.cboComPort->setEditText("/dev/ttyUSB1");
  w.btnConnect->click();
  EXPECT_EQ(link.starts, 1);
  EXPECT_EQ(App::useBoard, "PicoBoard");
  EXPECT_EQ(App::useComPort[9], "/dev/ttyUSB1");
  EXPECT_TRUE(w.btnConnect->isHidden());
  EXPECT_FALSE(w.btnDisconnect->isHidden());
  EXPECT_FALSE(w.popBoard->isEnabled());
  EXPECT_FALSE(w.cboComPort->isEnabled());
  EXPECT_EQ(rig.StatusText(), "Link established with PicoBoard");
  EXPECT_EQ(rig.Lamp(), "Green");
  EXPECT_EQ(rig.LiveText(), "slider 42");
  EXPECT_TRUE(w.btnTest->isEnabled());

  w.btnDisconnect->click();
  EXPECT_EQ(link.stops, 1);
  EXPECT_FALSE(w.btnConnect->isHidden());
  EXPECT_TRUE(w.btnDisconnect->isHidden());
  EXPECT_TRUE(w.popBoard->isEnabled());
  EXPECT_TRUE(w.cboComPort->isEnabled());
  // The stop callback clears nothing but the two link flags, so the disabled button, the empty
  // panel and the yellow lamp must come from the program's own Disconnect handling.
  EXPECT_FALSE(w.btnTest->isEnabled());
  EXPECT_EQ(rig.LiveText(), "");
  EXPECT_EQ(rig.Lamp(), "Yellow");
}

TEST(UiBoardChoice, LivePanelIsSetOnlyWhenItsTextChanges) {
  sim::ProgramRig rig;
  rig.Open();
  QTextDocument* panel = winMain::instance().txtDebug->document();
  int sets = 0;
  // Counts changes at the document, since comparing the text could not tell an untouched panel
  // from one set again to the same text.
  QObject::connect(panel, &QTextDocument::contentsChanged, [&sets] { ++sets; });
  const std::string table = "Sensor\tRaw\r\nSlider\t512\r\n";
  BoardHost::ShowLive(table);
  // Setting the text once may raise the signal more than once, so later counts are compared with
  // this one and not with 1.
  const int first = sets;
  EXPECT_GT(first, 0);
  // Every frame of an idle board brings the same table (with CR LF, which
  // the panel's own text does not keep).
  for (int frame = 0; frame < 5; ++frame) BoardHost::ShowLive(table);
  EXPECT_EQ(sets, first);
  BoardHost::ShowLive("Slider\t0\r\n");
  EXPECT_GT(sets, first);
  // After a reset empties it, the same table is shown again.
  BoardHost::ResetControls();
  // The reset has to forget the last table as well as empty the panel; otherwise the same table,
  // shown next, would be taken for unchanged and the panel would stay blank.
  EXPECT_EQ(rig.LiveText(), "");
  BoardHost::ShowLive("Slider\t0\r\n");
  EXPECT_EQ(rig.LiveText(), "Slider\t0\n");
}

TEST(UiBoardChoice, FailedStartReturnsToTheDisconnectedState) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  BoardModule module;
  // Stands for a start that gives up: it resets the controls from inside the Connect click and
  // leaves the link flags alone. Connect must not lock the board list again after the callback
  // returns.
  module.ComPort_Start = [] { BoardHost::ResetControls(); };
  BoardModules::Install("Sphero", module);
  rig.ChooseBoard("Sphero");
  w.btnConnect->click();
  EXPECT_FALSE(w.btnConnect->isHidden());
  EXPECT_TRUE(w.popBoard->isEnabled());
  EXPECT_EQ(rig.Lamp(), "Yellow");
}

TEST(UiBoardChoice, TolvaneBoardOnlySaysItIsComing) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  // The lower-case text shows that the name is matched without regard to case here, while the
  // message keeps its own capitals.
  w.popBoard->addItem("tolvane board");
  rig.ChooseBoard("tolvane board");
  w.btnConnect->click();
  // ASSERT ends the test here if no dialog came up, since the next lines index the first entry.
  ASSERT_EQ(rig.dialogs.shown.size(), 1u);
  EXPECT_EQ(rig.dialogs.shown[0].message, "Tolvane Board support coming soon!");
  EXPECT_EQ(rig.dialogs.shown[0].title, "Veltrix");
  EXPECT_FALSE(w.btnConnect->isHidden());
  // Still empty, so Connect turned the board away without storing it as the board in use.
  EXPECT_EQ(App::useBoard, "");
}

TEST(UiBoardChoice, RefreshPortListKeepsOnlyTheRememberedPort) {
  // Port6 is the NXT's entry. Neither a nor b is a remembered port, so both must be gone after the
  // refresh, leaving a count of 1.
  sim::ProgramRig rig("[Target]\nPort6=/dev/rfcomm0\n[Ports]\nList=a, b\n");
  winMain& w = rig.Open();
  rig.ChooseBoard("NXT");
  w.lnkRefresh->Action();
  EXPECT_EQ(App::useComPortList, "");
  ASSERT_EQ(w.cboComPort->count(), 1);
  EXPECT_EQ(w.cboComPort->currentText().toStdString(), "/dev/rfcomm0");
}

}  // namespace
