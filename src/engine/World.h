#pragma once
// Internal bookkeeping of the object model: the live-component list in Update order, the
// components waiting for Start, the destroy queue and the routine/delayed-call scheduler.
// Only the engine's own files include this.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace eng {

class World {
 public:
  // Lifecycle transitions.
  static void Awaken(GameObject* obj);      // Awake + OnEnable across an active subtree, parent-first
  static void Deactivate(GameObject* obj);  // OnDisable across a live subtree, children-first
  static void EnableComponent(Component* c);
  static void DisableComponent(Component* c);
  static bool IsBuilding();
  static void BeginBuild();
  static void EndBuild();

  // Frame phases.
  static void RunStarts();
  static void RunFixedUpdates();  // one fixed step
  static void RunUpdates();
  static void RunLateUpdates();
  static void RunScheduler();
  static void FlushDestroyQueue();

  // Destruction.
  static void QueueDestroy(GameObject* obj);
  static void QueueDestroy(Component* c);
  static void DestroyNow(GameObject* obj);  // scene unloads: OnDisable, OnDestroy, free

  // Scheduler.
  static void AddRoutine(Component* owner, Routine r);
  static void StopRoutines(Component* owner);
  static void AddInvoke(Component* owner, const std::string& name, float delay, float rate, std::function<void()> fn);
  static void CancelInvokes(Component* owner, const std::string& name);
  static bool HasInvoke(const Component* owner, const std::string& name);

  static size_t LiveCount();
  static void Clear();  // after all scenes are gone

 private:
  static void MarkDestroyed(GameObject* obj);
  static void CallOnDestroy(GameObject* obj);
  static void Free(GameObject* obj);
};

}  // namespace eng
