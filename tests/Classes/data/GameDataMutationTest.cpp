/*
 * Damages a complete catalogue text in 400 seeded ways and checks that loading the result still
 * leaves a self-consistent catalogue. Even cases have raw bytes damaged; odd ones have values
 * changed in a parsed tree, which is then written out as JSON. Each text first goes through the
 * converter's read and write round trip, then into the catalogue loader, and the loaded lists are
 * checked against their lookups. One generator feeds the whole run, so the damage in a case
 * depends on the draws made before it.
 */
#include <gtest/gtest.h>

#include "support/ByteDamage.h"

#include <random>
#include <string>

#include "BoxedNumber.h"
#include "GameBuildSettings.h"
#include "GameDataFixture.h"
#include "JsonTreeConverter.h"
#include "NullValue.h"

using namespace engine;

namespace {

JsonTreeConverter* converter() {
    return JsonTreeConverter::sharedConverter();
}

// The byte set holds JSON punctuation, digits, the letters of true, false and null, a control byte
// and bytes above 0x7F, so it bears on the syntax the parser has to judge.
std::string mutateBytes(const std::string& text, std::mt19937& rng) {
    return testsupport::damageBytes(text, rng, "{}[]\",:\\0123456789.-eE tfnul\x01\xEA\xB0\x80");
}

Object* randomValue(std::mt19937& rng) {
    switch (rng() % 9) {
        case 0:
            return String::create("x");
        case 1:
            return String::create("");
        case 2:
            return BoxedNumber::createWithDouble(-1.5);
        case 3:
            return BoxedNumber::createWithDouble(1e12);
        case 4:
            return NullValue::create();
        case 5:
            return Bool::create(rng() % 2 == 0);
        case 6:
            return Dictionary::create();
        case 7:
            return Array::create();
        // Reached by 8 alone, the last remainder of 9: an array that holds a container as well as
        // a number.
        default: {
            Array* a = Array::create();
            a->addObject(Dictionary::create());
            a->addObject(BoxedNumber::create(3));
            return a;
        }
    }
}

// Type damage: one value somewhere in the tree replaced or removed.
void mutateTree(Dictionary* root, std::mt19937& rng) {
    Object* node = root;
    for (int depth = 0; depth < 6; ++depth) {
        if (auto* d = dynamic_cast<Dictionary*>(node)) {
            if (d->count() == 0) break;
            std::vector<std::string> keys = d->allKeys();
            // Refers into the local vector, not into the dictionary, so the key stays valid after
            // removeObjectForKey.
            const std::string& key = keys[rng() % keys.size()];
            Object* child = d->objectForKey(key);
            bool container = dynamic_cast<Dictionary*>(child) || dynamic_cast<Array*>(child);
            // A leaf is edited at once; a container is edited in one draw of four and otherwise
            // entered. The walk can therefore end after six levels, or at an empty container, with
            // the tree unchanged.
            if (!container || rng() % 4 == 0) {
                if (rng() % 3 == 0) {
                    d->removeObjectForKey(key);
                } else {
                    d->setObject(randomValue(rng), key);
                }
                return;
            }
            node = child;
        } else if (auto* a = dynamic_cast<Array*>(node)) {
            if (a->count() == 0) break;
            std::size_t i = rng() % a->count();
            Object* child = a->objectAtIndex(i);
            bool container = dynamic_cast<Dictionary*>(child) || dynamic_cast<Array*>(child);
            if (!container || rng() % 4 == 0) {
                a->replaceObjectAtIndex(i, randomValue(rng));
                return;
            }
            node = child;
        } else {
            break;
        }
    }
}

}  // namespace

class GameDataMutationTest : public GameDataTest {
protected:
    // What a catalogue always holds after loading, whatever the text.
    void expectConsistent(const std::string& label) {
        ASSERT_FALSE(dm->getShopItemUids().empty()) << label;
        for (const std::string& uid : dm->getShopItemUids()) {
            ShopItem* offer = dm->getShopItemByUid(uid);
            ASSERT_NE(offer, nullptr) << label << " " << uid;
            if (!offer->costume.empty()) {
                EXPECT_NE(dm->getCostumeSetInfo(offer->costume), nullptr) << label;
            }
        }
        std::vector<std::string> cpc = dm->getAvailableCpcList();
        if (!cpc.empty()) {
            EXPECT_EQ(cpc.back(), GameBuildSettings::kBuiltinCpcUid) << label;
            for (const std::string& uid : cpc)
                EXPECT_NE(dm->getCpcAdInfoByUid(uid), nullptr) << label;
        }
        for (const std::string& uid : dm->getSpecialWorldList())
            EXPECT_NE(dm->getSpecialWorldInfoByUid(uid), nullptr) << label;
    }

    // Whatever the converter reads, it writes back as JSON it reads again,
    // and a second round changes nothing.
    void expectWriterRoundTrip(const std::string& text, const std::string& label) {
        Dictionary* tree = converter()->dictionaryFrom(text.c_str(), nullptr);
        Dictionary* lenient = converter()->dictionaryFrom(text.c_str());
        // Both forms must agree on a refusal: null from the two-argument call goes with an empty
        // dictionary from the other.
        if (!tree) {
            EXPECT_EQ(lenient->count(), 0u) << label;
            return;
        }
        const std::string once = converter()->strFrom(tree);
        EXPECT_EQ(converter()->strFrom(lenient), once) << label;
        Dictionary* again = converter()->dictionaryFrom(once.c_str(), nullptr);
        ASSERT_NE(again, nullptr) << label;
        const std::string twice = converter()->strFrom(again);
        // The second text, not the first, is the fixed point, because writing can round:
        // 12345678901.5 is written as 1.234568e+10, which reads as a whole number and is written
        // as 12345680000 from then on.
        EXPECT_EQ(converter()->strFrom(converter()->dictionaryFrom(twice.c_str())), twice) << label;
    }
};

TEST_F(GameDataMutationTest, DamagedCatalogueTextsLoadWithoutHarm) {
    const std::string original = fixture("gamedata/complete.json");
    std::mt19937 rng(20140801u);
    for (int i = 0; i < 400; ++i) {
        std::string text;
        if (i % 2 == 0) {
            text = mutateBytes(original, rng);
        } else {
            Dictionary* root = converter()->dictionaryFrom(original.c_str());
            const int edits = 1 + static_cast<int>(rng() % 3);
            for (int e = 0; e < edits; ++e)
                mutateTree(root, rng);
            text = converter()->strFrom(root);
        }
        const std::string label = "case " + std::to_string(i);
        expectWriterRoundTrip(text, label);
        // Reload over the previous catalogue most of the time, from scratch now and then.
        if (i % 10 == 0) renew();
        // Multiples of ten are even, so the loads from scratch get byte-damaged texts;
        // tree-damaged ones load over an earlier catalogue.
        dm->parseGameDataFromJSON(text.c_str());
        expectConsistent(label);
        pool.drain();
        // A failed ASSERT leaves just the helper it stands in, so the loop has to ask for itself
        // whether to stop.
        if (HasFatalFailure()) return;
    }
}
