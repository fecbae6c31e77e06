/*
 * Reads mine steps from dictionaries into plain structs and judges whether a list of them can be
 * played.
 */
#include "MineStep.h"

#include "DataTreeAccess.h"

MineStep MineStep::from(const engine::Dictionary* step) {
    MineStep out;
    if (!step) return out;
    auto* dict = const_cast<engine::Dictionary*>(step);
    out.hit_count = datatree::intAt(dict, "hit_count");
    out.time_limit = datatree::intAt(dict, "time_limit");
    out.reward_min = datatree::intAt(dict, "reward_min");
    out.reward_max = datatree::intAt(dict, "reward_max");
    return out;
}

std::vector<MineStep> MineStep::listFrom(const std::vector<engine::Ref<engine::Dictionary>>& steps) {
    std::vector<MineStep> out;
    out.reserve(steps.size());
    // A null entry still gives a step of zeros, so indices match the source list and playable()
    // refuses the whole list.
    for (const auto& step : steps) out.push_back(from(step));
    return out;
}

bool MineStep::playable(const std::vector<MineStep>& steps) {
    // An empty list is refused here, since the loop below would let it pass.
    if (steps.empty()) return false;
    for (const MineStep& step : steps)
        if (step.hit_count < 1 || step.time_limit < 1) return false;
    return true;
}
