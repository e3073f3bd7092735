#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/web_client.h"
#include "services/build_settings.h"
#include "services/https_test_server.h"
#include "services/network_controller.h"
#include "services/sdk_id.h"
#include "services/services_fixture.h"
#include "services/time_utils.h"

// The services against the loopback server: the engine trusts the server's
// authority, and the web API's endpoint is the server.
class WebServicesTest : public ServicesTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ready()) << "the loopback server did not start";
    engine_->Web().SetExtraCaFile(server_.caFile());
    SDKID::Clear();
  }
  void TearDown() override {
    SDKID::Clear();
    TimeUtils::SetClock({});
    NetworkController::defaultTimeout = 5;
  }
  // Build settings whose web API is the server below `prefix` ("/reply/ok").
  void UseEndpoint(const std::string& prefix) {
    BuildSettings settings;
    settings.device = Facts();
    settings.releaseEndpoint = server_.Url(prefix);
    settings.testEndpoint = server_.Url("/test");
    settings.androidOverseas.ProjectId = "P0123456789abcdefghijklmnopqrstu";
    BuildSettings::Use(std::move(settings));
  }
  // No line of the log shows any of these texts.
  void ExpectNeverLogged(std::initializer_list<std::string> secrets) const {
    for (const auto& line : log_.Lines())
      for (const std::string& secret : secrets)
        EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }

  HttpsTestServer server_;
};

// A post's outcome, as its callback got it.
struct PostOutcome {
  bool called = false;
  bool success = false;
  std::string text;
  RequestCallback Callback() {
    return [this](bool ok, const std::string& reply) { called = true, success = ok, text = reply; };
  }
};
