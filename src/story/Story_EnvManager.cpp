/*
 * Switches the street scene between its places and keeps the character, the camera and the
 * listeners in step. SetEnv does the whole switch: it shows one place's object, puts the character
 * at the entry point for the place it came from, then tells the city and the subscribers. Blocks
 * add themselves when enabled and leave when disabled, and both make the character refresh its
 * environment.
 */
#include "story/Story_EnvManager.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "story/CityLife.h"
#include "story/Story_Camera.h"
#include "story/Story_CharacterMove.h"
#include "story/Story_GamePlay.h"

// ---------------------------------------------------------------- Env

eng::Vec2 Story_EnvManager::Env::GetPoint(int last) const {
  // The first match wins, so a second entry for the same origin has no effect.
  for (const SpawnPoint& p : Points)
    if (p.EnvIndex == last) return p.Pos;
  eng::Log::Info("Get point defualt");
  return DefaultPos;
}

// ---------------------------------------------------------------- Story_EnvManager

void Story_EnvManager::Awake() { _refrence = this; }

void Story_EnvManager::OnDestroy() {
  // A newer instance may have taken the slot in its own Awake, so only the current holder clears
  // it.
  if (_refrence == this) _refrence = nullptr;
}

void Story_EnvManager::Update() {
#ifdef SAFFRON_DEV
  // Development keys: jump between the places.
  const std::string& typed = eng::Input::InputString();
  const char* keys[] = {"1", "2", "3", "4"};
  for (int i = 0; i < 4; ++i)
    if (typed.find(keys[i]) != std::string::npos && i < int(Envs.size())) SetEnv(i);
#endif
}

Story_Env* Story_EnvManager::GetEnv() const {
  if (CurrentEnv < 0 || CurrentEnv >= int(Envs.size())) return nullptr;
  return Envs[CurrentEnv].Limit.get();
}

void Story_EnvManager::SetEnv(int n) {
  if (n < 0 || n >= int(Envs.size())) {
    eng::Log::Error("Story_EnvManager: no environment " + std::to_string(n) + "; staying in " +
                    std::to_string(CurrentEnv));
    return;
  }
  const int prev = CurrentEnv;
  // Set before the objects are toggled: blocks switched by that loop call the character's
  // RefreshEnv, and GetEnv must already answer with the new place.
  CurrentEnv = n;
  for (int i = 0; i < int(Envs.size()); ++i)
    if (Envs[i].Obj) Envs[i].Obj->SetActive(i == n);
  if (Leafs) Leafs->SetActive(Envs[n].IsLeaf);
  Story_GamePlay* game = Story_GamePlay::Instance();
  Story_CharacterMove* character = game ? game->MyCharacter.get() : nullptr;
  if (character) {
    if (character->MyDriver) character->MyDriver->SetAvatar(Envs[n].AvatarIndex);
    character->RefreshEnv();
    // A checkpoint with a custom spawn replaces only the x of the entry point; its y stays.
    eng::Vec2 pos = game->GetDefaultPos(Envs[n].GetPoint(prev));
    character->Active(pos);
  }
  if (game && game->MyCamera) game->MyCamera->FixPos();
  // After SetCurrent this equals CurrentEnv, as prev and n are then the same.
  LastEnv = prev;
  CityLife_OnChangeEnv(Button, n);
  OnChangeEnv.Invoke(n);
}

float Story_EnvManager::GetLimitedLeft(float left) const {
  for (auto* b : Blocks)
    if (b->BlockDirection == Story_EnvBlock::Direction::Left) left = std::max(left, b->Pos);
  return left;
}

float Story_EnvManager::GetLimitedRight(float right) const {
  for (auto* b : Blocks)
    if (b->BlockDirection == Story_EnvBlock::Direction::Right) right = std::max(right, b->Pos);
  return right;
}

void Story_EnvManager::RefreshBlocks() {
  Story_GamePlay* game = Story_GamePlay::Instance();
  if (game && game->MyCharacter) game->MyCharacter->RefreshEnv();
}

void Story_EnvManager::Register(Story_EnvBlock* b) {
  if (std::find(Blocks.begin(), Blocks.end(), b) != Blocks.end()) return;
  Blocks.push_back(b);
  RefreshBlocks();
}

// Blocks holds bare pointers it does not own, so a block has to leave the list before it is
// destroyed.
void Story_EnvManager::Unregister(Story_EnvBlock* b) {
  auto it = std::find(Blocks.begin(), Blocks.end(), b);
  if (it != Blocks.end()) Blocks.erase(it);
  RefreshBlocks();
}

// ---------------------------------------------------------------- Story_Env, Story_EnvBlock

void Story_Env::Awake() { _refrence = this; }
void Story_Env::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
}

void Story_EnvBlock::OnEnable() {
  if (auto* m = Story_EnvManager::Instance()) m->Register(this);
}
void Story_EnvBlock::Start() {
  // Covers a block enabled before the manager's Awake; otherwise Register ignores the repeat.
  if (auto* m = Story_EnvManager::Instance()) m->Register(this);
}
void Story_EnvBlock::OnDisable() {
  if (auto* m = Story_EnvManager::Instance()) m->Unregister(this);
}
