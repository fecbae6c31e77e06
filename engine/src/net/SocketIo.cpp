/*
 * Opens connections through a replaceable factory and lets callers wait for posted reports. The
 * factory, packet builder and report count are shared by the whole process. To wait without
 * missing a report, read reportsPosted first, then pass that number to waitReport.
 */
#include "engine/net/SocketIo.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "SocketIoConnection.h"
#include "SocketIoTransport.h"
#include "engine/base/Log.h"
#include "engine/net/SocketIoUrl.h"

namespace engine {

namespace {

const char* const kTag = "SocketIo";

std::mutex gFactoryMutex;
SocketIo::Factory gFactory;
std::atomic<SocketIoPacketBuilder*> gBuilder{nullptr};

std::mutex gReportsMutex;
std::condition_variable gReportsChanged;
std::uint64_t gReports = 0;

}  // namespace

void socketIoReportPosted() {
    std::lock_guard<std::mutex> lock(gReportsMutex);
    ++gReports;
    gReportsChanged.notify_all();
}

std::shared_ptr<SocketIoClient> SocketIo::connect(const std::string& url, SocketIoListener* listener) {
    Factory factory;
    {
        std::lock_guard<std::mutex> lock(gFactoryMutex);
        // Copied under the lock but called after its release, so a factory may itself call connect
        // or setFactory without deadlocking.
        factory = gFactory;
    }
    if (factory) return factory(url, listener);
    SocketIoUrl parsed;
    if (!SocketIoUrl::parse(url, parsed)) {
        // ws:// only: what the chat sends travels in the clear, and holds no secret.
        logText(LogLevel::Error, kTag, "not a ws://host[:port]/path address: " + url);
        return nullptr;
    }
    return SocketIoConnection::open(url, parsed, listener);
}

void SocketIo::setFactory(Factory factory) {
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    gFactory = std::move(factory);
}

// Only the pointer is stored, so the builder must outlive its use.
void SocketIo::setPacketBuilder(SocketIoPacketBuilder* builder) { gBuilder.store(builder); }

SocketIoPacketBuilder* SocketIo::getPacketBuilder() { return gBuilder.load(); }

bool SocketIo::waitIdle(std::chrono::milliseconds timeout) { return SocketIoTransport::waitIdle(timeout); }

std::uint64_t SocketIo::reportsPosted() {
    std::lock_guard<std::mutex> lock(gReportsMutex);
    return gReports;
}

bool SocketIo::waitReport(std::uint64_t seen, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(gReportsMutex);
    // Comparing counts ignores spurious wake-ups and catches earlier reports: with seen 4 and a
    // count of 5 it returns true at once. A timeout with nothing new gives false.
    return gReportsChanged.wait_for(lock, timeout, [seen] { return gReports > seen; });
}

}  // namespace engine
