#include "host/host_bridge.h"

#include <sys/stat.h>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/trace.h"

namespace bwhost {

namespace {
HostBridge* g_host = nullptr;

std::string& languageSetting() {
    static std::string code = "en";
    return code;
}

bool handsPicture(const std::string& method) {
    return method == "SaveImageAndroidJNI" || method == "SaveImageToGallery";
}
}  // namespace

bool RecordingHost::call(const std::string& role, const std::string& method, const std::string& arg) {
    bw::TraceFields fields = {{"method", method}, {"arg", arg}, {"role", role}};
    bool missing = missing_.count(method) != 0;
    if (missing) fields["missing"] = true;
    if (handsPicture(method)) {
        // The host only looks in the writable folder, so anything but a bare name finds nothing.
        struct stat st;
        bool bare = !arg.empty() && arg.find('/') == std::string::npos && arg != "." && arg != "..";
        std::string path = bw::FileUtils::instance().getWritablePath() + arg;
        bool exists = bare && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        fields["exists"] = exists;
        fields["size"] = exists ? static_cast<long long>(st.st_size) : 0LL;
    }
    bw::Trace::instance().record("host", fields);
    // A screen name the analytics class accepted is what the analytics service would see.
    if (!missing && role == "HostAnalytics" && method == "sendScreen")
        bw::Trace::instance().record("analytics", {{"screen", arg}});
    // The surface view's multi-touch switch decides how many fingers reach the game.
    if (!missing && role == "HostGLSurfaceView" && (method == "multitouchon" || method == "multitouchoff"))
        bw::Director::getInstance()->setMultiTouchEnabled(method == "multitouchon");
    return !missing;
}

void RecordingHost::setMissing(const std::string& method, bool missing) {
    if (missing)
        missing_.insert(method);
    else
        missing_.erase(method);
}

RecordingHost& recordingHost() {
    static RecordingHost recorder;
    return recorder;
}

HostBridge& host() { return g_host ? *g_host : recordingHost(); }

void setHost(HostBridge* bridge) { g_host = bridge; }

void setDeviceLanguage(const std::string& code) { languageSetting() = code; }

const std::string& deviceLanguage() { return languageSetting(); }

}  // namespace bwhost
