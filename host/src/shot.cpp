#include "host/shot.h"

#include <vector>

#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/renderer.h"
#include "engine/trace.h"

namespace bwhost {

bool takeShot(const std::string& name) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // renderRunningScene logs its own line when there is nothing to draw.
    if (!bw::renderRunningScene(rgba, width, height)) return false;
    bw::Image image;
    if (!image.initWithRawData(width, height, rgba.data())) return false;
    // saveToFile writes through a temporary name and logs its own line on failure.
    if (!image.saveToFile(bw::FileUtils::instance().getWritablePath() + name, true)) return false;
    bw::Trace::instance().record("file", {{"path", name}, {"width", width}, {"height", height}});
    return true;
}

}  // namespace bwhost
