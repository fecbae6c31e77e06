/*
 * Finds forbidden words in chat text and overwrites them with asterisks. Loading files each word
 * under a hash of its first byte, and both searches use the same hash to pick the words worth
 * comparing. Masking filters the text, cuts it into tokens, runs the range search on each and
 * rebuilds the line from the results. Searches made before a load find nothing.
 */
#include "SlangInfo.h"

#include "StringUtil.h"

namespace {

// Two bytes with the same hash would only share a bucket, since the searches still compare whole
// words.
std::uint32_t bucketOf(char first) { return static_cast<std::uint32_t>(StringUtil::GetHashCode(std::string(1, first))); }

constexpr int kTokenBuffer = 2048;
constexpr const char* kSeparators = " ,:;";

}  // namespace

bool QVChatManager::SlangInfo::LoadSlangs(const std::map<std::string, std::string>& table) {
    for (const auto& entry : table)
        if (!entry.first.empty()) mSlangs[bucketOf(entry.first[0])].push_back(entry.first);
    return !mSlangs.empty();
}

bool QVChatManager::SlangInfo::FindSlang(std::string text) {
    // A word can occur only if its first byte does, so trying the bucket of each byte in the text
    // misses none.
    for (char first : text) {
        auto bucket = mSlangs.find(bucketOf(first));
        if (bucket == mSlangs.end()) continue;
        for (const std::string& word : bucket->second)
            if (text.find(word) != std::string::npos) return true;
    }
    return false;
}

bool QVChatManager::SlangInfo::FindSlang(std::string text, std::vector<Range>& ranges, std::size_t& count) {
    std::size_t found = 0;
    std::size_t n = 0;
    while (n < text.size()) {
        std::size_t next = n + 1;
        auto bucket = mSlangs.find(bucketOf(text[n]));
        if (bucket != mSlangs.end()) {
            bool matched = false;
            for (const std::string& word : bucket->second) {
                if (text.compare(n, word.size(), word) != 0 || text.size() - n < word.size()) continue;
                const Range range(n, n + word.size());
                if (found < ranges.size()) ranges[found] = range;
                else ranges.push_back(range);
                ++found;
                // With "ab" and "abc" loaded, "xabcd" gives [1,3) and [1,4), and the scan resumes
                // at 4.
                if (!matched || range.second > next) next = range.second;
                matched = true;
            }
        }
        n = next;
    }
    if (found == 0) return false;
    count = found;
    return true;
}

std::string QVChatManager::SlangInfo::MaskMessage(const std::string& text) {
    const std::string copy = StringUtil::OnFilterByWhiteList(text);
    std::string masked;
    if (copy.empty()) return masked;
    std::vector<char> buffer(kTokenBuffer + 1, 0);
    std::vector<Range> ranges;
    bool first = true;
    int pos = 0;
    while (true) {
        const int next = StringUtil::ExtractToken(copy, kSeparators, buffer.data(), kTokenBuffer, pos);
        if (next == -1) break;
        pos = next;
        std::string token(buffer.data());
        if (token.empty()) continue;
        std::size_t count = 0;
        if (FindSlang(token, ranges, count)) {
            // The vector is reused between tokens and may hold older ranges past count, so the
            // loop stops at count.
            for (std::size_t i = 0; i < count; ++i)
                for (std::size_t b = ranges[i].first; b < ranges[i].second; ++b) token[b] = '*';
        }
        if (!first) masked += ' ';
        masked += token;
        first = false;
    }
    return masked;
}
