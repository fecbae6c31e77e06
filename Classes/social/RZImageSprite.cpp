/*
 * Shows a downloaded picture as a child scaled to the size of the sprite's parent. setUrl queues a
 * request with the shared downloader, and the answer comes to onRZImgDownloadCompleted. The
 * pending flag tells whether a request is still out; leaving the stage, destruction and a new
 * address all go through withdraw, which acts only while it is set.
 */
#include "RZImageSprite.h"

#include <algorithm>

#include "GameBuildSettings.h"
#include "QVGameContentProxy.h"
#include "RZImageDownloader.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/Texture.h"

using namespace engine;

RZImageSprite::~RZImageSprite() { withdraw(); }

bool RZImageSprite::init() { return ColoredNode::init(); }

void RZImageSprite::onEnter() { ColoredNode::onEnter(); }

void RZImageSprite::onExit() {
    withdraw();
    ColoredNode::onExit();
}

void RZImageSprite::withdraw() {
    if (!mPending) return;
    mPending = false;
    RZImageDownloader::Inst()->dequeueDownloadInfo(mInfo);
}

std::string RZImageSprite::photoUrl(std::string fbId) {
    // The id becomes part of an address: digits only.
    if (fbId.empty() || !std::all_of(fbId.begin(), fbId.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "";
    return std::string(GameBuildSettings::kFacebookGraphBase) + fbId + "/picture?type=square";
}

void RZImageSprite::createWithRZInfo(Node* parent, std::string url) {
    if (!parent) return;
    RZImageSprite* sprite = create();
    if (!sprite) return;
    sprite->setPosition(Point(0, 0));
    // The parent comes before the address: a refused start answers inside setUrl, and the answer
    // needs a parent.
    parent->addChild(sprite);
    sprite->setUrl(std::move(url));
}

void RZImageSprite::setUrl(std::string url) {
    // Must run before mInfo is overwritten, since the downloader finds the old request by the
    // address and owner still held there.
    withdraw();
    if (url.empty()) {
        onRZImgDownloadCompleted(nullptr, false);
        return;
    }
    mInfo.owner = this;
    mInfo.url = std::move(url);
    mInfo.target = this;
    mInfo.callback = static_cast<RZImageDownloadCallback>(&RZImageSprite::onRZImgDownloadCompleted);
    // Pending first: a refused start answers inside the call.
    mPending = true;
    RZImageDownloader::Inst()->enqueueDownloadInfo(mInfo);
}

void RZImageSprite::onRZImgDownloadCompleted(const char* url, bool ok) {
    mPending = false;
    Node* parent = getParent();
    if (!parent || !ok || !url) return;
    const std::string path = QVGameContentProxy::sharedInstance()->getFilePathFromUrl(url);
    if (path.empty()) return;
    Sprite* picture = Sprite::create(path);
    if (!picture || !picture->getTexture()) return;
    const Size texture = picture->getTexture()->getContentSize();
    // A picture without area cannot be stretched over anything.
    if (texture.width <= 0 || texture.height <= 0) return;
    picture->setAnchorPoint(Point(0, 0));
    picture->setPosition(Point(0, 0));
    addChild(picture);
    const Size box = parent->getContentSize();
    // Each axis gets its own factor, so proportions may change: a 50x50 texture in a 100x80 parent
    // is scaled by 2 and 1.6.
    picture->setScaleX(box.width / texture.width);
    picture->setScaleY(box.height / texture.height);
}
