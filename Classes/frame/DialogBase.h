#pragma once

#include <string>

#include "BlockLayer.h"
#include "DialogDimmedLayer.h"
#include "DialogTouchPriority.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

// Tags a dialog reads.
enum DialogTag {
    // The child (set in the layout file) that receives the dimmed layer.
    TAG_DIALOG_DIM_AREA = 787,
    // Set by the opener: confetti once the dialog has opened.
    TAG_DIALOG_CONGRATULATION = 1002,
    // Set by the opener: the reduced size on tablets.
    TAG_DIALOG_TABLET_SCALE = 2006,
};

// What the message dialog and the image dialog share: the members bound from
// their layout files, the steps of being shown (the darkened background, the
// fonts, the texts, the touch priority of their class and the dimmed layer
// that swallows every touch outside their buttons), the open bounce, the
// button handlers and the removal.
//
// The opener writes the listener and the final texts before adding the
// dialog; an empty text keeps the layout's own. A dialog is shown once: its
// removal drops all its children.
template <typename Self, typename Delegate>
class DialogBase : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr float kBounceDuration = 0.5f;

    engine::Ref<engine::LabelTTF> mTitleLabel;
    engine::Ref<engine::LabelTTF> mMsgLabel;
    engine::Ref<engine::LabelTTF> mBtnLabel;
    engine::Ref<engine::MenuItem> mCloseBtn;
    engine::Ref<engine::MenuItem> mClickBtn;
    // Not owned.
    Delegate* mDelegate = nullptr;
    std::string mMsgStr;
    std::string mTitleStr;
    std::string mBtnStr;
    engine::Ref<engine::LayerColor> mBlockLayer;

    ~DialogBase() override { engine::log(engine::LogLevel::Debug, kLogTag, "~Dialog()"); }

    bool init() override { return engine::ColoredNode::init(); }

    void setCloseBtnHidden(bool hidden) {
        if (mCloseBtn) mCloseBtn->setVisible(!hidden);
    }

    // Every menu below the node takes the priority, one touch at a time; a
    // menu's own children are not searched.
    static void updateMenuTouchPriority(engine::Node* node, int priority) {
        if (!node) return;
        for (engine::Node* child : node->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                menu->setTouchPriority(priority);
                menu->setTouchMode(engine::TouchMode::OneByOne);
            } else {
                updateMenuTouchPriority(child, priority);
            }
        }
    }

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override {
        LAYOUT_MEMBER(this, "mTitleLabel", engine::LabelTTF, mTitleLabel);
        LAYOUT_MEMBER(this, "mMsgLabel", engine::LabelTTF, mMsgLabel);
        LAYOUT_MEMBER(this, "mBtnLabel", engine::LabelTTF, mBtnLabel);
        LAYOUT_MEMBER(this, "mCloseBtn", engine::MenuItem, mCloseBtn);
        LAYOUT_MEMBER(this, "mClickBtn", engine::MenuItem, mClickBtn);
        LAYOUT_MEMBER(this, "mBlockLayer", engine::LayerColor, mBlockLayer);
        return false;
    }

    void onEnter() override {
        engine::ColoredNode::onEnter();
        if (mBlockLayer) mBlockLayer->addChild(BlockLayer::create());
        const char* font = Utils::getFontName();
        for (engine::Node* child : getChildren())
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) label->setFontName(font);
        showText(mTitleLabel, mTitleStr);
        showText(mMsgLabel, mMsgStr);
        showText(mBtnLabel, mBtnStr);
        const int priority = DialogTouchPriority::of<Self>().lower();
        updateMenuTouchPriority(this, priority);
        if (engine::Node* area = getChildByTag(TAG_DIALOG_DIM_AREA)) DialogDimmedLayer::addTo(area, priority + 1);
    }

    void onExit() override {
        engine::log(engine::LogLevel::Debug, kLogTag, "Dialog onexit");
        removeAllChildrenWithCleanup(true);
        engine::ColoredNode::onExit();
    }

protected:
    static constexpr const char* kLogTag = "Dialog";

    // Scales from 0 to the scale with a bounce, then calls done (when given).
    void runBounce(float scale, engine::SelCallFunc done) {
        setScale(0.f);
        engine::ActionInterval* bounce = engine::EaseBounceOut::create(engine::ScaleTo::create(kBounceDuration, scale));
        if (done)
            runAction(engine::Sequence::create(bounce, engine::CallFunc::create(this, done)));
        else
            runAction(bounce);
    }

    // The action button: the sound, then the listener with the pressed item's
    // tag. Without a listener only the sound.
    void handleClick(engine::Object* sender, void (Delegate::*clicked)(engine::Node*, int)) {
        SoundManager::sharedManager()->playFX(FX_BUTTON);
        auto* item = dynamic_cast<engine::Node*>(sender);
        if (mDelegate) (mDelegate->*clicked)(this, item ? item->getTag() : engine::Node::kInvalidTag);
    }

    // The close button: the sound, then the listener; without one the dialog
    // closes itself.
    void handleClose(void (Delegate::*closed)(engine::Node*)) {
        SoundManager::sharedManager()->playFX(FX_BUTTON);
        if (mDelegate)
            (mDelegate->*closed)(this);
        else
            removeFromParentAndCleanup(true);
    }

private:
    static void showText(engine::LabelTTF* label, const std::string& text) {
        if (label && !text.empty()) label->setString(text);
    }
};
