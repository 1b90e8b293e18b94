#pragma once
// The phone host's static methods, as the game calls them.
//
// The game never talks to a host directly: every call names the host class (its role), the method
// and one text argument (empty for methods without one) and goes through bwhost::host(). Roles:
// "AppActivity", "HostGLSurfaceView", "HostBaseActivity", "AndroidJNI", "HostAnalytics".
// The default host is a RecordingHost, which traces each call and can pretend a method is missing
// so that the game's path for a host without it runs.
//
//     if (!bwhost::host().call("AppActivity", "showMore", "")) { /* the host lacks it: carry on */ }
#include <set>
#include <string>

namespace bwhost {

class HostBridge {
public:
    virtual ~HostBridge() = default;
    /// Calls a static host method. False when the host has no such method (nothing was done).
    virtual bool call(const std::string& role, const std::string& method, const std::string& arg) = 0;
};

/// Traces every call as "host" {method, arg, role} and answers true, or false for the methods it
/// was told are missing (traced with "missing": true). The two calls that hand a picture of the
/// writable folder to the host ("SaveImageAndroidJNI", "SaveImageToGallery") also trace whether
/// that file "exists" and its "size" in bytes (0 when missing).
class RecordingHost : public HostBridge {
public:
    bool call(const std::string& role, const std::string& method, const std::string& arg) override;
    /// Makes `method` (of any role) missing, or present again.
    void setMissing(const std::string& method, bool missing);
    /// Every method present again.
    void reset() { missing_.clear(); }

private:
    std::set<std::string> missing_;
};

/// The host in use: the one given to setHost, else the process's RecordingHost.
HostBridge& host();
/// The process's own recording host (also when another host is in use).
RecordingHost& recordingHost();
/// Uses `bridge` for every call (not owned; it must outlive its use). Null: back to the recorder.
void setHost(HostBridge* bridge);

/// The device's language as a two-letter code ("en" until set).
void setDeviceLanguage(const std::string& code);
const std::string& deviceLanguage();

}  // namespace bwhost
