/*
 * Connects the platform's application events to the game. Launch picks the design size, sets up
 * the director and shows the first scene before the reward and ad services start; going to the
 * background stops play, animation and sound, and returning starts animation and sound again. It
 * also holds a table of text values, filled one by one or from a JSON object, that other code
 * reads by key.
 */
#include "AppDelegate.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "AdmobManager.h"
#include "BaseLayer.h"
#include "BlankScene.h"
#include "GameActivity.h"
#include "GameLayer.h"
#include "MainMenuLayer.h"
#include "MineLayer.h"
#include "MsgBoxId.h"
#include "QVChatManager.h"
#include "QVGameAppLaunch.h"
#include "QVGameUtils.h"
#include "SoundManager.h"
#include "TNKManager.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/text/TextMetrics.h"

using namespace engine;

namespace {
const char* kTag = "AppDelegate";
}

AppDelegate::AppDelegate() {
    // The bundled Latin font stands for the platform's system font.
    TextMetrics::setSystemFont(Utils::kLatinFont);
}

AppDelegate::~AppDelegate() { QVChatManager::Finalize(); }

Size AppDelegate::designSizeFor(float width, float height, bool* wide) {
    float r = width / height;
    // The small allowance keeps a ratio that passes 1.95 only by rounding on the normal layout.
    bool isWide = r - 0.00001f > 1.95f;
    if (wide) *wide = isWide;
    // The height stays 640 and the width follows the surface: 2340 x 1080 has the ratio 2.1667 and
    // gives 1387 x 640, while 1920 x 1080, at 1.7778, gets the standard size.
    if (isWide) return Size(static_cast<float>(std::lround(r * 640.0f)), 640.f);
    return Size(1136.f, 640.f);
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    setWideView(false);
    const Size& frame = director->getFrameSize();
    bool wide = false;
    Size design = designSizeFor(frame.width, frame.height, &wide);
    // Must be set before the first scene is made, because wideViewOffset reads this flag when
    // scenes and layers place themselves.
    setWideView(wide);
    director->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::NoBorder);

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->setProjection(Projection::TwoD);
    director->setDefaultPixelFormat(PixelFormat::RGBA8888);
    director->setPVRImagesHavePremultipliedAlpha(true);

    SoundManager::sharedManager()->prepareAllSound();

    director->runWithScene(BlankScene::create());

    TNKManager::sharedManager()->applicationStarted();
    AdmobManager::sharedManager()->initAdmob();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // Tested on the running layer's actual type.
    if (BaseLayer* layer = BaseLayer::getRunningLayer()) {
        if (auto* game = dynamic_cast<GameLayer*>(layer))
            game->didEnterBackground();
        else if (auto* mine = dynamic_cast<MineLayer*>(layer))
            mine->pause();
    }
    Director::getInstance()->stopAnimation();
    AudioEngine* audio = AudioEngine::getInstance();
    // Only music that is playing gets paused here; effects are paused without a test.
    if (audio->isBackgroundMusicPlaying()) audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    QVChatManager::OnApplicationPause(true);
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    // The reward check applies only when the main menu is the running screen; on any other layer,
    // or none, the cast gives null.
    if (auto* menu = dynamic_cast<MainMenuLayer*>(BaseLayer::getRunningLayer())) menu->checkLocalpushReward();
    TNKManager::sharedManager()->queryPoint();
    QVChatManager::OnApplicationPause(false);
}

// Button 0 differs between the boxes: in the exit box it quits, in the review box it opens the
// store page, and there button 1 quits.
void AppDelegate::onQVGameMsgBoxResult(int tag, int button) {
    if (tag == MSGBOX_EXIT) {
        if (button == 0) QVGameUtils::sharedInstance()->terminateApp();
        return;
    }
    if (tag == MSGBOX_REVIEW_ON_EXIT) {
        if (button == 0) {
            UserDefault::getInstance()->setBoolForKey("gone_review", true);
            // Writes the flag out before the store opens, since the app may be ended while it is
            // in the background.
            UserDefault::getInstance()->flush();
            QVGameAppLaunch::AppLaunchInfo info;
            info.market = GAGetStore();
            info.pkgName = GAGetPackageName();
            info.urlScheme = "quenvaletumbleroo";
            info.appId = GAGetAppId();
            QVGameAppLaunch::sharedInstance()->installApp(info);
        } else if (button == 1) {
            QVGameUtils::sharedInstance()->terminateApp();
        }
    }
}

void AppDelegate::setKey2Str(const std::string& key, const std::string& value) { mEnvMap[key] = value; }

// The returned characters belong to the stored string, so the pointer is good only until that key
// is set again or this object is destroyed.
const char* AppDelegate::getKey2Str(const std::string& key, const char* defaultValue) {
    auto it = mEnvMap.find(key);
    return it == mEnvMap.end() ? defaultValue : it->second.c_str();
}

// Merges into the table: names in the text replace stored ones, and keys it does not mention keep
// their values.
void AppDelegate::setEnvJson(const std::string& text) {
    log(LogLevel::Debug, kTag, "env:%s", text.c_str());
    if (text.empty()) return;
    Json::Value root;
    Json::Reader reader;
    bool parsed = false;
    std::string fault;
    // The reader throws on very deep nesting: as bad as any text it refuses.
    try {
        parsed = reader.parse(text, root, false);
        if (!parsed) fault = reader.getFormattedErrorMessages();
    } catch (const std::exception& e) {
        fault = e.what();
    }
    // The member loop below needs names, so a root such as [1] is turned away here before anything
    // is stored.
    if (parsed && !root.isObject()) fault = "the root is not an object";
    if (!fault.empty()) {
        // Parser messages span several lines; this keeps the warning to one log line.
        std::replace(fault.begin(), fault.end(), '\n', ' ');
        log(LogLevel::Warn, kTag, "environment JSON refused, nothing taken: %s", fault.c_str());
        return;
    }
    // getMemberNames lists the names in ascending byte order.
    for (const std::string& name : root.getMemberNames()) {
        // For {"a":3,"b":true,"c":null,"d":[1]} the table gets a = "3", b = "true" and c = "",
        // while d is skipped and keeps any value it had.
        const Json::Value& value = root[name];
        std::string asText;
        if (value.isString())
            asText = value.asString();
        else if (value.isNull())
            asText = "";
        else if (value.isBool())
            asText = value.asBool() ? "true" : "false";
        else if (value.isNumeric())
            asText = value.asString();  // jsoncpp's own text ("3")
        else
            continue;  // arrays and objects have no text form
        log(LogLevel::Debug, kTag, "env:%s-%s", name.c_str(), asText.c_str());
        setKey2Str(name, asText);
    }
}
