/*
 * Fills a scene from its layout file, if it names one, and clears up when the scene leaves.
 */
#include "BaseScene.h"

#include "BaseLayer.h"
#include "engine/layout/LayoutReader.h"
#include "engine/textures/TextureCache.h"

using namespace engine;

bool BaseScene::init() {
    if (!Scene::init()) return false;
    if (mLayoutFileName.empty()) return true;
    LayoutReader* reader = LayoutReader::create();
    Node* root = reader ? reader->read(mLayoutFileName, this) : nullptr;
    // A layout that cannot be read still gives a valid scene, with mBaseNode left unset.
    if (!root) return true;
    Point offset = wideViewOffset();
    Point position = root->getPosition();
    // Only a positive offset replaces the layout's own coordinate, so the normal view keeps the
    // position from the file.
    if (offset.x > 0) position.x = offset.x;
    if (offset.y > 0) position.y = offset.y;
    root->setPosition(position);
    mBaseNode = root;
    addChild(root);
    return true;
}

void BaseScene::onExit() {
    Scene::onExit();
    mBaseNode = nullptr;
    // Every change of screen frees the pictures of the screen left.
    TextureCache::getInstance()->removeUnusedTextures();
}
