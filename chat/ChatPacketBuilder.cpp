/*
 * Hands the version and each event to JsonManager, which holds the stream, so the shared builder
 * itself keeps no state.
 */
#include "ChatPacketBuilder.h"

#include "JsonManager.h"

void ChatPacketBuilder::protocolKnown(int version) { JsonManager::Initialize(version); }

std::string ChatPacketBuilder::build(const std::string& event, const std::string& argJson) {
    return JsonManager::BuildJson(event, argJson);
}

ChatPacketBuilder* ChatPacketBuilder::shared() {
    static ChatPacketBuilder builder;
    return &builder;
}
