#include "core/App.h"
#include "platform/unhandled.h"
#include "ui/winMain.h"

#ifdef VELTRIX_HAVE_USB_BOARDS
#include "boards/usb/InstallUsbBoards.h"
#endif

int main(int argc, char** argv) {
  platform::Application app(argc, argv);
#ifdef VELTRIX_HAVE_USB_BOARDS
  // Board rows must be in place before the window's board choice asks for ports.
  InstallUsbBoards();
#endif
  App::Event_Open();
  int status = 0;
  if (!App::flgAnotherCopyRunning) {
    winMain::instance();
    status = app.exec();
  }
  App::Event_Close();
  return status;
}
