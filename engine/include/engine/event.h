#pragma once
// Input events handed to listeners: touches (began, moved, ended, cancelled) and keys.
#include <vector>

namespace bw {

class Touch;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD };
    explicit Event(Type t) : type_(t) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    /// Listeners after this one do not receive the event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), code_(code), touches_(std::move(touches)) {}
    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
public:
    /// Key codes as the host sends them; the phone's back key (and the desktop's Escape) is 6.
    enum class KeyCode : int { KEY_NONE = 0, KEY_BACK = 6, KEY_ESCAPE = 6, KEY_SPACE = 59, KEY_ENTER = 164 };
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), code_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode code_;
    bool pressed_;
};

}  // namespace bw
