/*
 * Runs the title screen from patching to the main menu as a chain of callbacks. onEnter starts the
 * patcher; its completion loads the game data and registers the player; the metadata answer takes
 * the loading view away and slides the layer in; native prompts follow, and then the play button
 * works. The layer makes itself the delegate of each service before it asks that service for
 * something, so the answers come back here. mLoadingView doubles as a lock: while it is set, the
 * play, login and logout buttons do nothing.
 */
#include "IntroLayer.h"

#include <string>

#include "AdmobManager.h"
#include "AppDelegate.h"
#include "DataManager.h"
#include "FBManager.h"
#include "GameBuildSettings.h"
#include "IntroScene.h"
#include "JsonTreeConverter.h"
#include "MainMenuScene.h"
#include "MsgBoxId.h"
#include "NoloTransition_CrossFade.h"
#include "NoloUtil.h"
#include "PlayerAPIManager.h"
#include "QVChatManager.h"
#include "QVGameIServiceAPI.h"
#include "QVGameKakaoLink.h"
#include "QVGameMsgBox.h"
#include "QVGameProperty.h"
#include "QVGameWebLog.h"
#include "SoundManager.h"
#include "StringUtil.h"
#include "Utils.h"
#include "strutil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/layout/AnimationManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Alert.h"

using namespace engine;

namespace {

constexpr const char* kTag = "IntroLayer";
constexpr const char* kLayoutLoading = "ui/ui_loading.ccbi";
constexpr const char* kStartFrame = "btn_intro_play.png";
constexpr const char* kRatingPicture = "ccbResources/intro_grb.png";
constexpr const char* kFBUserKey = "FB_CURRENT_USER_ID";
constexpr const char* kLocalPushKey = "local_push_added";
constexpr const char* kCheckedSocialProperty = "has_checked_eligible_social";
constexpr const char* kChatOnProperty = "prop_setting_chat_on";
constexpr float kCentreX = 568.f;
// The layer starts one layer height below its place, so what must be visible then is set higher.
// With a layer 640 high, 960 - 640 = 320, which is kScreenCentreY.
constexpr float kTitleCentreY = 960.f;
constexpr float kScreenCentreY = 320.f;
constexpr float kStartX = 480.f;
// Logged in, the play button stands 130 further right than kStartX, as the logout button is shown
// too.
constexpr float kStartXLoggedIn = 610.f;
constexpr int kRatingZOrder = 5;

// The answer to the patcher's last question; kept for the whole process so the
// pointer handed back stays valid until the next question.
std::string& iconAnswer() {
    static std::string answer;
    return answer;
}

// Text of a field, "" when it is missing or not text (downloaded data).
std::string textField(Dictionary* entry, const char* key) {
    auto* text = dynamic_cast<String*>(entry->objectForKey(key));
    return text ? text->str() : std::string();
}

using strutil::contains;

// Appends the icons of the applicable cross-promotion entries, each followed
// by ",". The downloaded text is checked at every step: a part of the wrong
// kind ends the search or skips the entry, never a crash.
void collectIcons(const char* text, const std::string& language, std::string& answer) {
    // Expects "cpc_ad.v2" to hold "order", a list of uids, and "data", the entries by uid. The
    // icons come out in the sequence of "order"; a uid without an entry is skipped.
    JsonTreeConverter* converter = JsonTreeConverter::sharedConverter();
    Dictionary* root = converter->dictionaryFrom(text ? text : "", nullptr);
    if (!root) return;
    auto* section = dynamic_cast<Dictionary*>(root->objectForKey("cpc_ad.v2"));
    if (!section) return;
    auto* order = dynamic_cast<Array*>(section->objectForKey("order"));
    auto* data = dynamic_cast<Dictionary*>(section->objectForKey("data"));
    if (!order || !data) return;
    for (Object* item : *order) {
        auto* uid = dynamic_cast<String*>(item);
        if (!uid) continue;
        auto* entry = dynamic_cast<Dictionary*>(data->objectForKey(uid->str()));
        if (!entry) continue;
        const std::string include = textField(entry, "lang_include");
        const std::string exclude = textField(entry, "lang_exclude");
        const std::string os = textField(entry, "os");
        // An empty language list sets no limit. With the language "ja", an include list of "ko,en"
        // drops the entry, and so does an exclude list that contains "ja".
        if (!include.empty() && !contains(include, language)) continue;
        if (!exclude.empty() && contains(exclude, language)) continue;
        // Unlike the language lists this field is required: an entry that does not name android is
        // dropped.
        if (!contains(os, "android")) continue;
        if (auto* icon = dynamic_cast<Dictionary*>(entry->objectForKey("icon"))) {
            answer += converter->strFrom(icon);
            answer += ",";
        }
    }
}

void removeAll(std::string& text, char c) {
    std::string kept;
    kept.reserve(text.size());
    for (char ch : text)
        if (ch != c) kept += ch;
    text.swap(kept);
}

bool isKorean() { return NoloUtil::getCurrentLanguageCode() == "ko"; }

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

LabelTTF* makeButtonLabel(const char* key) {
    LabelTTF* label = LabelTTF::create(localized(key), Utils::getFontName(), 40, Size(), TextAlignment::Center,
                                       VerticalTextAlignment::Center);
    if (label) label->setColor(Color3B(255, 255, 255));
    return label;
}

Point centreOf(Node* node) {
    const Size& size = node->getContentSize();
    return Point(size.width / 2, size.height / 2);
}

}  // namespace

IntroLayer* IntroLayer::create() { return createAutoreleased<IntroLayer>(); }

void IntroLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
    // Lowers the layer out of view; removeLoadingViewAndStartIntroAni later moves it into place.
    setPositionY(-getContentSize().height);

    QVGamePatcher::sharedInstance()->setHandlerImpl(this);
    SoundManager::sharedManager()->playBG(BG_LOBBY, true);
    FBManager::sharedManager()->setDelegate(this);
    QVGameIServiceAPI::sharedInstance()->setUseLocalMeta(false);

    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist");
    for (Node* child : getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) label->setFontName(Utils::getFontName());

    // The loading view still blocks play at this point, and startIntro closes the flag again for
    // the time of the native prompts.
    mCanStart = true;

    if (mBtnFacebook) {
        if (LabelTTF* label = makeButtonLabel("title_fb_connect")) {
            label->setPosition(centreOf(mBtnFacebook));
            mBtnFacebook->addChild(label);
        }
    }
    if (mBtnFacebookLogout) {
        if (LabelTTF* label = makeButtonLabel("logout")) {
            const Size& size = mBtnFacebookLogout->getContentSize();
            label->setPosition(Point(size.width / 2 + 20, size.height / 2));
            mBtnFacebookLogout->addChild(label);
        }
    }
    if (mBtnStart) {
        if (LabelTTF* label = makeButtonLabel("title_play")) {
            label->setPosition(centreOf(mBtnStart));
            // The tag lets placeStartButton find the label again, so the label must be added
            // before that call.
            mBtnStart->addChild(label, 2, kStartLabelTag);
        }
    }
    if (mFBTextLabel) mFBTextLabel->setString(localized("msg_fb_connect"));

    // The Facebook parts start hidden; a successful login shows the logout button.
    if (mBtnFacebook) mBtnFacebook->setVisible(false);
    if (mFBTextLabel) mFBTextLabel->setVisible(false);
    if (mFBTextBox) mFBTextBox->setVisible(false);
    if (mBtnFacebookLogout) mBtnFacebookLogout->setVisible(false);
    placeStartButton(kStartX);

    // These two flags make the slide and the restored login happen once per entry, although the
    // answers that lead to them can arrive more than once.
    mIntroStarted = false;
    mAwaitingFirstMetaData = true;

    if (isKorean()) {
        if (Sprite* picture = Sprite::create(kRatingPicture)) {
            picture->setPosition(Point(kCentreX, kTitleCentreY));
            addChild(picture, kRatingZOrder);
            // The picture stays for 2 seconds and fades for 0.3; removeRatingPicture then starts
            // the patch.
            picture->runAction(Sequence::create(DelayTime::create(2.f), FadeTo::create(0.3f, 0),
                                                CallFuncN::create(this, selCallFuncN(&IntroLayer::removeRatingPicture))));
            // Without this return the patch would be started here and a second time by
            // removeRatingPicture.
            return;
        }
        log(LogLevel::Warn, kTag, "no rating picture %s", kRatingPicture);
    }
    startPatch();
}

void IntroLayer::onExit() {
    // The slide and the picture's fade end in callbacks on this layer, so pending actions are
    // stopped before the children go.
    unscheduleAllSelectors();
    stopAllActions();
    removeAllChildrenWithCleanup(true);
    BaseLayer::onExit();
}

void IntroLayer::removeRatingPicture(Node* picture) {
    if (picture) picture->removeFromParentAndCleanup(true);
    startPatch();
}

void IntroLayer::placeStartButton(float x) {
    if (!mBtnStart) return;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(kStartFrame))
        mBtnStart->setNormalSpriteFrame(frame);
    mBtnStart->setPositionX(x);
    // The new frame may have another size, so the label is centred anew on the button.
    if (Node* label = mBtnStart->getChildByTag(kStartLabelTag)) label->setPosition(centreOf(mBtnStart));
}

void IntroLayer::showLoadingView(float x, float y) {
    // If the layout cannot be read the field is null, and the buttons are then not locked.
    mLoadingView = Utils::readNodeFromLayoutFile(kLayoutLoading, x, y);
    if (mLoadingView) addChild(mLoadingView, kLoadingZOrder);
}

void IntroLayer::removeLoadingView() {
    if (!mLoadingView) return;
    mLoadingView->removeFromParentAndCleanup(true);
    // Clearing the field opens the buttons again and makes a second call harmless.
    mLoadingView = nullptr;
}

void IntroLayer::startPatch() {
    showLoadingView(kCentreX, kTitleCentreY);
    QVGamePatcher::sharedInstance()->initPatcher(Utils::getCmsId().c_str(), Utils::getAppId().c_str());
    const char* story = QVGameKakaoLink::sharedInstance()->isStoryInstalled() ? "i" : "n";
    QVGameWebLog::sharedInstance()->log("ainst", "ks", story, nullptr);
}

const char* IntroLayer::onQVPatcherCheckToBeUpdatedFile(const char* text) {
    // The reference is to the static text, so the pointer returned below outlives this call.
    std::string& answer = iconAnswer();
    answer.clear();
    collectIcons(text, NoloUtil::getCurrentLanguageCode(), answer);
    // Drops the comma after the last icon: "{a},{b}," becomes "{a},{b}" and is then wrapped as
    // "[{a},{b}]". The test is needed because pop_back on an empty string is undefined.
    if (!answer.empty()) answer.pop_back();
    if (!answer.empty()) {
        removeAll(answer, '\t');
        removeAll(answer, '\n');
        answer = "[" + answer + "]";
    } else {
        answer = "[]";
    }
    return answer.c_str();
}

void IntroLayer::onQVPatcherEventPopupClosed(bool) {}

void IntroLayer::onQVPatcherDownloadStatus(float percent) {
    log(LogLevel::Debug, kTag, "-------- %f %%", static_cast<double>(percent));
}

void IntroLayer::onQVPatcherFirstTimeAppInstall() {}

void IntroLayer::onQVPatcherPatchComplete() {
    DataManager* data = DataManager::sharedManager();
    const std::string config = QVGamePatcher::sharedInstance()->getListConfig();
    if (!config.empty()) {
        // The downloaded settings are read first, then migrated, and the player's saved data is
        // loaded after them.
        data->parseGameDataFromJSON(config.c_str());
        data->dataMigrationToGameProperty();
        data->loadUserData();
        data->makeDataNewType();
        // Set before registering, so that the answer reaches getMetaDataFinished on this layer.
        PlayerAPIManager::sharedManager()->setDelegate(this);
        PlayerAPIManager::sharedManager()->registerToRealm(kRealm);
    } else {
        Alert::show("Unknown Error. Please, restart.", "Message");
    }

    // Korean players get a chat domain of their own; all other languages share one.
    const std::string domain = isKorean() ? "korea" : "others";
    QVChatManager::Initialize(data->getMaxChannel(), data->getMaxUser(), "tumbleroo", domain,
                              data->messageFadeTime());
    // Fills the chat user record that refilteringUserName checks next, so the two calls must stay
    // in this order.
    data->LoadChatUserInfo(QVChatManager::GetUserInfo());
    refilteringUserName();

    QVGameProperty* property = QVGameProperty::sharedInstance();
    // On the first run chat is stored as off and the check as done. Later runs skip this block and
    // use the stored setting, so a player who turned chat on keeps it.
    if (!property->getBool(kCheckedSocialProperty, false)) {
        property->setBool(kChatOnProperty, false);
        property->setBool(kCheckedSocialProperty, true);
    }
    QVChatManager::ChatOn(property->getBool(kChatOnProperty, false));
}

void IntroLayer::refilteringUserName() {
    // A reference, so the changes below go straight into the chat manager's record, which is why a
    // save follows them.
    QVChatManager::UserInfo& info = QVChatManager::GetUserInfo();
    DataManager* data = DataManager::sharedManager();
    const std::string cleaned = StringUtil::TrimString(info.name, " \t\r\n");
    // Trimming can only shorten a name, so comparing lengths is enough to see a change: "  Bob "
    // has 6 characters and becomes "Bob" with 3.
    if (cleaned.size() < info.name.size()) {
        QVChatManager::UpdateUserName(cleaned);
        data->saveUserData(true);
    }
    QVChatManager::SlangInfo& slangs = QVChatManager::GetSlangList();
    // A name is rejected when its count is 1 or less, or when the word list is loaded and finds
    // it. With an empty list only the length test applies.
    if (StringUtil::GetStringCount(cleaned) <= 1 || (!slangs.IsEmpty() && slangs.FindSlang(info.name))) {
        // The player must choose a nick name again.
        info.name.clear();
        info.identifier = 0;
        data->saveUserData(true);
    }
}

void IntroLayer::getMetaDataFinished(bool) {
    // Only the first answer restores a login. The Facebook registration uses this same delegate,
    // and a further answer must not start the login over again.
    if (mAwaitingFirstMetaData) {
        mAwaitingFirstMetaData = false;
        // A stored id means that the player was logged in before. An active session needs only the
        // user details; otherwise a login is tried.
        if (!UserDefault::getInstance()->getStringForKey(kFBUserKey, "").empty()) {
            FBManager* facebook = FBManager::sharedManager();
            if (facebook->isSessionActive())
                facebook->fetchUserDetail();
            else
                facebook->performLogin(false);
        }
    }
    log(LogLevel::Debug, kTag, "getMetaDataFinished");
    // The intro does not wait for the Facebook calls started above.
    removeLoadingViewAndStartIntroAni();
}

void IntroLayer::fetchFriendInfoFinished() {
    log(LogLevel::Debug, kTag, "fetchFriendInfoFinished");
    removeLoadingViewAndStartIntroAni();
}

void IntroLayer::removeLoadingViewAndStartIntroAni() {
    if (!mIntroStarted) {
        mIntroStarted = true;
        auto* app = dynamic_cast<AppDelegate*>(Application::getInstance());
        // Undoes the lowering done in onEnter. Wide screens end at mOffset, others at the origin,
        // which is also used if the cast fails.
        const Point target = app && app->isWideView() ? mOffset : Point(0, 0);
        // One second of rest and one of sliding, then startIntro.
        runAction(Sequence::create(DelayTime::create(1.f), MoveTo::create(1.f, target),
                                   CallFunc::create(this, selCallFunc(&IntroLayer::startIntro))));
    }
    removeLoadingView();
    UserDefault* store = UserDefault::getInstance();
    // The flag is kept in the user defaults and flushed at once, so later launches do not add the
    // notifications again.
    if (!store->getBoolForKey(kLocalPushKey, false)) {
        log(LogLevel::Debug, kTag, "addLocalPush");
        DataManager::sharedManager()->addLocalPush();
        store->setBoolForKey(kLocalPushKey, true);
        store->flush();
    }
}

// Korean devices are asked for permissions first, and confirmPermissions then requests the social
// warning; other languages go to the warning directly. Both ways are meant to end in
// onRequestSocialWarn.
void IntroLayer::startIntro() {
    NativeBridge* bridge = NativeBridge::sharedManager();
    bridge->setDelegate(this);
    if (isKorean())
        bridge->requestPermissions();
    else
        bridge->requestSocialWarn();
    mCanStart = false;
}

// The answer is ignored: the intro goes on whether or not the permissions were granted.
void IntroLayer::confirmPermissions(bool) {
    NativeBridge* bridge = NativeBridge::sharedManager();
    bridge->setDelegate(this);
    bridge->requestSocialWarn();
}

void IntroLayer::onRequestSocialWarn() {
    // Without an animation manager the timeline is skipped, but play is opened all the same.
    if (AnimationManager* manager = AnimationManager::fromNode(this)) manager->runSequence("Default Timeline");
    mCanStart = true;
}

void IntroLayer::onStart(Object* sender) {
    if (!mCanStart || mLoadingView) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // The cross-fade takes half a second; a disabled button cannot start a second switch in that
    // time.
    if (auto* item = dynamic_cast<MenuItem*>(sender)) item->setEnabled(false);
    switchToMain();
}

void IntroLayer::switchToMain() {
    AdmobManager* ads = AdmobManager::sharedManager();
    ads->hideAll();
    DataManager* data = DataManager::sharedManager();
    // The stage the player is to challenge next decides the world, and it is stored before the
    // menu scene is made.
    data->setSelectedWorldIndex(data->getWorldStageIdxFromUid(data->getStageToChallangeMergeAllWorld()).world);
    if (MainMenuScene* menu = MainMenuScene::create()) Utils::replaceScene(NoloTransition_CrossFade::create(0.5f, menu));
    // Shown only if the launch setting asks for it and an ad is ready.
    if (data->showInterstialAdAtLaunch() && ads->availableAd("interstitial")) ads->showAd("interstitial");
}

void IntroLayer::onFacebook(Object*) {
    if (mLoadingView) return;
    FBManager::sharedManager()->performLogin(false);
}

void IntroLayer::fbLoginCallback(bool ok, const std::string&) {
    // Only the buttons change here. Registering the player waits for fbUserDetailCallback, which
    // has the id and the token.
    if (!ok) {
        Alert::show(localized("msg_facebook_login_failed"), localized("notice"));
        return;
    }
    if (mBtnFacebook) mBtnFacebook->setVisible(false);
    if (mFBTextLabel) mFBTextLabel->setVisible(false);
    if (mFBTextBox) mFBTextBox->setVisible(false);
    if (mBtnFacebookLogout) mBtnFacebookLogout->setVisible(true);
    placeStartButton(kStartXLoggedIn);
}

void IntroLayer::fbUserDetailCallback(bool ok, FacebookUser user) {
    // The result flag is tested first; an empty id or token ends the attempt without a message.
    if (!ok || !*user.getFBID() || !*user.getAccessToken()) return;
    // A view already on screen is kept. Overwriting the field would leave the old view on screen
    // with nothing pointing to it.
    if (!mLoadingView) showLoadingView(kCentreX, kScreenCentreY);
    PlayerAPIManager* players = PlayerAPIManager::sharedManager();
    players->setDelegate(this);
    players->registerToRealmWithFB(kRealm, user.getFBID(), user.getAccessToken(), GameBuildSettings::kFacebookAppId);
}

// Takes the lock off after a failed registration, so the player can go on without it.
void IntroLayer::fbPlayerRegisterFail() { removeLoadingView(); }

void IntroLayer::onFacebookLogout(Object*) {
    if (mLoadingView) return;
    FBManager::sharedManager()->performLogout();
    UserDefault* store = UserDefault::getInstance();
    // With the id cleared, the first metadata answer of the next title scene does not log in
    // again.
    store->setStringForKey(kFBUserKey, "");
    store->flush();
    PlayerAPIManager::sharedManager()->userLogout();
    // A new title scene runs the whole sequence from onEnter, so nothing here has to be reset by
    // hand.
    if (IntroScene* title = IntroScene::create()) Utils::replaceScene(title);
}

void IntroLayer::onBackBtnClicked() {
    auto* app = dynamic_cast<AppDelegate*>(Application::getInstance());
    // The app object, not this layer, receives the answer, and MSGBOX_EXIT tells it which box was
    // answered.
    QVGameMsgBox::sharedInstance()->show(app, MSGBOX_EXIT, localized("notice").c_str(), localized("msg_exit").c_str(),
                                         localized("ok").c_str(), localized("cancel").c_str(), nullptr);
}

SelMenuHandler IntroLayer::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onStart", IntroLayer::onStart);
    LAYOUT_MENU_SELECTOR(this, "onFacebook", IntroLayer::onFacebook);
    LAYOUT_MENU_SELECTOR(this, "onFacebookLogout", IntroLayer::onFacebookLogout);
    return nullptr;
}

// The layout's buttons are menu items, so there are no control handlers to supply.
SelControlHandler IntroLayer::onResolveControlSelector(Object*, const std::string&) { return nullptr; }

bool IntroLayer::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mFBTextBox", Sprite, mFBTextBox);
    LAYOUT_MEMBER(this, "mFBTextLabel", LabelTTF, mFBTextLabel);
    LAYOUT_MEMBER(this, "mBtnFacebook", MenuItemImage, mBtnFacebook);
    LAYOUT_MEMBER(this, "mBtnFacebookLogout", MenuItemImage, mBtnFacebookLogout);
    LAYOUT_MEMBER(this, "mBtnStart", MenuItemImage, mBtnStart);
    return false;
}
