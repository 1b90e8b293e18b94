#include "host/shot.h"

#include "engine/trace.h"

namespace bwhost {

bool takeShot(const std::string& name) {
    // This build has no renderer yet: say so instead of writing a picture that is not one.
    bw::logLine("shot " + name + ": this build cannot draw yet");
    return true;
}

}  // namespace bwhost
