#include "engine/Automation.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace eng {
namespace {

AutomationHooks g_hooks;
std::vector<std::string> g_lines;
size_t g_next = 0;
bool g_quit = false;

// What the current command still has to do across frames.
struct Pending {
  float waitUntil = -1;      // unscaled engine time
  int releaseAfterFrames = -1;
  float holdUntil = -1;
  Vec2 pos;
  // drag
  bool dragging = false;
  Vec2 from, to;
  float dragStart = 0, dragLength = 0;
} g_p;

void Pointer(int kind, Vec2 p) {
  if (g_hooks.pointer) g_hooks.pointer(kind, p.x, p.y);
}

std::optional<Vec2> TargetPoint(std::istringstream& in, const std::string& line) {
  std::string first;
  in >> first;
  if (first.empty()) return std::nullopt;
  char* end = nullptr;
  float x = std::strtof(first.c_str(), &end);
  if (end && *end == 0) {
    float y;
    if (in >> y) return Vec2{x, y};
    return std::nullopt;
  }
  GameObject* g = Automation::FindPath(first);
  if (!g) {
    Log::Error("automation: no active object at '" + first + "'");
    return std::nullopt;
  }
  auto p = Automation::ScreenPointOf(g);
  if (!p) Log::Error("automation: '" + first + "' has no place on screen");
  return p;
}

// Runs commands until one needs to wait. Returns when blocked or finished.
void RunCommands() {
  while (g_next < g_lines.size()) {
    const std::string& line = g_lines[g_next++];
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd.empty() || cmd[0] == '#') continue;
    if (cmd == "tap") {
      auto p = TargetPoint(in, line);
      if (!p) continue;
      Pointer(0, *p);
      g_p.pos = *p;
      g_p.releaseAfterFrames = 1;  // release on the next frame: a real press spans frames
      return;
    } else if (cmd == "hold") {
      // "hold <path> <seconds>" or "hold <x> <y> <seconds>"
      auto p = TargetPoint(in, line);
      float secs = 0;
      if (!p || !(in >> secs)) {
        Log::Error("automation: bad hold line: " + line);
        continue;
      }
      Pointer(0, *p);
      g_p.pos = *p;
      g_p.holdUntil = Time::unscaledTime + secs;
      return;
    } else if (cmd == "drag") {
      float x1, y1, x2, y2, secs;
      if (!(in >> x1 >> y1 >> x2 >> y2 >> secs)) {
        Log::Error("automation: bad drag line: " + line);
        continue;
      }
      g_p.dragging = true;
      g_p.from = {x1, y1};
      g_p.to = {x2, y2};
      g_p.dragStart = Time::unscaledTime;
      g_p.dragLength = secs;
      Pointer(0, g_p.from);
      return;
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
      std::string name;
      in >> name;
      if (!g_hooks.key) continue;
      if (cmd == "keyup") g_hooks.key(name, false);
      else g_hooks.key(name, true);
      // "key" is a press this frame and a release the next.
      if (cmd == "key") g_lines.insert(g_lines.begin() + long(g_next), "keyup " + name);
      return;  // one key edge per frame
    } else if (cmd == "wait") {
      float secs = 0;
      in >> secs;
      g_p.waitUntil = Time::unscaledTime + secs;
      return;
    } else if (cmd == "screenshot") {
      std::string file;
      in >> file;
      if (g_hooks.screenshot) g_hooks.screenshot(file);
      return;  // the picture is taken after this frame is drawn
    } else if (cmd == "dump") {
      std::cout << Automation::Dump().dump() << std::endl;
    } else if (cmd == "quit") {
      g_quit = true;  // the app ends the run (after its closing screenshot, if any)
      return;
    } else {
      Log::Error("automation: unknown command '" + cmd + "'");
    }
  }
}

void Walk(GameObject* g, nlohmann::json& out) {
  nlohmann::json o;
  o["path"] = g->Path();
  o["active"] = g->activeInHierarchy();
  nlohmann::json comps = nlohmann::json::array();
  std::string text;
  bool hasRect = false;
  Rect rect;
  for (auto& c : g->components()) {
    comps.push_back(c->TypeName());
    if (text.empty()) text = c->DumpText();
    if (!hasRect && c->ScreenRect(rect)) hasRect = true;
  }
  o["components"] = comps;
  Vec2 p = g->position();
  o["x"] = p.x;
  o["y"] = p.y;
  if (hasRect) o["rect"] = {rect.x, rect.y, rect.w, rect.h};
  if (!text.empty()) o["text"] = text;
  out.push_back(std::move(o));
  for (auto* k : g->children())
    if (!k->IsDestroyed()) Walk(k, out);
}

}  // namespace

void Automation::SetHooks(AutomationHooks hooks) { g_hooks = std::move(hooks); }

bool Automation::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Error("automation: cannot read script '" + path + "'");
    return false;
  }
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  LoadLines(lines);
  return true;
}

void Automation::LoadLines(const std::vector<std::string>& lines) {
  g_lines = lines;
  g_next = 0;
  g_quit = false;
  g_p = Pending{};
}

void Automation::Tick() {
  if (g_p.releaseAfterFrames >= 0) {
    if (g_p.releaseAfterFrames-- > 0) return;
    if (g_p.pos.x >= 0) Pointer(2, g_p.pos);
    g_p.releaseAfterFrames = -1;
    return;  // the release has its own frame
  }
  if (g_p.holdUntil >= 0) {
    if (Time::unscaledTime + 1e-4f < g_p.holdUntil) return;
    Pointer(2, g_p.pos);
    g_p.holdUntil = -1;
    return;
  }
  if (g_p.dragging) {
    float t = g_p.dragLength > 0 ? (Time::unscaledTime - g_p.dragStart) / g_p.dragLength : 1;
    if (t >= 1) {
      Pointer(1, g_p.to);
      Pointer(2, g_p.to);
      g_p.dragging = false;
      return;
    }
    Pointer(1, Vec2::Lerp(g_p.from, g_p.to, t));
    return;
  }
  if (g_p.waitUntil >= 0) {
    if (Time::unscaledTime + 1e-4f < g_p.waitUntil) return;
    g_p.waitUntil = -1;
  }
  RunCommands();
}

bool Automation::Finished() {
  return g_next >= g_lines.size() && g_p.releaseAfterFrames < 0 && g_p.holdUntil < 0 && !g_p.dragging &&
         g_p.waitUntil < 0;
}
bool Automation::QuitRequested() { return g_quit; }

GameObject* Automation::FindPath(const std::string& path) {
  for (Scene* s : SceneManager::LoadedScenes())
    if (GameObject* g = s->FindPath(path)) return g;
  return nullptr;
}

std::optional<Vec2> Automation::ScreenPointOf(GameObject* g) {
  for (auto& c : g->components()) {
    Rect r;
    if (c->ScreenRect(r)) return r.Center();
  }
  if (g_hooks.worldToScreen) return g_hooks.worldToScreen(g);
  return std::nullopt;
}

nlohmann::json Automation::Dump() {
  nlohmann::json d;
  d["frame"] = Time::frameCount;
  d["time"] = Time::time;
  Scene* active = SceneManager::GetActiveScene();
  d["scene"] = active ? active->name() : "";
  nlohmann::json names = nlohmann::json::array();
  nlohmann::json objects = nlohmann::json::array();
  for (Scene* s : SceneManager::LoadedScenes()) {
    names.push_back(s->name());
    for (auto& r : s->roots())
      if (!r->IsDestroyed()) Walk(r.get(), objects);
  }
  d["scenes"] = names;
  d["objects"] = objects;
  return d;
}

}  // namespace eng
