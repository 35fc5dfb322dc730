// A clocked road run repeats: the same seed against a development server of the same state and
// clock gives the same trace, byte for byte (the server's address aside), however fast the server
// and the machine are.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"

namespace {

using testsupport::GameRun;
using testsupport::Story;

class ClockedRunTest : public testsupport::GameRunTest {
protected:
    ClockedRunTest() : GameRunTest("clocked-run") {}
};

// The trace with the server's address (its port is the system's choice) written as "SERVER".
std::string WithoutAddress(std::string trace, const std::string& address) {
    for (std::size_t at = trace.find(address); at != std::string::npos; at = trace.find(address, at))
        trace.replace(at, address.size(), "SERVER");
    return trace;
}

TEST_F(ClockedRunTest, TheSameSeedAndServerStateGiveTheSameTraceBytes) {
    // A new player's road: the start-up, the login as a new guest, stage 101 won and its result on
    // the server.
    const std::vector<std::string> road = {
        "--seed", "7", "--press", "btnAccept;btnAgree;btnPlay", "--taps", "4,0;1,5;5,5;6,2"};
    const GameRun first = Play(road);
    ASSERT_EQ(first.code, 0) << Story(first);
    ASSERT_FALSE(first.Events("net.reply").empty()) << Story(first);
    const std::string firstAddress = server->baseUrl();

    // A new device against a new server on the same clock: the state the first run started from
    // (the new server listens on a port of its own).
    std::filesystem::remove_all(device);
    RestartServer();
    const GameRun second = Play(road);
    ASSERT_EQ(second.code, 0) << Story(second);
    EXPECT_EQ(WithoutAddress(first.traceText, firstAddress),
              WithoutAddress(second.traceText, server->baseUrl()));
}

}  // namespace
