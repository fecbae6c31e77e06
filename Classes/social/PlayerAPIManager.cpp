#include "PlayerAPIManager.h"

#include <string>

#include "DataManager.h"
#include "JsonTreeConverter.h"
#include "QVGameIServiceAPI.h"

PlayerAPIManager* PlayerAPIManager::sharedManager() {
    static PlayerAPIManager* manager = new PlayerAPIManager();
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
