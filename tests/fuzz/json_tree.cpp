// The number-form tree converter both ways: a text that reads as a tree must
// write a text that reads back as the same tree (numbers to the writer's six
// decimals), and from the second writing on the text must not change (a
// fraction rounded to a whole number changes its form once).

#include <cmath>
#include <cstdlib>

#include "BoxedNumber.h"
#include "FuzzSupport.h"
#include "JsonTreeConverter.h"
#include "NullValue.h"

namespace {

using engine::Array;
using engine::Bool;
using engine::Dictionary;
using engine::Object;
using engine::String;

// Tolerance for a value rounded by the writer: absolute 1e-6 up to magnitude 1, relative to a
// above that. For example 0.1234567 written as 0.123457 is off by 3e-7 and passes, while around
// 2000000 a difference of 2 is allowed. The equality test comes first because two equal infinities
// subtract to NaN, which would fail the comparison.
bool sameNumber(double a, double b) {
    if (a == b) return true;
    return std::fabs(a - b) <= 1e-6 * std::fmax(1.0, std::fabs(a));
}

// Declared ahead because same and sameDictionary call each other for nested trees.
bool same(Object* a, Object* b);

bool sameDictionary(Dictionary* a, Dictionary* b) {
    if (a->count() != b->count()) return false;
    auto ia = a->begin();
    auto ib = b->begin();
    // Only ia is tested against its end; the equal counts checked above keep ib in range. Entries
    // are paired by position, so the same keys in another order count as a difference.
    for (; ia != a->end(); ++ia, ++ib)
        if (ia->key != ib->key || !same(ia->object, ib->object)) return false;
    return true;
}

// The dynamic type of a picks the comparison, and b must cast to that same type, so a number never
// equals a string with the same digits.
bool same(Object* a, Object* b) {
    if (auto* da = dynamic_cast<Dictionary*>(a)) {
        auto* db = dynamic_cast<Dictionary*>(b);
        return db && sameDictionary(da, db);
    }
    if (auto* aa = dynamic_cast<Array*>(a)) {
        auto* ab = dynamic_cast<Array*>(b);
        if (!ab || aa->count() != ab->count()) return false;
        for (std::size_t i = 0; i < aa->count(); ++i)
            if (!same(aa->objectAtIndex(i), ab->objectAtIndex(i))) return false;
        return true;
    }
    if (auto* sa = dynamic_cast<String*>(a)) {
        auto* sb = dynamic_cast<String*>(b);
        return sb && sa->str() == sb->str();
    }
    if (auto* na = dynamic_cast<BoxedNumber*>(a)) {
        auto* nb = dynamic_cast<BoxedNumber*>(b);
        return nb && sameNumber(na->getDoubleValue(), nb->getDoubleValue());
    }
    if (auto* ba = dynamic_cast<Bool*>(a)) {
        auto* bb = dynamic_cast<Bool*>(b);
        return bb && ba->getValue() == bb->getValue();
    }
    // What is left must be a NullValue object on both sides. A null pointer fails every cast, so
    // it matches nothing, not even another null pointer.
    return dynamic_cast<NullValue*>(a) && dynamic_cast<NullValue*>(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    engine::ReleasePool pool;
    JsonTreeConverter* converter = JsonTreeConverter::sharedConverter();
    const std::string text = fuzz::text(data, size);
    Dictionary* first = converter->dictionaryFrom(text.c_str(), nullptr);
    // Text that doesn't read as a dictionary is a normal outcome and ends the run without a
    // failure.
    if (first) {
        const std::string written = converter->strFrom(first);
        Dictionary* second = converter->dictionaryFrom(written.c_str(), nullptr);
        if (!second || !same(first, second)) {
            std::fprintf(stderr, "round trip changed the tree: %s\n", written.c_str());
            std::abort();
        }
        const std::string again = converter->strFrom(second);
        Dictionary* third = converter->dictionaryFrom(again.c_str(), nullptr);
        // Compares the second writing with the third; the first may differ from the second, so
        // those two are not compared as text.
        if (!third || converter->strFrom(third) != again) {
            std::fprintf(stderr, "writing is not stable: %s\n", again.c_str());
            std::abort();
        }
    }
    return 0;
}
