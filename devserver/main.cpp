// devserver: the development game and content server (see devserver/HttpServer.h).

#include <pthread.h>
#include <csignal>
#include <iostream>
#include <thread>

#include "devserver/HttpServer.h"
#include "engine/io/Log.h"

// Exits with 0 after a normal stop or when usage is printed without an error, 2 for bad arguments
// and 1 when the server throws.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = devserver::ParseOptions(args, error);
    if (!options) {
        if (error.empty()) {
            std::cout << devserver::Usage();
            return 0;
        }
        std::cerr << "devserver: " << error << "\n" << devserver::Usage();
        return 2;
    }

    // Stop signals are taken by one waiting thread; broken connections must not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before threads are started: they inherit this mask, and a thread without it could
    // take the signal and end the process before sigwait sees it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        devserver::HttpServer server(*options);
        const int port = server.Bind();
        (void)port;
        std::cout << "devserver listening on " << server.BaseUrl() << std::endl;
        if (server.mapToolPort() > 0)
            std::cout << "map tool files on https://" << options->host << ":" << server.mapToolPort()
                      << "/kwp/" << std::endl;
        // Shutdown runs on an ordinary thread, not in a signal handler, so it may lock and
        // allocate.
        std::thread stopper([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Shutdown();
        });
        // Not joined, because Serve can end without a signal, and a join would then wait for one.
        stopper.detach();
        server.Serve();
    } catch (const std::exception& e) {
        std::cerr << "devserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
