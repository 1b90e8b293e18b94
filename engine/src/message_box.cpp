/*
 * Records each message in the trace, then hands it to the single installed presenter, or stops
 * there if none is set.
 */
#include "engine/message_box.h"

#include "engine/trace.h"

namespace bw {

namespace {
MessageBoxPresenter& presenter() {
    static MessageBoxPresenter p;
    return p;
}
}  // namespace

void messageBox(const std::string& text, const std::string& title) {
    Trace::instance().record("message", {{"text", text}, {"title", title}});
    if (presenter()) presenter()(text, title);
}

void setMessageBoxPresenter(MessageBoxPresenter p) { presenter() = std::move(p); }

}  // namespace bw
