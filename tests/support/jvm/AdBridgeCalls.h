#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/jvm/JavaSide.h"

namespace testsupport {

// The ads the Java side was asked to show, load and hide since the last
// clear(), as "showAd(kind)", "cacheAd(kind)" and "hideAd(kind)", read from
// its call log (a reset of the Java side starts the log, and these, afresh).
class AdBridgeCalls {
public:
    std::vector<std::string> calls() const {
        const std::vector<JavaCall> all = JavaSide::calls();
        std::vector<std::string> out;
        for (std::size_t i = from(all.size()); i < all.size(); ++i) {
            const JavaCall& call = all[i];
            if (call.args.size() != 1 || !call.args[0]) continue;
            for (const char* method : {"showAd", "cacheAd", "hideAd"})
                if (call.name == std::string("GameActivity.") + method) out.push_back(std::string(method) + "(" + *call.args[0] + ")");
        }
        return out;
    }
    bool called(const std::string& call) const {
        const std::vector<std::string> all = calls();
        return std::find(all.begin(), all.end(), call) != all.end();
    }
    void clear() { start_ = JavaSide::calls().size(); }

private:
    // A log shorter than the mark was started afresh.
    std::size_t from(std::size_t size) const { return start_ <= size ? start_ : 0; }

    std::size_t start_ = 0;
};

}  // namespace testsupport
