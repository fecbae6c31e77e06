/*
 * Turns layout files into node trees. A read takes the parsed document from a process-wide cache,
 * or parses and keeps it, checks that its classes have loaders, sets up an AnimationManager with
 * the sequences, and only then builds nodes from the root down through the library's loaders. A
 * nested file goes through a new LayoutReader linked to the one that met it, so each file has its
 * own root and manager while the owner is passed on. Faults before the build give no tree;
 * problems during it are mostly warnings that leave a gap and let the rest go on.
 */
#include "engine/layout/LayoutReader.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "LayoutDocument.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/MenuItem.h"

namespace engine {

namespace {
// Files nested deeper than this are taken for a file that includes itself.
constexpr int kMaxDepth = 8;
// At most this many nested files under one read: with a handful of files
// that each include the next several times, the count grows as a power.
constexpr int kMaxNestedFiles = 256;

// The parsed documents of the files read so far, by full path, for the
// search paths of one generation; and the names they were asked for by, so
// a later read of the same name need not look through the search paths.
class DocumentCache {
public:
    using Doc = std::shared_ptr<const layoutdoc::Document>;

    // The cache is allocated once and never destroyed, so its mutex and maps still exist for calls
    // made while the program's static objects are torn down.
    static DocumentCache& instance() {
        static DocumentCache* cache = new DocumentCache();
        return *cache;
    }

    // Null means either an unknown name or a change of generation, which also empties the cache;
    // the caller goes on to the full path in both cases.
    Doc findName(const std::string& name, unsigned long generation) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!current(generation)) return nullptr;
        auto it = names_.find(name);
        return it == names_.end() ? nullptr : it->second;
    }

    // The document kept for the full path, which the name is known by from
    // now on.
    Doc findPath(const std::string& path, const std::string& name, unsigned long generation) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!current(generation)) return nullptr;
        auto it = docs_.find(path);
        if (it == docs_.end()) return nullptr;
        // Several names may lead to one path. Storing the alias lets the next findName succeed
        // without the path lookup.
        names_[name] = it->second;
        return it->second;
    }

    void keep(const std::string& path, const std::string& name, unsigned long generation, Doc doc) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Called for its effect, not its answer: entries of another generation are dropped first,
        // so the new document never sits beside documents found through different search paths.
        current(generation);
        auto& slot = docs_[path];
        if (slot) bytes_ -= layoutdoc::footprint(*slot);
        bytes_ += layoutdoc::footprint(*doc) + path.capacity();
        slot = doc;
        names_[name] = std::move(doc);
    }

    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        clearLocked();
    }

    std::size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return docs_.size();
    }

    std::size_t bytes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bytes_;
    }

private:
    // False, with everything dropped, when the search paths changed since.
    bool current(unsigned long generation) {
        // Needs mutex_ held, as does clearLocked. The test is for a different number, not a higher
        // one, so a caller that comes with an older generation empties the cache too.
        if (generation == generation_) return true;
        clearLocked();
        generation_ = generation;
        return false;
    }

    // Does not lock, because its callers already hold mutex_, which is not recursive. Documents in
    // use outlive this through the shared pointers of the reads that took them.
    void clearLocked() {
        docs_.clear();
        names_.clear();
        bytes_ = 0;
    }

    std::mutex mutex_;
    unsigned long generation_ = 0;
    // Keyed by full path, whereas names_ is keyed by the name as asked for. Both share the same
    // const documents, which concurrent reads may be using, so a document must not change once
    // kept.
    std::unordered_map<std::string, Doc> docs_;
    std::unordered_map<std::string, Doc> names_;
    std::size_t bytes_ = 0;
};

// The first class without a loader, or null when every class has one.
const layoutdoc::NodeDesc* firstUnknownClass(NodeLoaderLibrary* library, const layoutdoc::NodeDesc& d) {
    // Goes depth first with a node before its children, so the fault reported is the first one in
    // the order in which the nodes would be built.
    if (!library->hasNodeLoader(d.cls)) return &d;
    for (const layoutdoc::NodeDesc& c : d.children)
        if (const layoutdoc::NodeDesc* unknown = firstUnknownClass(library, c)) return unknown;
    return nullptr;
}
}  // namespace

// ---- the container of a nested file ----

LayoutFileNode::~LayoutFileNode() {
    safeRelease(fileRoot_);
}

// Swaps the nested tree held by this container. The container keeps its own reference besides the
// one a child has, so fileRoot_ stays valid even if the root is removed from the children
// elsewhere. Passing the current root changes nothing, and null leaves the container empty.
void LayoutFileNode::setFileRoot(Node* root) {
    if (root == fileRoot_) return;
    if (fileRoot_) {
        // Removal comes before the release, so the container's reference keeps the old root alive
        // while it is being detached.
        fileRoot_->removeFromParent();
        releaseAndNull(fileRoot_);
    }
    if (!root) {
        setUserObject(nullptr);
        return;
    }
    root->retain();
    fileRoot_ = root;
    addChild(root);
    // The nested file's manager becomes the container's user object, which is how setVisible can
    // reach it from the container. It replaces whatever user object was set before, so the root
    // must already carry its manager at this point.
    setUserObject(AnimationManager::fromNode(root));
    // The nested root's size is taken only when neither side has been set; a container of 100 by 0
    // keeps its size.
    if (contentSize_.width <= 0 && contentSize_.height <= 0) setContentSize(root->getContentSize());
}

// With startFromVisible_ set, showing the container plays the nested file's automatic sequence and
// hiding it stops the manager. Only a real change counts: setting the same visibility again does
// not restart anything.
void LayoutFileNode::setVisible(bool visible) {
    const bool was = isVisible();
    Node::setVisible(visible);
    if (!startFromVisible_ || was == visible) return;
    AnimationManager* manager = AnimationManager::fromNode(this);
    if (!manager) return;
    if (visible)
        manager->runAutoPlaySequence();
    else
        manager->stop();
}

// ---- reading ----

struct LayoutReader::Detail {
    // Missing and Faulty are kept apart because a faulty file has already been logged by readFile,
    // while a missing one is left for the caller to report or ignore.
    enum class Result { Read, Missing, Faulty };

    static void logFault(const std::string& file, const std::string& text) {
        logText(LogLevel::Error, kLogTag, "layout " + file + ": " + text);
    }

    // The path of the first class without a loader is worked out only when
    // there is one.
    static bool checkClasses(LayoutReader* r, const layoutdoc::NodeDesc& root, std::string& error) {
        const layoutdoc::NodeDesc* unknown = firstUnknownClass(r->library_, root);
        if (!unknown) return true;
        error = "root";
        pathTo(root, unknown, error);
        error += ".class: no loader registered as \"" + unknown->cls + "\"";
        return false;
    }

    // Finds the target by address, not by class name, and builds its path on the way. Each failed
    // branch is cut back to its mark, so an unknown class in the first child of the third child
    // gives "root.children[2].children[0]".
    static bool pathTo(const layoutdoc::NodeDesc& d, const layoutdoc::NodeDesc* target, std::string& path) {
        if (&d == target) return true;
        for (std::size_t i = 0; i < d.children.size(); ++i) {
            const std::size_t mark = path.size();
            path += ".children[" + std::to_string(i) + "]";
            if (pathTo(d.children[i], target, path)) return true;
            path.resize(mark);
        }
        return false;
    }

    // The parsed document of the file: the one kept for its full path, else
    // read, parsed and kept. Null with the result when it cannot be had.
    static std::shared_ptr<const layoutdoc::Document> document(const std::string& file, Result& result) {
        FileUtils* files = FileUtils::getInstance();
        // Taken before the path lookup. If the search paths change in the meantime, the document
        // is filed under the old generation and the next lookup with the new one drops it.
        const unsigned long generation = files->getSearchGeneration();
        DocumentCache& cache = DocumentCache::instance();
        if (std::shared_ptr<const layoutdoc::Document> kept = cache.findName(file, generation)) return kept;
        const std::string full = files->fullPathForFilename(file);
        if (std::shared_ptr<const layoutdoc::Document> kept = cache.findPath(full, file, generation)) return kept;

        std::vector<unsigned char> bytes;
        // A missing file is an answer, not a fault.
        const bool notify = files->isPopupNotify();
        // The setting belongs to the shared FileUtils, so the earlier value is put back right
        // after the read, before either way out of this function.
        files->setPopupNotify(false);
        const bool found = files->getFileData(full, bytes);
        files->setPopupNotify(notify);
        if (!found) {
            result = Result::Missing;
            return nullptr;
        }
        auto doc = std::make_shared<layoutdoc::Document>();
        std::string error;
        if (!layoutdoc::parse(bytes, *doc, error)) {
            logFault(file, error);
            result = Result::Faulty;
            return nullptr;
        }
        cache.keep(full, file, generation, doc);
        return doc;
    }

    // The latest keyframe of each sequence, for sequences without a length.
    static void latestKeys(const layoutdoc::NodeDesc& d, std::vector<float>& latest) {
        // Needs tracks with at least one key, keys in time order, and sequence numbers that index
        // the vector, which the caller sizes to the number of sequences.
        for (const layoutdoc::Track& t : d.tracks)
            latest[t.sequence] = std::max(latest[t.sequence], t.keys.back().time);
        for (const layoutdoc::NodeDesc& c : d.children)
            latestKeys(c, latest);
    }

    // A percentage is taken of the given axis, so 25% of 400 is 100; a plain number ignores the
    // axis.
    static float resolve(const layoutdoc::Dim& d, float axis) { return d.percent ? d.value * axis / 100.f : d.value; }

    // Offsets run inwards from the chosen corner, and the result is measured from the bottom left.
    // With a parent of 400 by 200 and the corner TopRight, the offsets 10 and 25% give x = 400 -
    // 10 = 390 and y = 200 - 50 = 150. Needs two dims.
    static Point position(const std::vector<layoutdoc::Dim>& dims, layoutdoc::Corner corner, const Size& parent) {
        Point p(resolve(dims[0], parent.width), resolve(dims[1], parent.height));
        if (corner == layoutdoc::Corner::BottomRight || corner == layoutdoc::Corner::TopRight) p.x = parent.width - p.x;
        if (corner == layoutdoc::Corner::TopLeft || corner == layoutdoc::Corner::TopRight) p.y = parent.height - p.y;
        return p;
    }

    // Turns a parsed property into what a loader takes, with percentages already worked out. The
    // node is needed only for a File value, whose nested tree is sized by it.
    static LayoutValue value(LayoutReader* r, const layoutdoc::Prop& p, layoutdoc::Corner corner, const Size& parent,
                             Node* node) {
        switch (p.kind) {
            case LayoutValue::Kind::Check:
                return LayoutValue::check(p.flag);
            case LayoutValue::Kind::Integer:
                return LayoutValue::integer(static_cast<long long>(p.number));
            case LayoutValue::Kind::Float:
                return LayoutValue::real(p.number);
            case LayoutValue::Kind::Text:
                return LayoutValue::text(p.text);
            case LayoutValue::Kind::List: {
                if (p.name == "pos") {
                    Point pt = position(p.dims, corner, parent);
                    return LayoutValue::list({pt.x, pt.y});
                }
                // Entries are read as pairs, the even ones against the parent's width and the odd
                // ones against its height. The corner has no part in this; it affects only "pos".
                std::vector<float> list;
                for (std::size_t i = 0; i < p.dims.size(); ++i)
                    list.push_back(resolve(p.dims[i], i % 2 == 0 ? parent.width : parent.height));
                return LayoutValue::list(list);
            }
            case LayoutValue::Kind::File: {
                // The size the node has at this moment is used, so a property that sets the size
                // counts only if it comes earlier in the list. Without a positive width and
                // height, the parent's size stands in.
                const Size& own = node->getContentSize();
                Size size = own.width > 0 && own.height > 0 ? own : parent;
                Node* root = readNested(r, p.text, size, false);
                return LayoutValue::file(p.text, root);
            }
        }
        return LayoutValue::integer(0);
    }

    // Key values are worked out once, during the build. Positions go through the same corner and
    // percentage rules as the "pos" property, so a key and a property with the same numbers land
    // on the same point; a later change of the parent's size does not move them.
    static AnimationManager::Value keyValue(LayoutReader* r, AnimationManager::Property prop, const layoutdoc::Prop& v,
                                            layoutdoc::Corner corner, const Size& parent) {
        using P = AnimationManager::Property;
        AnimationManager::Value out;
        switch (prop) {
            case P::Position:
                out.point = position(v.dims, corner, parent);
                break;
            case P::Rotation:
                out.number = static_cast<float>(v.number);
                break;
            case P::Scale:
                // A single number scales both axes alike: 2 becomes (2, 2).
                out.point = v.kind == LayoutValue::Kind::List
                                ? Point(v.dims[0].value, v.dims[1].value)
                                : Point(static_cast<float>(v.number), static_cast<float>(v.number));
                break;
            case P::Opacity:
                out.opacity = static_cast<std::uint8_t>(v.number);
                break;
            case P::Color:
                out.color =
                    Color3B(static_cast<std::uint8_t>(v.dims[0].value), static_cast<std::uint8_t>(v.dims[1].value),
                            static_cast<std::uint8_t>(v.dims[2].value));
                break;
            case P::Visible:
                out.flag = v.flag;
                break;
            case P::Frame:
                // May be null when neither a sprite frame nor an image has that name; spriteFrame
                // has then warned.
                out.frame = r->spriteFrame(v.text);
                break;
        }
        return out;
    }

    // Connects the node to the owner or to the root of its own file, as each entry chooses. A
    // target that does not implement the needed interface, or a resolver that returns no handler,
    // is passed over without a warning; a node of the wrong type is warned about.
    static void bind(LayoutReader* r, Node* node, const layoutdoc::NodeDesc& d) {
        if (!d.member.empty()) {
            Object* target = d.memberOwner ? r->owner_ : r->root_;
            if (auto* assigner = dynamic_cast<MemberAssigner*>(target))
                assigner->onAssignMember(target, d.member, node);
        }
        if (!d.selector.empty()) {
            Object* target = d.selectorOwner ? r->owner_ : r->root_;
            auto* item = dynamic_cast<MenuItem*>(node);
            auto* resolver = dynamic_cast<SelectorResolver*>(target);
            if (!item)
                r->warn(d.cls + " is not a menu item and takes no selector");
            else if (resolver)
                if (SelMenuHandler h = resolver->onResolveMenuSelector(target, d.selector)) item->setTarget(target, h);
        }
        if (!d.control.empty()) {
            Object* target = d.controlOwner ? r->owner_ : r->root_;
            auto* button = dynamic_cast<ControlButton*>(node);
            auto* resolver = dynamic_cast<SelectorResolver*>(target);
            if (!button)
                r->warn(d.cls + " is not a control and takes no control selector");
            else if (resolver)
                if (SelControlHandler h = resolver->onResolveControlSelector(target, d.control))
                    button->addTargetWithActionForControlEvents(
                        target, h, d.controlEvents ? d.controlEvents : control::kTouchUpInside);
        }
    }

    // Makes the node and its subtree, and returns null when the loader gives none, in which case
    // the children are skipped as well. The order matters: properties settle the size and flags,
    // then come the nested file, the bindings and the tracks, and last the children, which are
    // placed by the final size.
    static Node* build(LayoutReader* r, const layoutdoc::NodeDesc& d, Node* parent, const Size& parentSize) {
        NodeLoader* loader = r->library_->getNodeLoader(d.cls);
        Node* node = loader ? loader->createNode(parent, r) : nullptr;
        if (!node) {
            r->warn("the loader of \"" + d.cls + "\" made no node");
            return nullptr;
        }
        if (!r->root_) {
            // Set as soon as the first node exists, because bind uses root_ as the target for
            // entries that do not name the owner, including those on the root itself.
            r->root_ = node;
            r->manager_->setRootNode(node);
        }
        for (const layoutdoc::Prop& p : d.props) {
            LayoutValue v = value(r, p, d.corner, parentSize, node);
            if (!loader->onHandleProperty(node, parent, p.name, v, r))
                r->warn(d.cls + " has no property \"" + p.name + "\"");
        }
        for (const std::string& tag : d.tags)
            node->addStringTag(tag);
        // Comes after the properties, since both the container's size and its start-from-visible
        // flag may have been set by them. The flag makes the nested read hold back its automatic
        // sequence, which setVisible can then start.
        if (!d.file.empty()) {
            if (auto* container = dynamic_cast<LayoutFileNode*>(node)) {
                const Size& own = container->getContentSize();
                Size size = own.width > 0 && own.height > 0 ? own : parentSize;
                container->setFileRoot(readNested(r, d.file, size, container->isStartFromVisible()));
            }
        }
        bind(r, node, d);
        for (const layoutdoc::Track& t : d.tracks) {
            AnimationManager::Track track;
            track.property = t.property;
            for (const layoutdoc::Key& k : t.keys) {
                AnimationManager::Keyframe key;
                key.time = k.time;
                key.value = keyValue(r, t.property, k.value, d.corner, parentSize);
                key.ease = k.ease;
                key.easeParam = k.param;
                track.keys.push_back(key);
            }
            r->manager_->addTrack(node, t.sequence, track);
        }
        for (const layoutdoc::NodeDesc& c : d.children) {
            // The child is finished, nested files and children included, before it is added here.
            // Without a z in the file, it keeps the order its loader or properties gave it.
            Node* child = build(r, c, node, node->getContentSize());
            if (child) node->addChild(child, c.hasZ ? c.z : child->getZOrder());
        }
        return node;
    }

    // Reads a file under a new reader and returns its root, or null with the place left empty.
    // Three limits keep the recursion finite: the depth, the chain of files being read, and the
    // total number of nested files.
    static Node* readNested(LayoutReader* r, const std::string& file, const Size& size, bool holdAutoPlay) {
        if (r->depth_ + 1 > kMaxDepth) {
            r->warn("\"" + file + "\" is nested too deeply (does it include itself?)");
            return nullptr;
        }
        for (const LayoutReader* chain = r; chain; chain = chain->outer_) {
            // Names are compared as written, so a loop through two spellings of one path is not
            // caught here; the depth limit ends that one.
            if (chain->file_ == file) {
                r->warn("\"" + file + "\" includes itself; left empty");
                return nullptr;
            }
        }
        // The count is kept on the outermost reader, so sibling branches share one limit. It goes
        // up before the file is looked for, so missing files count too, and the warning is given
        // only at the first file past the limit.
        LayoutReader* top = r;
        while (top->outer_) top = top->outer_;
        if (++top->nestedFiles_ > kMaxNestedFiles) {
            if (top->nestedFiles_ == kMaxNestedFiles + 1)
                r->warn("\"" + file + "\" and the nested files after it are past " +
                        std::to_string(kMaxNestedFiles) + " under one file; left empty");
            return nullptr;
        }
        LayoutReader* inner = LayoutReader::create(r->library_);
        inner->depth_ = r->depth_ + 1;
        inner->outer_ = r;
        Node* root = nullptr;
        // The owner is handed on unchanged, so a nested file can bind to the same object as the
        // outer one. Its root_ is its own, so bindings to the root stay within the file.
        if (readFile(inner, file, r->owner_, size, holdAutoPlay, root) == Result::Missing)
            r->warn("no layout file \"" + file + "\"");
        return root;
    }

    // The whole read of one file, nested or not. An empty name counts as missing. Read means that
    // the document was usable, but out can still be null if the root's loader made no node.
    static Result readFile(LayoutReader* r, const std::string& file, Object* owner, const Size& parentSize,
                           bool holdAutoPlay, Node*& out) {
        out = nullptr;
        if (file.empty()) return Result::Missing;
        Result result = Result::Read;
        // Held until the end of the build: a nested read or a purge may drop the cache entry while
        // this document is still being walked.
        const std::shared_ptr<const layoutdoc::Document> kept = document(file, result);
        if (!kept) return result;
        const layoutdoc::Document& doc = *kept;
        // The loaders are the reader's library's, so the classes are checked
        // at every read.
        std::string error;
        if (!checkClasses(r, doc.root, error)) {
            logFault(file, error);
            return Result::Faulty;
        }

        // Set only after the checks have passed, which is why logFault is given the file name
        // while warn takes it from here.
        r->file_ = file;
        r->owner_ = owner;
        r->parentSize_ = parentSize;
        r->root_ = nullptr;
        AnimationManager* manager = AnimationManager::create();
        // This reference covers the build and is given back by the release below.
        manager->retain();
        r->manager_ = manager;
        manager->setOwner(owner);

        std::vector<float> latest(doc.sequences.size(), 0.f);
        latestKeys(doc.root, latest);
        // Sequences are added in document order and before the build, because the tracks, and the
        // automatic sequence here, refer to them by their index.
        for (std::size_t i = 0; i < doc.sequences.size(); ++i) {
            const layoutdoc::SequenceDesc& s = doc.sequences[i];
            AnimationManager::Sequence seq;
            seq.name = s.name;
            seq.callbacks = s.callbacks;
            float last = latest[i];
            for (const AnimationManager::Callback& cb : s.callbacks)
                last = std::max(last, cb.time);
            // A length of 0 or more is used as given, even if keys lie beyond it. With -1, a last
            // key at 1.5 and a callback at 2 make a duration of 2; with neither, it is 0.
            seq.duration = s.length >= 0 ? s.length : last;
            manager->addSequence(seq);
            if (s.autoPlay) manager->setAutoPlaySequenceId(static_cast<int>(i));
        }
        // A second pass, because a sequence may be followed by one that stands later in the file
        // and has no id until all are added.
        for (std::size_t i = 0; i < doc.sequences.size(); ++i)
            if (!doc.sequences[i].next.empty())
                manager->setSequenceNext(static_cast<int>(i), manager->getSequenceId(doc.sequences[i].next));

        Node* root = build(r, doc.root, nullptr, parentSize);
        if (root) {
            // The manager goes onto the root before anything plays, so that
            // AnimationManager::fromNode can find it, as setFileRoot needs once this returns.
            root->setUserObject(manager);
            if (!holdAutoPlay) manager->runAutoPlaySequence();
        }
        r->manager_ = nullptr;
        manager->release();
        out = root;
        return Result::Read;
    }
};

// A read already under way keeps its document; later reads parse their files again.
void LayoutReader::purgeCache() {
    DocumentCache::instance().clear();
}

std::size_t LayoutReader::cachedFileCount() {
    return DocumentCache::instance().count();
}

std::size_t LayoutReader::cachedBytes() {
    return DocumentCache::instance().bytes();
}

// A null library means the shared one. The reader is autoreleased, so a caller that keeps it past
// the current pool must retain it.
LayoutReader* LayoutReader::create(NodeLoaderLibrary* library) {
    return createAutoreleased<LayoutReader>(library ? library : NodeLoaderLibrary::getInstance());
}

bool LayoutReader::init(NodeLoaderLibrary* library) {
    if (!library) return false;
    assignRetained(library_, library);
    return true;
}

LayoutReader::~LayoutReader() {
    // readFile sets manager_ back to null at its end, so there is nothing to release here after a
    // completed read.
    safeRelease(manager_);
    safeRelease(library_);
}

Node* LayoutReader::read(const std::string& file, Object* owner) {
    // Without a given size, the root's percentages and corners are measured against the window.
    return read(file, owner, Director::getInstance()->getWinSize());
}

Node* LayoutReader::read(const std::string& file, Object* owner, const Size& parentSize) {
    Node* root = nullptr;
    // Null covers both a missing and a faulty file. Only the faulty one is logged by readFile, so
    // a caller that needs the file has to check for null.
    Detail::readFile(this, file, owner, parentSize, false, root);
    return root;
}

bool LayoutReader::isNestedFileNode(const Node* node) {
    return dynamic_cast<const LayoutFileNode*>(node) != nullptr;
}

// Loaded sheets come first, so a frame there hides an image file of the same name. Otherwise the
// file's whole texture becomes a frame, made anew at each call.
SpriteFrame* LayoutReader::spriteFrame(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name)) return frame;
    FileUtils* files = FileUtils::getInstance();
    if (!name.empty() && files->isFileExist(name)) {
        if (Texture* texture = TextureCache::getInstance()->addImage(name))
            return SpriteFrame::create(texture, Rect(Point(), texture->getContentSize()));
    }
    warn("no sprite frame \"" + name + "\" (is its sheet loaded?)");
    return nullptr;
}

void LayoutReader::warn(const std::string& text) const {
    logText(LogLevel::Warn, kLogTag, "layout " + file_ + ": " + text);
}

}  // namespace engine
