// Listeners let go with their owner: a Connection removes its listener when it goes, may outlive
// its signal, and a listener may remove itself or another while the signal fires.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/Signal.h"

namespace {

using eng::Connection;
using eng::Signal;

TEST(Signal, AConnectionRemovesItsListenerWhenItGoes) {
  Signal<int> s;
  int sum = 0;
  {
    Connection c = s.Connect([&](int v) { sum += v; });
    s.Invoke(2);
    EXPECT_TRUE(c.Connected());
  }
  s.Invoke(5);
  EXPECT_EQ(sum, 2);
  EXPECT_FALSE(s.HasListeners());

  // Moved, it still holds the one listener; assigning over it lets the old one go.
  Connection a = s.Connect([&](int v) { sum += 10 * v; });
  Connection b = std::move(a);
  EXPECT_FALSE(a.Connected());
  s.Invoke(1);
  EXPECT_EQ(sum, 12);
  b = s.Connect([&](int v) { sum += 100 * v; });
  s.Invoke(1);
  EXPECT_EQ(sum, 112);
}

TEST(Signal, AConnectionMayOutliveItsSignal) {
  Connection c;
  {
    auto s = std::make_unique<Signal<>>();
    c = s->Connect([] {});
  }
  EXPECT_FALSE(c.Connected());
  c.Disconnect();  // nothing left to remove: no crash
}

TEST(Signal, ListenersMayRemoveThemselvesAndOthersWhileItFires) {
  Signal<> s;
  int first = 0, second = 0;
  std::optional<Connection> self, other;
  // The first removes itself (its captures stay alive until it returns) and the second.
  auto owned = std::make_shared<int>(7);
  self = s.Connect([&, owned] {
    first += *owned;
    self.reset();
    other.reset();
    first += *owned;
  });
  other = s.Connect([&] { ++second; });
  s.Invoke();
  s.Invoke();
  EXPECT_EQ(first, 14);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(s.HasListeners());
}

}  // namespace
