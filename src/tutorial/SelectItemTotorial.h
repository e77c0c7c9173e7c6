#pragma once
// A tappable tutorial station (plate, rice or roast chicken). The shift camera's touch dispatch
// delivers the release over its tap area.
#include "restaurant/Clickable.h"
#include "restaurant/ShiftTypes.h"

class SelectItemTotorial : public Clickable {
 public:
  enum class typeItem : int { plate = 0, rice = 1, RoastChicken = 2 };
  typeItem type = typeItem::plate;
  eng::AudioSource* audio = nullptr;
  eng::AudioClip* clip = nullptr;  // the tap sound played on `audio`
  ItemAnimation* _animation = nullptr;

  void Start() override;
  void onClickUp() override;
  void SelectObject();
};
