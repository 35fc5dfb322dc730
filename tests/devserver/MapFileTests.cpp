/*
 * Writes a small content folder, starts the server on it with an extra port for the map tool, and
 * fetches stage files over both listeners. The file name at the end of the path selects a file in
 * TestMaps, while names that are missing or try to leave that folder must fail.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

using testsupport::DevServerProcess;

namespace {

// A loopback port that was free a moment ago.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which asks the system to choose a free one.
    // getsockname then reads back the port chosen.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

}  // namespace

// The developer tools' test stage data files: by map name at the test scene's and the overlay's
// paths, and on the map tool's own listener.
TEST(DevServerMapFiles, ServesTheTestStageFilesByNameAtTheirPaths) {
    testsupport::TempFolder root("devserver-maps");
    std::filesystem::create_directories(root / "content/TestMaps");
    std::ofstream(root / "content/TestMaps/ruletest.kwp") << "RULES";
    std::ofstream(root / "content/TestMaps/real.kwp") << "REAL";
    // This file lies one level above TestMaps, exactly where "../secret.kwp" would lead, so a path
    // that escaped the folder would return its text.
    std::ofstream(root / "content/secret.kwp") << "secret";
    const int toolPort = FreePort();
    DevServerProcess server(root / "content", {"--map-tool-port", std::to_string(toolPort)});
    auto client = server.Client();

    const std::pair<const char*, const char*> served[] = {
        {"/common/Fenwold/Mapfile/WebGL/ruletest.kwp", "RULES"},
        {"//common/Fenwold/AssetBundles/map/real.kwp", "REAL"},
        {"/common/Fenwold/AssetBundles/map/real.kwp", "REAL"},
        {"/kwp/ruletest.kwp", "RULES"},
    };
    for (const auto& [path, body] : served) {
        const auto result = client->Get(path);
        // The result is empty when no response arrived, so it must be checked before its status
        // and body are read.
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_EQ(result->body, body) << path;
    }
    for (const char* path : {"/kwp/missing.kwp", "/kwp/..%2Fsecret.kwp", "/kwp/%2e%2e.kwp",
                             "/common/Fenwold/Mapfile/WebGL/a%20b.kwp", "/kwp/../secret.kwp"}) {
        const auto result = client->Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_NE(result->status, 200) << path;
        EXPECT_EQ(result->body.find("secret"), std::string::npos) << path;
    }

    httplib::SSLClient tool("127.0.0.1", toolPort);
    // The server's certificate is verified against the authority file the server process provides.
    tool.set_ca_cert_path(server.caFile().c_str());
    tool.enable_server_certificate_verification(true);
    tool.set_connection_timeout(5, 0);
    const auto file = tool.Get("/kwp/ruletest.kwp");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body, "RULES");
    // The file exists on disk, so the 404 comes from the path.
    const auto other = tool.Get("/content/TestMaps/real.kwp");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404) << "the map tool's listener serves only its files";
}
