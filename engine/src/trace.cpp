/*
 * Records events as JSON objects and formats log lines. Each event passes from record to whichever
 * outlets are set: a line in the sink, the observer, and the list that find and count search. Log
 * text goes to stderr when echo is on, and into the trace as a "log" event while recording.
 */
#include "engine/trace.h"

#include <cmath>
#include <cstdarg>
#include <iostream>

namespace bw {

namespace {
bool g_echo = false;

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // This first pass only measures, and it uses up its argument list, hence the copy. For "abc" n
    // is 3, and the buffer gets 4 bytes because vsnprintf also writes a terminator.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}
}  // namespace

Trace& Trace::instance() {
    static Trace trace;
    return trace;
}

void Trace::record(const std::string& ev, TraceFields fields) {
    if (!isRecording()) return;
    TraceFields e = TraceFields::object();
    // Rounded to six decimals: 0.12345678 is recorded as 0.123457.
    e["t"] = std::round(time_ * 1e6) / 1e6;
    e["ev"] = ev;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) e[it.key()] = it.value();
    if (sink_) {
        // Invalid UTF-8 is replaced in the output; the default handler would throw.
        std::string line = e.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        std::fputs(line.c_str(), sink_);
        std::fputc('\n', sink_);
        std::fflush(sink_);
    }
    if (observer_) observer_(e);
    // Comes last because the move empties e.
    if (keep_) events_.push_back(std::move(e));
}

std::vector<TraceFields> Trace::find(const std::string& ev, const TraceFields& match) const {
    std::vector<TraceFields> out;
    for (const auto& e : events_) {
        if (e["ev"] != ev) continue;
        bool ok = true;
        // Each field of match must be present and equal; other fields of the event do not matter.
        // A match that is not an object accepts every event of that name.
        if (match.is_object())
            for (auto it = match.begin(); it != match.end() && ok; ++it)
                ok = e.contains(it.key()) && e[it.key()] == it.value();
        if (ok) out.push_back(e);
    }
    return out;
}

size_t Trace::count(const std::string& ev, const TraceFields& match) const {
    return find(ev, match).size();
}

void setLogEcho(bool echo) {
    g_echo = echo;
}

void logLine(const std::string& text, const char* tag) {
    if (g_echo) std::cerr << tag << ": " << text << "\n";
    Trace& trace = Trace::instance();
    if (trace.isRecording()) trace.record("log", {{"text", text}});
}

void logf(const char* format, ...) {
    // A line nobody sees is not formatted either.
    if (!g_echo && !Trace::instance().isRecording()) return;
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    logLine(s);
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    return s;
}

}  // namespace bw
