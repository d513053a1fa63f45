#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>

// The entry points of GIO (and of the GLib and GObject beneath it) that the desktop notifier
// calls. Opened by the notifier's worker thread when the first notification goes out, never at
// the game's start, so that a run that shows none never loads them.
struct GioLibrary {
  decltype(&g_dbus_connection_new_for_address_sync) connectionNewForAddressSync = nullptr;
  decltype(&g_dbus_connection_call_sync) connectionCallSync = nullptr;
  decltype(&g_dbus_connection_close_sync) connectionCloseSync = nullptr;
  decltype(&g_object_unref) objectUnref = nullptr;
  decltype(&g_variant_builder_init) variantBuilderInit = nullptr;
  decltype(&g_variant_builder_add) variantBuilderAdd = nullptr;
  decltype(&g_variant_new) variantNew = nullptr;
  decltype(&g_variant_new_string) variantNewString = nullptr;
  decltype(&g_variant_new_boolean) variantNewBoolean = nullptr;
  decltype(&g_variant_unref) variantUnref = nullptr;
  decltype(&g_error_free) errorFree = nullptr;

  // Opens the system's GIO; null with `error` saying why it cannot be.
  static std::shared_ptr<const GioLibrary> Load(std::string& error);
};
