#pragma once
// The side of a chore that opens a decoration board: when the board closes it writes the finished
// picture and tells its parent, once, first where the picture is, then that it is done.
#include <string>

class PaintViewParent {
  public:
    virtual ~PaintViewParent() = default;
    /// Shows the picture file at `path` (a full path). The file must be read afresh: every board
    /// writes under the same names, and an earlier picture of that name must not be reused.
    virtual void SetPaintPhoto(const std::string& path) = 0;
    /// The board is finished: the opener shows its settings panel again and goes on.
    virtual void PaintDone() = 0;
};
