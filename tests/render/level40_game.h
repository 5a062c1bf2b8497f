#pragma once
// The real game drawn offscreen for a returning player at level 40, rich enough for fifteen
// soldiers: the menu and the fight the draw-call budgets are set on. Scripts drive it as a
// player would.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/script.h"
#include "app/session.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace mb::test {

class Level40Game : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setConsole(false);
    storeReturningPlayer(dir.path(), 40);
    PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 1e9f);
    app::SessionConfig config{dir.path(), 7, false};
    config.offscreen = true;
    session = std::make_unique<app::Session>(config);
    std::string error;
    if (!session->openDisplay(error)) GTEST_SKIP() << "no OpenGL context offscreen: " << error;
    session->start();
  }

  // Runs the lines as the script "level40.script"; a failed line fails the test.
  void run(const std::string& lines) {
    std::istringstream in(lines);
    std::ostringstream out;
    app::ScriptRunner runner(in, "level40.script", commands);
    app::ScriptContext ctx{*session, out};
    ASSERT_NE(runner.runToEnd(ctx, app::Session::kHeadlessFrameTime), app::ScriptRunner::Step::Failed)
        << runner.failure();
  }

  TempDir dir;
  std::unique_ptr<app::Session> session;
  app::CommandTable commands;
};

}  // namespace mb::test
