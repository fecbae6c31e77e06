#pragma once

#include <string>

#include "BaseLayer.h"
#include "FBDelegate.h"
#include "NativeBridge.h"
#include "PlayerAPIDelegate.h"
#include "QVGamePatcher.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItem.h"

// The title screen ("ui/ui_intro.ccbi"): it runs the content patcher, loads
// the catalogue and the save data, registers the player with the player
// server and sets up the chat; once the server has answered the title slides
// into view and its start button leads to the main menu.
class IntroLayer : public BaseLayer,
                   public engine::SelectorResolver,
                   public engine::MemberAssigner,
                   public QVGamePatcherHandler,
                   public FBDelegate,
                   public NativeBridgeDelegate,
                   public PlayerAPIDelegate {
public:
    static constexpr const char* kRealm = "facebook_tumbleroo";
    static constexpr int kStartLabelTag = 999;
    static constexpr int kLoadingZOrder = 15;

    static IntroLayer* create();

    void onEnter() override;
    void onExit() override;
    // The exit question.
    void onBackBtnClicked() override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void confirmPermissions(bool granted) override;
    void onRequestSocialWarn() override;
    void fbPlayerRegisterFail() override;
    void fetchFriendInfoFinished() override;

    // The answer stays valid until the next question.
    const char* onQVPatcherCheckToBeUpdatedFile(const char* text) override;
    void onQVPatcherEventPopupClosed(bool closed) override;
    void onQVPatcherPatchComplete() override;
    void onQVPatcherDownloadStatus(float percent) override;
    void onQVPatcherFirstTimeAppInstall() override;

    void fbLoginCallback(bool ok, const std::string& error) override;
    void fbUserDetailCallback(bool ok, FacebookUser user) override;
    void getMetaDataFinished(bool ok) override;

    void onStart(engine::Object* sender);
    void onFacebook(engine::Object* sender);
    void onFacebookLogout(engine::Object* sender);

    bool canStart() const { return mCanStart; }
    engine::Node* getLoadingView() const { return mLoadingView; }
    engine::MenuItemImage* getStartButton() const { return mBtnStart; }

private:
    void startPatch();
    void removeLoadingViewAndStartIntroAni();
    void refilteringUserName();
    void startIntro();
    void switchToMain();
    void removeRatingPicture(engine::Node* picture);
    void removeLoadingView();
    void showLoadingView(float x, float y);
    // The start button's picture, x position and centred label.
    void placeStartButton(float x);

    bool mCanStart = false;
    engine::Ref<engine::Node> mLoadingView;
    engine::Ref<engine::Sprite> mFBTextBox;
    engine::Ref<engine::LabelTTF> mFBTextLabel;
    engine::Ref<engine::MenuItemImage> mBtnFacebook;
    engine::Ref<engine::MenuItemImage> mBtnFacebookLogout;
    engine::Ref<engine::MenuItemImage> mBtnStart;
    bool mIntroStarted = false;
    bool mAwaitingFirstMetaData = false;
};
