#pragma once
// The lines of the running conversation so far, on a scrollable page opened from the history
// button: each row the speaker's name and the shaped line; a tap on a row plays its voice again.
#include <string>
#include <vector>

#include "engine/Object.h"

namespace eng {
class AudioClip;
class AudioSource;
class ScrollRect;
}  // namespace eng

namespace Conversation {

class ConversationHistory : public eng::Component {
 public:
  struct Entry {
    std::string Speaker;  // display name, empty for a narration line
    std::string Text;     // logical order
    eng::AudioClip* Voice = nullptr;
  };

  eng::GameObject* Page = nullptr;     // the page, hidden until opened
  eng::GameObject* Content = nullptr;  // the rows, inside the scroll view
  eng::ScrollRect* Scroll = nullptr;
  eng::AudioSource* Player = nullptr;  // replays, through the "Dialogue" group
  std::vector<Entry> Entries;

  void Add(Entry e);
  void Clear();
  void Open();
  void Close();
  bool IsOpen() const;
  void Replay(int index);

 private:
  void Rebuild();
};

}  // namespace Conversation
