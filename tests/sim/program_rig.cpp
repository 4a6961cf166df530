#include "sim/program_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/InstallBoards.h"
#include "bridge/BoardHost.h"
#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "bridge/SocketHandler.h"
#include "core/App.h"
#include "core/AutoSizePushButton.h"
#include "core/BoardCatalogue.h"
#include "core/Kestrom.h"
#include "core/Utility.h"
#include "core/WinApi.h"
#include "platform/event_loop.h"
#include "platform/shell.h"
#include "sim/test_app.h"
#include "ui/winMain.h"

namespace sim {

namespace {

// Test processes run side by side, each on ports of its own: a process takes
// the first free slot, marked by a lock on the slot's file that it holds
// until it ends (the system lets go of it however the process ends). A slot
// spans every board port, 17301 to 17313; the slots stay below the range the
// system hands out for outgoing connections.
constexpr int kFirstOffset = 10000;
constexpr int kSlotWidth = 20;
constexpr int kSlots = 40;

int FreeSlotOffset() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "veltrix-test-ports";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::string file = (folder / ("slot-" + std::to_string(slot))).string();
    const int fd = open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return kFirstOffset + slot * kSlotWidth;  // kept open on purpose
    close(fd);
  }
  return kFirstOffset;  // every slot taken: share the first
}

}  // namespace

int ProgramRig::TestPortOffset() {
  static const int offset = [] {
    const char* chosen = std::getenv("VELTRIX_TEST_PORT_OFFSET");
    const int asked = chosen ? std::atoi(chosen) : 0;
    return asked > 0 && asked < 40000 ? asked : FreeSlotOffset();
  }();
  return offset;
}

ProgramRig::ProgramRig(const std::string& settingsIni) : home_("rig"), hid((TestApp(), HidTestBackend::Install())) {
  if (!settingsIni.empty()) std::ofstream(SettingsFile()) << settingsIni;
  BoardCatalogue::testPortOffset = TestPortOffset();
  platform::SetOpenWithSystemHandler([this](const std::string& item) {
    opened.push_back(item);
    return true;
  });
}

ProgramRig::~ProgramRig() {
  Close();
  // The single-instance lock lives in the private settings folder.
  WinApi::CloseMutex();
  platform::SetOpenWithSystemHandler(nullptr);
  platform::SetHidBackend(nullptr);
  BoardModules::RemoveAll();
  BoardHost::Remove();
  BoardCatalogue::testPortOffset = 0;
}

winMain& ProgramRig::Open() {
  InstallBoards();
  App::Event_Open();
  return winMain::instance();
}

void ProgramRig::Close() {
  if (!winMain::exists()) return;
  winMain::instance().close();
  App::Event_Close();
}

void ProgramRig::ChooseBoard(const std::string& board) {
  QComboBox* list = winMain::instance().popBoard;
  list->setCurrentIndex(list->findText(QString::fromStdString(board)));
}

void ProgramRig::Connect(const std::string& board, const std::string& port) {
  winMain& w = winMain::instance();
  ChooseBoard(board);
  if (!port.empty()) w.cboComPort->setCurrentText(QString::fromStdString(port));
  // What the board shows counts from here.
  dialogs.shown.clear();
  w.btnConnect->click();
}

void ProgramRig::Disconnect() { winMain::instance().btnDisconnect->click(); }

int ProgramRig::HttpPort(const std::string& board) {
  const BoardCatalogue::Board* row = BoardCatalogue::Find(board);
  return row ? row->httpPort + TestPortOffset() : 0;
}

bool ProgramRig::ServesChosenBoard() const {
  if (!winMain::exists() || !Utility::flgServerRunning) return false;
  winMain& w = winMain::instance();
  return w.Socket->Port() == HttpPort(w.popBoard->currentText().toStdString());
}

std::string ProgramRig::StatusText() const { return winMain::instance().txtLedStatus->text().toStdString(); }

std::string ProgramRig::Lamp() const { return ComLink::LampColour(); }

std::string ProgramRig::LiveText() const { return winMain::instance().txtDebug->toPlainText().toStdString(); }

bool ProgramRig::ConnectShown() const {
  winMain& w = winMain::instance();
  return w.btnConnect->isVisibleTo(&w);
}

std::filesystem::path ProgramRig::SettingsFile() const { return home_.configFolder() / (Kestrom::AppName() + ".ini"); }

std::string ProgramRig::ReadSettingsFile() const {
  std::ifstream in(SettingsFile());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ProgramRig::Pump(int ms) {
  platform::WaitUntil([] { return false; }, ms);
}

}  // namespace sim
