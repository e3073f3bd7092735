/*
 * Checks posts against a loopback HTTPS server, then the reply parser and the text unescaper by
 * themselves. The server's path picks its behaviour, such as "/fail-once/" or "/reply/code0/", and
 * engine frames are run until the callback has filled a PostOutcome. A failed attempt is tried
 * once more, so the tests count two kinds of error line: one for each failed attempt and one for a
 * post that fails as a whole.
 */
#include "services/network_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "services/text_unescape.h"
#include "services/web_services_fixture.h"

namespace {

using engine::LogLevel;

class NetworkControllerTest : public WebServicesTest {
 protected:
  // Posts a fixed body and runs frames until the reply is in. The callback writes through a
  // pointer to the local `outcome`, hence the wait before returning it.
  PostOutcome PostTo(const std::string& url) {
    PostOutcome outcome;
    NetworkController::PostRequest(url, R"({"a":1})", {}, outcome.Callback());
    EXPECT_FALSE(outcome.called) << "the callback ran inside the call";
    EXPECT_TRUE(RunFramesUntil(*engine_, [&] { return outcome.called; }));
    return outcome;
  }
  size_t Errors(const std::string& start) const {
    size_t n = 0;
    for (const auto& line : log_.Lines()) n += line.level == LogLevel::Error && line.text.starts_with(start);
    return n;
  }
};

TEST_F(NetworkControllerTest, PostOutcomes) {
  // Failure has two layers. A refused reply did arrive over HTTP, so it has no attempt error but
  // one post error; with nobody listening both tries fail, giving two attempt errors and one post
  // error. A 500 followed by a 200 logs one attempt error and still succeeds.
  struct Case {
    const char* name;
    std::string url;
    bool success;
    std::string text;
    size_t attemptErrors;  // "post request error,result:"
    bool postError;        // "post error,url:"
  };
  const std::string ok = R"({"data":"fine","code":200,"message":"accepted"})";
  // On success the callback gets the whole reply with its escapes resolved, not just the data
  // member. The escaped quote case ends up as text that is no longer valid JSON and yet succeeds,
  // so the status has to be read before unescaping.
  const Case cases[] = {
      {"500 then 200", server_.Url("/fail-once/ok/a"), true, ok, 1, false},
      {"status member 0", server_.Url("/reply/code0/a"), false, R"({"data":"","code":0,"message":"refused"})",
       0, true},
      {"empty body", server_.Url("/reply/empty/a"), false, "", 0, true},
      {"escaped character", server_.Url("/reply/cjk/a"), true, R"({"data":"中","code":200,"message":"m"})", 0,
       false},
      {"escaped quote", server_.Url("/reply/quote/a"), true,
       R"({"data":"say "hi" \ back","code":200,"message":"m"})", 0, false},
      {"not JSON", server_.Url("/reply/notjson/a"), false, "<html>busy</html>", 0, true},
      {"200 without data", server_.Url("/reply/nodata/a"), true, R"({"code":200})", 0, false},
      {"nobody listening", server_.ClosedUrl("/reply/ok/a"), false, "", 2, true},
      {"untrusted certificate", server_.UntrustedUrl("/reply/ok/a"), false, "", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    const PostOutcome outcome = PostTo(c.url);
    EXPECT_EQ(outcome.success, c.success);
    EXPECT_EQ(outcome.text, c.text);
    EXPECT_EQ(Errors("post request error,result:"), c.attemptErrors);
    EXPECT_EQ(Errors("post error,url:"), c.postError ? 1u : 0u);
  }
  ExpectNeverLogged({"127.0.0.1"});
}

TEST_F(NetworkControllerTest, TheAttemptErrorNamesTheStatus) {
  PostTo(server_.Url("/fail-once/ok/b"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "post request error,result:500"));
  log_.Clear();
  // With a timeout of 1 both tries on the slow path end without an HTTP status, which is logged as
  // 0. The fixture's TearDown puts the timeout back to 5.
  NetworkController::defaultTimeout = 1;
  EXPECT_FALSE(PostTo(server_.Url("/slow/ok/b")).success);
  EXPECT_EQ(Errors("post request error,result:0"), 2u);
}

TEST_F(NetworkControllerTest, EachPostHasItsOwnTries) {
  // Two failing posts would use up a shared budget of two.
  EXPECT_FALSE(PostTo(server_.ClosedUrl("/reply/ok/c")).success);
  EXPECT_FALSE(PostTo(server_.ClosedUrl("/reply/ok/c")).success);
  // The first try of this post fails by design, so it succeeds only if a second try is left to it.
  EXPECT_TRUE(PostTo(server_.Url("/fail-once/ok/c")).success);
}

TEST_F(NetworkControllerTest, PostsInFlightTogetherEachComplete) {
  // The callbacks point at these two objects, so both must live until each post has completed. One
  // post retries while the other is refused, and neither result may leak into the other.
  PostOutcome first, second;
  NetworkController::PostRequest(server_.Url("/fail-once/ok/d"), "{}", {}, first.Callback());
  NetworkController::PostRequest(server_.Url("/reply/code0/d"), "{}", {}, second.Callback());
  ASSERT_TRUE(RunFramesUntil(*engine_, [&] { return first.called && second.called; }));
  EXPECT_TRUE(first.success);
  EXPECT_FALSE(second.success);
}

TEST_F(NetworkControllerTest, TheLoggedUrlShowsNeitherEndpointNorProjectId) {
  // LoggedUrl masks the id that SDKID holds at the time of the call, so it is set first. Scheme,
  // host and port are cut off, which leaves nothing of a URL without a path.
  SDKID::ProjectId = "PID42";
  EXPECT_EQ(NetworkController::LoggedUrl("https://api.host.test:8443/v1/PID42/101/prefix"),
            "/v1/***/101/prefix");
  EXPECT_EQ(NetworkController::LoggedUrl("https://api.host.test"), "");
}

TEST(CheckRequestDataTest, ReadsTheRawReply) {
  // `warns` separates broken text from text that merely lacks members. Both give code 0 and empty
  // data, but a wrong type, an array as root or a number beyond int32_t, such as -3000000000, adds
  // one warning. One bad member voids the whole reply: with "data" as a list, the code 200 is lost
  // too.
  struct Case {
    std::string text;
    int32_t code;
    std::string data;
    bool warns;
  };
  const Case cases[] = {
      {R"({"data":"d","code":200,"message":"m"})", 200, "d", false},
      {R"({"data":"a \"quoted\" \\ text","code":200})", 200, R"(a "quoted" \ text)", false},
      {R"({"code":0})", 0, "", false},
      {"", 0, "", false},
      {"[1,2]", 0, "", true},
      {"not json", 0, "", true},
      {R"({"code":"many"})", 0, "", true},
      {R"({"code":2001111111111111111111111111111111111111111111})", 0, "", true},
      {R"({"code":-3000000000})", 0, "", true},
      {R"({"code":200,"data":[1]})", 0, "", true},
  };
  // These tests have no fixture to silence the log, so the echo is switched off here and back on
  // at the end.
  engine::Log::SetEchoToStderr(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    const PostResponse reply = NetworkController::CheckRequestData(c.text);
    EXPECT_EQ(reply.code, c.code);
    EXPECT_EQ(reply.data, c.data);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1u : 0u);
    if (c.warns) {
      EXPECT_TRUE(log.Lines()[0].text.starts_with("JsonMapper error: "));
    }
  }
  engine::Log::SetEchoToStderr(true);
}

TEST(UnescapeTextTest, ResolvesEscapesLikeARegexUnescape) {
  const std::pair<std::string, std::string> cases[] = {
      {R"(\u4e2d)", "中"},   {R"(a\"b)", "a\"b"},      {R"(a\\b)", "a\\b"},           {R"(\n\t\r)", "\n\t\r"},
      {R"(\x41\101)", "AA"}, {R"(\ud83d\ude00)", "😀"}, {R"(\ud83d)", "\xEF\xBF\xBD"}, {R"(\uZZ)", "uZZ"},
      {R"(\/\.)", "/."},     {"end\\", "end\\"},       {"plain 中文", "plain 中文"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UnescapeText(in), out) << in;
}

}  // namespace
