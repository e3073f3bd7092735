/*
 * Sends real HTTPS requests to a loopback server and checks how the answers, the failures and the
 * moment of completion look to the caller. Completion is tied to the engine's frames: a request is
 * handed to the client, frames run until isDone() holds, and listeners or a waiting routine go on
 * from there. The last test uses a client of its own, so that it can be destroyed while a request
 * is still under way.
 */
#include "engine/web_client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine_fixture.h"
#include "services/https_test_server.h"

namespace {

using engine::WebRequest;

class WebClientTest : public EngineTest {
 protected:
  // The assertion is fatal, so the test body is skipped when the server is not up. The extra CA
  // file lets the client accept the server's certificate.
  void SetUp() override {
    ASSERT_TRUE(server_.ready()) << "the loopback server did not start";
    engine_.Web().SetExtraCaFile(server_.caFile());
  }
  // Sends the request and runs frames until it is done. It uses EXPECT because a fatal ASSERT
  // cannot stand in a function that returns a value.
  std::shared_ptr<WebRequest> Finish(std::shared_ptr<WebRequest> request) {
    engine_.Web().Send(request);
    EXPECT_TRUE(RunFramesUntil(engine_, [&] { return request->isDone(); }));
    return request;
  }

  HttpsTestServer server_;
};

TEST_F(WebClientTest, AnswersAndFailuresReadAsTheyArrived) {
  struct Case {
    const char* name;
    std::string url;
    int timeout;
    int64_t status;
    std::string body;
    bool failed;  // no answer: an error text and status 0
  };
  const Case cases[] = {
      {"ok", server_.Url("/reply/ok/x"), 5, 200, R"({"data":"fine","code":200,"message":"accepted"})", false},
      {"server error", server_.Url("/fail-once/ok/x"), 5, 500, "failed", false},
      {"empty body", server_.Url("/reply/empty/x"), 5, 200, "", false},
      {"unknown path", server_.Url("/nothing"), 5, 404, "", false},
      {"time-out", server_.Url("/slow/ok/x"), 1, 0, "", true},
      {"nobody listening", server_.ClosedUrl("/reply/ok/x"), 5, 0, "", true},
      {"untrusted certificate", server_.UntrustedUrl("/reply/ok/x"), 5, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Get(c.url);
    request->timeoutSeconds = c.timeout;
    Finish(request);
    EXPECT_EQ(request->responseCode(), c.status);
    if (!c.failed) {
      EXPECT_EQ(request->text(), c.body);
    }
    // An HTTP status such as 404 or 500 is still an answer and leaves error() empty; the error
    // text is for requests that got none.
    EXPECT_EQ(request->error().empty(), !c.failed) << request->error();
  }
}

TEST_F(WebClientTest, TheSystemStoreAloneDoesNotTrustTheTestAuthority) {
  engine_.Web().SetExtraCaFile("");
  auto request = Finish(WebRequest::Get(server_.Url("/reply/ok/x")));
  EXPECT_EQ(request->responseCode(), 0);
  EXPECT_FALSE(request->error().empty());
}

TEST_F(WebClientTest, PostSendsTheBodyAndTheHeadersInOrder) {
  const std::string body = R"({"deviceNum":"d","projectId":"p","text":"中"})";
  auto request = WebRequest::Post(server_.Url("/sign/x?requestTime=5"), body);
  request->headers = {{"Content-Type", "application/json;charset=utf-8"}, {"requestTime", "5"}};
  Finish(request);
  ASSERT_EQ(request->responseCode(), 200);
  const auto echo = nlohmann::json::parse(request->text());
  std::string hex;
  // Spells the body as lower-case hex to match the echo: '{' is 0x7B and gives "7b". The unsigned
  // char matters for the UTF-8 bytes of the Chinese character, which as negative chars would index
  // outside the digits.
  for (unsigned char c : body) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
  EXPECT_EQ(echo["data"], hex);
  EXPECT_EQ(echo["message"], "requestTime=5");
  EXPECT_EQ(echo["contentType"], "application/json;charset=utf-8");
}

TEST_F(WebClientTest, CompletesOnTheMainThreadInALaterFrame) {
  auto request = WebRequest::Get(server_.Url("/reply/ok/x"));
  int64_t completedIn = -1;
  request->OnCompleted([&] { completedIn = engine_.TimeData().frameCount; });
  const int64_t sentIn = engine_.TimeData().frameCount;
  engine_.Web().Send(request);
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(engine_.Web().InFlight(), 1u);
  ASSERT_TRUE(RunFramesUntil(engine_, [&] { return request->isDone(); }));
  EXPECT_GT(completedIn, sentIn);
  EXPECT_EQ(engine_.Web().InFlight(), 0u);
  // A listener added after the end runs at once.
  bool late = false;
  request->OnCompleted([&] { late = true; });
  EXPECT_TRUE(late);
}

TEST_F(WebClientTest, ARoutineWaitsForARequest) {
  auto request = WebRequest::Get(server_.Url("/reply/ok/x"));
  int64_t status = -1;
  engine_.Web().Send(request);
  // The lambda captures nothing: its closure is gone after this statement, while the parameters
  // live on in the coroutine's frame. The status is passed by reference and outlives the wait
  // below.
  engine_.Routines().Start([](std::shared_ptr<WebRequest> r, int64_t& out) -> engine::Routine {
    co_await engine::WaitFor(*r);
    out = r->responseCode();
  }(request, status));
  ASSERT_TRUE(RunFramesUntil(engine_, [&] { return status != -1; }));
  EXPECT_EQ(status, 200);
}

TEST_F(WebClientTest, AClientGoneWithRequestsInFlightCompletesNone) {
  bool completed = false;
  {
    // Leaving this scope destroys the client with the slow request unanswered; the flag lives
    // outside so that it can be read afterwards.
    engine::WebClient client;
    client.SetExtraCaFile(server_.caFile());
    auto request = WebRequest::Get(server_.Url("/slow/ok/x"));
    request->OnCompleted([&] { completed = true; });
    client.Send(request);
    client.Pump();
  }
  EXPECT_FALSE(completed);
}

}  // namespace
