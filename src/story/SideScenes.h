#pragma once
// Side scenes as data: each "Story_Add_<Name>" whose values file (assets/scenes/Story_Add_<Name>.json)
// says "Builder": "CustomScene" is built by one builder, so a new interior needs a file, not code.
//
//   {"Builder": "CustomScene",
//    "Origin": [0, 1000],                      // where it stands in the world, far from the street
//    "Camera": {"Size": 5, "Background": "#3B2A20", "Pos": [0, 0]},
//    "AmbientType": "KhoneAtefeh",             // Street, KhoneAtefeh or Vakil (Story_AmbientSfx)
//    "Backdrop": [{"k": "rect", "p": [0, 0], "s": [18, 10], "c": "#EAD7B7", "o": -100}, ...],
//                                              // pictures as in Story_CityLife.json; a text item
//                                              // may give its logical Persian as "src" instead of "t"
//    "People": [{"Cast": "grandma", "Pos": [-2.4, -2.3], "Height": 3.4, "Pose": "Sit",
//                "Facing": "Right", "Order": 20}],   // drawn from the cast's look (Cast.json)
//    "Steam": [[4.6, -0.2]],                    // thin steam rising from a glass or a samovar
//    "Jobs": [{"StartEvent": "...", "EndEvent": "...", "Datas": ["DataBases/Conversations/..."],
//              "RefreshEnv": true, "ReachCheckPoint": true}]}
//
// The scene is one root (named after the scene, carrying Story_CustomScene) with its own camera
// drawing only the side scenes' layer, over the street's camera; the street's screen (the
// conversation boxes, the loading page) stays on top of it.
#include <string>

#include "engine/Object.h"

namespace eng {
class Scene;
}

namespace story {

inline constexpr int kSideSceneLayer = 9;
inline constexpr int kSideSceneCameraDepth = 10;

// Registers `name` as a side scene when its values file asks for this builder; true when it is
// (or already was) a registered scene. Names are plain ("Story_Add_" and letters, digits, '_').
bool RegisterSideScene(const std::string& name);
void BuildSideScene(eng::Scene& scene);

// A person of the cast drawn from shapes, facing the viewer and turned a little to one side,
// standing on `parent`'s origin (or, seated, with the waist there: the legs are left out).
eng::GameObject* BuildCastFigure(eng::GameObject* parent, const std::string& castId, float height, bool seated,
                                 bool facingRight, int order);

}  // namespace story
