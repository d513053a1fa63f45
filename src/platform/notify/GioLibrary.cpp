/*
 * Opens GIO at run time and looks up by name the functions that GioLibrary holds pointers to. Load
 * returns either a table with every entry bound or null with the reason in `error`.
 */
#include "platform/notify/GioLibrary.h"

#include "platform/engine/SharedLibrary.h"

std::shared_ptr<const GioLibrary> GioLibrary::Load(std::string& error) {
  const auto library = SharedLibrary::Open({"libgio-2.0.so.0"}, error);
  if (!library) {
    error = "the notification library cannot be loaded: " + error;
    return nullptr;
  }
  auto gio = std::make_shared<GioLibrary>();
  SharedLibrary::Binder bind(*library);
  bind("g_dbus_connection_new_for_address_sync", gio->connectionNewForAddressSync);
  bind("g_dbus_connection_call_sync", gio->connectionCallSync);
  bind("g_dbus_connection_close_sync", gio->connectionCloseSync);
  bind("g_object_unref", gio->objectUnref);
  bind("g_variant_builder_init", gio->variantBuilderInit);
  bind("g_variant_builder_add", gio->variantBuilderAdd);
  bind("g_variant_new", gio->variantNew);
  bind("g_variant_new_string", gio->variantNewString);
  bind("g_variant_new_boolean", gio->variantNewBoolean);
  bind("g_variant_unref", gio->variantUnref);
  bind("g_error_free", gio->errorFree);
  // One check covers all the lookups above: a single missing symbol rejects the whole table, so
  // that no caller meets a half-filled one.
  if (!bind.ok()) {
    error = bind.error();
    return nullptr;
  }
  return gio;
}
