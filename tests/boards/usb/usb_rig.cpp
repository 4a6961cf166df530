#include "boards/usb/usb_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cstdlib>
#include <unistd.h>

#include "boards/usb/InstallUsbBoards.h"
#include "core/App.h"
#include "core/AutoSizePushButton.h"
#include "sim/test_app.h"
#include "ui/winMain.h"

namespace usbtest {
namespace {

// Settings, documents and the single-instance lock stay inside the test.
std::filesystem::path MakeHome() {
    const auto home = std::filesystem::temp_directory_path() / ("veltrix-usb-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    for (const char* sub : {"config", "Documents", "Desktop", "runtime"})
        std::filesystem::create_directories(home / sub);
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (home / "Desktop").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    return home;
}

}  // namespace

UsbRig::UsbRig() : home_(MakeHome()), hid((sim::TestApp(), sim::HidTestBackend::Install())) {}

UsbRig::~UsbRig() {
    if (winMain::exists()) winMain::instance().close();
    App::Event_Close();
    platform::SetHidBackend(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
}

winMain& UsbRig::Open() {
    InstallUsbBoards();
    App::Event_Open();
    return winMain::instance();
}

void UsbRig::Connect(const std::string& board, const std::string& port) {
    winMain& w = winMain::instance();
    w.popBoard->setCurrentIndex(w.popBoard->findText(QString::fromStdString(board)));
    if (!port.empty()) w.cboComPort->setCurrentText(QString::fromStdString(port));
    // What the board shows counts from here: a server port that another
    // program holds on a shared machine is not the board's business.
    dialogs.shown.clear();
    w.btnConnect->click();
}

void UsbRig::Disconnect() { winMain::instance().btnDisconnect->click(); }

std::string UsbRig::StatusText() const { return winMain::instance().txtLedStatus->text().toStdString(); }

std::string UsbRig::Lamp() const { return winMain::instance().LampColour(); }

std::string UsbRig::LiveText() const { return winMain::instance().txtDebug->toPlainText().toStdString(); }

bool UsbRig::ConnectShown() const {
    winMain& w = winMain::instance();
    return w.btnConnect->isVisibleTo(&w);
}

}  // namespace usbtest
