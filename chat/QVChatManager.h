#pragma once

// The chat's only entry point. Interim: the two calls the application makes;
// the chat issue replaces it.
class QVChatManager {
public:
    static void OnApplicationPause(bool paused);
    static void Finalize();
    // What the interim class was told last (tests).
    static bool isPausedForTesting();
    static int finalizeCountForTesting();
};
