#include "app/InstallBoards.h"
#include "core/App.h"
#include "platform/unhandled.h"
#include "ui/winMain.h"

int main(int argc, char** argv) {
  platform::Application app(argc, argv);
  // Board rows must be in place before the window's board choice asks for them.
  InstallBoards();
  App::Event_Open();
  int status = 0;
  if (!App::flgAnotherCopyRunning) {
    winMain::instance();
    status = app.exec();
  }
  App::Event_Close();
  return status;
}
