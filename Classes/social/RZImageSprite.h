#pragma once

#include <string>

#include "engine/nodes/Sprite.h"

namespace engine {
class Node;
}

// A picture downloaded from an address and scaled to fill its parent.
// Interim: the node keeps the address and stays empty; the download and the
// scaling come with the full class, which replaces this one.
class RZImageSprite : public engine::Sprite {
public:
    static RZImageSprite* create() { return engine::createAutoreleased<RZImageSprite>(); }

    // The public square profile picture of a Facebook user. The id is
    // percent-encoded, so a malformed one cannot change the address.
    static std::string photoUrl(const std::string& facebookId);
    // Adds the picture node for the address at the parent's origin and
    // answers it; null (and nothing added) without a parent.
    static RZImageSprite* createWithRZInfo(engine::Node* parent, const std::string& url);

    const std::string& getUrl() const { return mUrl; }

private:
    std::string mUrl;
};
