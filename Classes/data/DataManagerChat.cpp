// The data manager's side of the chat: the local chat user kept in the save
// data under "chat_userinfo", and the player's chat grade.

#include <cmath>
#include <cstdint>

#include "DataManager.h"
#include "DataTreeAccess.h"
#include "Utils.h"

using engine::Array;
using engine::Bool;
using engine::Object;
using engine::String;

namespace {

constexpr const char* kChatUserKey = "chat_userinfo";

// Identifier and avatar are stored as signed 32-bit numbers with the bits of
// the unsigned value; an unsigned form stored by anyone else reads the same.
std::uint32_t unsignedFrom(const BoxedNumber* n) {
    const double d = n->getDoubleValue();
    if (std::isfinite(d) && d >= -2147483648.0 && d < 4294967296.0)
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(d));
    return static_cast<std::uint32_t>(n->getIntValue());
}

}  // namespace

bool DataManager::LoadChatUserInfo(QVChatManager::UserInfo* info) {
    return info && LoadChatUserInfo(*info);
}

bool DataManager::LoadChatUserInfo(QVChatManager::UserInfo& info) {
    mChatUserInfoLoaded = true;
    Array* saved = datatree::arrayAt(mUserData, kChatUserKey);
    if (!saved) return false;
    // An element of another kind than its position holds leaves that field.
    std::size_t position = 0;
    for (Object* element : *saved) {
        auto* number = dynamic_cast<BoxedNumber*>(element);
        switch (position++) {
            case 0:
                if (number) info.identifier = unsignedFrom(number);
                break;
            case 1:
                if (number) info.grade = number->getIntValue();
                break;
            case 2:
                if (number) info.avatar = unsignedFrom(number);
                break;
            case 3:
                if (auto* flag = dynamic_cast<Bool*>(element)) info.chatOn = flag->getValue();
                break;
            case 4:
                if (auto* text = dynamic_cast<String*>(element)) info.name = text->str();
                break;
            default:
                if (number) info.banList.insert(number->getIntValue());
                break;
        }
    }
    return true;
}

void DataManager::saveChatData() {
    // Before the title has read the saved user, the record in memory is only
    // the default one: writing it would replace the player's nick name.
    if (!mUserData || !mChatUserInfoLoaded) return;
    const QVChatManager::UserInfo& info = QVChatManager::GetUserInfo();
    Array* saved = Array::createWithCapacity(5 + info.banList.size());
    saved->addObject(BoxedNumber::create(static_cast<int>(info.identifier)));
    saved->addObject(BoxedNumber::create(info.grade));
    saved->addObject(BoxedNumber::create(static_cast<int>(info.avatar)));
    saved->addObject(Bool::create(info.chatOn));
    saved->addObject(String::create(info.name));
    for (int banned : info.banList)
        saved->addObject(BoxedNumber::create(banned));
    mUserData->setObject(saved, kChatUserKey);
}

int DataManager::getUserGrade() {
    int k = 0;
    int grade = 0;
    for (const std::string& world : getWorldIDListOrderByShow()) {
        if (world.find("hell") == std::string::npos) continue;
        ++k;
        if (isClearedStageUid(Utils::stringFormat("stage.h%d.s21", k))) ++grade;
    }
    return grade;
}
