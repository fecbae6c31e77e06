#pragma once

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

// Points the file utilities at a resource root (and search paths) for one
// scope, then puts back what was there.
class ResourceScope {
public:
    explicit ResourceScope(const std::string& root, const std::vector<std::string>& searchPaths = {}) {
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        savedRoot_ = fu->getResourceRoot();
        savedPaths_ = fu->getSearchPaths();
        fu->setResourceRoot(root);
        fu->setSearchPaths(searchPaths);
    }
    ~ResourceScope() {
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(savedRoot_);
        fu->setSearchPaths(savedPaths_);
    }
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};
