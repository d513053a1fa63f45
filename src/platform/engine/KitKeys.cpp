/*
 * Holds the one KitKeys object, built on first use.
 */
#include "platform/engine/KitKeys.h"

KitKeys& KitKeys::Get() {
  static KitKeys keys;
  return keys;
}
