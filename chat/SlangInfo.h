#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QVChatManager.h"

// The forbidden-word index: words bucketed by their first byte, matched byte
// for byte (case-sensitive, blind to UTF-8). At each text position only that
// byte's bucket is tried.
class QVChatManager::SlangInfo {
public:
    using Range = std::pair<std::size_t, std::size_t>;

    virtual ~SlangInfo() = default;

    // Adds every non-empty key in the map's order (the values are the
    // current language's column, not used); true when the index holds a word
    // after. Loading twice adds every word twice.
    bool LoadSlangs(const std::map<std::string, std::string>& table);
    // Whether a loaded word occurs in the text.
    bool FindSlang(std::string text);
    // The [start, end) byte ranges of loaded words, scanning from each
    // position and going on after the longest match found there. Writes them
    // into `ranges` from 0 (it grows, never shrinks) and sets `count`; false
    // (count unchanged) when there is none.
    bool FindSlang(std::string text, std::vector<Range>& ranges, std::size_t& count);
    bool IsEmpty() const { return mSlangs.empty(); }

    // What a player's message carries once masked: its tokens (cut at any of
    // " ,:;", at most up to byte 2048 of the text) joined by single spaces,
    // each byte of a forbidden word in them replaced by '*'.
    std::string MaskMessage(const std::string& text);

private:
    std::map<std::uint32_t, std::vector<std::string>> mSlangs;
};
