#pragma once
// Scenes are builder functions registered under a name. A builder makes the scene's objects and
// wires them; numbers come from assets/scenes/<Name>.json (SceneValues). Loads asked for during a
// frame happen at the end of that frame; an unregistered name is refused at once with an error line.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace eng {

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(const std::string& name) const;
  // First active object at a "/"-joined path from this scene's roots.
  GameObject* FindPath(const std::string& path) const;
  // The scene's editor values, loaded from assets/scenes/<name>.json (an empty object when missing).
  const nlohmann::json& values() const { return values_; }
  bool HasValuesFile() const { return hasValuesFile_; }
  bool isPersistent() const { return persistent_; }

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class World;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  nlohmann::json values_ = nlohmann::json::object();
  bool persistent_ = false;  // the "DontDestroyOnLoad" scene
  bool hasValuesFile_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  static void Register(const std::string& name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);
  static void ClearRegistry();  // tests
  // Queues a load for the end of the frame. Returns false (with an error line) for an unknown name.
  static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads right now (boot, tests). Returns nullptr for an unknown name.
  static Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static void UnloadScene(const std::string& name);  // at the end of the frame
  static Scene* GetActiveScene();
  static Scene* GetSceneByName(const std::string& name);
  static std::vector<Scene*> LoadedScenes();  // persistent scene last
  static Scene* BuildingScene();              // the scene whose builder is running, if any
  static Scene* PersistentScene();
  static bool HasPendingLoads();
  static void ApplyPendingLoads();  // frame phase
  static void UnloadAll();          // shutdown and tests
};

// Convenience reads of a scene's editor values: SceneValue(scene, "Market/GameTime", 60.0f).
// Unchecked: prefer SceneValues (SceneValues.h), which checks types and ranges.
float SceneValue(const Scene& s, const std::string& path, float def);
int SceneValueInt(const Scene& s, const std::string& path, int def);
std::string SceneValueString(const Scene& s, const std::string& path, const std::string& def);
const nlohmann::json* SceneValueNode(const Scene& s, const std::string& path);

}  // namespace eng
