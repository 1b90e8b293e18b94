#pragma once
// One finger on the screen: its id and its locations in GL coordinates (origin bottom left, y up,
// in design units).
#include "engine/geometry.h"
#include "engine/ref.h"

namespace bw {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    /// Moves the touch: the old location becomes the previous one.
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    Touch() = default;
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace bw
