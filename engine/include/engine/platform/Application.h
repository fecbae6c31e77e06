#pragma once

#include <string>
#include <vector>

namespace engine {

// The device's language, by the numbers the platform reports.
enum class LanguageType {
    English = 0,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Dutch,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    Thai,
    Indonesian,
    Malay,
    Vietnamese,
};

// The game's application object derives from this. The native start function
// creates it, then run() lets it finish launching.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application object, or null before one exists.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // In game mode pressed image menu items zoom slightly and table views
    // take their game registration.
    virtual bool isGameMode() const { return false; }

    // Calls applicationDidFinishLaunching once; answers its result.
    bool run();
    bool hasLaunched() const { return launched_; }

    // The device language as a number 0..16.
    LanguageType getCurrentLanguage() const;

private:
    bool launched_ = false;
};

// Facts about the device, set by the host or a test before start.
class Device {
public:
    static void setDPI(int dpi);
    static int getDPI();
    // A two-letter code ("ko"); the platform maps it to a language number.
    static void setLanguageCode(const std::string& code);
    static const std::string& getLanguageCode();
    // Maps a two-letter code the platform recognises to its number; any
    // other language is English.
    static LanguageType languageFromCode(const std::string& code);
    // The preferred languages with regions, in the device's order ("ko-KR").
    static void setPreferredLanguages(const std::vector<std::string>& languages);
    static const std::vector<std::string>& getPreferredLanguages();
    static void reset();
};

}  // namespace engine
