/*
 * Checks that while a sim::DialogRecorder exists, message and save dialogs go to it and not to the
 * screen. It keeps what each dialog would have shown and answers at once from its script, so code
 * that asks the user can run unattended. The recorder must therefore be made before the dialog is
 * called.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include "sim/dialog_recorder.h"

TEST(PlatformDialogs, RecorderCapturesAMessageBoxWithoutBlocking) {
  sim::DialogRecorder recorder;
  platform::MessageDialog box;
  box.message = "Cannot open the port";
  box.title = "Veltrix";
  platform::ShowModal(box);
  ASSERT_EQ(recorder.count(), 1u);
  EXPECT_EQ(recorder.last().message, "Cannot open the port");
  EXPECT_EQ(recorder.last().title, "Veltrix");
  EXPECT_EQ(recorder.last().icon, platform::Icon::Note);
  EXPECT_EQ(recorder.last().actionCaption, "OK");
}

TEST(PlatformDialogs, RecorderAnswersAsScripted) {
  sim::DialogRecorder recorder;
  recorder.answers = {platform::DialogResult::Alternate};
  platform::MessageDialog d;
  d.message = "Oops - Unhandled Exception";
  d.explanation = "details";
  d.icon = platform::Icon::Stop;
  d.actionCaption = "Continue";
  d.alternateCaption = "Quit";
  EXPECT_EQ(platform::ShowModal(d), platform::DialogResult::Alternate);
  EXPECT_EQ(platform::ShowModal(d), platform::DialogResult::Action);  // script used up
  ASSERT_EQ(recorder.count(), 2u);
  EXPECT_EQ(recorder.last().alternateCaption, "Quit");
}

TEST(PlatformDialogs, SaveDialogGoesThroughTheRecorder) {
  sim::DialogRecorder recorder;
  // Without a saveAnswer the result is nullopt, but the request is recorded all the same, which
  // makes two saves in the end.
  EXPECT_EQ(platform::SaveFileDialog("Save", "/tmp", "Scratch project", "sb2"), std::nullopt);
  recorder.saveAnswer = "/tmp/robot.sb2";
  EXPECT_EQ(platform::SaveFileDialog("Save", "/tmp", "Scratch project", "sb2"), "/tmp/robot.sb2");
  ASSERT_EQ(recorder.saves.size(), 2u);
  EXPECT_EQ(recorder.saves[0].extension, "sb2");
}
