// The cross-promotion's views on the menu (the banner and the store page with its grid of game
// buttons), and the system itself under the Core root.
#include "core/UiKit.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "menu/GiftTexts.h"
#include "menu/MenuBuilders.h"
#include "menu/Promote.h"

using eng::Color;
using eng::GameObject;
using eng::Rect;
using namespace uikit;
using namespace uikit::palette;

namespace KovarPT {
namespace {

// Screen layout, in reference pixels (1280 x 720): rects are {x, y, w, h} from the top-left.
constexpr eng::Vec2 kBannerCard{820, 540};
// The rects are stacked down the card with 6 between them: the picture ends at 344, the text runs
// from 350 to 446 and the button from 452 to 522. Across, 20 + 780 + 20 makes the card's 820.
constexpr Rect kBannerPicture{20, 74, 780, 270};
constexpr Rect kBannerDesc{20, 350, 780, 96};  // two lines
constexpr int kBannerDescText = 27;
constexpr Rect kBannerButton{270, 452, 280, 70};
constexpr int kBannerButtonText = 30;
constexpr Rect kClose{16, 16, 120, 52};
constexpr int kCloseText = 26;
constexpr eng::Vec2 kStoreCard{1000, 650};
constexpr Rect kStoreTitle{150, 14, 700, 56};
constexpr int kStoreTitleText = 36;
constexpr Rect kHeader{20, 76, 960, 170};
constexpr Rect kHeaderPicture{0, 0, 560, 170};
constexpr Rect kHeaderDesc{570, 4, 390, 100};
constexpr int kHeaderDescText = 24;
constexpr Rect kHeaderButton{630, 110, 270, 56};
constexpr int kHeaderButtonText = 26;
// The width has to equal kLineCount cells, 3 x 320 = 960, so a change to one of the three means
// changing another. The height shows two whole rows (260) and 114 of the third row's 130.
constexpr Rect kGrid{20, 258, 960, 374};
constexpr float kCellW = 320, kCellH = 130;
constexpr Rect kGameButton{6, 5, 308, 120};
constexpr Rect kGameIcon{212, 12, 88, 88};
constexpr Rect kGameTitle{8, 6, 200, 56};
constexpr int kGameTitleText = 26;
constexpr Rect kGameLabel{30, 66, 160, 42};
constexpr int kGameLabelText = 22;
constexpr Rect kNewBadge{0, 0, 70, 30};
constexpr int kNewBadgeText = 18;
constexpr int kLineCount = 3;

const Color kCell = Color::FromHex("#F6D9A8");

// Shared by the banner page and the store's header. The view copies its size from the parent's
// sizeDelta, so the parent needs a RectTransform with its size already set. Picture, text and
// caption are created empty.
PromoteBanner* BannerView(GameObject* parent, const std::string& name, Rect picture, Rect desc, int descSize,
                          Rect button, int buttonSize) {
  GameObject* obj = Node(parent, name,
                         {0, 0, parent->GetComponent<eng::RectTransform>()->sizeDelta.x,
                          parent->GetComponent<eng::RectTransform>()->sizeDelta.y});
  auto* view = obj->AddComponent<PromoteBanner>();
  view->_obj = obj;
  // Added before the picture so that it lies behind and shows as a border 3 wide: a picture at
  // {20, 74, 780, 270} gets a frame at {17, 71, 786, 276}.
  Box(obj, "Frame", {picture.x - 3, picture.y - 3, picture.w + 6, picture.h + 6}, kBrick);
  view->_bannerImg = Picture(Node(obj, "Picture", picture), "", Color::White(), false);
  view->_bannerImg->preserveAspect = true;
  view->_descText = Label(obj, "Desc", desc, "", descSize, kInk, true);
  // The button's own caption stays empty; the label added next covers it and is kept in
  // _buttonText, so the view can change the words later.
  auto* b = Button(obj, "Button", button, "", 1, kSaffron, kInk, [view] { view->OnClick(); });
  view->_buttonText = Label(b->gameObject(), "Caption", {0, 0, button.w, button.h}, "", buttonSize, kInk, true);
  view->_buttonObj = b->gameObject();
  return view;
}

}  // namespace

// Builds both pages hidden and returns the bridge that holds them. The click handlers capture raw
// view pointers, so the views have to live as long as their buttons; here both sit under the same
// root.
PromoteBridge* BuildPromoteViews(GameObject* canvas) {
  GameObject* root = Fill(canvas, "Promote");
  auto* bridge = root->AddComponent<PromoteBridge>();
  bridge->_obj = root;

  // The banner: a picture with its text and button, over a dimmed menu.
  GameObject* bannerPage = Fill(root, "Banner");
  Cover(bannerPage, "Cover", 0.6f);
  GameObject* bannerCard = Card(bannerPage, "Card", kBannerCard, kCream, kBrick);
  // Lets the card itself take touches, so that a tap between its buttons does not fall through to
  // what lies behind.
  bannerCard->GetComponent<eng::Image>()->raycastTarget = true;
  PromoteBanner* banner =
      BannerView(bannerCard, "View", kBannerPicture, kBannerDesc, kBannerDescText, kBannerButton, kBannerButtonText);
  // BannerView pointed _obj at the inner view. Here it becomes the whole page, so the dimming
  // cover and the card belong to it too; the store's header view keeps its own node.
  banner->_obj = bannerPage;
  Button(bannerCard, "Close", kClose, gifttexts::kClose, kCloseText, kBrick, kCream, [banner] { banner->OnClose(); });
  bridge->_bannerObj = bannerPage;
  bridge->_banner = banner;

  // The store page: the top picture as its header, then the games in rows of three.
  GameObject* storePage = Fill(root, "Store");
  Cover(storePage, "Cover", 0.7f);
  auto* store = storePage->AddComponent<PromoteStore>();
  store->_obj = storePage;
  GameObject* card = Card(storePage, "Card", kStoreCard, kCream, kBrick);
  card->GetComponent<eng::Image>()->raycastTarget = true;
  Label(card, "Title", kStoreTitle, gifttexts::kStoreTitle, kStoreTitleText, kDeep, true);
  Button(card, "Close", kClose, gifttexts::kClose, kCloseText, kBrick, kCream, [store] { store->OnClose(); });
  GameObject* header = Node(card, "Header", kHeader);
  PromoteBanner* top =
      BannerView(header, "View", kHeaderPicture, kHeaderDesc, kHeaderDescText, kHeaderButton, kHeaderButtonText);
  // The header's text box is half as wide as the banner's, 390 against 780, so its view gets its
  // own line length.
  top->descLineChars = 28;
  store->_banner = top;
  GameObject* view = Node(card, "Games", kGrid);
  view->AddComponent<eng::Image>()->color = Color::Clear();  // catches drags between buttons
  view->AddComponent<eng::RectMask2D>();
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  // Starts one row tall, while the cells are placed by index: the second row already begins at y =
  // 130, below this first height.
  GameObject* list = Node(view, "List", {0, 0, kGrid.w, kCellH});
  scroll->content = list;
  store->_parent = list;
  store->_lineCount = kLineCount;
  store->buttonSizeY = kCellH;
  store->buttonSizeX = kCellW;
  // Makes one cell and wires its button. It captures nothing from this function, so the store can
  // keep it and call it long after the build is over.
  store->_buttonPrefab = [](GameObject* parent, int index) {
    // Right to left, as a Persian page reads.
    const int col = kLineCount - 1 - index % kLineCount, row = index / kLineCount;
    GameObject* cell = Node(parent, "Game" + std::to_string(index), {col * kCellW, row * kCellH, kCellW, kCellH});
    auto* button = cell->AddComponent<PromoteStoreButton>();
    auto* b = Button(cell, "Button", kGameButton, "", 1, kCell, kInk, [button] { button->OnClick(); });
    GameObject* g = b->gameObject();
    // The whole 320 x 130 cell, not the smaller button drawn inside it.
    button->_rect = cell;
    button->_iconImg = Picture(Node(g, "Icon", kGameIcon), "", Color::White(), false);
    button->_iconImg->preserveAspect = true;
    button->_titleText = Label(g, "Title", kGameTitle, "", kGameTitleText, kDeep, true);
    // The title box ends at x = 208 and the icon begins at 212, so right alignment sets the text
    // against the icon.
    button->_titleText->alignment = eng::Text::HAlign::Right;
    Box(g, "LabelBack", kGameLabel, kSaffron, "roundrect");
    button->_buttonText = Label(g, "Label", kGameLabel, "", kGameLabelText, kInk, true);
    GameObject* badge = Box(g, "New", kNewBadge, kBrick, "roundrect")->gameObject();
    Label(badge, "Text", {0, 0, kNewBadge.w, kNewBadge.h}, gifttexts::kNew, kNewBadgeText, kCream, true);
    button->_newBadge = badge;
    return button;
  };
  bridge->_storeObj = storePage;
  bridge->_store = store;
  // Only the pages are switched off. The root stays active, and with it the bridge that sits on
  // it.
  bannerPage->SetActive(false);
  storePage->SetActive(false);
  return bridge;
}

PromoteSystem* BuildPromoteSystem(GameObject* coreRoot) {
  return GameObject::Create("PromoteSystem", coreRoot)->AddComponent<PromoteSystem>();
}

}  // namespace KovarPT
