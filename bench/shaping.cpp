// Shaping throughput on a paragraph of about 1 KB of Persian, as conversation lines and
// tutorial pages are re-shaped every frame while they type out.
#include <benchmark/benchmark.h>

#include <string>

#include "narrative/PersianChar.h"

namespace {

// Times the shaping of Persian text and its re-stacking into lines, separately and together.
// Paragraph supplies the plain text and Lines the same text with "$" separators, both built
// outside the timed loops. The results go through DoNotOptimize so the compiler can't drop the
// work.
std::string Paragraph() {
  const std::string sentence =
      "امروز رستوران زعفران شلوغ است و مشتری‌ها برای چلوکباب، قورمه‌سبزی و دوغ صف کشیده‌اند. "
      "اگر ۱۲ سفارش را در ۳:۴۵ دقیقه تحویل بدهی، 1,500 سکه جایزه می‌گیری! ";
  // Whole sentences are added until the size reaches 1024 bytes, not letters, so the text may run
  // somewhat past that.
  std::string text;
  while (text.size() < 1024) text += sentence;
  return text;
}

std::string Lines() {
  // Tutorial pages: a few lines separated by "$".
  std::string text = Paragraph();
  // Moves on to the next space and replaces it, then skips 150 bytes: a space found at 104 makes
  // the next search start at 254. Replacing only spaces keeps multi-byte UTF-8 letters whole.
  for (std::size_t i = 100; i < text.size(); i += 150) {
    while (i < text.size() && text[i] != ' ') ++i;
    if (i < text.size()) text[i] = '$';
  }
  return text;
}

void BM_GetText(benchmark::State& state) {
  const std::string text = Paragraph();
  for (auto _ : state) {
    std::string shaped = saffron::PersianChar::ScreenPersianText(text);
    benchmark::DoNotOptimize(shaped);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GetText);

void BM_GetTextReusingBuffer(benchmark::State& state) {
  const std::string text = Paragraph();
  // Lives outside the loop, so its storage can serve again in later iterations, unlike the new
  // string per pass in BM_GetText.
  std::string shaped;
  for (auto _ : state) {
    saffron::PersianChar::ScreenPersianText(text, shaped);
    benchmark::DoNotOptimize(shaped.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GetTextReusingBuffer);

void BM_GetLines(benchmark::State& state) {
  // Shaped once before timing, so the loop measures GetLines alone.
  const std::string shaped = saffron::PersianChar::ScreenPersianText(Lines());
  for (auto _ : state) {
    std::string lines = saffron::PersianChar::GetLines(shaped);
    benchmark::DoNotOptimize(lines);
  }
  // This rate counts shaped bytes, whereas BM_GetTextThenLines counts unshaped ones, so compare
  // times rather than throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * shaped.size()));
}
BENCHMARK(BM_GetLines);

// What the tutorial does with each page: shape, then re-stack.
void BM_GetTextThenLines(benchmark::State& state) {
  const std::string text = Lines();
  for (auto _ : state) {
    std::string lines = saffron::PersianChar::GetLines(saffron::PersianChar::ScreenPersianText(text));
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GetTextThenLines);

}  // namespace

BENCHMARK_MAIN();
