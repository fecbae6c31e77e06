#pragma once

#include <map>
#include <string>

#include "engine/platform/SaxParser.h"

// Collects the entries of one localised-string file as the XML parser reads
// it: every "string" element, wherever it stands, gives its "name" attribute
// as the key and its text as the value.
class NoloLocalizedStringDictMaker : public engine::SaxDelegate {
public:
    void startElement(const char* name, const char** attributes) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, int length) override;

    const std::map<std::string, std::string>& getDict() const { return mDict; }

private:
    bool mInside = false;
    // A "string" element without "name" keeps the key of the one before.
    std::string mCurKey;
    std::map<std::string, std::string> mDict;
    // The parser may hand one text over in pieces (at every entity reference,
    // for one); they are joined here and stored when the element ends.
    std::string mText;
    bool mHasText = false;
};
