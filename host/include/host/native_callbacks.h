#pragma once
// The host's native callbacks into the game, run on the engine's thread.
//
// The host may call in on any thread of its own, while the scene tree lives on the engine's thread.
// deliver() therefore only posts the call to bw::EngineThreadQueue; the handler the game registered
// for that name runs when the director drains the queue at the start of the next frame, in the
// order the calls were delivered. A name without a handler logs one line when its turn comes.
//
//     bwhost::NativeCallbacks::setHandler(bwhost::kScaleMyView, [](const std::string& arg) { ... });
//     bwhost::NativeCallbacks::deliver("ScaleMyView", "91");  // from any thread
#include <functional>
#include <string>

namespace bwhost {

constexpr const char* kScaleMyView = "ScaleMyView";
constexpr const char* kIsAdColonyAdAvailable = "isAdColonyAdAvailable";
constexpr const char* kAdColonyVideoShown = "AdColonyVideoShown";
constexpr const char* kSaveShareCallback = "saveShareCallback";

class NativeCallbacks {
public:
    using Handler = std::function<void(const std::string& arg)>;

    /// Registers the game's handler for a callback name, replacing any earlier one; an empty
    /// function removes it.
    static void setHandler(const std::string& name, Handler handler);
    /// Hands a callback to the engine's thread. Safe from any thread.
    static void deliver(const std::string& name, const std::string& arg = std::string());
    /// Forgets every handler (tests).
    static void clearHandlers();
};

}  // namespace bwhost
