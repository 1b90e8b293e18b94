#pragma once
// Pictures of the running scene for the `shot` script command.
#include <string>

namespace bwhost {

/// Renders the running scene at the window size into NAME (a bare file name) in the writable
/// folder. False when nothing could be written.
bool takeShot(const std::string& name);

}  // namespace bwhost
