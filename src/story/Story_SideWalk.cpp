/*
 * Listen runs from both OnEnable and Start and connects at most once, so whichever finds the
 * controller first subscribes; OnDisable drops the connection and the next enable makes a new one.
 */
#include "story/Story_SideWalk.h"

#include "story/Story_GamePlay.h"

void Story_SideWalk::OnEnable() { Listen(); }

void Story_SideWalk::Start() {
  Story_GamePlay* g = Story_GamePlay::Instance();
  Show(g && g->IsRaining);
  Listen();  // the controller may have woken after this sidewalk
}

void Story_SideWalk::OnDisable() { rain_.Disconnect(); }

void Story_SideWalk::Listen() {
  if (rain_.Connected()) return;
  if (Story_GamePlay* g = Story_GamePlay::Instance()) rain_ = g->AddOnChangeRain([this](bool on) { Show(on); });
}

void Story_SideWalk::Show(bool rain) {
  if (_rainDrops) _rainDrops->SetActive(rain);
}
