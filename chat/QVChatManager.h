#pragma once

// The chat's only entry point. Interim: the calls the application and the
// dialogs make; the chat issue replaces it.
class QVChatManager {
public:
    static void OnApplicationPause(bool paused);
    static void Finalize();
    // Interim: does nothing but count; the chat issue closes its window here.
    static void HideChatDialog();
    // What the interim class was told last (tests).
    static bool isPausedForTesting();
    static int finalizeCountForTesting();
    static int hideChatDialogCountForTesting();
};
