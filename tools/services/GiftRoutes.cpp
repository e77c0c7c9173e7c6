/*
 * Serves gift codes and a promotion file as plain text, with one value per line and a marker line
 * closing each record, and draws the promotion's pictures in memory as PNGs. Gift requests look a
 * code up in a table that a control route can change while the server runs, so both sides take the
 * State lock first. The promotion text links back to the picture route through the Host header of
 * the request. In hostile mode the two text routes swap their answer for a fixed bad one, while
 * the pictures stay the same.
 */
#include "GiftRoutes.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace services {
namespace {

// One record of an answer. A code maps to a list of these, so it can grant several at once, as
// 7777 does with three.
struct Gift {
  int category;
  long long item;
  std::string reason;
};

// Guarded by State::mutex like everything else the routes share.
std::map<std::string, std::vector<Gift>>& Codes() {
  // Built on the first call and kept in memory only, so codes changed through /control/gifts are
  // back to this table after a restart.
  static std::map<std::string, std::vector<Gift>> codes = {
      {"1404", {{-1, 500, "عیدی نوروز از طرف سازنده‌های زعفران"}}},
      {"7777",
       {{-1, 300, "برای اولین سفارش‌هات"},
        {702, 0, "یه شاگرد که مغازه رو\nوقتی نیستی بچرخونه"},
        {-1, 200, "یه هدیه دیگه!"}}},
      {"123*#", {{703, 1, "شاگرد کاربلد، هدیه‌ی تیم زعفران"}}},
  };
  return codes;
}

// After "done", a gift is its category, its item, its reason and a closing "---". A reason may
// hold a line break itself, as the second gift of 7777 does, so a reader has to go on to "---"
// rather than count four lines.
std::string Records(const std::vector<Gift>& gifts) {
  std::string body = "done\n";
  for (const Gift& g : gifts)
    body += std::to_string(g.category) + "\n" + std::to_string(g.item) + "\n" + g.reason + "\n---\n";
  return body;
}

// The records keep the framing of Records so that a reader gets as far as the bad values. The
// first line differs in case, "DONE" instead of "done". 2147483647 is the largest signed 32-bit
// number, and 99999999999999 no longer fits in 32 bits.
std::string HostileGifts() {
  std::string body = "DONE\n-1\n-5000\nminus\n---\n-1\n2147483647\nall the coins\n---\n";
  body += "-1\n10\n\x1b[2J\xe2\x80\xae" + std::string(20000, 'x') + "\n---\n";
  for (int i = 0; i < 50; ++i) body += "-1\n1\nspam " + std::to_string(i) + "\n---\n";
  body += "-1\n99999999999999\noverflow\n---\n";
  return body;
}

// ---- A small PNG writer (stored deflate blocks; the pictures are drawn here, not shipped) ----

uint32_t Crc(const unsigned char* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
  static uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t v = i;
      // The reflected CRC-32 polynomial, the one PNG requires, applied bit by bit to get the table
      // entry for one byte value.
      for (int k = 0; k < 8; ++k) v = (v & 1) ? 0xEDB88320u ^ (v >> 1) : v >> 1;
      table[i] = v;
    }
    made = true;
  }
  // The value returned is not yet inverted; Chunk does the final XOR.
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c;
}

// Most significant byte first, as PNG wants its numbers: a width of 780 (0x30C) becomes 00 00 03
// 0C.
void Put32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
}

// `type` must have at least four characters, since exactly four are read. The length counts the
// data alone, while the checksum covers type and data together.
void Chunk(std::string& png, const char* type, const std::string& data) {
  Put32(png, uint32_t(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  Put32(png, Crc(reinterpret_cast<const unsigned char*>(body.data()), body.size()) ^ 0xFFFFFFFFu);
}

struct Rgb {
  int r, g, b;
};

// A picture of w x h: a vertical gradient from `top` to `bottom` with a round sun of `sun` in it.
std::string Png(int w, int h, Rgb top, Rgb bottom, Rgb sun, float sunX, float sunY, float sunR) {
  std::string raw;
  // A row is one filter byte plus three bytes per pixel, so the 780 x 270 banner takes 270 * 2341
  // = 632070 bytes.
  raw.reserve(size_t(h) * (w * 3 + 1));
  for (int y = 0; y < h; ++y) {
    // Filter type 0 means the row's bytes are the plain colours; a decoder expects this byte
    // before every row.
    raw += char(0);
    // Runs from 0 in the top row to 1 in the bottom one. The test keeps a picture one row high
    // from dividing by zero.
    const float t = h > 1 ? float(y) / float(h - 1) : 0;
    for (int x = 0; x < w; ++x) {
      const float dx = x - sunX * w, dy = y - sunY * h;
      // The centre is a fraction of width and height, but the radius is a fraction of the height
      // alone, which keeps the sun round in wide pictures. In the banner it is centred at (624,
      // 121.5) with a radius of 81 pixels.
      const bool in = std::sqrt(dx * dx + dy * dy) < sunR * h;
      Rgb c = in ? sun
                 : Rgb{int(top.r + (bottom.r - top.r) * t), int(top.g + (bottom.g - top.g) * t),
                       int(top.b + (bottom.b - top.b) * t)};
      raw += char(c.r);
      raw += char(c.g);
      raw += char(c.b);
    }
  }
  std::string z = "\x78\x01";
  // Adler-32 of the uncompressed bytes, which zlib data must end with. `a` starts at 1, and both
  // sums are kept modulo 65521.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block has a 16-bit length, so it holds at most 65535 bytes. The banner's 632070 bytes
  // need ten blocks, nine full ones and a last one of 42255.
  for (size_t i = 0; i < raw.size(); i += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - i);
    // The low bit marks the final block, and the zero bits above it say "stored". The length
    // follows, low byte first, and then its complement, which a decoder compares with it.
    z += char(i + n >= raw.size() ? 1 : 0);
    z += char(n & 0xFF);
    z += char(n >> 8);
    z += char(~n & 0xFF);
    z += char((~n >> 8) & 0xFF);
    z.append(raw, i, n);
  }
  Put32(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Put32(ihdr, uint32_t(w));
  Put32(ihdr, uint32_t(h));
  // Eight bits per channel, RGB colour, no interlacing. The explicit 5 is needed because the text
  // contains zero bytes, at which a plain conversion would stop.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

// Draws the picture anew on each call. An unknown name gives an empty string, which the route
// turns into a 404.
std::string Picture(const std::string& name) {
  if (name == "banner.png") return Png(780, 270, {181, 82, 59}, {244, 163, 0}, {255, 243, 220}, 0.8f, 0.45f, 0.3f);
  if (name == "top.png") return Png(560, 170, {127, 52, 36}, {244, 163, 0}, {255, 209, 102}, 0.2f, 0.5f, 0.35f);
  if (name == "kebab.png") return Png(128, 128, {181, 82, 59}, {127, 52, 36}, {255, 209, 102}, 0.5f, 0.5f, 0.3f);
  if (name == "chai.png") return Png(128, 128, {62, 155, 79}, {30, 90, 50}, {255, 243, 220}, 0.5f, 0.5f, 0.3f);
  if (name == "farsh.png") return Png(128, 128, {70, 60, 160}, {40, 30, 90}, {244, 163, 0}, 0.5f, 0.5f, 0.3f);
  if (name == "noon.png") return Png(128, 128, {230, 190, 120}, {170, 120, 60}, {255, 250, 235}, 0.5f, 0.5f, 0.3f);
  return {};
}

std::string Description(const std::string& base, bool hostile) {
  if (hostile) {
    // Has the same number of lines per entry as the normal text, fifteen for the banner and eight
    // for the game, each closed by "*", so every bad value lands in the field it is meant to test.
    return std::string(5000, 'T') + "\nir.evil\n2\n0\n0\n" + std::string(9000, 'd') + "\x1b\xe2\x80\xae\nclick\n" +
           base + "/promote/img/../../../../tmp/escape.png\n" + base + "/promote/img/..%2f..%2fx.png\n" + base +
           "/promote/img/top.png\njavascript:alert(1)\nfile:///etc/passwd\nhttp://plain.example\n999999999\nevil\n*\n"
           "بازی\nir.x\n1\n" +
           base + "/promote/img/kebab.png\njavascript:alert(2)\n-rf\n1\n" + std::string(3000, 'b') + "\n*\n";
  }
  // `base` comes from the request, so the picture links lead back to the host and port the client
  // used.
  const std::string img = base + "/promote/img/";
  std::string t;
  // The banner: free coins for a look at the maker's new game.
  t += "KebabRush1\nir.delmo.kebab\n2\n0\n300\n";
  t +=
      "کباب‌پز، بازی تازه‌ی ما اومد! یه هدیه هم برات داریم\n250 سکه بگیر\n";
  t += img + "banner.png\n" + img + "banner.png\n" + img + "top.png\n";
  t += "https://cafebazaar.ir/app/ir.delmo.kebab\nmyket://details?id=ir.delmo.kebab\nhttps://delmo.example/kebab\n";
  t += "250\nkebab-launch\n*\n";
  struct G {
    const char *title, *id, *isNew, *pic, *available, *button;
  };
  const G games[] = {
      {"کباب‌پز", "ir.delmo.kebab", "1", "kebab.png", "1", "نصب"},
      {"چای‌خانه", "ir.delmo.chai", "0", "chai.png", "1", "نصب"},
      {"فرش‌باف", "ir.delmo.farsh", "1", "farsh.png", "0", "بزودی"},
      {"نون‌وایی", "ir.delmo.noon", "0", "noon.png", "1", "نصب"},
      {"زعفران", "ir.saffron.game", "0", "kebab.png", "1", "نصب"},  // this very game: never shown
  };
  // Position alone tells the fields apart: eight lines in this order, then "*". An added, dropped
  // or moved line shifts the meaning of those after it.
  for (const G& g : games) {
    t += std::string(g.title) + "\n" + g.id + "\n" + g.isNew + "\n" + img + g.pic + "\n" +
         "https://cafebazaar.ir/app/" + g.id + "\nmyket://details?id=" + g.id + "\n" + g.available + "\n" + g.button +
         "\n*\n";
  }
  return t;
}

}  // namespace

// The handlers keep a reference to `state`, so it must outlive the server.
void AddGiftRoutes(httplib::Server& server, State& state) {
  server.Post("/_webservices/gifts.php", [&state](const httplib::Request& req, httplib::Response& res) {
    const std::string code = req.has_param("email") ? req.get_param_value("email") : "";
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.ModeFor(req.path) == Mode::Hostile) return res.set_content(HostileGifts(), "text/plain");
    auto it = Codes().find(code);
    if (it == Codes().end()) return res.set_content("no such code", "text/plain");
    res.set_content(Records(it->second), "text/plain");
  });
  server.Post("/control/gifts", [&state](const httplib::Request& req, httplib::Response& res) {
    // With exceptions off, malformed JSON yields a discarded value that is no object, so it gets
    // the same 400 as missing keys.
    nlohmann::json j = nlohmann::json::parse(req.body, nullptr, false);
    if (!j.is_object() || !j.contains("code") || !j["code"].is_string() || !j.contains("gifts") ||
        !j["gifts"].is_array())
      return Json(res, {{"error", "needs code and gifts"}}, 400);
    std::vector<Gift> gifts;
    for (const auto& g : j["gifts"]) {
      // Entries that are not objects are skipped, so a list made up only of those counts as empty
      // and removes the code.
      if (!g.is_object()) continue;
      gifts.push_back({g.value("category", 0), g.value("item", 0LL), g.value("reason", std::string())});
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    if (gifts.empty())
      Codes().erase(j["code"].get<std::string>());
    else
      Codes()[j["code"].get<std::string>()] = gifts;
    Json(res, {{"ok", true}});
  });
}

void AddPromoteRoutes(httplib::Server& server, State& state) {
  server.Get("/promote/info.txt", [&state](const httplib::Request& req, httplib::Response& res) {
    const std::string base = "https://" + req.get_header_value("Host");
    std::lock_guard<std::mutex> lock(state.mutex);
    res.set_content(Description(base, state.ModeFor(req.path) == Mode::Hostile), "text/plain; charset=utf-8");
  });
  // The pattern admits no slash, so a path with further folders in it does not match this route.
  server.Get(R"(/promote/img/([A-Za-z0-9_.-]+))", [](const httplib::Request& req, httplib::Response& res) {
    const std::string png = Picture(req.matches[1]);
    if (png.empty()) {
      res.status = 404;
      return res.set_content("no such picture", "text/plain");
    }
    res.set_content(png, "image/png");
  });
}

}  // namespace services
