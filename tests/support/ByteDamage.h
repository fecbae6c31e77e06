#pragma once

#include <random>
#include <string>

namespace testsupport {

// Damages a text a few times from a seeded source: deletions, insertions and
// replacements drawn from `alphabet`, duplicated spans and cuts.
inline std::string damageBytes(std::string text, std::mt19937& rng, const std::string& alphabet) {
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const std::size_t at = rng() % text.size();
        switch (rng() % 5) {
            case 0:
                text.erase(at, 1 + rng() % 3);
                break;
            case 1:
                text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                break;
            case 2:
                text[at] = alphabet[rng() % alphabet.size()];
                break;
            case 3:
                text.insert(at, text.substr(rng() % text.size(), 1 + rng() % 40));
                break;
            default:
                text.resize(at);
                break;
        }
    }
    return text;
}

}  // namespace testsupport
