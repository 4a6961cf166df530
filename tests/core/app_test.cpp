#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLockFile>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <stdexcept>

#include "config.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "core/WinApi.h"
#include "core_test_support.h"
#include "sim/dialog_recorder.h"
#include "platform/unhandled.h"

namespace {

class CoreApp : public testing::Test {
 protected:
  void TearDown() override { WinApi::CloseMutex(); }
  coretest::TempHome home_;
  sim::DialogRecorder dialogs_;
};

TEST_F(CoreApp, OpenAndCloseReadAndWriteTheSettings) {
  coretest::WriteFile(home_ / "Veltrix(Mac).ini", "[Target]\nBoard=EV3\nPort8=ttyUSB0\n");
  App::Event_Open();
  EXPECT_EQ(Foreign::vbCrLf, "\r\n");
  EXPECT_EQ(Foreign::vbTab, "\t");
  ASSERT_TRUE(App::Randomizer);
  const int drawn = App::Randomizer->InRange(1, 10);
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 10);
  EXPECT_FALSE(App::flgAnotherCopyRunning);
  EXPECT_EQ(App::useBoard, "EV3");
  EXPECT_TRUE(dialogs_.shown.empty());

  App::useBoard = "PicoBoard";
  App::Event_Close();
  const std::string written = coretest::ReadFile(home_ / "Veltrix(Mac).ini");
  EXPECT_NE(written.find("\nBoard=PicoBoard\n"), std::string::npos);
  EXPECT_NE(written.find("\nPort8=ttyUSB0\n"), std::string::npos);
}

TEST_F(CoreApp, SecondCopySaysSoAndLeavesTheSettingsAlone) {
  const std::string settings = "[Target]\nBoard=EV3\n";
  coretest::WriteFile(home_ / "Veltrix(Mac).ini", settings);
  // The first copy: another lock holder on the same file.
  QLockFile first(QString::fromStdString((home_ / "Veltrix(Mac).lock").string()));
  ASSERT_TRUE(first.tryLock(0));
  // QLockFile sees its own process as alive: a lock of this process counts as another copy.
  App::Event_Open();
  EXPECT_TRUE(App::flgAnotherCopyRunning);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].message, "Veltrix(Mac) is already running");
  App::useBoard = "WeDo";
  App::Event_Close();
  EXPECT_EQ(coretest::ReadFile(home_ / "Veltrix(Mac).ini"), settings);
}

TEST_F(CoreApp, TerminationSignalsCloseAsTheCloseButtonDoes) {
  struct Window : QWidget {
    int closes = 0;
    void closeEvent(QCloseEvent* e) override {
      ++closes;
      QWidget::closeEvent(e);
    }
  };
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    App::Event_Open();
    Window window;
    window.show();
    // Without the handler the signal ends this test's process.
    QTimer::singleShot(0, [signal] { ::raise(signal); });
    bool guard = false;
    QTimer::singleShot(5000, [&guard] {
      guard = true;
      QCoreApplication::quit();
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(guard) << "the signal did not end the event loop";
    EXPECT_EQ(window.closes, 1);
    // main() goes on with Event_Close, as after the close button.
    App::useBoard = "NXT";
    App::Event_Close();
    EXPECT_NE(coretest::ReadFile(home_ / "Veltrix(Mac).ini").find("\nBoard=NXT\n"), std::string::npos);
    QLockFile other(QString::fromStdString((home_ / "Veltrix(Mac).lock").string()));
    EXPECT_TRUE(other.tryLock(0)) << "the lock is released";
  }
}

TEST_F(CoreApp, LockIsFreeAgainAfterClose) {
  EXPECT_TRUE(WinApi::OpenMutex());
  WinApi::CloseMutex();
  QLockFile other(QString::fromStdString((home_ / "Veltrix(Mac).lock").string()));
  EXPECT_TRUE(other.tryLock(0));
}

TEST_F(CoreApp, LockOfACopyThatDiedIsTakenOver) {
  // The lock file's own layout: process id, program name, host name.
  coretest::WriteFile(home_ / "Veltrix(Mac).lock",
                      "2147483646\nveltrix\n" + QSysInfo::machineHostName().toStdString() + "\n");
  EXPECT_TRUE(WinApi::OpenMutex());
}

TEST_F(CoreApp, UnhandledExceptionOffersQuitAndContinue) {
  App::Event_Open();
  dialogs_.answers.push_back(platform::DialogResult::Cancel);
  // An exception escaping an event handler reaches the handler through the application.
  platform::ReportUnhandled(std::make_exception_ptr(std::runtime_error("disk on fire")));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  const platform::MessageDialog& shown = dialogs_.shown[0];
  EXPECT_EQ(shown.message, "Oops - Unhandled Exception");
  // The build chooses the address; with none, no sentence asks to write to it.
  const std::string support = config::kSupportEmail;
  EXPECT_EQ(shown.explanation,
            support.empty() ? "disk on fire" : "disk on fire\n\nPlease send this information to " + support + ".");
  EXPECT_EQ(shown.actionCaption, "Quit");
  EXPECT_EQ(shown.cancelCaption, "Continue");

  // Quit asks the event loop to end once it runs; the guard only keeps a
  // broken quit from hanging the test.
  dialogs_.answers.push_back(platform::DialogResult::Action);
  EXPECT_TRUE(App::Event_UnhandledException(std::make_exception_ptr(42)));
  EXPECT_NE(dialogs_.shown[1].explanation.find("Unknown exception"), std::string::npos);
  QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
}

}  // namespace
