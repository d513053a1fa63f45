#include "platform/notify/DesktopNotifier.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/notify/ChildProcess.h"

namespace {

constexpr int kCallTimeoutMs = 5000;

// The session bus's address without D-Bus autolaunching a bus of its own when there is none.
std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return address;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    std::error_code error;
    if (std::filesystem::exists(socket, error)) return "unix:path=" + socket.string();
  }
  return {};
}

GVariant* NotifyArguments(const DesktopNotifier::Message& message) {
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("parking"));
  g_variant_builder_add(&hints, "{sv}", "image-path",
                        g_variant_new_string(message.iconPath.c_str()));
  g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(!message.sound));
  if (message.sound) {
    g_variant_builder_add(&hints, "{sv}", "sound-name",
                          g_variant_new_string("message-new-instant"));
  }
  return g_variant_new("(susssasa{sv}i)", message.appName.c_str(), 0u, message.iconPath.c_str(),
                       message.title.c_str(), message.body.c_str(), nullptr, &hints, -1);
}

}  // namespace

DesktopNotifier::DesktopNotifier() : worker_([this] { Work(); }) {}

DesktopNotifier::~DesktopNotifier() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void DesktopNotifier::Send(Message message, std::string busAddress) {
  Post([this, message = std::move(message), busAddress = std::move(busAddress)] {
    Deliver(message, busAddress.empty() ? SessionBusAddress() : busAddress);
  });
}

void DesktopNotifier::Run(std::vector<std::string> argv) {
  Post([argv = std::move(argv)] { RunProgram(argv); });
}

void DesktopNotifier::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void DesktopNotifier::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<std::string> DesktopNotifier::TakeErrors() {
  std::lock_guard lock(mutex_);
  return std::exchange(errors_, {});
}

void DesktopNotifier::Fail(std::string error) {
  std::lock_guard lock(mutex_);
  errors_.push_back(std::move(error));
}

void DesktopNotifier::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and everything queued is done
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void DesktopNotifier::Deliver(const Message& message, const std::string& busAddress) {
  if (busAddress.empty()) return Fail("no session bus");
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      busAddress.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (bus) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify", NotifyArguments(message), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (reply) g_variant_unref(reply);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
  }
  if (error) {
    Fail(error->message);
    g_error_free(error);
  }
}
