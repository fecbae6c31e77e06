/*
 * Turns the reward data into weighted candidates and draws one of them for a random number passed
 * in. from() fills the order list and the weight map; draw() filters both through candidates() on
 * each call and walks the result by running weight sum, so the sequence in the order list decides
 * which value a number lands on.
 */
#include "MineProbData.h"

#include <cmath>
#include <string>

#include "BoxedNumber.h"
#include "DataTreeAccess.h"

using namespace engine;

MineProbData MineProbData::from(Dictionary* data) {
    MineProbData out;
    Array* order = data ? datatree::arrayAt(data, "order") : nullptr;
    Dictionary* weights = data ? datatree::dictionaryAt(data, "data") : nullptr;
    if (!order || !weights) return out;
    for (Object* element : *order) {
        auto* number = dynamic_cast<BoxedNumber*>(element);
        if (!number) continue;
        const int value = number->getIntValue();
        out.order.push_back(value);
        auto* weight = dynamic_cast<BoxedNumber*>(weights->objectForKey(std::to_string(value)));
        const double w = weight ? weight->getDoubleValue() : 0;
        // A weight of 2.5, 0 or -1 gets no map entry; the value stays in the order list, and
        // candidates() drops it there.
        if (weight && w == std::floor(w) && w > 0) out.weights[value] = weight->getIntValue();
    }
    return out;
}

std::vector<MineProbData::Candidate> MineProbData::candidates(int low, int high) const {
    std::vector<Candidate> out;
    for (int value : order) {
        if (value < low || value > high) continue;
        auto it = weights.find(value);
        if (it == weights.end() || it->second <= 0) continue;
        out.push_back({value, it->second});
    }
    return out;
}

int MineProbData::draw(int low, int high, std::uint32_t r) const {
    const std::vector<Candidate> list = candidates(low, high);
    long long total = 0;
    for (const Candidate& c : list) total += c.weight;
    // The 64-bit modulo keeps a total above 32 bits whole, and the zero test avoids dividing by 0.
    const long long m = total != 0 ? static_cast<long long>(r % static_cast<unsigned long long>(total)) + 1
                                   : static_cast<long long>(r) + 1;
    long long running = 0;
    for (const Candidate& c : list) {
        running += c.weight;
        if (running > m) return c.value;
    }
    return 0;
}
