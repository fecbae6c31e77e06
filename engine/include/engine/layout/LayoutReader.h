#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Selectors.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/NodeLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/nodes/Node.h"

namespace engine {

class SpriteFrame;

// Binds the nodes a layout file names as members. The reader asks the
// member's target (the file's root or the read's owner, as the file says)
// when it implements this: the object answers only when it is the target
// itself and the name is one of its members, checks the node's kind, keeps a
// reference to it and answers true. A name it does not know answers false,
// and nothing is bound.
class MemberAssigner {
public:
    virtual ~MemberAssigner() = default;
    virtual bool onAssignMember(Object* target, const std::string& memberName, Node* node) = 0;
};

// Gives the handlers a layout file names for menu items and controls; null
// for a name the object does not know (the item then calls nothing).
class SelectorResolver {
public:
    virtual ~SelectorResolver() = default;
    virtual SelMenuHandler onResolveMenuSelector(Object* target, const std::string& selectorName) = 0;
    virtual SelControlHandler onResolveControlSelector(Object*, const std::string&) { return nullptr; }
};

// The node a nested layout file stands in: the nested file's root is its
// child, and the nested file's animation manager is its user object too.
// With startFromVisible, the nested file's auto-play sequence does not start
// when it is read; it starts from its beginning each time this node becomes
// visible and stops when the node is hidden.
class LayoutFileNode : public Node {
public:
    static LayoutFileNode* create() { return createAutoreleased<LayoutFileNode>(); }
    ~LayoutFileNode() override;

    Node* getFileRoot() const { return fileRoot_; }
    void setFileRoot(Node* root);
    bool isStartFromVisible() const { return startFromVisible_; }
    void setStartFromVisible(bool on) { startFromVisible_ = on; }
    void setVisible(bool visible) override;

private:
    Node* fileRoot_ = nullptr;  // a child, retained
    bool startFromVisible_ = false;
};

// Reads one layout file (engine/layout/FORMAT.md) into a node tree with the
// loaders of a library: make a new reader for every read, read, let it go.
//
// A missing or unreadable file gives null and logs nothing. A file that does
// not parse or breaks the format gives null and logs one line naming the
// file and the first fault; nothing is bound then. The root comes back
// autoreleased, at the position the file gives; the caller places it.
//
// Each file is read and parsed once per run: later reads build their trees
// from the parsed document, kept under the file's full path. The kept
// documents are dropped when the search paths or the resource root change,
// when the Director is reset and on purgeCache() (the content patcher calls
// it when it has installed new files). A file that does not parse is never
// kept; a missing one is looked for again at every read.
class LayoutReader : public Object {
public:
    static constexpr const char* kLogTag = "LayoutReader";

    // Drops every parsed document kept.
    static void purgeCache();
    // The documents kept, and roughly the memory they hold in bytes.
    static std::size_t cachedFileCount();
    static std::size_t cachedBytes();

    // On the shared library unless given another.
    static LayoutReader* create(NodeLoaderLibrary* library = nullptr);
    bool init(NodeLoaderLibrary* library);
    ~LayoutReader() override;

    // The owner takes the members, handlers and callbacks the file gives to
    // "owner". The parent size is what percentages refer to (default: the
    // window's size).
    Node* read(const std::string& file, Object* owner = nullptr);
    Node* read(const std::string& file, Object* owner, const Size& parentSize);

    // Whether the node is the container of a nested layout file.
    static bool isNestedFileNode(const Node* node);

    // ---- for loaders, during a read ----
    NodeLoaderLibrary* getLibrary() const { return library_; }
    Object* getOwner() const { return owner_; }
    const std::string& getFileName() const { return file_; }
    // The root of the file being read (null until it exists).
    Node* getRootNode() const { return root_; }
    AnimationManager* getAnimationManager() const { return manager_; }
    // A frame of a loaded sheet, else a picture file; null (with a log line)
    // when there is neither.
    SpriteFrame* spriteFrame(const std::string& name);
    // Logs a problem of the file being read at Warn, prefixed by its name.
    void warn(const std::string& text) const;

    struct Detail;

private:
    NodeLoaderLibrary* library_ = nullptr;  // retained
    Object* owner_ = nullptr;
    Node* root_ = nullptr;
    AnimationManager* manager_ = nullptr;  // retained during a read
    std::string file_;
    Size parentSize_;
    int depth_ = 0;  // nesting of files, against files that include themselves
    // The reader of the file that includes this one (null at the top): a
    // file already on that chain would include itself.
    LayoutReader* outer_ = nullptr;
    // Nested files read under the top reader so far, against a few files
    // that include each other many times over.
    int nestedFiles_ = 0;
    friend struct Detail;
};

// Member binding for a MemberAssigner: when the name matches, binds the node
// when it is of type T (releasing what was bound before, retaining the new
// one); a node of another kind, or none, leaves the member null and logs an
// assertion line with the caller's source file and line. True when the name
// matched.
template <typename T>
T* layoutMemberOfKind(Node* node, const std::string& memberName, const char* file, int line) {
    T* typed = dynamic_cast<T*>(node);
    if (!typed) assertFailed("node is of the member's kind", "layout member " + memberName, file, line);
    return typed;
}

template <typename T>
bool bindLayoutMember(const std::string& memberName, const char* expected, Node* node, T*& member, const char* file,
                      int line) {
    if (memberName != expected) return false;
    assignRetained(member, layoutMemberOfKind<T>(node, memberName, file, line));
    return true;
}

// The same for a member held by engine::Ref.
template <typename T>
bool bindLayoutMember(const std::string& memberName, const char* expected, Node* node, Ref<T>& member,
                      const char* file, int line) {
    if (memberName != expected) return false;
    member = layoutMemberOfKind<T>(node, memberName, file, line);
    return true;
}

}  // namespace engine

// In onAssignMember: `LAYOUT_MEMBER(this, "mTitleLabel", engine::LabelTTF, mTitleLabel);`
// returns true from the caller when the name matched.
#define LAYOUT_MEMBER(SELF, NAME, TYPE, MEMBER)                                                                       \
    do {                                                                                                              \
        if (target == (SELF) && ::engine::bindLayoutMember<TYPE>(memberName, NAME, node, MEMBER, __FILE__, __LINE__)) \
            return true;                                                                                              \
    } while (0)

// In onResolveMenuSelector / onResolveControlSelector:
// `LAYOUT_MENU_SELECTOR(this, "onClose", Dialog::onClose);`
#define LAYOUT_MENU_SELECTOR(SELF, NAME, METHOD)                                           \
    do {                                                                                   \
        if (target == (SELF) && selectorName == (NAME)) return ::engine::selMenu(&METHOD); \
    } while (0)
#define LAYOUT_CONTROL_SELECTOR(SELF, NAME, METHOD)                                           \
    do {                                                                                      \
        if (target == (SELF) && selectorName == (NAME)) return ::engine::selControl(&METHOD); \
    } while (0)
