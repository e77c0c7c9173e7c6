/*
 * Turns the cast JSON into a map of CastMember records, holding voice settings to what the speech
 * tools accept. FromJson does the parsing and gathers error lines; Get runs it over the game's
 * asset, logs those lines and keeps the result in g_cast for later calls. A bad value costs only
 * its own field, because the member's default stands, while an entry that is not an object is
 * dropped whole. Pointers and references handed out point into that shared cast, so they last
 * until ResetForTests destroys it.
 */
#include "narrative/Cast.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace Conversation {
namespace {

std::unique_ptr<Cast> g_cast;

// espeak-ng voice names are letters, digits and "+-_" ("fa+f2"); anything else would be a path
// or an option on the builder's command line.
bool PlainVoiceName(const std::string& v) {
  // A '-' is accepted inside a name but not first, where it would read as an option.
  if (v.empty() || v.size() > 40 || v[0] == '-') return false;
  return std::all_of(v.begin(), v.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '_';
  });
}

// The sox effects a voice may take, each followed by plain numbers ("300", "-2", "0.5", "20%").
bool PlainEffects(const std::string& text, std::vector<std::string>& out) {
  static const char* known[] = {"highpass", "lowpass", "bandpass", "bass", "treble", "tremolo", "chorus", "echo",
                                "reverb", "pitch", "tempo", "gain", "overdrive", "phaser", "flanger"};
  out.clear();
  std::string tok;
  size_t i = 0;
  bool expectEffect = true;
  // Runs one step past the end so that the last token is closed by the same branch as a space.
  // Repeated spaces make empty tokens, which are skipped.
  while (i <= text.size()) {
    if (i == text.size() || text[i] == ' ') {
      if (!tok.empty()) {
        bool name = std::any_of(std::begin(known), std::end(known), [&](const char* k) { return tok == k; });
        bool number = !tok.empty() && std::all_of(tok.begin(), tok.end(), [](char c) {
          return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '%';
        }) && tok.find_first_of("0123456789") != std::string::npos;
        // expectEffect holds only until the first token is accepted: "300 highpass" fails at once,
        // while "highpass 300 lowpass 3400" gives four entries.
        if (!(name || (number && !expectEffect))) {
          out.clear();
          return false;
        }
        expectEffect = false;
        out.push_back(tok);
        tok.clear();
      }
    } else {
      tok += text[i];
    }
    ++i;
  }
  // The limit counts names and numbers together. Each failure empties `out`, so the member ends up
  // with no effects rather than half a chain.
  if (out.size() > 24) {
    out.clear();
    return false;
  }
  return true;
}

// A missing or non-numeric value gives `def`. Clamping happens on the double, before the cast,
// because converting a double too large for int is undefined: a pitch of 250 becomes 99.
int IntIn(const nlohmann::json& j, const char* key, int def, int lo, int hi) {
  if (!j.contains(key) || !j[key].is_number()) return def;
  double v = j[key].get<double>();
  // Only NaN differs from itself; the clamp would let it through to the cast.
  if (!(v == v)) return def;
  return int(std::clamp(v, double(lo), double(hi)));
}

}  // namespace

Cast Cast::FromJson(const nlohmann::json& j, std::vector<std::string>* errors) {
  Cast c;
  auto fail = [&](const std::string& line) {
    if (errors) errors->push_back(line);
  };
  if (!j.is_object() || !j.contains("characters") || !j["characters"].is_object()) {
    fail("Cast: no \"characters\" object");
    return c;
  }
  for (auto& [id, e] : j["characters"].items()) {
    if (!e.is_object()) {
      fail("Cast: '" + id + "' is not an object");
      continue;
    }
    CastMember m;
    m.id = id;
    if (e.contains("name") && e["name"].is_string()) m.name = e["name"].get<std::string>();
    if (e.contains("voice") && e["voice"].is_string()) {
      std::string v = e["voice"].get<std::string>();
      if (PlainVoiceName(v))
        m.voice = v;
      else
        fail("Cast: '" + id + "' has a voice name espeak-ng cannot take; reads with \"fa\"");
    }
    if (e.contains("effects") && e["effects"].is_string() &&
        !PlainEffects(e["effects"].get<std::string>(), m.effects))
      fail("Cast: '" + id + "' has voice effects other than known sox effects with numbers; read without");
    m.pitch = IntIn(e, "pitch", m.pitch, 0, 99);
    m.speed = IntIn(e, "speed", m.speed, 80, 450);
    if (e.contains("textColor") && e["textColor"].is_string())
      m.textColor = eng::Color::FromHex(e["textColor"].get<std::string>());
    if (e.contains("look") && e["look"].is_object()) m.look = e["look"];
    c.members_[id] = std::move(m);
  }
  return c;
}

const Cast& Cast::Get() {
  if (!g_cast) {
    // Set before the file is read, so a failed load leaves an empty cast that is not read again on
    // each call.
    g_cast = std::make_unique<Cast>();
    if (auto j = eng::Resources::LoadJson("DataBases/Cast")) {
      std::vector<std::string> errors;
      *g_cast = FromJson(*j, &errors);
      for (auto& e : errors) eng::Log::Error(e);
    } else {
      eng::Log::Error("Cast: DataBases/Cast could not be read; avatars are drawn plain");
    }
  }
  return *g_cast;
}

void Cast::ResetForTests() { g_cast.reset(); }

const CastMember* Cast::Find(const std::string& id) const {
  auto it = members_.find(id);
  return it == members_.end() ? nullptr : &it->second;
}

const CastMember& Cast::VoiceOf(const std::string& speakerId) const {
  if (const CastMember* m = Find(speakerId)) return *m;
  if (const CastMember* n = Find(kNarrator)) return *n;
  return fallback_;
}

// In the map's order, sorted by id, not in the order of the file.
std::vector<std::string> Cast::Ids() const {
  std::vector<std::string> out;
  for (auto& [id, m] : members_) out.push_back(id);
  return out;
}

}  // namespace Conversation
