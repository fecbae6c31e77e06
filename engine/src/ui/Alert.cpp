/*
 * Logs alerts and records them in order in a list guarded by one mutex, so show, shown and clear
 * can be called from several threads.
 */
#include "engine/ui/Alert.h"

#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<Alert::Shown>& record() {
    static auto* shown = new std::vector<Alert::Shown>();
    return *shown;
}
}  // namespace

void Alert::show(const std::string& message, const std::string& title) {
    logText(LogLevel::Info, "Alert", title + ": " + message);
    std::lock_guard<std::mutex> lock(g_mutex);
    record().push_back({title, message});
}

std::vector<Alert::Shown> Alert::shown() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Returns a copy made under the lock, which callers can walk freely afterwards.
    return record();
}

void Alert::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    record().clear();
}

}  // namespace engine
