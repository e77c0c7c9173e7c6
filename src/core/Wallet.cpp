/*
 * Holds the one shared WalletLink, created on the first Get().
 */
#include "core/Wallet.h"

WalletLink& WalletLink::Get() {
  static WalletLink link;
  return link;
}
