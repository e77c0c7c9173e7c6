#pragma once
// The places of the street scene: the street itself and the interiors the story visits. One is
// shown at a time; each has its camera limits and its walking range (Story_Env), where the
// character enters from each other place (SpawnPoint), and which look it wears there. Blocks
// (Story_EnvBlock) widen the walking range while their objects are active.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Signal.h"

class MarketButton;
class Story_Env;
class Story_EnvBlock;

class Story_EnvManager : public eng::Component {
 public:
  struct Env {
    struct SpawnPoint {
      int EnvIndex = 0;  // the environment the character comes from
      eng::Vec2 Pos;
    };
    std::string Name;
    eng::Weak<eng::GameObject> Obj;
    eng::Weak<Story_Env> Limit;
    eng::Vec2 DefaultPos;
    bool IsLeaf = false;
    int AvatarIndex = 0;
    std::vector<SpawnPoint> Points;

    eng::Vec2 GetPoint(int last) const;
  };

  int CurrentEnv = 0;
  int LastEnv = -1;
  std::vector<Env> Envs;
  std::vector<Story_EnvBlock*> Blocks;
  eng::GameObject* Leafs = nullptr;  // set by BuildCityLife
  MarketButton* Button = nullptr;    // set by BuildCityLife

  static Story_EnvManager* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;
  void Update() override;  // development keys 1-3

  void SetEnv(int n);
  void SetCurrent() { SetEnv(CurrentEnv); }
  Story_Env* GetEnv() const;
  float GetLimitedLeft(float left) const;
  float GetLimitedRight(float right) const;
  void RefreshBlocks();
  void Register(Story_EnvBlock* b);
  void Unregister(Story_EnvBlock* b);

  // Raised after every switch with the environment now shown (beds, the shop button, ...).
  [[nodiscard]] eng::Connection AddOnChangeEnv(std::function<void(int)> fn) { return OnChangeEnv.Connect(fn); }

 private:
  eng::Signal<int> OnChangeEnv;
  static inline Story_EnvManager* _refrence = nullptr;
};

class Story_Env : public eng::Component {
 public:
  float LeftLimit = -10, RightLimit = 10;            // the camera never shows past these
  float PlayerLeftLimit = -9, PlayerRightLimit = 9;  // the character's own walking range
  static Story_Env* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline Story_Env* _refrence = nullptr;
};

class Story_EnvBlock : public eng::Component {
 public:
  enum class Direction : int { Right = 0, Left = 1 };
  Direction BlockDirection = Direction::Left;
  float Pos = 0;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
};
