#pragma once
// Javad, the cheerful helper: on foot with a tea tray (level 0), with a bicycle and a delivery box
// (level 1), with a delivery motorbike (level 2). Flags "JavadBuyDone<i>". See Story_Hirable.h.
#include "story/Story_Hirable.h"

class Story_Javad : public Story_Hirable {
 public:
  std::vector<eng::GameObject*>& Javads = Levels;
  std::string& BuyJavadCon2 = Con2;
  InteractivePoint::BuyItem& Javad2Item = Item2;
  std::string& BuyJavadCon3 = Con3;
  InteractivePoint::BuyItem& Javad3Item = Item3;

  void OnBuyJavad2Click() { Offer(1); }
  void OnBuyJavad3Click() { Offer(2); }

 protected:
  bool GetBuyDone(int index) const override { return HirableBuyDone("Javad", index); }
  void SetBuyDone(int index) override { SetHirableBuyDone("Javad", index); }
};
