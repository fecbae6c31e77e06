/*
 * Runs a Node script as a child process connected by pipes: start launches it, a reader thread
 * splits its output into lines, and waitLine blocks until one of them matches. The reader changes
 * the lines, the port and the end-of-output flag under one mutex, and a condition variable wakes
 * the waiters.
 */
#include "support/Peer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace testsupport {

namespace {

std::string findNode() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // After the last piece start becomes size() + 1, which ends the loop: "/a:/b" has 5 characters
    // and gives the starts 0, 3 and 6.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/node";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

}  // namespace

Peer::~Peer() {
    // The child is stopped and reaped before the join, because the reader returns only once the
    // output pipe is closed at the child's end. The join itself is required: destroying a joinable
    // std::thread ends the process.
    if (stdinFd_ >= 0) ::close(stdinFd_);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (reader_.joinable()) reader_.join();
}

bool Peer::start(const std::string& script, const std::vector<std::string>& args) {
    const std::string dir = std::string(TUMBLEROO_SOURCE_DIR) + "/tests/peers";
    std::string node = findNode();
    if (node.empty()) {
        error_ = "node is not installed: run scripts/setup";
        return false;
    }
    struct stat st {};
    if (::stat((dir + "/node_modules").c_str(), &st) != 0) {
        error_ = "tests/peers/node_modules is missing: run scripts/setup";
        return false;
    }

    // O_CLOEXEC keeps these descriptors out of the child, while the dup2 copies that become its
    // stdin and stdout stay open. If the child held the write end of its own stdin, closing ours
    // would not give it end of file.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return error_ = "pipe failed", false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return error_ = "pipe failed", false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);

    std::string scriptPath = dir + "/" + script;
    std::vector<std::string> words{node, scriptPath};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers go into the strings of words, which must not change until the spawn is done.
    for (auto& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, node.c_str(), &actions, nullptr, argv.data(), environ);
    // The child has its own copies by now. Were out[1] left open here, the reader would never see
    // end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        pid_ = -1;
        ::close(in[1]);
        ::close(out[0]);
        error_ = std::string("cannot start node: ") + std::strerror(rc);
        return false;
    }
    stdinFd_ = in[1];
    reader_ = std::thread([this, fd = out[0]] { readLoop(fd); });

    std::unique_lock<std::mutex> lock(mutex_);
    // End of output also ends the wait, so a script that dies at once fails without the full ten
    // seconds. The child and the reader are then left to the destructor.
    bool told = changed_.wait_for(lock, std::chrono::seconds(10), [this] { return port_ > 0 || eof_; });
    if (!told || port_ <= 0) {
        error_ = "the peer " + script + " did not tell its port";
        return false;
    }
    return true;
}

std::string Peer::url() const {
    return "ws://127.0.0.1:" + std::to_string(port_) + "/socket.io/?transport=websocket";
}

void Peer::readLoop(int fd) {
    // One read may bring part of a line or several lines, so the unfinished tail waits here: "PORT
    // 80" followed by "80\n" gives port 8080.
    std::string pending;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        pending.append(chunk, static_cast<std::size_t>(n));
        std::size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            std::lock_guard<std::mutex> lock(mutex_);
            // Once the port is set, a further PORT line is kept like the others.
            if (port_ == 0 && line.compare(0, 5, "PORT ") == 0) {
                port_ = std::atoi(line.c_str() + 5);
            } else {
                lines_.push_back(line);
            }
            changed_.notify_all();
        }
    }
    ::close(fd);
    std::lock_guard<std::mutex> lock(mutex_);
    eof_ = true;
    changed_.notify_all();
}

bool Peer::hasLine(const std::string& prefix) const {
    for (const auto& line : lines_) {
        if (line.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

bool Peer::waitLine(const std::string& prefix, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return hasLine(prefix) || eof_; });
    // Looked up again, since the wait may have ended by timeout or end of output.
    return hasLine(prefix);
}

std::vector<std::string> Peer::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

}  // namespace testsupport
