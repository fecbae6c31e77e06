#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

// The chat's only entry point. Interim: the two calls the application makes,
// and the play screen's chat bar and window calls, which only record what
// they were asked; the full chat manager replaces it.
class QVChatManager {
public:
    static void OnApplicationPause(bool paused);
    static void Finalize();
    // Recorded as "AddChatBar(x,y,yOffset,type)" (numbers as %g).
    static void AddChatBar(engine::Node* parent, float x, float y, float yOffset, int type);
    static void RemoveChatBar();
    static void HideChatDialog();
    // Neither the nick-name dialog nor the chat window is ever up here.
    static bool OnBackBtn();

    // What the interim class was told (tests).
    static bool isPausedForTesting();
    static int finalizeCountForTesting();
    static const std::vector<std::string>& callsForTesting();
    static void clearCallsForTesting();
};
