#pragma once

#include <string>

enum FX {
    FX_BUTTON = 0,
    FX_ENTER_STAGE,
    FX_BOUNCE,
    FX_DIE,
    FX_GOAL,
    FX_ITEM,
    FX_ARROW_BLOCK,
    FX_HIGH_JUMP,
    FX_DOUBLE_JUMP,
    FX_BUY_ITEM,
    FX_BURST,
    FX_TEXT1,
    FX_TEXT2,
    FX_TEXT3,
    FX_DIALOG,
    FX_SCUTEPI_WARNING,
    FX_MINE,
    FX_CAMERA,
};

enum BG {
    BG_LOBBY = 0,
    BG_MINE,
    BG_AGIT,
};

// The game's only way to play sound: three music tracks and eighteen
// effects under "sound/", preloaded at start-up, muted through volumes.
class SoundManager {
public:
    static constexpr int kFXCount = 18;

    static SoundManager* sharedManager();

    void prepareAllSound();
    void playBG(int bg, bool loop);
    void stopBG();
    void pauseBG();
    void resumeBG();
    void playFX(int fx);
    void playFX(int fx, bool loop);
    void stopFX(int fx);
    void pauseFX(int fx);
    void resumeFX(int fx);
    void stopAllSound();
    void toggleMute();

    static std::string getBGFileName(int bg);
    // "" for a value outside 0..17.
    static std::string getFXFileName(int fx);

    int getCurrentBG() const { return mCurrentBG; }
    bool isMuted() const { return mMuted; }
    unsigned getLastFXId(int fx) const;

private:
    SoundManager();
    // The ball computes effect values: anything outside the table is logged
    // and ignored instead of indexing past it.
    bool isValidFX(int fx, const char* what) const;

    unsigned mFXIds[kFXCount] = {};
    int mCurrentBG = -1;
    bool mMuted = false;
};
