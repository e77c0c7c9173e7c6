#pragma once
// Automation: plays a script of input commands through the real input path, one command a line:
//   tap <path> | tap <x> <y>          press and release (logical 1280x720 pixels, or an object's centre)
//   hold <path> <seconds>             press, keep it down, release
//   drag <x1> <y1> <x2> <y2> <seconds>
//   key <name> | keydown <name> | keyup <name>     SDL key names: x, o, left, right, space, escape ...
//   type <text>                       typed text for one frame (Input::InputString)
//   wait <seconds>                    engine time
//   screenshot <file>
//   dump                              the scene tree as one line of JSON on stdout
//   quit
// and the commands the game adds with AddCommand (for example moving the device clock).
// A path is object names from a scene root joined by "/"; the first active match in tree order.
// Lines that are empty or start with '#' are skipped. A malformed line (unknown command, missing or
// extra arguments, a negative or non-finite time), a missing object or a screenshot that cannot be
// written is one short error line naming the script's line number; the script goes on, and
// ErrorCount() tells the app that the run had errors.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

class GameObject;

// How the script reaches the input queue and the renderer (wired by the app).
struct AutomationHooks {
  std::function<void(int kind, float x, float y)> pointer;  // 0 down, 1 move, 2 up
  std::function<void(const std::string& key, bool down)> key;
  std::function<void(const std::string& text)> text;
  // Saves the frame as it stands now (before later lines' input); false when it was not written.
  std::function<bool(const std::string& file)> screenshot;
  std::function<std::optional<Vec2>(GameObject*)> worldToScreen;  // for objects with nothing drawn
};

class Automation {
 public:
  static void SetHooks(AutomationHooks hooks);
  // Loads a script; false (with an error line) when the file is missing, not a regular file or
  // cannot be read.
  static bool LoadFile(const std::string& path);
  static void LoadLines(const std::vector<std::string>& lines);
  // Called once per frame before input is read.
  static void Tick();
  static bool Finished();
  static bool QuitRequested();
  static bool HasScript();  // a script was loaded (even an empty one)
  static int ErrorCount();  // bad lines, missing objects and failed screenshots so far

  // The scene tree as one JSON object (the dump format), with the game's own sections.
  static nlohmann::json Dump();
  // A top-level member of every dump that the game fills (where the player stands, say); the
  // engine's own members cannot be replaced. An empty function removes the section.
  using DumpSection = std::function<nlohmann::json()>;
  static void SetDumpSection(const std::string& name, DumpSection fill);
  // Object's screen centre: its drawn rect, else its world position through the camera.
  static std::optional<Vec2> ScreenPointOf(GameObject* g);
  static GameObject* FindPath(const std::string& path);  // across loaded scenes

  // A command of the game's own: `run` gets the words after the name and returns an empty string
  // when it did its work, else the error to report for the line. A later add replaces one of the
  // same name; the built-in commands cannot be replaced.
  using Command = std::function<std::string(const std::vector<std::string>& args)>;
  static void AddCommand(const std::string& name, Command run);
  static void RemoveCommand(const std::string& name);
};

}  // namespace eng
