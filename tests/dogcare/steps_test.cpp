// The dog care played step by step as a child plays it: the opening, the germ comb and the germ
// view, combing, nails, the floor, the bags, water and food, the dress-up and the popup.
#include "app/SceneProtocol.h"
#include "dogcare_fixture.h"
#include "engine/audio_engine.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

namespace dogcare_test {
namespace {

std::string runningName(const bwtest::Harness& h) {
    return h.trace().find("scene").back()["name"].get<std::string>();
}

TEST_F(DogCareTest, TheWholeChoreToTheLevelScreen) {
    run();
    h.advance(10.3);
    toDressUp();
    tapItem(1, 0);
    h.advance(0.5);
    tap(d->getDoneButton());
    EXPECT_EQ(RecentlyOpenPhase, 3);
    h.advance(7.0 + 1.6);
    EXPECT_EQ(runningName(h), "LevelScreen");
}

}  // namespace
}  // namespace dogcare_test
