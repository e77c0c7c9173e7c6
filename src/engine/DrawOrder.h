#pragma once
// The one definition of drawing order, shared by the renderer, Physics2D and the UI ray test.
// Tree order is a depth-first walk of the loaded scenes (in SceneManager::LoadedScenes order),
// each object before its children; only active objects are visited.
#include <functional>
#include <vector>

namespace eng {

class GameObject;
class SpriteRenderer;
class Canvas;

// Visits every active object in tree order.
void ForEachActiveObject(const std::function<void(GameObject*)>& fn);

// What one walk of the tree finds for the render pass: enabled sprites back to front
// (sorting layer, order in layer, tree order) and active root canvases back to front
// (sort order, tree order). A canvas inside another canvas draws as part of it.
// `isStatic[i]` tells whether sprites[i] is static scenery (SpriteRenderer::isStatic, or under an
// enabled StaticBatch), which the renderer may draw from its cached layer.
struct DrawLists {
  std::vector<SpriteRenderer*> sprites;
  std::vector<char> isStatic;
  std::vector<Canvas*> canvases;
};
void CollectDrawLists(DrawLists& out);
void CollectRootCanvases(std::vector<Canvas*>& out);

}  // namespace eng
