// "text:" pictures: a shaped string's glyphs as a texture for world sprites (the street's signs).
#include <gtest/gtest.h>

#include "engine/Textures.h"
#include "support/RenderFixture.h"

namespace {

using eng::Textures;

class TextPictureTest : public testsupport::RenderTest {};

TEST_F(TextPictureTest, SizeAndBoldComeFromTheKeyAndBadKeysAreMissingPictures) {
  // The keys differ only in the part between the colons, the size and an optional b, so a
  // difference between these textures comes from that part.
  const eng::Texture* small = Textures::Get("text:32:ﻲﯾﺍﻮﻧﺎﻧ");
  const eng::Texture* big = Textures::Get("text:64:ﻲﯾﺍﻮﻧﺎﻧ");
  const eng::Texture* bold = Textures::Get("text:64b:ﻲﯾﺍﻮﻧﺎﻧ");
  ASSERT_TRUE(small && big && bold);
  EXPECT_FALSE(small->placeholder);
  EXPECT_FALSE(bold->placeholder);
  EXPECT_NEAR(float(big->width) / float(small->width), 2.f, 0.15f);
  // Pointers are compared: the b suffix must lead to a texture separate from the plain 64 one.
  EXPECT_NE(bold, big);
  // The bad keys are asked for on purpose, so log lines go to an empty sink until the loop ends.
  eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
  for (const char* bad : {"text:", "text:abc:ﻥﺎﻧ", "text:0:ﻥﺎﻧ", "text:32:", "text:99999:ﻥﺎﻧ"}) {
    const eng::Texture* t = Textures::Get(bad);
    ASSERT_TRUE(t) << bad;
    EXPECT_TRUE(t->placeholder) << bad;
  }
  eng::Log::SetSink({});
}

}  // namespace
