#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace testsupport {

// One of the Node test peers in tests/peers, run on loopback for a test:
// started with posix_spawn, its "PORT <n>" line read, its later lines kept,
// and ended by its process id when the Peer goes (its standard input closes
// too, which ends it by itself).
class Peer {
public:
    Peer() = default;
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // script: a file in tests/peers ("chat-server.js"); args: its options.
    // False with error() when node or the peers' node_modules are missing
    // (scripts/setup installs both), or it does not tell its port in time.
    bool start(const std::string& script, const std::vector<std::string>& args);
    const std::string& error() const { return error_; }
    int port() const { return port_; }
    // "ws://127.0.0.1:<port>/socket.io/?transport=websocket".
    std::string url() const;

    // Waits until a line (after PORT) starting with prefix has been printed.
    bool waitLine(const std::string& prefix, std::chrono::milliseconds timeout);
    std::vector<std::string> lines() const;

private:
    void readLoop(int fd);
    bool hasLine(const std::string& prefix) const;  // under mutex_

    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int port_ = 0;
    std::string error_;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool eof_ = false;
};

}  // namespace testsupport
