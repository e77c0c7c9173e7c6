// Engine time keeps counting long after a float clock would have stopped (2^20 s, about twelve
// days) or started rounding its steps (2^19 s).
#include <gtest/gtest.h>

#include "engine/Routine.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using testsupport::EngineTest;

TEST_F(EngineTest, ClocksKeepTheirStepAfterWeeksOfPlay) {
  for (double start : {0.0, 524288.0, 1100000.0, 86400.0 * 365 * 10}) {
    SCOPED_TRACE(start);
    eng::Time::time = eng::Time::unscaledTime = start;
    Step(30);
    EXPECT_NEAR(eng::Time::unscaledTime - start, 1.0, 1e-6);
    EXPECT_NEAR(eng::Time::time - start, 1.0, 1e-6);
  }
}
