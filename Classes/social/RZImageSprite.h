#pragma once

#include <string>

#include "RZImageDownloadInfo.h"
#include "engine/nodes/Node.h"

// A picture from an address, stretched over its parent once downloaded. It
// asks the one-at-a-time downloader and withdraws its request when it leaves
// the stage or is destroyed first, so it is never called back after that.
class RZImageSprite : public engine::ColoredNode {
public:
    static RZImageSprite* create() { return engine::createAutoreleased<RZImageSprite>(); }
    ~RZImageSprite() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The public square profile picture of a Facebook user; "" for an id
    // that is not all ASCII digits (nothing is then asked).
    static std::string photoUrl(std::string fbId);
    // Adds a new sprite for the address to the parent, at its origin; with
    // no parent nothing is made.
    static void createWithRZInfo(engine::Node* parent, std::string url);

    // An empty address ends at once as a failed download.
    void setUrl(std::string url);
    void onRZImgDownloadCompleted(const char* url, bool ok);

    const std::string& getUrl() const { return mInfo.url; }
    bool isPending() const { return mPending; }

private:
    void withdraw();

    RZImageDownloadInfo mInfo;
    bool mPending = false;
};
