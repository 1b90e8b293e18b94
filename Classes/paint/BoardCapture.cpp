#include "paint/BoardCapture.h"

#include "app/Globals.h"
#include "app/PhotoButton.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"
#include "paint/PaintPanel.h"
#include "paint/PaintViewParent.h"
#include "paint/SpriteFloodFill.h"

namespace {

const char* const kCaptureFile = PhotoButton::kPhotoFile;
const char* const kFullFile = "FullIMage.png";
const char* const kCardFile = "TovrinCardIMG.png";
constexpr int kFullWidth = 1024;
constexpr int kFullHeight = 768;
// Off-screen render textures hang under the board, below everything, while they are drawn into.
constexpr int kOffscreenZ = -1000;
constexpr int kCardSpriteZ = 10000;

// The opener loads the new picture by a name it has loaded before: its old texture must not come
// back from the cache. Every texture is dropped, then those that no node holds are destroyed.
void purgeTextureCache() {
    auto& cache = bw::TextureCache::getInstance();
    cache.removeAllTextures();
    cache.removeUnusedTextures();
}

// The running scene's vertical scale is set to 1 for a render and given back afterwards, so the
// banner squeeze never reaches a picture.
class UnsqueezedScene {
  public:
    UnsqueezedScene() : scene_(bw::Director::getInstance()->getRunningScene()) {
        if (!scene_) return;
        scaleY_ = scene_->getScaleY();
        scene_->setScaleY(1.0f);
    }
    ~UnsqueezedScene() {
        if (scene_) scene_->setScaleY(scaleY_);
    }
    UnsqueezedScene(const UnsqueezedScene&) = delete;
    UnsqueezedScene& operator=(const UnsqueezedScene&) = delete;

  private:
    bw::Scene* scene_;
    float scaleY_ = 1.0f;
};

std::string writablePath(const char* file) {
    return bw::FileUtils::instance().getWritablePath() + file;
}

// An input unlock still pending on the board runs now. The board's own locks are short and end
// with it: a lock the opener takes from then on (its great-job popup's, say) must stand.
void runPendingUnlock(bw::Node* board) {
    if (!board->isScheduled(SceneProtocol::kUnlockKey)) return;
    board->unschedule(SceneProtocol::kUnlockKey);
    SceneProtocol::Touch_Enable();
}

}  // namespace

bool BoardCapture::isMaskedMode(int runningview) {
    return runningview == 1 || runningview == 2 || runningview == 4;
}

void BoardCapture::setMasking(bw::RenderTexture* frame, bw::Sprite* boardSprite, bw::Sprite* maskSprite) {
    if (!frame || !boardSprite || !maskSprite) return;
    frame->beginWithClear(0, 0, 0, 0);
    frame->visitNode(boardSprite);
    frame->visitNode(maskSprite);
    frame->end();
}

void BoardCapture::setCloseButtonsVisible(const Parts& parts, bool visible) {
    for (int tag = parts.stickerNextTag; tag >= 0; --tag) {
        bw::Node* sticker = parts.board->getChildByTag(tag);
        if (!sticker) continue;
        if (bw::Node* button = PaintPanel::closeButtonOf(sticker)) button->setVisible(visible);
    }
}

std::string BoardCapture::TakePhotoForParent(const Parts& parts) {
    bw::Node* board = parts.board;
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    // The close buttons stay hidden until the cut picture is made too: it is drawn from the board.
    setCloseButtonsVisible(parts, false);
    std::vector<bw::Node*> drawn;
    if (parts.canvas) drawn.push_back(parts.canvas);
    for (bw::Node* overlay : parts.overlays)
        if (overlay && overlay->isVisible()) drawn.push_back(overlay);
    for (int tag = 0; tag < parts.stickerNextTag; ++tag)
        if (bw::Node* sticker = board->getChildByTag(tag)) drawn.push_back(sticker);
    // The photo button's picture, without its trip to the gallery.
    bool written = PhotoButton::render(board, drawn, {}, bw::Vec2(), kCaptureFile);
    std::string picture = writablePath(kCaptureFile);

    if (isMaskedMode(Runningview) && parts.maskSprite) {
        written = false;
        auto* captureSprite = bw::Sprite::create(kCaptureFile);
        captureSprite->setPosition(win.width / 2, win.height / 2);
        bool cut = false;
        bw::Sprite* card = maskedSpriteWithSprite(board, captureSprite, parts.maskSprite, 0, 0, &cut);
        if (card && cut) {
            // Upright for a second render: turned half round and mirrored, a vertical flip.
            card->setRotation(180.0f);
            card->setScaleX(-POSX);
            const bw::Size cardSize = card->getContentSize();
            card->setPosition(cardSize.width / 2, cardSize.height / 2);
            board->addChild(card, kCardSpriteZ);
            purgeTextureCache();
            bw::RenderTexture* again = bw::RenderTexture::create(static_cast<int>(cardSize.width),
                                                                 static_cast<int>(cardSize.height));
            if (again) {
                board->addChild(again, kOffscreenZ);
                again->beginWithClear(0, 0, 0, 0);
                again->visitNode(card);
                again->end();
                written = again->saveToFile(kCardFile, bw::RenderTexture::Format::PNG_RGBA);
                board->removeChild(again, true);
            }
            captureSprite->setScale(0.0f);
            card->setScale(0.0f);
        }
        picture = writablePath(kCardFile);
    }
    setCloseButtonsVisible(parts, true);

    auto* parent = dynamic_cast<PaintViewParent*>(board->getParent());
    if (!parent) return {};
    // The back key's lock ends here rather than 0.4 s from now, inside the opener's popup.
    runPendingUnlock(board);
    // A picture that could not be written is not handed over: the opener keeps what it shows
    // rather than a stale or missing file. The board is finished all the same.
    if (!written) {
        bw::logf("decoration board: the picture %s could not be written; nothing handed over",
                 picture.c_str());
        parent->PaintDone();
        return {};
    }
    parent->SetPaintPhoto(picture);
    parent->PaintDone();
    return picture;
}

bw::Sprite* BoardCapture::maskedSpriteWithSprite(bw::Node* board, bw::Sprite*, bw::Sprite* maskSprite, float,
                                                 float, bool* ok) {
    if (ok) *ok = false;
    const bw::Vec2 maskPos = maskSprite->getPosition();
    const bw::Size maskSize = maskSprite->getContentSize();

    bw::RenderTexture* full = bw::RenderTexture::create(kFullWidth, kFullHeight);
    if (!full) return nullptr;
    {
        UnsqueezedScene unsqueezed;
        maskSprite->setVisible(false);
        full->beginWithClear(0, 0, 0, 0);
        full->visitNode(board);
        full->end();
        maskSprite->setVisible(true);
    }
    auto* boardImage = bw::Sprite::createWithTexture(full->getTexture());
    boardImage->setFlippedY(true);
    boardImage->setPosition(kFullWidth / 2.0f - maskPos.x + maskSize.width / 2,
                            kFullHeight / 2.0f - maskPos.y + maskSize.height / 2);
    full->saveToFile(kFullFile, bw::RenderTexture::Format::PNG_RGBA);

    maskSprite->setPosition(maskSize.width / 2, maskSize.height / 2);
    bw::RenderTexture* cut =
        bw::RenderTexture::create(static_cast<int>(maskSize.width), static_cast<int>(maskSize.height));
    bw::Sprite* result = nullptr;
    if (cut) {
        // Every pixel becomes the board's pixel times the mask's, alpha included.
        maskSprite->setBlendFunc({bw::BlendFunc::DST_COLOR, bw::BlendFunc::ZERO});
        boardImage->setBlendFunc({bw::BlendFunc::ONE, bw::BlendFunc::ZERO});
        {
            UnsqueezedScene unsqueezed;
            cut->beginWithClear(0, 0, 0, 0);
            cut->visitNode(boardImage);
            cut->visitNode(maskSprite);
            cut->end();
        }
        const bool saved = cut->saveToFile(kCardFile, bw::RenderTexture::Format::PNG_RGBA);
        if (ok) *ok = saved;
        bw::logf("%s", bw::FileUtils::instance().getWritablePath().c_str());
        result = bw::Sprite::createWithTexture(cut->getTexture());
        result->setPosition(maskPos);
    }
    // The mask goes back to its place a moment later, as an action on the mask itself.
    maskSprite->runAction(bw::Sequence::create(bw::DelayTime::create(0.001f), bw::Place::create(maskPos)));
    return result;
}

void BoardCapture::close(bw::Node* board, const Parts& parts) {
    board->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.2f),
                             bw::Spawn::create(bw::ScaleTo::create(0.3f, 0.0f),
                                               SoundAction::create("pop up Window close.mp3", 2.0f, 0))));
    // The opener's PaintDone may take the board away; it lives until the close is set up.
    board->retain();
    TakePhotoForParent(parts);
    if (board->getParent())
        board->scheduleOnce([board](float) { RemovePhase(board); }, kRemoveDelay, "RemovePhase");
    board->release();
}

void BoardCapture::RemovePhase(bw::Node* board) {
    runPendingUnlock(board);
    board->removeFromParentAndCleanup(true);
}
