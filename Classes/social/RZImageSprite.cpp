#include "RZImageSprite.h"

#include "GameBuildSettings.h"
#include "Utils.h"

using namespace engine;

std::string RZImageSprite::photoUrl(const std::string& facebookId) {
    return std::string(GameBuildSettings::kFacebookGraphBase) + Utils::percentEncoded(facebookId) +
           "/picture?type=square";
}

RZImageSprite* RZImageSprite::createWithRZInfo(Node* parent, const std::string& url) {
    if (!parent) return nullptr;
    RZImageSprite* sprite = create();
    if (!sprite) return nullptr;
    sprite->mUrl = url;
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(Point(0, 0));
    parent->addChild(sprite);
    return sprite;
}
