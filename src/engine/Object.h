#pragma once
// Objects and components.
//
// A GameObject owns its children and its components; a Scene owns its root objects.
// Lifecycle of a component (fixed order, see Engine.cpp for the frame):
//   Awake      once, when its object is first active in the hierarchy (after a scene's builder returns,
//              or at AddComponent time for objects made outside a build)
//   OnEnable   after Awake and each time it becomes enabled and active again (parent-first)
//   Start      once, before its first Update; newcomers of a frame start by ExecutionOrder, then
//              enabling order, like Update
//   FixedUpdate at each fixed step of the frame (Time::fixedDeltaTime), before Update
//   Update / LateUpdate   every frame while enabled and active
//   OnDisable  when disabled or deactivated (children-first); its routines and delayed calls stop
//   OnDestroy  at the end-of-frame flush after Destroy (children-first), then it is freed
// Destroy() only marks and queues. Nothing should keep a raw pointer to an object of another scene
// across frames: hold a Weak<T>, which resolves to nullptr once the target is gone.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace eng {

class GameObject;
class Scene;
class Routine;
class Collider2D;

// Base of everything that can be referred to weakly.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  std::weak_ptr<char> LifeToken() const { return life_; }

 private:
  std::shared_ptr<char> life_;
};

// A reference that turns into nullptr when its target is destroyed.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* p) : p_(p), token_(p ? p->LifeToken() : std::weak_ptr<char>()) {}
  T* get() const { return (p_ && !token_.expired()) ? p_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Weak& o) const { return get() == o.get(); }

 private:
  T* p_ = nullptr;
  std::weak_ptr<char> token_;
};

struct Transform {
  Vec2 localPosition;
  Vec2 localScale{1, 1};
  float localRotation = 0;  // degrees, counter-clockwise
  float z = 0;              // unused for drawing order; kept for data compatibility
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;

  // Type name for dumps and logs: the class name without namespaces.
  std::string TypeName() const;

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Trigger contacts (Physics2D.h), in the frame's triggers phase: a collider of this object began or
  // stopped touching `other` (at least one of the two is a trigger). `other` is nullptr on an exit
  // whose other collider has been destroyed meanwhile.
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  // Components with a lower order run their Start, FixedUpdate, Update and LateUpdate first; ties
  // keep enabling order.
  virtual int ExecutionOrder() const { return 0; }
  // Text shown by dump (a text component returns its string); empty means none.
  virtual std::string DumpText() const { return {}; }
  // Where this component is drawn, in logical pixels of the 1280x720 frame (top-left origin);
  // false when it draws nothing. Used by dump and by automation taps.
  virtual bool ScreenRect(Rect& out) const { return false; }

  // Timed routines and delayed calls, owned by this component; they stop when it is disabled,
  // deactivated or destroyed, and are refused (with an error line) while it is not enabled and active.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();
  void Invoke(const std::string& name, float delaySeconds, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
  void CancelInvoke(const std::string& name = "");
  bool IsInvoking(const std::string& name = "") const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool started_ = false;
  bool destroyed_ = false;
};

class GameObject : public Object {
 public:
  // Makes an object. With no parent it becomes a root of the scene being built, else of the active scene.
  static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
  // Marks an object (and its subtree) for destruction at the end of the frame.
  static void Destroy(GameObject* obj);
  static void Destroy(Component* c);
  // Immediately-dead check for the destroy queue.
  bool IsDestroyed() const { return destroyed_; }

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  // A label for trigger listeners ("Player"); empty by default.
  std::string tag;
  bool CompareTag(const std::string& t) const { return tag == t; }
  // Draw layer 0..31: a camera draws the sprites whose layer its cullingMask holds (Camera.h).
  // A new child takes its parent's layer; SetLayer(n, true) sets a whole subtree.
  int layer = 0;
  void SetLayer(int n, bool includeChildren = true);
  std::string Path() const;  // names from the scene root joined by "/"

  // Activation.
  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return childView_; }
  void SetParent(GameObject* newParent, bool keepWorldPosition = false);
  int SiblingIndex() const;
  void SetAsLastSibling();
  // "A/B": child named A, then its child B. Like Scene::FindPath it skips inactive objects (an active
  // twin of the same name wins) unless includeInactive; builders and animators, which reach objects
  // whatever their state, pass true.
  GameObject* Find(const std::string& path, bool includeInactive = false) const;
  GameObject* FindInDescendants(const std::string& name) const;
  Scene* scene() const;
  GameObject* Root();

  // Transform.
  Transform transform;
  Vec2 position() const;  // world
  void SetPosition(Vec2 world);
  Vec2 lossyScale() const;
  float worldRotation() const;
  Vec2 LocalToWorld(Vec2 local) const;
  Vec2 WorldToLocal(Vec2 world) const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : childView_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (auto* ch : childView_) ch->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Named messages (animation events call these): every handler of that name on this object runs.
  void AddMessageHandler(const std::string& message, std::function<void()> fn);
  bool SendMessage(const std::string& message);  // false when nothing handled it

  // Keeps this root object alive across single scene loads.
  void DontDestroyOnLoad();

 private:
  friend class Scene;
  friend class World;
  friend class Component;
  explicit GameObject(std::string name) : name_(std::move(name)) {}
  void Attach(std::unique_ptr<Component> c);
  void RebuildChildView();

  std::string name_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<GameObject*> childView_;
  std::vector<std::unique_ptr<Component>> components_;
  std::unordered_map<std::string, std::vector<std::function<void()>>> messages_;
};

}  // namespace eng
