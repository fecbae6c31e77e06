#pragma once

#include <map>
#include <string>

#include "QVGameMsgBox.h"
#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"

// The game's application object: launches the game, pauses and resumes it
// around the background, and answers the exit and review boxes.
class AppDelegate : public engine::Application, public QVGameMsgBoxHandler {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    bool isGameMode() const override { return true; }

    void onQVGameMsgBoxResult(int tag, int button) override;

    virtual void setKey2Str(const std::string& key, const std::string& value);
    // The stored value's characters, or the very default pointer.
    virtual const char* getKey2Str(const std::string& key, const char* defaultValue);
    virtual void setEnvJson(const std::string& text);
    // No safe-area insets on this platform.
    virtual void setSafeArea(const engine::Rect&) {}
    virtual engine::Rect getSafeArea() const { return mSafeArea; }
    virtual void setWideView(bool wide) { mWideView = wide; }
    virtual bool isWideView() const { return mWideView; }

    // The design size for a surface: 1136 x 640, or wide on long screens.
    static engine::Size designSizeFor(float width, float height, bool* wide);

private:
    std::map<std::string, std::string> mEnvMap;
    engine::Rect mSafeArea;
    bool mWideView = false;
};
