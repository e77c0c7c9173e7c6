#pragma once
// Forward declarations shared by the shift's headers, so each header stays a table of contents.
namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class Camera;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
}  // namespace eng

class Market;
class CoinMarket;
class Environment;
class Customer;
class CustomerManager;
class Order;
class FinalOrders;
class ItemFinalOrder;
class OrderReport;
class OrderDescriber;
class Player;
class RecycleBin;
class SmokeController;
class PlayerMoveArrow;
class Clickable;
class Item;
class ItemManager;
class ItemAnimation;
class Tray;
class TrayItem;
class Ui;
class EndGamePanel;
class PlayerVoice;
class NpcVoice;
class CameraController;
class Coin;
class CoinManager;
class VoicePlayer;
class Ghost;
class Totorial;
