// The touch frame of a chore: touches in the layer's space, the release log line, a popup child
// silencing the handlers, availability markers and sending a missed drag home.
#include "protocol_fixture.h"

namespace protocol_test {
namespace {

size_t logCount(const bwtest::Harness& h, const std::string& text) {
    return h.trace().count("log", {{"text", text}});
}

TEST_F(ProtocolTest, DragReleasedOutsideEveryTargetFliesHome) {
    ProtoLayer* layer = runProtoLayer();
    h.drag(ProtoLayer::kHomeX, ProtoLayer::kHomeY, 600, 300, 0.5);
    EXPECT_EQ(layer->grabs, 1);
    EXPECT_EQ(layer->drops, 0);
    EXPECT_EQ(logCount(h, "Vec2(POSX*600,POSY*300)"), 1u);
    EXPECT_FALSE(h.inputEnabled());
    const double released = now();

    advanceTo(released, 0.3);
    EXPECT_NE(layer->item->getPosition(), bw::Vec2(ProtoLayer::kHomeX, ProtoLayer::kHomeY));
    EXPECT_EQ(layer->item->getLocalZOrder(), 10);  // raised while dragged
    advanceTo(released, 0.47);
    EXPECT_NEAR(layer->item->getPositionX(), ProtoLayer::kHomeX, 1e-3);
    EXPECT_NEAR(layer->item->getPositionY(), ProtoLayer::kHomeY, 1e-3);
    EXPECT_EQ(layer->item->getLocalZOrder(), 1);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(released, 0.52);
    EXPECT_TRUE(h.inputEnabled());
}

TEST_F(ProtocolTest, DropMarksTheItemUsedAndItCannotBeTakenAgain) {
    ProtoLayer* layer = runProtoLayer();
    h.drag(ProtoLayer::kHomeX, ProtoLayer::kHomeY, 850, 550, 0.5);
    EXPECT_EQ(layer->drops, 1);
    EXPECT_EQ(layer->item->getOpacity(), kItemUsed);
    EXPECT_TRUE(h.inputEnabled());
    h.drag(850, 550, 300, 300, 0.2);
    EXPECT_EQ(layer->grabs, 1);
    EXPECT_EQ(layer->item->getPosition(), bw::Vec2(850, 550));
}

TEST_F(ProtocolTest, TouchWithAPopupChildIsClaimedLoggedAndOtherwiseIgnored) {
    ProtoLayer* layer = runProtoLayer();
    layer->addChild(bw::Node::create(), POPUP_Z, POPUP_TAG);
    h.drag(ProtoLayer::kHomeX, ProtoLayer::kHomeY, 600, 300, 0.3);
    EXPECT_EQ(layer->touches, 0);
    EXPECT_EQ(layer->grabs, 0);
    EXPECT_EQ(layer->item->getPosition(), bw::Vec2(ProtoLayer::kHomeX, ProtoLayer::kHomeY));
    EXPECT_EQ(layer->touchPoint, bw::Vec2(600, 300));
    EXPECT_EQ(logCount(h, "Vec2(POSX*600,POSY*300)"), 1u);  // the end reached the claimer
    EXPECT_TRUE(h.inputEnabled());
}

TEST_F(ProtocolTest, TouchPointIsInTheLayersOwnSpace) {
    ProtoLayer* layer = runProtoLayer();
    layer->setScaleX(0.8f);  // the wide layout squeezes the layer about the window centre
    h.tap(100, 300);
    EXPECT_NEAR(layer->touchPoint.x, 512 + (100 - 512) / 0.8f, 1e-3);
    EXPECT_NEAR(layer->touchPoint.y, 300, 1e-3);
    EXPECT_EQ(logCount(h, "Vec2(POSX*-3,POSY*300)"), 1u);
}

}  // namespace
}  // namespace protocol_test
