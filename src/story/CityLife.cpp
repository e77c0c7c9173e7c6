#include "story/CityLife.h"

void BuildCityLife(eng::Scene&, const CityParts&) {}

void CityLife_StartSkyCycle(Story_Sky*, std::function<void()> end) {
  if (end) end();
}

void CityLife_PlayAmbient(Story_AmbientSfx*, int) {}

void CityLife_OnChangeEnv(MarketButton*, int) {}
