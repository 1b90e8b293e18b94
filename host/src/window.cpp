#include "host/window.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/message_box.h"
#include "engine/scene.h"
#include "engine/trace.h"
#include "host/sdl_audio.h"

namespace bwhost {

namespace {

constexpr double kTargetFrame = 1.0 / 60.0;
constexpr double kMaxStep = 0.1;
constexpr int kBackKey = 6;

/// Frames to run before quitting, from BW_WINDOW_FRAMES; 0 for no limit.
long framesFromEnvironment() {
    const char* v = std::getenv("BW_WINDOW_FRAMES");
    if (!v || !*v) return 0;
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (errno != 0 || *end != '\0' || n < 1) {
        bw::logLine(std::string("window: BW_WINDOW_FRAMES must be a positive whole number, not '") + v + "'");
        return 0;
    }
    return n;
}

// BW_WINDOW_FRAME_TIMES=FILE: the work of each frame (step, picture, upload, draw, present; not
// the wait for the next frame) in milliseconds and the running layer, one line a frame, for
// measuring speed. Nothing is kept without it.
class FrameTimes {
public:
    FrameTimes() {
        const char* path = std::getenv("BW_WINDOW_FRAME_TIMES");
        if (path && *path) file_ = std::fopen(path, "w");
    }
    ~FrameTimes() {
        if (file_) std::fclose(file_);
    }
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;
    void add(double seconds, const bw::Director* director) {
        if (!file_) return;
        const bw::Scene* scene = director->getRunningScene();
        const std::string name =
            scene && !scene->getChildren().empty() ? scene->getChildren().front()->getClassName() : "";
        std::fprintf(file_, "%.3f %s\n", seconds * 1e3, name.c_str());
    }

private:
    std::FILE* file_ = nullptr;
};

std::string shotFromEnvironment() {
    const char* v = std::getenv("BW_WINDOW_SHOT");
    return v ? std::string(v) : std::string();
}

/// The window, its renderer and the texture holding the last frame.
class Screen {
public:
    ~Screen() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool open(int width, int height, std::string& error) {
        window_ = SDL_CreateWindow("Brindlewick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = SDL_GetError();
            return false;
        }
        return true;
    }

    SDL_Window* window() const { return window_; }

    /// Takes a new frame into the texture; false (one log line for the first bad one) when the
    /// frame is unusable.
    bool upload(const std::vector<uint8_t>& rgba, int w, int h) {
        if (!bw::Image::isAcceptableSize(w, h) ||
            rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
            if (!badFrameLogged_) bw::logLine("window: the frame source gave a frame of the wrong size");
            badFrameLogged_ = true;
            return false;
        }
        if (!texture_ || w != texW_ || h != texH_) {
            if (texture_) SDL_DestroyTexture(texture_);
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            // RGBA32 names the byte order r, g, b, a in memory, whatever the machine's endianness.
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!texture_) {
                bw::logLine(std::string("window: cannot make the frame texture: ") + SDL_GetError());
                return false;
            }
            // The window is opaque: the frame's alpha must not let the clear colour through.
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            texW_ = w;
            texH_ = h;
        }
        return SDL_UpdateTexture(texture_, nullptr, rgba.data(), w * 4) == 0;
    }

    /// Draws the last frame stretched over the whole window.
    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }
    void present() { SDL_RenderPresent(renderer_); }
    bool hasFrame() const { return texture_ != nullptr; }

    /// Draws the last frame again and saves what the window shows as an RGB PNG at `path`.
    bool save(const std::string& path) {
        if (!texture_) {
            bw::logLine("window: no frame was shown, nothing saved to " + path);
            return false;
        }
        draw();
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
            bw::logLine(std::string("window: cannot read the window back: ") + SDL_GetError());
            return false;
        }
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
            bw::logLine(std::string("window: cannot read the window back: ") + SDL_GetError());
            return false;
        }
        bw::Image img;
        return img.initWithRawData(w, h, px.data()) && img.saveToFile(path, false);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0;
    int texH_ = 0;
    bool badFrameLogged_ = false;
};

/// SDL's events turned into the engine's touches, keys and life-cycle calls.
class Input {
public:
    Input(SDL_Window* window, bw::Application& app) : window_(window), app_(app) {}

    /// False when the window was asked to close.
    bool handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) press(e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (down_) drag(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) release(e.button.x, e.button.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key repeats; the back key must act once per press.
                if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat)
                    bw::Director::getInstance()->handleKey(kBackKey, e.type == SDL_KEYDOWN);
                break;
            case SDL_WINDOWEVENT:
                return windowEvent(e.window.event);
            default:
                break;
        }
        return true;
    }

private:
    /// Window pixels to frame pixels: the frame is stretched over the window, which may have been
    /// resized since it opened.
    bw::Vec2 toFrame(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        bw::Size f = bw::Director::getInstance()->getFrameSize();
        if (ww <= 0 || wh <= 0) return bw::Vec2(static_cast<float>(x), static_cast<float>(y));
        return bw::Vec2(static_cast<float>(x) * f.width / static_cast<float>(ww),
                        static_cast<float>(y) * f.height / static_cast<float>(wh));
    }
    static bw::Vec2 mirrored(const bw::Vec2& p) {
        bw::Size f = bw::Director::getInstance()->getFrameSize();
        return bw::Vec2(f.width - p.x, f.height - p.y);
    }

    void press(int x, int y) {
        if (down_) return;
        down_ = true;
        pinch_ = (SDL_GetModState() & KMOD_CTRL) != 0;
        last_ = toFrame(x, y);
        auto* d = bw::Director::getInstance();
        d->handleTouchesBegin(0, last_.x, last_.y);
        if (pinch_) {
            bw::Vec2 m = mirrored(last_);
            d->handleTouchesBegin(1, m.x, m.y);
        }
    }

    void drag(int x, int y) {
        last_ = toFrame(x, y);
        auto* d = bw::Director::getInstance();
        if (pinch_) d->handleTouchesMove({0, 1}, {last_, mirrored(last_)});
        else d->handleTouchesMove(0, last_.x, last_.y);
    }

    void release(int x, int y) {
        if (!down_) return;
        last_ = toFrame(x, y);
        finish(false);
    }

    /// Ends the finger(s) at the last point; cancelled when the window lost them.
    void finish(bool cancel) {
        auto* d = bw::Director::getInstance();
        bw::Vec2 m = mirrored(last_);
        if (cancel) d->handleTouchesCancel(0, last_.x, last_.y);
        else d->handleTouchesEnd(0, last_.x, last_.y);
        if (pinch_) {
            if (cancel) d->handleTouchesCancel(1, m.x, m.y);
            else d->handleTouchesEnd(1, m.x, m.y);
        }
        down_ = pinch_ = false;
    }

    bool windowEvent(Uint8 ev) {
        switch (ev) {
            case SDL_WINDOWEVENT_CLOSE:
                return false;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimised_ = false;
                break;
            default:
                return true;
        }
        // Minimising also takes the focus: the application hears of each change once.
        bool background = minimised_ || !focused_;
        if (background == background_) return true;
        background_ = background;
        if (background) {
            // The button's release goes to whatever has the focus now: end the finger here.
            if (down_) finish(true);
            app_.applicationDidEnterBackground();
        } else {
            app_.applicationWillEnterForeground();
        }
        return true;
    }

    SDL_Window* window_;
    bw::Application& app_;
    bool down_ = false;
    bool pinch_ = false;
    bw::Vec2 last_;
    bool focused_ = true;
    bool minimised_ = false;
    bool background_ = false;
};

double secondsBetween(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

int runFrames(Screen& screen, bw::Application& app, const FrameSource& source) {
    Input input(screen.window(), app);
    const long maxFrames = framesFromEnvironment();
    auto* director = bw::Director::getInstance();
    std::vector<uint8_t> rgba;
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 due = last;
    const auto frameTicks = static_cast<Uint64>(kTargetFrame * static_cast<double>(SDL_GetPerformanceFrequency()));
    FrameTimes times;
    for (long frame = 0; maxFrames == 0 || frame < maxFrames; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!input.handle(e)) return 0;
        Uint64 now = SDL_GetPerformanceCounter();
        director->step(std::min(secondsBetween(last, now), kMaxStep));
        last = now;
        int w = 0, h = 0;
        if (source && source(rgba, w, h)) screen.upload(rgba, w, h);
        screen.draw();
        screen.present();
        // Sleep until the next frame is due; after a long stall start afresh instead of rushing.
        due += frameTicks;
        Uint64 after = SDL_GetPerformanceCounter();
        times.add(secondsBetween(now, after), director);
        if (after < due) SDL_Delay(static_cast<Uint32>(secondsBetween(after, due) * 1000.0));
        else if (after - due > frameTicks) due = after;
    }
    return 0;
}

/// Starts SDL's video on a display a person can see. Without one SDL falls back to its offscreen
/// or dummy driver, whose window nobody could ever close; those count only when asked for by name.
bool startVideo(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display";
        return false;
    }
    return true;
}

}  // namespace

bool windowAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    std::string error;
    if (!startVideo(error)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int runWindow(const RunnerOptions& options, bw::Application& app, FrameSource source) {
    std::string error;
    if (!startVideo(error)) {
        std::cerr << "brindlewick: cannot open a window: " << error << "\n";
        return 1;
    }
    int rc = 1;
    {
        Screen screen;
        if (!screen.open(options.width, options.height, error)) {
            std::cerr << "brindlewick: cannot open a window: " << error << "\n";
        } else {
            applyOptions(options);
            // The game can still be played; the person at the window is told that nothing lasts.
            checkWritableFolder();
            bw::AudioEngine::getInstance().setBackend(makeAudioBackend());
            SDL_Window* window = screen.window();
            bw::setMessageBoxPresenter([window](const std::string& text, const std::string& title) {
                if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window) != 0)
                    bw::logLine(std::string("window: cannot show a message box: ") + SDL_GetError());
            });
            if (!app.applicationDidFinishLaunching()) {
                std::cerr << "brindlewick: the application did not launch\n";
            } else {
                rc = runFrames(screen, app, source);
                std::string shot = shotFromEnvironment();
                if (!shot.empty() && !screen.save(shot)) rc = 1;
            }
            bw::setMessageBoxPresenter(nullptr);
            // The mixer must close while SDL is still up.
            bw::AudioEngine::getInstance().setBackend(nullptr);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return rc;
}

}  // namespace bwhost
