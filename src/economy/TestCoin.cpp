/*
 * Each frame three keys are polled to exercise the wallet and the coin flight by hand; with no
 * wallet present none of them does anything.
 */
#include "economy/TestCoin.h"

#ifdef SAFFRON_DEV
#include "economy/CoinSystem.h"
#include "economy/CoinVisualizer.h"
#include "engine/Input.h"

void TestCoin::Update() {
  CoinSystem* wallet = CoinSystem::Instance();
  if (!wallet) return;
  if (eng::Input::GetKeyDown("m")) {
    if (CoinVisualizer* viz = CoinVisualizer::Instance())
      viz->ShowCoinFromUI("test", TestPoint, wallet->CoinPos, 25, [] {
        // Fetched again because this callback runs later than the key press.
        if (CoinSystem* w = CoinSystem::Instance()) w->AddCoin(25, false);
      });
  }
  if (eng::Input::GetKeyDown("z")) wallet->SetState(CoinSystem::VisibilityState::IsShowen);
  if (eng::Input::GetKeyDown("x")) wallet->SetState(CoinSystem::VisibilityState::IsHidden);
}
#endif
