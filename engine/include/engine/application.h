#pragma once
// The application object: the engine tells it when it has launched and when it goes to the
// background and comes back. The game derives its own; hosts (window, headless runner, tests)
// create one and forward the life-cycle events.
namespace bw {

class Application {
public:
    Application();
    virtual ~Application();
    /// The application object in use, or null.
    static Application* getInstance();
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

}  // namespace bw
