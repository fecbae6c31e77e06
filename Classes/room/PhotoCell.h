#pragma once

#include <string>

#include "PhotoCellDelegate.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

// One photo slot of the visitor detail ("ui/ui_myroom_photo_cell.ccbi"): the
// photo where node 803 stands, its date and time in label 801, and button
// 802, which offers the photo for sharing.
class PhotoCell : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr int kDateTag = 801;
    static constexpr int kButtonTag = 802;
    static constexpr int kPhotoPlaceTag = 803;
    static constexpr int kPhotoZOrder = 2;
    static constexpr float kScrollTolerance = 30.f;

    static PhotoCell* create() { return engine::createAutoreleased<PhotoCell>(); }

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    virtual std::string getUid() { return mUid; }
    virtual void setUid(std::string uid) { mUid = std::move(uid); }
    // Shows the photo file of that name from the picture folder, when it is
    // there, with the date and time its name holds.
    void setFileName(std::string name);
    void setClickEnabled(bool enabled);
    void onClick(engine::Object* sender);

    const std::string& getFileName() const { return mFileName; }
    bool hasPhoto() const { return mHasPhoto; }
    // "YYYY-MM-DD\thh:mm:ss" from a name ending in "_" + 14 digits + ".png",
    // else "".
    static std::string dateTextOf(const std::string& name);

    // Not owned; set by the visitor detail.
    PhotoCellDelegate* mDelegate = nullptr;

private:
    std::string mUid;
    std::string mFileName;
    bool mHasPhoto = false;
};
