#pragma once
// The trace: every effect the outside world could see, reported once.
//
// Services report here (a sound started, a key stored, a file written, a host call...). Tests read
// the events in memory; the headless runner also streams them to a file as JSON lines, one object
// per line with the frame time `t` in seconds and the kind `ev`.
//
//     bw::Trace::instance().record("sound", {{"file", f}, {"id", id}, {"loop", false}});
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bw {

using TraceFields = nlohmann::ordered_json;

class Trace {
  public:
    static Trace& instance();

    /// Records one event at the current frame time. `fields` must be an object (or null). Nothing
    /// is built when nothing would see the event (see isRecording).
    void record(const std::string& ev, TraceFields fields = TraceFields::object());
    /// Whether an event recorded now would reach anyone: kept in memory, a file sink or an
    /// observer. Callers on hot paths test it before they build the fields.
    bool isRecording() const { return keep_ || sink_ != nullptr || static_cast<bool>(observer_); }

    /// The frame time stamped on events; the director advances it.
    void setTime(double t) { time_ = t; }
    double time() const { return time_; }

    const std::vector<TraceFields>& events() const { return events_; }
    /// Events of one kind, optionally only those whose fields include all of `match`.
    std::vector<TraceFields> find(const std::string& ev,
                                  const TraceFields& match = TraceFields::object()) const;
    size_t count(const std::string& ev, const TraceFields& match = TraceFields::object()) const;
    void clear() { events_.clear(); }
    /// Whether events are kept for find/count (tests). The window and the headless runner turn it
    /// off, so a long session does not grow without bound; the file sink and observer still see all.
    void setKeepInMemory(bool keep) { keep_ = keep; }

    /// Also writes every event as a JSON line to this file (null stops it). Not owned.
    void setFileSink(std::FILE* f) { sink_ = f; }
    /// Called for each event as it is recorded (the window uses it to echo logs).
    void setObserver(std::function<void(const TraceFields&)> f) { observer_ = std::move(f); }

  private:
    double time_ = 0;
    bool keep_ = true;
    std::vector<TraceFields> events_;
    std::FILE* sink_ = nullptr;
    std::function<void(const TraceFields&)> observer_;
};

/// Writes one line to the platform log, traced as `log` with the text as given. `tag` is kept for
/// the console only.
void logLine(const std::string& text, const char* tag = "brindlewick");
/// printf-style log line.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// printf-style formatting into a string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// When false (the default in tests) log lines are not echoed to stderr.
void setLogEcho(bool echo);

}  // namespace bw
