#include "PlayerAPIManager.h"

#include <string>

#include "DataManager.h"
#include "JsonTreeConverter.h"
#include "QVGameIServiceAPI.h"

PlayerAPIManager* PlayerAPIManager::sharedManager() {
    static PlayerAPIManager* manager = [] {
        auto* made = new PlayerAPIManager();
        QVGameIServiceAPI::sharedInstance()->setHandler(made);
        return made;
    }();
    return manager;
}

bool PlayerAPIManager::isLoggedIn() {
    return QVGameIServiceAPI::sharedInstance()->isLoggedIn();
}

void PlayerAPIManager::saveUserData() {
    engine::Dictionary* tree = DataManager::sharedManager()->getUserData();
    if (!tree) return;
    const std::string text = JsonTreeConverter::sharedConverter()->strFrom(tree);
    QVGameIServiceAPI::sharedInstance()->playerSetMetaByKey("player_info", text.c_str());
}

void PlayerAPIManager::registerToRealm(const std::string& realm) {
    QVGameIServiceAPI* api = QVGameIServiceAPI::sharedInstance();
    api->setHandler(this);
    api->playerRegisterToRealm(realm.c_str());
}

void PlayerAPIManager::registerToRealmWithFB(const std::string& realm, const std::string& facebookId,
                                             const std::string& accessToken, const std::string& facebookAppId) {
    QVGameIServiceAPI* api = QVGameIServiceAPI::sharedInstance();
    api->setHandler(this);
    api->playerRegisterToFacebook(realm.c_str(), facebookId.c_str(), accessToken.c_str(), facebookAppId.c_str());
}

void PlayerAPIManager::userLogout() { QVGameIServiceAPI::sharedInstance()->playerLogout(); }

void PlayerAPIManager::onQVGameIServiceAPI_PlayerRegisterToRealm(bool ok, bool) {
    if (mDelegate) mDelegate->getMetaDataFinished(ok);
}

void PlayerAPIManager::onQVGameIServiceAPI_PlayerRegisterToFacebook(bool ok, bool) {
    if (mDelegate) mDelegate->getMetaDataFinished(ok);
}

void PlayerAPIManager::increaseCounter(const std::string& key) {
    QVGameIServiceAPI::sharedInstance()->counter(key.c_str(), true);
}

int PlayerAPIManager::getCounter(const std::string& key) {
    return key.find("flingdrop_count_hell") != std::string::npos ? kHellCounterBase : 0;
}
