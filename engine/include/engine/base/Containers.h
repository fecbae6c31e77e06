#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

// A text as an object (UTF-8 bytes).
class String : public Object {
public:
    static String* create(const std::string& text);

    const char* getCString() const { return text_.c_str(); }
    const std::string& str() const { return text_; }
    std::size_t length() const { return text_.size(); }
    void setString(const std::string& text) { text_ = text; }
    // Byte-wise comparison, as strcmp.
    int compare(const char* other) const;
    bool isEqual(const String* other) const { return other && other->text_ == text_; }

    Object* copy(CopyZone* zone = nullptr) const override;

protected:
    String() = default;
    explicit String(std::string text) : text_(std::move(text)) {}

private:
    std::string text_;
};

class Bool : public Object {
public:
    static Bool* create(bool value);
    bool getValue() const { return value_; }
    Object* copy(CopyZone* zone = nullptr) const override;

protected:
    explicit Bool(bool value) : value_(value) {}

private:
    bool value_;
};

// An ordered list of objects holding one reference per element.
class Array : public Object {
public:
    using Storage = std::vector<Object*>;

    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);
    ~Array() override;

    void addObject(Object* o);
    void insertObject(Object* o, std::size_t index);
    void addObjectsFromArray(const Array* other);
    // Removes the first element that is this object.
    void removeObject(Object* o);
    void removeObjectAtIndex(std::size_t index);
    void removeLastObject();
    void removeAllObjects();
    void replaceObjectAtIndex(std::size_t index, Object* o);

    std::size_t count() const { return items_.size(); }
    Object* objectAtIndex(std::size_t index) const;
    Object* lastObject() const { return items_.empty() ? nullptr : items_.back(); }
    bool containsObject(const Object* o) const;
    // Index of the first match, or npos.
    std::size_t indexOfObject(const Object* o) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    const Storage& data() const { return items_; }
    Storage::const_iterator begin() const { return items_.begin(); }
    Storage::const_iterator end() const { return items_.end(); }

    // A shallow copy: the new array retains the same elements.
    Object* copy(CopyZone* zone = nullptr) const override;

protected:
    Array() = default;

private:
    Storage items_;
};

// String keys to object values, iterated in insertion order. Setting an
// existing key with another object moves the key to the end; setting it with
// the object it already holds changes nothing.
class Dictionary : public Object {
public:
    struct Entry {
        std::string key;
        Object* object;
    };
    using Storage = std::list<Entry>;

    static Dictionary* create();
    ~Dictionary() override;

    void setObject(Object* o, const std::string& key);
    Object* objectForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::size_t count() const { return entries_.size(); }
    std::vector<std::string> allKeys() const;

    // Copies every entry of another dictionary into this one (in its order).
    void addEntriesFrom(const Dictionary* other);

    Storage::const_iterator begin() const { return entries_.begin(); }
    Storage::const_iterator end() const { return entries_.end(); }

    // A shallow copy: same keys, same (retained) objects.
    Object* copy(CopyZone* zone = nullptr) const override;

protected:
    Dictionary() = default;

private:
    Storage entries_;
    std::unordered_map<std::string, Storage::iterator> index_;
};

// A set of objects (by identity), iterated in insertion order.
class Set : public Object {
public:
    static Set* create();
    ~Set() override;

    void addObject(Object* o);
    void removeObject(Object* o);
    void removeAllObjects();
    bool containsObject(const Object* o) const;
    std::size_t count() const { return items_.size(); }
    Object* anyObject() const { return items_.empty() ? nullptr : items_.front(); }

    std::vector<Object*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Object*>::const_iterator end() const { return items_.end(); }

    Object* copy(CopyZone* zone = nullptr) const override;

protected:
    Set() = default;

private:
    std::vector<Object*> items_;
};

}  // namespace engine
