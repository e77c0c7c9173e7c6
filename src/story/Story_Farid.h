#pragma once
// Farid, the careful student: a small book cart (level 0), a book and newspaper kiosk (level 1),
// a little bookshop front (level 2). Flags "FaridBuyDone<i>". After buying level 1 he thanks the
// player with Farid2Item's SuccessConversation. See Story_Hirable.h.
#include "story/Story_Hirable.h"

class Story_Farid : public Story_Hirable {
 public:
  std::vector<eng::GameObject*>& Javads = Levels;  // one object per level (the field keeps its name)
  std::string& BuyFaridCon2 = Con2;
  InteractivePoint::BuyItem& Farid2Item = Item2;
  std::string& BuyFaridCon3 = Con3;
  InteractivePoint::BuyItem& Farid3Item = Item3;

  void OnBuyJavad2Click() { Offer(1); }
  void OnBuyJavad3Click() { Offer(2); }

 protected:
  bool GetBuyDone(int index) const override { return HirableBuyDone("Farid", index); }
  void SetBuyDone(int index) override { SetHirableBuyDone("Farid", index); }
  bool PlaysSuccess(int level) const override { return level == 1; }
};
