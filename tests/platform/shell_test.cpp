/*
 * Runs programs through the shell layer and checks merged output, exit codes and the way arguments
 * arrive. Opening an item with the system is tested through a replaceable handler, which is global
 * and captures a local list, so the test clears it before that list goes away.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/test_app.h"

TEST(PlatformShell, ExecuteMergesErrorOutputAndGivesTheExitCode) {
  sim::TestApp();
  auto r = platform::Execute("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.output.find("out\n"), std::string::npos);
  EXPECT_NE(r.output.find("err\n"), std::string::npos);
}

TEST(PlatformShell, ArgumentsReachTheProgramUnchanged) {
  sim::TestApp();
  // printf repeats its format for each further argument, so the bars mark where each one ends; a
  // split at the space in the file name would add a bar. $HOME and the semicolon come back
  // literally because no shell reads them.
  auto r = platform::Execute("printf", {"%s|", "My Project.sb2", "it's $HOME", "; rm -rf x"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "My Project.sb2|it's $HOME|; rm -rf x|");
}

TEST(PlatformShell, MissingProgramIsAFailure) {
  sim::TestApp();
  EXPECT_EQ(platform::Execute("/nonexistent/veltrix-tool", {}).exitCode, -1);
}

TEST(PlatformShell, FixedCommandLinesRunWithTheCLocale) {
  sim::TestApp();
  auto r = platform::ExecuteFixedCommandLine("echo \"$LC_ALL\"; ls /dev/null");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "C\n/dev/null\n");
}

TEST(PlatformShell, OpenWithSystemGoesToTheSeamWhenOneIsInstalled) {
  std::vector<std::string> opened;
  platform::SetOpenWithSystemHandler([&](const std::string& item) {
    opened.push_back(item);
    return true;
  });
  EXPECT_TRUE(platform::OpenWithSystem("/home/me/Scratch Projects/Untitled_001.sb2"));
  EXPECT_TRUE(platform::OpenWithSystem("https://veltrix.example/help.html"));
  EXPECT_EQ(opened, (std::vector<std::string>{"/home/me/Scratch Projects/Untitled_001.sb2",
                                              "https://veltrix.example/help.html"}));
  platform::SetOpenWithSystemHandler(nullptr);
}
