/*
 * Implements the engine's reference-counted value wrappers and collections. Collections store raw
 * Object pointers and hold one reference per stored element, taken with retain on the way in and
 * given back with release on the way out. The create functions hand the new object to the current
 * release pool, while copy either fills the zone's target, when that has the matching type, or
 * returns a new object that is not autoreleased. Removal detaches an element from storage before
 * releasing it, because the release may run a destructor that reaches back into the same
 * collection.
 */
#include "engine/base/Containers.h"

#include <cstring>

namespace engine {

// ---- String ----

String* String::create(const std::string& text) {
    auto* s = new String(text);
    s->autorelease();
    return s;
}

// A null argument compares as the empty string, so it equals an empty text and sorts before any
// other.
int String::compare(const char* other) const { return std::strcmp(text_.c_str(), other ? other : ""); }

// A zone target of another type is ignored and a new String is made instead. The new object is not
// in any pool, so the caller has to release it; a filled target gains no extra reference.
Object* String::copy(CopyZone* zone) const {
    if (zone && zone->target) {
        if (auto* into = dynamic_cast<String*>(zone->target)) {
            into->text_ = text_;
            return into;
        }
    }
    return new String(text_);
}

// ---- Bool ----

Bool* Bool::create(bool value) {
    auto* b = new Bool(value);
    b->autorelease();
    return b;
}

Object* Bool::copy(CopyZone* zone) const {
    if (zone && zone->target) {
        if (auto* into = dynamic_cast<Bool*>(zone->target)) {
            into->value_ = value_;
            return into;
        }
    }
    return new Bool(value_);
}

// ---- Array ----

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

// Only storage is reserved; the array still starts with no elements.
Array* Array::createWithCapacity(std::size_t capacity) {
    Array* a = create();
    a->items_.reserve(capacity);
    return a;
}

Array::~Array() { removeAllObjects(); }

void Array::addObject(Object* o) {
    if (!o) return;
    o->retain();
    items_.push_back(o);
}

void Array::insertObject(Object* o, std::size_t index) {
    if (!o) return;
    // An index past the end is clamped, so inserting at 10 into an array of 3 appends at position
    // 3.
    if (index > items_.size()) index = items_.size();
    o->retain();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), o);
}

void Array::addObjectsFromArray(const Array* other) {
    if (!other) return;
    // Copy first: the other array may be this one.
    Storage copy = other->items_;
    for (Object* o : copy) addObject(o);
}

// Removes the first occurrence only; further entries of the same object stay, each with its own
// reference.
void Array::removeObject(Object* o) {
    std::size_t i = indexOfObject(o);
    if (i != npos) removeObjectAtIndex(i);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= items_.size()) return;
    Object* o = items_[index];
    // The slot goes before the release, so a destructor triggered by it sees an array that no
    // longer lists the object.
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    o->release();
}

void Array::removeLastObject() {
    if (!items_.empty()) removeObjectAtIndex(items_.size() - 1);
}

void Array::removeAllObjects() {
    Storage old;
    // Swapping into a local leaves the array empty before the first release. Code run by those
    // releases can then add or remove elements without disturbing the loop below.
    old.swap(items_);
    for (Object* o : old) o->release();
}

void Array::replaceObjectAtIndex(std::size_t index, Object* o) {
    // Neither grows the array nor clears a slot: an index at or past the end, or a null object,
    // changes nothing.
    if (index >= items_.size() || !o) return;
    assignRetained(items_[index], o);
}

Object* Array::objectAtIndex(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

bool Array::containsObject(const Object* o) const { return indexOfObject(o) != npos; }

// Compares pointers, not contents, so two String objects with equal text count as different.
std::size_t Array::indexOfObject(const Object* o) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == o) return i;
    return npos;
}

// The copy is shallow: both arrays share the same elements, each holding its own reference.
Object* Array::copy(CopyZone* zone) const {
    Array* into = zone && zone->target ? dynamic_cast<Array*>(zone->target) : nullptr;
    if (!into) into = new Array();
    // If the target is this array, clearing it first would drop the very elements that are to be
    // copied.
    if (into != this) {
        into->removeAllObjects();
        for (Object* o : items_) into->addObject(o);
    }
    return into;
}

// ---- Dictionary ----

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

Dictionary::~Dictionary() { removeAllObjects(); }

// Entries keep insertion order in entries_, and index_ maps each key to its position there, so
// both must change together. Storing a different object under an existing key moves that key to
// the end: with keys a, b, replacing a gives b, a. Storing the same object again leaves the order
// alone.
void Dictionary::setObject(Object* o, const std::string& key) {
    if (!o) return;
    auto found = index_.find(key);
    if (found != index_.end()) {
        if (found->second->object == o) return;
        Object* old = found->second->object;
        entries_.erase(found->second);
        index_.erase(found);
        o->retain();
        entries_.push_back(Entry{key, o});
        index_[key] = std::prev(entries_.end());
        // Released last, when the new entry is already in place, because this may delete the old
        // object and run its destructor.
        old->release();
        return;
    }
    o->retain();
    entries_.push_back(Entry{key, o});
    index_[key] = std::prev(entries_.end());
}

Object* Dictionary::objectForKey(const std::string& key) const {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : found->second->object;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return;
    // The pointer has to be read before the erase, which destroys the entry that found refers to.
    Object* old = found->second->object;
    entries_.erase(found->second);
    index_.erase(found);
    old->release();
}

void Dictionary::removeAllObjects() {
    Storage old;
    old.swap(entries_);
    index_.clear();
    for (Entry& e : old) e.object->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) keys.push_back(e.key);
    return keys;
}

// Where both have a key, the other dictionary's object wins and the key moves to the end, as
// setObject does for any replacement.
void Dictionary::addEntriesFrom(const Dictionary* other) {
    if (!other || other == this) return;
    for (const Entry& e : other->entries_) setObject(e.object, e.key);
}

Object* Dictionary::copy(CopyZone* zone) const {
    Dictionary* into = zone && zone->target ? dynamic_cast<Dictionary*>(zone->target) : nullptr;
    if (!into) into = new Dictionary();
    if (into != this) {
        into->removeAllObjects();
        // The target has just been emptied, so adding the entries one by one reproduces this
        // dictionary's key order.
        into->addEntriesFrom(this);
    }
    return into;
}

// ---- Set ----

Set* Set::create() {
    auto* s = new Set();
    s->autorelease();
    return s;
}

Set::~Set() { removeAllObjects(); }

void Set::addObject(Object* o) {
    // Uniqueness is by pointer and costs a scan over the items; insertion order is kept.
    if (!o || containsObject(o)) return;
    o->retain();
    items_.push_back(o);
}

void Set::removeObject(Object* o) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (*it == o) {
            // The erase invalidates the iterator, so the loop must not go on; addObject admits no
            // duplicates, so there is nothing more to find.
            items_.erase(it);
            o->release();
            return;
        }
    }
}

void Set::removeAllObjects() {
    std::vector<Object*> old;
    old.swap(items_);
    for (Object* o : old) o->release();
}

bool Set::containsObject(const Object* o) const {
    for (Object* item : items_)
        if (item == o) return true;
    return false;
}

Object* Set::copy(CopyZone* zone) const {
    Set* into = zone && zone->target ? dynamic_cast<Set*>(zone->target) : nullptr;
    if (!into) into = new Set();
    if (into != this) {
        into->removeAllObjects();
        for (Object* o : items_) into->addObject(o);
    }
    return into;
}

}  // namespace engine
