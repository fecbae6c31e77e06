/*
 * Gathers key and text pairs from parser callbacks: a start tag sets the key and empties the
 * buffer, text calls append to it, and the end tag stores the result.
 */
#include "NoloLocalizedStringDictMaker.h"

#include <cstring>

#include "strutil.h"

namespace {
bool isStringElement(const char* name) {
    return name && std::strcmp(name, "string") == 0;
}
}  // namespace

void NoloLocalizedStringDictMaker::startElement(const char* name, const char** attributes) {
    if (!isStringElement(name)) return;
    mInside = true;
    mText.clear();
    mHasText = false;
    for (const char** a = attributes; a && a[0]; a += 2) {
        if (std::strcmp(a[0], "name") == 0) {
            mCurKey = a[1] ? a[1] : "";
            break;
        }
    }
}

void NoloLocalizedStringDictMaker::endElement(const char* name) {
    if (!isStringElement(name)) return;
    // An element for which no text arrived adds no entry. A later entry with the same key replaces
    // the earlier one.
    if (mInside && mHasText) {
        // The file writes these escapes as a backslash and a letter or quote, so the four
        // characters a\nb become three with a line break between the letters.
        std::string value = strutil::replaceAll(mText, "\\n", "\n");
        value = strutil::replaceAll(value, "\\t", "\t");
        value = strutil::replaceAll(value, "\\'", "'");
        mDict[mCurKey] = value;
    }
    mInside = false;
    mText.clear();
    mHasText = false;
}

void NoloLocalizedStringDictMaker::textHandler(const char* text, int length) {
    if (!mInside || !text || length < 0) return;
    mText.append(text, static_cast<std::size_t>(length));
    mHasText = true;
}
