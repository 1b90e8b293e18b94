/*
 * Keeps handlers by name under one mutex. Registration changes the table at once, while a delivery
 * only posts work, which looks the name up when the queue runs it.
 */
#include "host/native_callbacks.h"

#include <map>
#include <mutex>

#include "engine/engine_thread.h"
#include "engine/trace.h"

namespace bwhost {

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, NativeCallbacks::Handler> handlers;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The handler is looked up when the work runs, so one registered between delivery and the drain
// still receives the call.
void run(const std::string& name, const std::string& arg) {
    NativeCallbacks::Handler handler;
    {
        // The lock covers just the lookup and the copy. The handler runs after its release, so it
        // may call setHandler or clearHandlers itself without deadlocking.
        std::lock_guard<std::mutex> lock(registry().mutex);
        auto it = registry().handlers.find(name);
        if (it != registry().handlers.end()) handler = it->second;
    }
    if (handler)
        handler(arg);
    else
        bw::logLine("unknown native callback: " + name);
}
}  // namespace

void NativeCallbacks::setHandler(const std::string& name, Handler handler) {
    std::lock_guard<std::mutex> lock(registry().mutex);
    if (handler)
        registry().handlers[name] = std::move(handler);
    else
        registry().handlers.erase(name);
}

void NativeCallbacks::deliver(const std::string& name, const std::string& arg) {
    // Captures copies, since the caller's strings may be gone when this runs.
    bw::EngineThreadQueue::instance().post([name, arg] { run(name, arg); });
}

void NativeCallbacks::clearHandlers() {
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().handlers.clear();
}

}  // namespace bwhost
