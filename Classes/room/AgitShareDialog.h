#pragma once

#include <string>

#include "AgitShareDialogDelegate.h"
#include "QVGameMsgBox.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItem.h"

// The kind of a room share.
enum AgitShareType {
    SHARE_NEW_VISITOR = 0,
    SHARE_NEW_GIFT = 1,
    SHARE_PHOTO = 2,
    SHARE_GIFT = 3,
};

// The room's share dialog ("ui/ui_myroom_share.ccbi"): posts a new visitor,
// a gift or a room photo to Facebook, Twitter or KakaoStory. A missing
// Facebook or Twitter app is offered for installing instead. A share that is
// handed over is logged, told to the delegate (which pays the reward for a
// new visitor or a new gift) and closes the dialog; whether the post was made
// is never known.
class AgitShareDialog : public engine::ColoredNode,
                        public engine::SelectorResolver,
                        public engine::MemberAssigner,
                        public QVGameMsgBoxHandler {
public:
    static constexpr int kTag = 9876;
    static constexpr int AGIT_SHARE_MSGBOX_INSTALL = 5006;
    static constexpr int kFacebookBtnTag = 100;
    static constexpr int kTwitterBtnTag = 101;
    static constexpr int kKakaoBtnTag = 102;
    static constexpr int kBlockNodeTag = 999;
    static constexpr int kTouchPriority = -1000;

    static AgitShareDialog* create() { return engine::createAutoreleased<AgitShareDialog>(); }
    ~AgitShareDialog() override;

    virtual int getDialogType() { return mDialogType; }
    virtual void setDialogType(int type);
    virtual std::string getFilePath() { return mFilePath; }
    virtual void setFilePath(std::string path);
    virtual std::string getUid() { return mUid; }
    virtual void setUid(std::string uid) { mUid = std::move(uid); }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void onClick(engine::Object* sender);
    void onClose(engine::Object* sender);
    void onQVGameMsgBoxResult(int tag, int button) override;
    static void updateMenuTouchPriority(engine::Node* node, int priority);

    // The share-image base of KakaoStory posts and the link every post ends in.
    static std::string shareImageBase();
    static std::string shareLink();

    // ---- for tests ----
    engine::Sprite* getPicture() const { return mPicture; }
    engine::LabelTTF* getTitleLabel() const { return mTitleLabel; }
    engine::LabelTTF* getSubtitleLabel() const { return mSubtitleLabel; }
    engine::Sprite* getLightImage() const { return mLightImage; }
    engine::Sprite* getPhotoFrame() const { return mPhotoFrame; }
    engine::LabelTTF* getFBBtnTitle() const { return mFBBtnTitle; }
    engine::LabelTTF* getTWBtnTitle() const { return mTWBtnTitle; }
    engine::LabelTTF* getKABtnTitle() const { return mKABtnTitle; }
    engine::MenuItem* getKakaoBtn() const { return mKakaoBtn; }
    const std::string& getShareImageName() const { return mShareImageName; }

    // Not owned; set by the creator for SHARE_NEW_VISITOR and SHARE_NEW_GIFT only.
    AgitShareDialogDelegate* delegate = nullptr;

private:
    // The post's text: the type's message with its argument, two line breaks
    // and the share link.
    std::string postText();
    // The picture posted to Facebook or Twitter for types 0, 1 and 3.
    std::string shareImageNameOf() const;

    std::string mFilePath;
    engine::Ref<engine::Sprite> mPicture;
    engine::Ref<engine::LabelTTF> mTitleLabel;
    engine::Ref<engine::LabelTTF> mSubtitleLabel;
    engine::Ref<engine::Sprite> mLightImage;
    engine::Ref<engine::Sprite> mPhotoFrame;
    engine::Ref<engine::LabelTTF> mFBBtnTitle;
    engine::Ref<engine::LabelTTF> mTWBtnTitle;
    engine::Ref<engine::LabelTTF> mKABtnTitle;
    engine::Ref<engine::MenuItem> mKakaoBtn;
    int mMissingAppTarget = 0;
    int mDialogType = -1;
    std::string mUid;
    std::string mShareImageName;
    engine::Ref<engine::LayerColor> mBlockLayer;
};
