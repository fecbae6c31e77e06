#pragma once

#include <string>

#include "engine/platform/Application.h"

namespace host {

// The launcher's own stand-in for the game's application object, until the
// game brings its own: it shows an empty scene so the frame loop runs, and
// logs the lifecycle and the input records it receives.
class LauncherApp : public engine::Application {
public:
    explicit LauncherApp(std::string envJson);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::string envJson_;
};

}  // namespace host
