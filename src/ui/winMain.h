#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "core/Foreign.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class AutoSizeLabel;
class AutoSizePushButton;
class LinkLabel;
class Oval;
class SocketHandler;
class Canvas;

namespace platform {
class SerialPort;
class Timer;
}  // namespace platform

// The program's one permanent window: board and port choice, Connect and
// Disconnect, link lamp and status, live value panel, template list, language
// globe. It owns the shared serial port, poll timer, coast timer and server socket.
// Every control is a public member named as the control, and its objectName is
// that name, so board code and tests reach it directly.
class winMain : public QWidget {
  Q_OBJECT
 public:
  // The one main window; created (and opened) on first use. Closing it ends
  // the application, and a later call creates a new one.
  static winMain& instance();
  static bool exists();

  // Controls, in creation order.
  QGroupBox* grpConnectedMode = nullptr;
  AutoSizePushButton* btnDisconnect = nullptr;
  AutoSizePushButton* btnConnect = nullptr;
  Oval* ledCommsLinkStatus = nullptr;
  QLineEdit* txtLedStatus = nullptr;
  QPushButton* btnTest = nullptr;
  QGroupBox* grpTarget = nullptr;
  QComboBox* cboComPort = nullptr;
  AutoSizeLabel* lblComPort = nullptr;
  QComboBox* popBoard = nullptr;
  QPushButton* btnHelp = nullptr;
  QComboBox* popComPort = nullptr;
  LinkLabel* lnkRefresh = nullptr;
  QComboBox* popTemplateFiles = nullptr;
  AutoSizeLabel* lblTemplate = nullptr;
  QPushButton* btnOpenTemplateFile = nullptr;
  LinkLabel* lnkOpenDeviceManager = nullptr;
  LinkLabel* lnkBLED112 = nullptr;
  LinkLabel* lnkBLEDReset = nullptr;
  QPushButton* btnSaveTemplateFile = nullptr;
  QPlainTextEdit* txtDebug = nullptr;
  QLabel* lblVersion = nullptr;
  platform::SerialPort* ComPort = nullptr;
  platform::Timer* PollTimer = nullptr;
  platform::Timer* tmrCoast = nullptr;
  SocketHandler* Socket = nullptr;
  Canvas* imgLanguages = nullptr;
  QComboBox* popupLanguages = nullptr;

  // True while Utility::Init fills the board list; popBoard_Change ignores it then.
  bool isLoading = false;
  // The "templates" folder beside the executable; empty until the list is filled.
  std::filesystem::path templateDirectory;

  // Back to the disconnected state: Connect shown, Disconnect hidden, Test
  // disabled, board and port choice enabled, live panel empty, lamp yellow.
  void ResetControls();
  // Repaints the whole window at once (board code calls it before a long wait).
  void Refresh();
  // Sets the live panel (txtDebug) when the text differs from what it shows:
  // laying out and repainting it is most of what an idle board costs.
  void ShowLive(const std::string& text);
  // The never-shown "Reset BLED112" link's action; the BLE layer installs it.
  void ResetBLED112();
  static inline std::function<void()> ResetBLED112Hook;

  // The first device path with the prefix in a listing goes into cboComPort.
  void RefreshMacPorts(const std::string& listing, const std::string& prefix);
  // Whether c is a device-name character or one of extra.
  bool CharIsAlphaNumeric(const std::string& c, const std::string& extra);
  // Selects the template row that belongs to the board shown in popBoard.
  void SetTemplateSelection();

  // Control events.
  void popBoard_Change();
  void btnConnect_Action();
  void btnDisconnect_Action();
  void btnTest_Action();
  void btnHelp_Action();
  void lnkRefresh_Action();
  bool lblVersion_MouseDown(int x, int y);
  void popTemplateFiles_Open();
  void btnOpenTemplateFile_Action();
  void btnSaveTemplateFile_Action();
  void lnkOpenDeviceManager_Action();
  void lnkBLED112_Action();
  void ComPort_DataAvailable();
  void PollTimer_Action();
  void tmrCoast_Action();
  bool imgLanguages_MouseDown(int x, int y);
  void imgLanguages_MouseEnter();
  void imgLanguages_MouseExit();
  void popupLanguages_Open();
  void popupLanguages_Change();
  void popupLanguages_LostFocus();
  // Every other MouseEnter / MouseMove handler of the window does only this.
  void HideLanguageList();

  // Window events.
  void Event_Open();
  void Event_Close();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What ShowLive last put in txtDebug; the panel's own text cannot be
  // compared, it keeps no CR.
  std::string liveShown_;
  winMain();
  ~winMain() override;
  void CreateControls();
  void WireEvents();
  // Hands board code the window's operations (BoardHost); closing takes them back.
  void InstallBoardHost();
  void Server_Start();
  void Server_Stop();
  QComboBox* VisiblePortControl() const;
  void SetTitleFromPort();
  void ShowVersion();
  // Opens an address of the build configuration (Kestrom::PageAddress).
  static void OpenPage(const char* address);
  void ReportServerPortInUse(int port);

  int reportedBusyPort_ = 0;  // the port whose "in use" message was shown last

  Foreign::CaptionDictionary dEnglish;  // the English captions, kept by the window translation
  bool closed_ = false;
  bool closeWhenEnded_ = false;  // a close that came during an end waits for it
};
