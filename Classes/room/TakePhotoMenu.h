#pragma once

#include <map>
#include <string>

#include "TakePhotoMenuDelegate.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

// The take-photo menu ("ui/ui_myroom_take_photo.ccbi"), over the room: one
// marker on each visitor; a chosen marker shows the capture frame on that
// visitor, which the room's touches drag and tap. The menu only keeps the
// frame; the room takes the photo.
class TakePhotoMenu : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr int kMarkerMenuTag = 1110;
    static constexpr float kNarrowRatio = 1.775f;
    static constexpr float kMaxX = 448.f;
    static constexpr float kMinY = -200.f;
    static constexpr float kMaxY = 150.f;

    static TakePhotoMenu* create() { return engine::createAutoreleased<TakePhotoMenu>(); }

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    // One marker per visitor uid, on that visitor (positions in the space
    // the menu itself is placed in).
    void setInitialPoints(std::map<std::string, engine::Point> points);
    void onSelectTarget(engine::Object* sender);
    // The frame's area in world (design) coordinates.
    engine::Rect getCurrentCaptureRect();
    // Moves the frame by delta in the menu's own space, kept inside its bounds.
    void moveCapturePoint(engine::Point delta);
    void takeScreenCapture();
    static void updateMenuTouchPriority(engine::Node* node, int priority);

    const std::string& getTargetUid() const { return mTargetUid; }
    bool isTargetChosen() const { return mTargetChosen; }
    float getSideMargin() const { return mSideMargin; }
    engine::Sprite* getSelectBox() const { return mSelectBox; }

    // Not owned; set by the room.
    TakePhotoMenuDelegate* mDelegate = nullptr;

private:
    engine::Ref<engine::LayerColor> mBlockLayer;
    std::string mTargetUid;
    engine::Ref<engine::Sprite> mSelectBox;
    float mSideMargin = 0.f;
    bool mTargetChosen = false;
};
