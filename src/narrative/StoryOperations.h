#pragma once
// Named story operations: what an authored callback of a trigger can do, chosen by name in the
// scene's values instead of code written per object.
//
//   {"Do": "Activate", "Target": "Street/Shop/Sign"}     // switch an object on (inactive ones too)
//   {"Do": "Deactivate", "Target": "Street/Car"}         // ... or off
//   {"Do": "AddEvent", "Target": "Ep1_Sign_Seen"}        // raise a story event (isAuto = false)
//   {"Do": "Conversation", "Target": "Conversations/X"}  // reaches whoever registered it
//
// The first three are built in. Others are registered by the piece that owns them for as long as
// it lives: the conversation player registers "Conversation" when it wakes and its connection
// releases it when it goes. A name nobody has registered logs one error line saying where it was
// bound, and the call does nothing.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"

namespace eng {
class Scene;
}

namespace GameEvents {

// One authored call: the operation's name and its one argument (an object path, an event name,
// an asset path).
struct StoryCall {
  std::string Do;
  std::string Target;
};

// What an operation gets: the argument, and who runs it (its scene is searched first for object
// paths). caller may be null.
struct StoryCallContext {
  const std::string& Target;
  const eng::Component* caller;
  const std::string& where;  // for error lines: "EventTrigger Street/Door, event door_open"
};

class StoryOperations {
 public:
  using Operation = std::function<void(const StoryCallContext&)>;

  // Registers an operation while the connection lives. A name normally has one owner; if two
  // register it, both run.
  [[nodiscard]] static eng::Connection Register(const std::string& name, Operation op);
  static bool Has(const std::string& name);
  // Runs a call; false (with one error line naming the operation and `where`) when unknown.
  static bool Run(const StoryCall& call, const eng::Component* caller, const std::string& where);
  static void RunAll(const std::vector<StoryCall>& calls, const eng::Component* caller, const std::string& where);

  // An object by its "/"-joined path from the scene roots, inactive objects included: the
  // caller's scene first, then every other loaded scene. nullptr when none.
  static eng::GameObject* FindObject(const std::string& path, const eng::Component* caller);
  static eng::GameObject* FindObjectIn(const eng::Scene& scene, const std::string& path);
};

}  // namespace GameEvents
