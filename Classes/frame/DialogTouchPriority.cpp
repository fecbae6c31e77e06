/*
 * Keeps one lasting counter per popup type, created at -99999 on first request.
 */
#include "DialogTouchPriority.h"

#include <map>
#include <typeindex>

DialogTouchPriority& DialogTouchPriority::counterFor(const std::type_info& popupClass) {
    static std::map<std::type_index, DialogTouchPriority> counters;
    return counters[std::type_index(popupClass)];
}
