/*
 * Runs a text script against the app, one command at a time, spread over frames. Loading fills the
 * line list and resets the progress; each Tick then either continues the one action still in
 * progress or runs further lines until a command needs a later frame. Input leaves through the
 * hooks, and problems are logged with the script's line number and counted while the script goes
 * on. The same code finds objects by path and writes the scene tree as JSON, which the game can
 * extend with its own commands and dump sections.
 */
#include "engine/Automation.h"

#include <map>

#include <cmath>
#include <cstdio>
#include <filesystem>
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

// Any hook may be left empty; each is tested before it is called.
AutomationHooks g_hooks;
std::vector<std::string> g_lines;
std::vector<int> g_lineNumbers;  // the file's line number of each entry (inserted key-ups share one)
// Index of the next line to run, so the command being run is at g_next - 1.
size_t g_next = 0;
bool g_quit = false;
int g_errors = 0;
bool g_loaded = false;
std::map<std::string, Automation::Command> g_commands;
std::map<std::string, Automation::DumpSection> g_sections;

// What the current command still has to do across frames.
struct Pending {
  // In this struct a negative time or frame count means that nothing is pending. At most one
  // action is pending at once, because RunCommands returns as soon as it has set one.
  double waitUntil = -1;  // unscaled engine time
  int releaseAfterFrames = -1;
  double holdUntil = -1;
  Vec2 pos;
  // drag
  bool dragging = false;
  Vec2 from, to;
  double dragStart = 0, dragLength = 0;
} g_p;

void Pointer(int kind, Vec2 p) {
  if (g_hooks.pointer) g_hooks.pointer(kind, p.x, p.y);
}

// A script text as it appears in an error line: one bad line makes one short readable line.
std::string Shown(const std::string& text) { return Log::Shown(text, 60); }

// Gives 0 before the first line has been taken, when there is no current line.
int LineNumber() { return g_next > 0 && g_next <= g_lineNumbers.size() ? g_lineNumbers[g_next - 1] : 0; }

void LineError(const std::string& problem) {
  ++g_errors;
  Log::Error("automation: line " + std::to_string(LineNumber()) + ": " + problem);
}

// One line split on blanks.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A finite number, or nothing.
std::optional<double> Number(const std::string& w) {
  if (w.empty()) return std::nullopt;
  char* end = nullptr;
  double d = std::strtod(w.c_str(), &end);
  // The whole word must be a number: "1e3" is 1000, while "12px", "inf" and "nan" are refused.
  if (!end || *end != 0 || !std::isfinite(d)) return std::nullopt;
  return d;
}

// Seconds of a hold, drag or wait: finite and not negative (a negative hold would never release).
std::optional<double> Seconds(const std::string& w) {
  auto d = Number(w);
  // The upper limit also refuses finite but absurd times such as 1e300.
  if (!d || *d < 0 || *d > 1e9) return std::nullopt;
  return d;
}

// "<x> <y>" or "<path>" at words[at]; consumes what it used. Errors are reported here.
std::optional<Vec2> TargetPoint(const std::vector<std::string>& words, size_t& at, const std::string& form) {
  if (at >= words.size()) {
    LineError("missing target; the form is '" + form + "'");
    return std::nullopt;
  }
  const std::string& first = words[at];
  // A numeric first word is always read as x, so an object whose whole path is a number cannot be
  // reached by name. After "hold 640 360 2" the index moves from 1 to 3, after "hold Menu/Play 2"
  // from 1 to 2; either way it ends on the seconds. Words are split on blanks, so a path cannot
  // contain one.
  if (Number(first)) {
    auto y = at + 1 < words.size() ? Number(words[at + 1]) : std::nullopt;
    if (!y) {
      LineError("a point needs x and y; the form is '" + form + "'");
      return std::nullopt;
    }
    Vec2 p{float(*Number(first)), float(*y)};
    at += 2;
    return p;
  }
  ++at;
  GameObject* g = Automation::FindPath(first);
  if (!g) {
    LineError("no active object at '" + Shown(first) + "'");
    return std::nullopt;
  }
  // An object can exist and still have no point, when no component gives a rect and the camera
  // hook is empty or finds none.
  auto p = Automation::ScreenPointOf(g);
  if (!p) LineError("'" + Shown(first) + "' has no place on screen");
  return p;
}

bool NoMore(const std::vector<std::string>& words, size_t at, const std::string& form) {
  if (at == words.size()) return true;
  LineError("unexpected '" + Shown(words[at]) + "'; the form is '" + form + "'");
  return false;
}

// Runs commands until one needs to wait. Returns when blocked or finished.
void RunCommands() {
  while (g_next < g_lines.size()) {
    // The index moves on before the command runs, so errors name this line and "key" can insert
    // its release right behind it. Words copies the text, because that insertion may move the
    // storage the reference points into.
    const std::string& line = g_lines[g_next++];
    std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& cmd = w[0];
    size_t at = 1;
    if (cmd == "tap") {
      const char* form = "tap <path> | tap <x> <y>";
      auto p = TargetPoint(w, at, form);
      // A bad line presses nothing and uses no frame: the loop goes straight on to the next line.
      if (!p || !NoMore(w, at, form)) continue;
      Pointer(0, *p);
      g_p.pos = *p;
      // With 1 here, the next Tick lowers the count to 0 and returns, and the Tick after that
      // handles the release.
      g_p.releaseAfterFrames = 1;  // release on the next frame: a real press spans frames
      return;
    } else if (cmd == "hold") {
      const char* form = "hold <path> <seconds> | hold <x> <y> <seconds>";
      auto p = TargetPoint(w, at, form);
      if (!p) continue;
      auto secs = at < w.size() ? Seconds(w[at]) : std::nullopt;
      if (!secs) {
        LineError("a hold needs seconds of 0 or more; the form is '" + std::string(form) + "'");
        continue;
      }
      // The seconds stand at index at, so the line must end one word later.
      if (!NoMore(w, at + 1, form)) continue;
      Pointer(0, *p);
      g_p.pos = *p;
      g_p.holdUntil = Time::unscaledTime + *secs;
      return;
    } else if (cmd == "drag") {
      const char* form = "drag <x1> <y1> <x2> <y2> <seconds>";
      std::optional<double> v[5];
      bool ok = w.size() == 6;
      // Stops at the first bad word. The first four are coordinates and may be negative; the fifth
      // must pass as seconds.
      for (int i = 0; ok && i < 5; ++i) ok = bool(v[i] = i == 4 ? Seconds(w[1 + i]) : Number(w[1 + i]));
      if (!ok) {
        LineError(std::string("bad drag; the form is '") + form + "' with seconds of 0 or more");
        continue;
      }
      g_p.dragging = true;
      g_p.from = {float(*v[0]), float(*v[1])};
      g_p.to = {float(*v[2]), float(*v[3])};
      g_p.dragStart = Time::unscaledTime;
      g_p.dragLength = *v[4];
      // Only the press is sent now. The moves and the release come from later Ticks, timed from
      // dragStart.
      Pointer(0, g_p.from);
      return;
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
      if (w.size() != 2) {
        LineError(w.size() < 2 ? "missing key name; the form is '" + cmd + " <name>'"
                               : "unexpected '" + Shown(w[2]) + "'; the form is '" + cmd + " <name>'");
        continue;
      }
      const std::string name = w[1];
      // Without a key hook the command is skipped and takes no frame.
      if (!g_hooks.key) continue;
      g_hooks.key(name, cmd != "keyup");
      // "key" is a press this frame and a release the next.
      if (cmd == "key") {
        g_lines.insert(g_lines.begin() + long(g_next), "keyup " + name);
        g_lineNumbers.insert(g_lineNumbers.begin() + long(g_next), LineNumber());
      }
      return;  // one key edge per frame
    } else if (cmd == "type") {
      if (w.size() < 2) {
        LineError("missing text; the form is 'type <text>'");
        continue;
      }
      // The words are joined again with single blanks, so wider gaps and blanks at either end of
      // the text are lost.
      std::string text = w[1];
      for (size_t i = 2; i < w.size(); ++i) text += " " + w[i];
      if (g_hooks.text) g_hooks.text(text);
      return;  // the text of one frame
    } else if (cmd == "wait") {
      auto secs = w.size() == 2 ? Seconds(w[1]) : std::nullopt;
      if (!secs) {
        LineError("the form is 'wait <seconds>' with seconds of 0 or more");
        continue;
      }
      g_p.waitUntil = Time::unscaledTime + *secs;
      return;
    } else if (cmd == "screenshot") {
      if (w.size() != 2) {
        LineError("the form is 'screenshot <file>'");
        continue;
      }
      // The frame as it stands now, before any later line's input.
      if (g_hooks.screenshot && !g_hooks.screenshot(w[1])) LineError("screenshot '" + Shown(w[1]) + "' not saved");
      return;
    } else if (cmd == "dump") {
      if (!NoMore(w, 1, "dump")) continue;
      // A dump takes no frame, so the next line runs in the same Tick. The flush makes the JSON
      // visible to a reader at once.
      std::cout << Automation::Dump().dump() << std::endl;
    } else if (cmd == "quit") {
      if (!NoMore(w, 1, "quit")) continue;
      g_quit = true;  // the app ends the run (after its closing screenshot, if any)
      return;
    } else if (auto it = g_commands.find(cmd); it != g_commands.end()) {
      // Game commands are looked up after the built-in ones and take no frame either; the loop
      // goes on whether or not they report an error.
      std::string error = it->second(std::vector<std::string>(w.begin() + 1, w.end()));
      if (!error.empty()) LineError(error);
    } else {
      LineError("unknown command '" + Shown(cmd) + "'");
    }
  }
}

// Adds one entry for the object and then its children, so the result is a flat list with parents
// first. Inactive objects are listed with their state, while destroyed children are left out
// together with everything below them.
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
    // The first component with a text and the first with a rect supply those members; later ones
    // are not asked again.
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
  std::error_code ec;
  // The error_code form reports a failed query as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::Error("automation: cannot read script '" + Shown(path) +
               "': " + (std::filesystem::exists(path, ec) ? "not a regular file" : "no such file"));
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("automation: cannot read script '" + Shown(path) + "'");
    return false;
  }
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    // The file is opened as binary, so the carriage return of a CRLF line ending is still there
    // and would stick to the last word.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  LoadLines(lines);
  return true;
}

// Starts the new script from a clean state: position, errors, quit request and pending action are
// reset. Hooks, game commands and dump sections stay as they were.
void Automation::LoadLines(const std::vector<std::string>& lines) {
  g_lines = lines;
  g_lineNumbers.resize(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) g_lineNumbers[i] = int(i) + 1;
  g_next = 0;
  g_quit = false;
  g_errors = 0;
  g_loaded = true;
  g_p = Pending{};
}

// Continues the pending action, if there is one, and otherwise runs new lines. Releases and drag
// moves return early, so the next command waits for a later frame.
void Automation::Tick() {
  if (g_p.releaseAfterFrames >= 0) {
    if (g_p.releaseAfterFrames-- > 0) return;
    if (g_p.pos.x >= 0) Pointer(2, g_p.pos);
    g_p.releaseAfterFrames = -1;
    return;  // the release has its own frame
  }
  if (g_p.holdUntil >= 0) {
    // The small tolerance lets a time summed from float steps end on the expected frame instead of
    // one later. A hold of 0 seconds is released on the next Tick.
    if (Time::unscaledTime + 1e-4 < g_p.holdUntil) return;
    Pointer(2, g_p.pos);
    g_p.holdUntil = -1;
    return;
  }
  if (g_p.dragging) {
    // Dragging from x 0 to 100 over 2 seconds gives t = 0.25 and x = 25 after half a second. A
    // length of 0 counts as finished at once, which also avoids dividing by zero.
    double t = g_p.dragLength > 0 ? (Time::unscaledTime - g_p.dragStart) / g_p.dragLength : 1;
    if (t >= 1) {
      // The last move lands exactly on the target before the release, however far the previous
      // frame had come.
      Pointer(1, g_p.to);
      Pointer(2, g_p.to);
      g_p.dragging = false;
      return;
    }
    Pointer(1, Vec2::Lerp(g_p.from, g_p.to, float(t)));
    return;
  }
  if (g_p.waitUntil >= 0) {
    if (Time::unscaledTime + 1e-4 < g_p.waitUntil) return;
    // A finished wait sends no input of its own, so the next command runs in this same Tick.
    g_p.waitUntil = -1;
  }
  RunCommands();
}

bool Automation::Finished() {
  // Having read the last line is not enough: a final tap, hold, drag or wait must be completed
  // too.
  return g_next >= g_lines.size() && g_p.releaseAfterFrames < 0 && g_p.holdUntil < 0 && !g_p.dragging &&
         g_p.waitUntil < 0;
}
bool Automation::HasScript() { return g_loaded; }
int Automation::ErrorCount() { return g_errors; }
bool Automation::QuitRequested() { return g_quit; }

GameObject* Automation::FindPath(const std::string& path) {
  // When several scenes have the same path, the first loaded scene that finds it wins.
  for (Scene* s : SceneManager::LoadedScenes())
    if (GameObject* g = s->FindPath(path)) return g;
  return nullptr;
}

std::optional<Vec2> Automation::ScreenPointOf(GameObject* g) {
  // The first component that gives a rect decides the point; the camera is asked only if none
  // does.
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
    // Root objects marked as destroyed are skipped here, as Walk does for children.
    for (auto& r : s->roots())
      if (!r->IsDestroyed()) Walk(r.get(), objects);
  }
  d["scenes"] = names;
  d["objects"] = objects;
  // Sections are called anew for each dump. They cannot overwrite the members above because
  // SetDumpSection ignores those names.
  for (auto& [name, fill] : g_sections) d[name] = fill();
  return d;
}

void Automation::SetDumpSection(const std::string& name, DumpSection fill) {
  static const char* kOwn[] = {"frame", "time", "scene", "scenes", "objects"};
  for (const char* own : kOwn)
    if (name == own) return;
  if (fill) g_sections[name] = std::move(fill);
  else g_sections.erase(name);
}

void Automation::AddCommand(const std::string& name, Command run) {
  static const char* kBuiltIn[] = {"tap",   "hold", "drag",       "key",  "keydown",
                                   "keyup", "wait", "screenshot", "dump", "quit"};
  for (const char* b : kBuiltIn)
    if (name == b) return;
  g_commands[name] = std::move(run);
}

// Removing a name that was never added does nothing.
void Automation::RemoveCommand(const std::string& name) { g_commands.erase(name); }

}  // namespace eng
