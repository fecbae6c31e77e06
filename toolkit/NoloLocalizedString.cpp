#include "NoloLocalizedString.h"

#include "NoloLocalizedStringDictMaker.h"
#include "NoloUtil.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SaxParser.h"
#include "strutil.h"

NoloLocalizedString::~NoloLocalizedString() = default;

NoloLocalizedString* NoloLocalizedString::sharedInstance() {
    static NoloLocalizedString* instance = new NoloLocalizedString();
    return instance;
}

std::unique_ptr<NoloLocalizedString> NoloLocalizedString::createFromXml(const std::string& path,
                                                                        const char* languageCode) {
    auto table = std::make_unique<NoloLocalizedString>();
    table->loadXml(path, languageCode);
    return table;
}

void NoloLocalizedString::loadXml(const std::string& path, const char* languageCode) {
    loadFile(path);
    const std::string language = languageCode ? languageCode : NoloUtil::getCurrentLanguageCode();
    const std::string::size_type dot = path.rfind('.');
    if (language.empty() || dot == std::string::npos) return;
    loadFile(strutil::format("%s-%s%s", path.substr(0, dot).c_str(), language.c_str(), path.substr(dot).c_str()));
}

const char* NoloLocalizedString::getString(const std::string& key) const {
    auto it = mDict.find(key);
    return it == mDict.end() ? nullptr : it->second.c_str();
}

void NoloLocalizedString::loadFile(const std::string& path) {
    // Most languages have no file of their own: a missing one is no fault,
    // and the file utilities would log a failed read.
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return;
    NoloLocalizedStringDictMaker maker;
    engine::SaxParser parser;
    if (!parser.init("UTF-8")) return;
    parser.setDelegator(&maker);
    // Entries read before a fault in the file are not taken either.
    if (!parser.parse(path)) return;
    for (const auto& entry : maker.getDict())
        mDict[entry.first] = entry.second;
}
