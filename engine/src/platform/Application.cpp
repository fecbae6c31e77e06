/*
 * Holds the current application object, starts it once and keeps process-wide device facts.
 * Device's setters store the facts and its getters read them back, with the density falling back
 * to a default. The application derives its language from the stored code.
 */
#include "engine/platform/Application.h"

namespace engine {

namespace {
Application* g_application = nullptr;

struct DeviceFacts {
    int dpi = 160;
    std::string language = "en";
    std::vector<std::string> preferred{"en-US"};
};

DeviceFacts& facts() {
    static DeviceFacts f;
    return f;
}
}  // namespace

Application::Application() { g_application = this; }

Application::~Application() {
    // A newer application may have taken the place already, and its pointer must stay.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

bool Application::run() {
    if (launched_) return true;
    // Set before the launch, so a call to run() from inside it returns at once instead of
    // launching again.
    launched_ = true;
    return applicationDidFinishLaunching();
}

LanguageType Application::getCurrentLanguage() const { return Device::languageFromCode(Device::getLanguageCode()); }

void Device::setDPI(int dpi) { facts().dpi = dpi; }
// A platform that cannot tell reports 0; the common density stands in.
int Device::getDPI() { return facts().dpi > 0 ? facts().dpi : 160; }
void Device::setLanguageCode(const std::string& code) { facts().language = code; }
const std::string& Device::getLanguageCode() { return facts().language; }

LanguageType Device::languageFromCode(const std::string& code) {
    // The codes this platform recognises; numbers 13 to 16 never arise here.
    static const char* const kCodes[] = {"en", "zh", "fr", "it", "de", "es", "nl",
                                         "ru", "ko", "ja", "hu", "pt", "ar"};
    // Only the first two letters count, so "en-US" matches "en". The index becomes the enum value,
    // which ties the order of the table to LanguageType.
    std::string two = code.substr(0, 2);
    for (int i = 0; i < static_cast<int>(sizeof(kCodes) / sizeof(kCodes[0])); ++i)
        if (two == kCodes[i]) return static_cast<LanguageType>(i);
    return LanguageType::English;
}

void Device::setPreferredLanguages(const std::vector<std::string>& languages) { facts().preferred = languages; }
const std::vector<std::string>& Device::getPreferredLanguages() { return facts().preferred; }
void Device::reset() { facts() = DeviceFacts(); }

}  // namespace engine
