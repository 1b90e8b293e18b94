#pragma once
// The game's native callbacks, as the host's native-callback class calls them.
//
// The host may call on a thread of its own; registerNativeCallbacks() binds each callback to the
// host's queue, so every one of them runs on the engine's thread at the start of a frame.
#include <string>

class AndroidJNI {
  public:
    AndroidJNI() = delete;

    /// Binds the four callbacks below to the host's native-callback names. Launch calls it.
    static void registerNativeCallbacks();

    /// The banner leaves `text` percent (a whole number from 0 to 99) of the height to the game:
    /// the running scene is squeezed. Any other text is logged and ignored.
    static void ScaleMyView(const std::string& text);
    /// A video advert is available: a message box and the stored flag set.
    static void isAdColonyAdAvailable();
    /// The video advert was shown: a message box and the stored flag cleared.
    static void AdColonyVideoShown();
    /// The host's share sheet has finished.
    static void saveShareCallback();
};
