/*
 * Presents a room event, such as a visitor, a gift or a photo, and shares it to Facebook, Twitter
 * or KakaoStory. setDialogType has to run before setFilePath, which loads the picture according to
 * the type, and mUid selects the visitor named in the post and the shared image. onClick shares,
 * logs the click, tells the delegate and hands the dialog to MyRoomLayer::removeLater. If the
 * Facebook or Twitter app is missing, it opens a message box instead and the dialog stays, with
 * the answer arriving in onQVGameMsgBoxResult.
 */
#include "AgitShareDialog.h"

#include "BlockLayer.h"
#include "DataManager.h"
#include "Dialog.h"
#include "GameBuildSettings.h"
#include "MyRoomLayer.h"
#include "QVGameAppLaunch.h"
#include "QVGameKakaoLink.h"
#include "QVGameWebLog.h"
#include "ShareHelper.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

constexpr const char* kLogTag = "AgitShareDialog";
const int kRewardLabelTags[] = {5001, 5000, 5002};
// The same tag is in both lists, so this label still gets its reward text before it is hidden.
constexpr int kKakaoRewardLabelTag = 5002;
constexpr int kKakaoRewardNodeTag = 5003;
// Contains the three reward label tags as well, so hiding this list also removes the amounts.
const int kRewardNodeTags[] = {5001, 5000, 5002, 5005, 5004, 5003};
constexpr float kTitleX = 280.f;
const Point kFramePictureAt(-220, -60);
const Point kPhotoAt(-216, -41);
const Point kBlockLayerAt(-568, -320);
constexpr float kBounceSeconds = 0.5f;

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

void hide(Node* node) {
    if (node) node->setVisible(false);
}

bool storyInstalled() { return QVGameKakaoLink::sharedInstance()->isStoryInstalled(); }

// These names go into the web log; an unknown type is logged as an empty string.
const char* typeName(int type) {
    switch (type) {
        case SHARE_NEW_VISITOR: return "share_new_visitor";
        case SHARE_NEW_GIFT: return "share_new_gift";
        case SHARE_PHOTO: return "share_photo";
        case SHARE_GIFT: return "share_gift";
        default: return "";
    }
}

}  // namespace

AgitShareDialog::~AgitShareDialog() { log(LogLevel::Debug, kLogTag, "~AgitShareDialog()"); }

// Ends in a slash, so a file name can be appended directly.
std::string AgitShareDialog::shareImageBase() {
    return std::string(GameBuildSettings::kShareContentHost) + "/appdata/tumbleroo/resources/agit/";
}

std::string AgitShareDialog::shareLink() { return std::string(GameBuildSettings::kShareLinkHost) + "/L/142"; }

// Fills in the texts and hides what the type does not use. Nothing in this class makes a hidden
// node visible again, so this is a one-time setup for each dialog. An unknown type gets an empty
// title and keeps its reward parts.
void AgitShareDialog::setDialogType(int type) {
    mDialogType = type;
    const int reward = DataManager::sharedManager()->getAgitShareReward();
    // A reward of 5 reads "x5". A tag that is absent or belongs to something other than a label is
    // skipped by the cast.
    for (int tag : kRewardLabelTags)
        if (auto* label = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, tag)))
            label->setString(Utils::stringFormat("x%d", reward));
    if (!storyInstalled()) {
        hide(Utils::getChildByTagRecursive(this, kKakaoRewardLabelTag));
        hide(Utils::getChildByTagRecursive(this, kKakaoRewardNodeTag));
    }

    std::string title;
    Node* noRewardMember = nullptr;
    bool noReward = false;
    switch (type) {
        case SHARE_NEW_VISITOR:
            title = localized("title_agit_share_new_visitor");
            hide(mPhotoFrame);
            break;
        case SHARE_NEW_GIFT:
        case SHARE_GIFT:
            title = localized("title_agit_share_new_gift");
            hide(mPhotoFrame);
            // Both gift types share a title, but SHARE_GIFT offers no reward, so the subtitle that
            // mentions it is hidden too.
            if (type == SHARE_GIFT) {
                noReward = true;
                noRewardMember = mSubtitleLabel;
            }
            break;
        case SHARE_PHOTO:
            title = localized("title_agit_share_photo");
            hide(mSubtitleLabel);
            hide(mLightImage);
            hide(mKABtnTitle);
            noReward = true;
            // Photos are not offered to KakaoStory: its button goes along with the reward parts.
            noRewardMember = mKakaoBtn;
            break;
        default:
            break;
    }
    if (noReward) {
        hide(noRewardMember);
        for (int tag : kRewardNodeTags) hide(Utils::getChildByTagRecursive(this, tag));
        // With the reward parts hidden, the button titles move to one common x position.
        for (LabelTTF* label : {mTWBtnTitle.get(), mFBBtnTitle.get(), mKABtnTitle.get()})
            if (label) label->setPositionX(kTitleX);
    }
    if (mTitleLabel) mTitleLabel->setString(title);
    if (mSubtitleLabel) mSubtitleLabel->setString(Utils::formatLocalized(localized("subtitle_agit_share"), reward));
}

// A visitor or gift picture is a sprite frame name, while a photo is a file on disk that is first
// resolved to its path. With a type that is not set or not known, no picture is loaded.
void AgitShareDialog::setFilePath(std::string path) {
    mFilePath = std::move(path);
    Sprite* picture = nullptr;
    if (mDialogType == SHARE_NEW_VISITOR || mDialogType == SHARE_NEW_GIFT || mDialogType == SHARE_GIFT) {
        picture = Sprite::createWithSpriteFrameName(mFilePath);
        if (picture) picture->setPosition(kFramePictureAt);
    } else if (mDialogType == SHARE_PHOTO) {
        const std::string file = Utils::getFilePathForFileName(mFilePath);
        picture = file.empty() ? nullptr : Sprite::create(file);
        if (picture) picture->setPosition(kPhotoAt);
    }
    // On a failed load the picture already shown stays; the old one is removed only once its
    // replacement exists.
    if (!picture) return;
    if (mPicture) mPicture->removeFromParentAndCleanup(true);
    mPicture = picture;
    addChild(picture);
}

void AgitShareDialog::onEnter() {
    ColoredNode::onEnter();
    setTag(kTag);
    if (Node* holder = Utils::getChildByTagRecursive(this, kBlockNodeTag)) {
        BlockLayer* block = BlockLayer::create();
        block->setPosition(kBlockLayerAt);
        holder->addChild(block);
    }
    Utils::changeAllLabelFontRecursive(this);
    updateMenuTouchPriority(this, kTouchPriority);
    for (LabelTTF* label : {mFBBtnTitle.get(), mTWBtnTitle.get(), mKABtnTitle.get()})
        if (label) label->setString(localized("share"));
    // Covers the button and its title; setDialogType hides the KakaoStory reward parts for the
    // same reason.
    if (!storyInstalled()) {
        hide(mKABtnTitle);
        hide(mKakaoBtn);
    }
}

void AgitShareDialog::onEnterTransitionDidFinish() {
    ColoredNode::onEnterTransitionDidFinish();
    // Starts from nothing and bounces up to full size in half a second. This waits for the end of
    // the transition, so the bounce does not run during it.
    setScale(0);
    runAction(EaseBounceOut::create(ScaleTo::create(kBounceSeconds, 1.f)));
}

// Leaving the scene is final. The children are removed and the members pointing at them are
// cleared, and onEnter does not build them again, so a dialog cannot be reused after this.
void AgitShareDialog::onExit() {
    log(LogLevel::Debug, kLogTag, "AgitShareDialog onexit");
    removeAllChildrenWithCleanup(true);
    mPicture = nullptr;
    mTitleLabel = nullptr;
    mSubtitleLabel = nullptr;
    mLightImage = nullptr;
    mPhotoFrame = nullptr;
    mFBBtnTitle = nullptr;
    mTWBtnTitle = nullptr;
    mKABtnTitle = nullptr;
    mKakaoBtn = nullptr;
    mBlockLayer = nullptr;
    ColoredNode::onExit();
}

SelMenuHandler AgitShareDialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClick", AgitShareDialog::onClick);
    LAYOUT_MENU_SELECTOR(this, "onClose", AgitShareDialog::onClose);
    return nullptr;
}

bool AgitShareDialog::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mTitleLabel", LabelTTF, mTitleLabel);
    LAYOUT_MEMBER(this, "mSubtitleLabel", LabelTTF, mSubtitleLabel);
    LAYOUT_MEMBER(this, "mLightImage", Sprite, mLightImage);
    LAYOUT_MEMBER(this, "mPhotoFrame", Sprite, mPhotoFrame);
    LAYOUT_MEMBER(this, "mFBBtnTitle", LabelTTF, mFBBtnTitle);
    LAYOUT_MEMBER(this, "mTWBtnTitle", LabelTTF, mTWBtnTitle);
    LAYOUT_MEMBER(this, "mKABtnTitle", LabelTTF, mKABtnTitle);
    LAYOUT_MEMBER(this, "mKakaoBtn", MenuItem, mKakaoBtn);
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    return false;
}

void AgitShareDialog::updateMenuTouchPriority(Node* node, int priority) {
    Dialog::updateMenuTouchPriority(node, priority);
}

// ---- sharing ----

std::string AgitShareDialog::shareImageNameOf() const {
    // With uid "42" a new visitor gives "agit_share_friend_42.png" and a gift
    // "agit_share_present_42.png". Both callers leave photos out, as those have a file of their
    // own.
    if (mDialogType == SHARE_NEW_VISITOR) return "agit_share_friend_" + mUid + ".png";
    return "agit_share_present_" + mUid + ".png";
}

std::string AgitShareDialog::postText() {
    // The visitor may be null, for example when the uid is no longer known; the post is then made
    // with an empty name.
    RoomVisitor* visitor = DataManager::sharedManager()->getRoomVisitorByUid(mUid);
    std::string message;
    switch (mDialogType) {
        case SHARE_NEW_VISITOR:
            message = Utils::formatLocalized(localized("msg_agit_share_friend"), visitor ? visitor->name : "");
            break;
        case SHARE_NEW_GIFT:
        case SHARE_GIFT:
            message = Utils::formatLocalized(localized("msg_agit_share_gift"), visitor ? visitor->reward_name : "");
            break;
        case SHARE_PHOTO:
            message = Utils::formatLocalized(localized("msg_agit_share_photo"), visitor ? visitor->name : "");
            break;
        default:
            break;
    }
    // The link follows after a blank line for every type, so even an unknown type posts the link.
    return message + "\n\n" + shareLink();
}

void AgitShareDialog::onClick(Object* sender) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    auto* button = dynamic_cast<Node*>(sender);
    // A sender that is not a node gets the invalid tag. A tag that matches no button shares
    // nothing, yet the click is still logged with an empty platform and the dialog still closes.
    const int tag = button ? button->getTag() : Node::kInvalidTag;
    const char* platform = "";
    if (tag == kFacebookBtnTag || tag == kTwitterBtnTag) {
        platform = tag == kFacebookBtnTag ? "facebook" : "twitter";
        const int target = tag == kFacebookBtnTag ? kShareTargetFacebook : kShareTargetTwitter;
        if (!ShareHelper::sharedInstance()->checkShareTarget(target)) {
            // Remembered because the answer comes in a later call, which has to know which app to
            // install.
            mMissingAppTarget = target;
            const std::string title = localized("notice");
            const std::string message =
                localized(tag == kFacebookBtnTag ? "msg_facebook_not_installed" : "msg_twitter_not_installed");
            const std::string ok = localized("ok");
            const std::string install = localized("btn_install");
            QVGameMsgBox::sharedInstance()->show(this, AGIT_SHARE_MSGBOX_INSTALL, title.c_str(), message.c_str(),
                                                 ok.c_str(), install.c_str(), nullptr);
            // Leaves before the log and the delegate call, so a press without the app does not
            // count as a share and can be repeated after installing.
            return;
        }
        std::string imagePath;
        if (mDialogType == SHARE_PHOTO) {
            imagePath = Utils::getFilePathForFileName(mFilePath);
        } else {
            // The uid becomes part of a file name: one that could leave the
            // picture folder shares nothing.
            if (!Utils::isSafeNamePart(mUid)) {
                log(LogLevel::Warn, kLogTag, "no share picture for visitor \"%s\"", mUid.c_str());
                return;
            }
            // Sharing takes a file path, so the bundled picture is first saved under the same name
            // and then looked up. If the resource cannot be loaded, the save is skipped and the
            // path depends on what the lookup finds.
            mShareImageName = shareImageNameOf();
            if (Sprite* picture = Sprite::create("ccbResources/" + mShareImageName))
                Utils::saveSpriteToFile(picture, mShareImageName);
            imagePath = Utils::getFilePathForFileName(mShareImageName);
        }
        ShareHelper::sharedInstance()->shareImage(target, imagePath, postText(), nullptr);
    } else if (tag == kKakaoBtnTag) {
        platform = "kakakostory";
        // The button is hidden without KakaoStory; a press that still comes
        // posts nothing and so earns nothing.
        if (!storyInstalled()) return;
        const std::string description = localized("kakao_post_desc");
        const std::string appName = localized("appname");
        const std::string postTitle = localized("kakao_post_title");
        std::string address;
        // Only the file name is encoded, so special characters in the uid do not break the address
        // while the slashes of the base stay intact. A photo leaves the address empty, as it has
        // no picture under that base.
        if (mDialogType != SHARE_PHOTO) address = shareImageBase() + Utils::percentEncoded(shareImageNameOf());
        const std::string text = postText();
        QVGameKakaoLink* kakao = QVGameKakaoLink::sharedInstance();
        kakao->setStoryUrlInfo(appName.c_str(), postTitle.c_str(), address.c_str(), "website");
        kakao->openStoryLink(text.c_str(), description.c_str());
    }
    // The arguments are name and value pairs, closed by a null pointer.
    QVGameWebLog::sharedInstance()->log("agit_share", "type", typeName(mDialogType), "platform", platform, nullptr);
    // Reports that a share was started; nothing here waits for the outcome of the post.
    if (delegate) delegate->onAgitShareDialogClicked();
    MyRoomLayer::removeLater(this);
}

void AgitShareDialog::onQVGameMsgBoxResult(int tag, int button) {
    // Button 1 is the second one, "install"; the first, "ok", only dismisses the box. The tag
    // check ignores answers to other message boxes.
    if (tag != AGIT_SHARE_MSGBOX_INSTALL || button != 1) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // onClick stores only the Facebook or Twitter target before showing the box, so anything other
    // than Facebook means Twitter here.
    const std::string package = mMissingAppTarget == kShareTargetFacebook ? "com.facebook.katana" : "com.twitter.android";
    QVGameAppLaunch::AppLaunchInfo info;
    info.market = "googlemarket";
    info.pkgName = package;
    info.urlScheme = package;
    info.appId = package;
    QVGameAppLaunch::sharedInstance()->installApp(info);
}

// Unlike a share, closing neither logs nor tells the delegate.
void AgitShareDialog::onClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    MyRoomLayer::removeLater(this);
}
