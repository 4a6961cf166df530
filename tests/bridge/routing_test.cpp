/*
 * Checks how one request's header block becomes an answer, without a socket. Ask() hands the block
 * straight to HandleScratch and gets the response header and the body back separately. The path
 * decides whether the bridge answers by itself, as for the icon and the policy, or the chosen
 * board's module adds to the body, for a poll after the bridge's status line. The fixture starts
 * each test with PicoBoard chosen and the link marked as established; tests change these globals
 * or install another module to reach the other cases.
 */
#include <gtest/gtest.h>

#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "bridge/HandleScratch.h"
#include "bridge/recording_board.h"
#include "core/App.h"

namespace {

struct Answer {
  std::string response, body;
};

Answer Ask(const std::string& headerBlock) {
  Answer a;
  // No connection is passed, only the text, so these cases need neither a server nor an event
  // loop.
  HandleScratch::HandleScratch(nullptr, headerBlock, a.response, a.body);
  return a;
}

// The block ends without CR LF or a blank line, the form in which these tests give it to the
// router.
std::string Get(const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:17302"; }

// Written out in full rather than taken from the program's own builder, so a change to the header
// there shows up here. It ends after the last header line; the blank line before the body is not
// part of it.
std::string HeaderFor(size_t bodyBytes) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=ISO-8859-1\r\nContent-Length: " +
         std::to_string(bodyBytes) + "\r\nAccess-Control-Allow-Origin: *\r\n";
}

class BridgeRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingBoard::Install("PicoBoard");
    App::useBoard = "PicoBoard";
    // The poll's first line depends on this flag: "_success" while it is set, "_problem" once a
    // test clears it.
    ComLink::flgComPortLinkEstablished = true;
  }
};

// The path is split at each "/", so the leading slash yields an empty element 0 and the command is
// element 1. That is why "/poll" is logged as "|poll". Decoding comes first: "%2F" in "/motor%2FA"
// becomes a slash and splits the name into "motor" and "A".
TEST_F(BridgeRouting, PathDecidesWhatIsAnsweredAndWhatTheBoardSees) {
  const std::string kOk = "_success PicoBoard is connected\r\n";
  const struct {
    const char* why;
    std::string headerBlock;
    std::string body;
  } kCases[] = {
      {"poll: status line, then the board's lines", Get("/poll"), kOk + "PicoBoard:|poll\r\n"},
      {"command case is ignored for the status line; the board sees it as sent", Get("/POLL"),
       kOk + "PicoBoard:|POLL\r\n"},
      {"a query is part of the command", Get("/poll?x=1"), "PicoBoard:|poll?x=1\r\n"},
      {"arguments are decoded before the split", Get("/motor%2FA/hello+world"), "PicoBoard:|motor|A|hello world\r\n"},
      {"the root is an empty command for the board", Get("/"), "PicoBoard:|\r\n"},
      {"a job id is element 2", Get("/motorOnFor/17/motor%20A/2"), "PicoBoard:|motorOnFor|17|motor A|2\r\n"},
      {"no slash in the path: nothing to route", Get("poll"), ""},
      {"the icon has an empty body", Get("/favicon.ico"), ""},
      {"a request line without header lines has no path", "GET /poll HTTP/1.1", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Answer a = Ask(c.headerBlock);
    EXPECT_EQ(a.body, c.body);
    // Holds for the empty bodies too: they still get a 200 header, with Content-Length 0.
    EXPECT_EQ(a.response, HeaderFor(c.body.size()));
  }
}

TEST_F(BridgeRouting, PollShowsAProblemWhileTheBoardDoesNotAnswer) {
  ComLink::flgComPortLinkEstablished = false;
  EXPECT_EQ(Ask(Get("/poll")).body, "_problem Veltrix plugin not communicating with PicoBoard\r\nPicoBoard:|poll\r\n");
}

TEST_F(BridgeRouting, CrossDomainPolicyNamesTheChosenBoardsPort) {
  const std::string policy = Ask(Get("/crossdomain.xml")).body;
  // The length is given because the text ends in a 0 byte; without it the string would stop there
  // and hold 97 bytes instead of 98.
  EXPECT_EQ(policy, std::string("<cross-domain-policy>\r\n<allow-access-from domain=\"*\" to-ports=\"17302\"/>\r\n"
                                "</cross-domain-policy>\r\n\0",
                                98));
  EXPECT_TRUE(RecordingBoard::Log().empty()) << "the policy is the bridge's own answer";

  // The policy names the port the server listens on, also for a board
  // without a module ("Tolvane Board" shares the Sphero's); no board, no port.
  App::useBoard = "Tolvane Board";
  Answer tolvane = Ask(Get("/CrossDomain.XML"));
  EXPECT_NE(tolvane.body.find("to-ports=\"17307\""), std::string::npos);
  EXPECT_EQ(tolvane.response, HeaderFor(98));
  App::useBoard = "";
  Answer none = Ask(Get("/crossdomain.xml"));
  // The port "0" is four digits shorter than "17302", hence 94 bytes instead of 98.
  EXPECT_EQ(none.body.size(), 94u);
  EXPECT_NE(none.body.find("to-ports=\"0\""), std::string::npos);
}

TEST_F(BridgeRouting, DispatchFollowsTheChosenBoardIgnoringCase) {
  RecordingBoard::Install("WeDo");
  App::useBoard = "wedo";
  // The answer carries the row's spelling "WeDo", although "wedo" was chosen.
  EXPECT_EQ(Ask(Get("/motorOn")).body, "WeDo:|motorOn\r\n");
  EXPECT_EQ(RecordingBoard::Log(), std::vector<std::string>{"WeDo.request |motorOn"});
}

TEST_F(BridgeRouting, WithoutAChosenBoardOnlyThePollStatusIsAnswered) {
  App::useBoard = "";
  ComLink::flgComPortLinkEstablished = false;
  // The board's name is empty, so the line ends in a space before its CR LF, and no board lines
  // follow.
  EXPECT_EQ(Ask(Get("/poll")).body, "_problem Veltrix plugin not communicating with \r\n");
  EXPECT_EQ(Ask(Get("/motorOn")).body, "");
  EXPECT_TRUE(RecordingBoard::Log().empty());
}

TEST_F(BridgeRouting, OnceTheLinksEndHasBegunOnlyThePollReachesTheBoard) {
  // A script's loop goes on while the board's stop waits for its device.
  std::vector<Answer> during;
  BoardModule ending;
  ending.ComPort_Stop = [&] {
    // Asked from inside the stop, so all three requests meet a link whose end has begun but is not
    // over.
    for (const char* path : {"/poll", "/motorOn/motor%20A", "/reset_all"}) during.push_back(Ask(Get(path)));
  };
  ending.HandleScratch = [](std::string& body, const std::vector<std::string>& path) { body += "board:" + path[1]; };
  BoardModules::Install("PicoBoard", std::move(ending));
  ComLink::ComPort_Stop();
  ASSERT_EQ(during.size(), 3u);
  // The poll still reports success because nothing in this test clears the established flag; its
  // second line shows that the board was asked.
  EXPECT_EQ(during[0].body, "_success PicoBoard is connected\r\nboard:poll");
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(during[i].body, "");
    EXPECT_EQ(during[i].response, HeaderFor(0));
  }
  EXPECT_EQ(Ask(Get("/motorOn/motor%20A")).body, "board:motorOn") << "the end is over";
}

TEST_F(BridgeRouting, ContentLengthCountsBytesNotLetters) {
  BoardModule accented;
  // Three plain letters and one accented letter of two bytes: four letters, but five bytes, and
  // five is what the header must say.
  accented.HandleScratch = [](std::string& body, const std::vector<std::string>&) { body += "caf\xC3\xA9"; };
  BoardModules::Install("EV3", std::move(accented));
  App::useBoard = "EV3";
  Answer a = Ask(Get("/x"));
  EXPECT_EQ(a.body.size(), 5u);
  EXPECT_EQ(a.response, HeaderFor(5));
}

}  // namespace
