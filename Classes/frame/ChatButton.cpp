/*
 * Turns a press of the chat button into either a notice or a chat window. The switch is checked
 * first, so a refusal loads no sheet and sends the manager no settings. Otherwise the settings and
 * the grade reach the manager before the window is requested, and that request's result is the
 * answer.
 */
#include "ChatButton.h"

#include "DataManager.h"
#include "NoloUtil.h"
#include "QVChatManager.h"
#include "QVGameMsgBox.h"
#include "SoundManager.h"
#include "engine/textures/SpriteFrameCache.h"

bool ChatButton::open(ChatDialogDelegate* chatListener, DialogNickNameDelegate* nickListener,
                      const engine::Size& layerSize) {
    DataManager* dm = DataManager::sharedManager();
    if (!QVChatManager::IsChatOn()) {
        // The null after "ok" ends the button texts.
        QVGameMsgBox::sharedInstance()->show(nullptr, 0, dm->getLocalizedString("notice").c_str(),
                                             dm->getLocalizedString("str.chat.not.availalbe.message").c_str(),
                                             dm->getLocalizedString("ok").c_str(), nullptr);
        return false;
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/uiChat.plist");
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    const bool korean = NoloUtil::getCurrentLanguageCode() == "ko";
    // Korean has its own value; all other languages share "others".
    QVChatManager::SetProperties(dm->getMaxChannel(), dm->getMaxUser(), "tumbleroo", korean ? "korea" : "others",
                                 dm->messageFadeTime());
    QVChatManager::SetUserGrade(dm->getUserGrade(), dm->getUserSelectedCostume());
    return QVChatManager::ShowChatDialog(chatListener, nickListener, layerSize, 20, 110, 2);
}
