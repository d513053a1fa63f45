/*
 * Shows desktop notifications and runs programs on one worker thread, so that callers don't wait
 * for D-Bus or a child process. Send and Run wrap their work in a job, Post queues it, and Work
 * runs the jobs one at a time in order. Delivery failures collect in a list that TakeErrors
 * empties. The queue, the flags and the error list share one mutex.
 */
#include "platform/notify/DesktopNotifier.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/notify/ChildProcess.h"
#include "platform/notify/GioLibrary.h"

namespace {

// The longest wait for a reply to Notify; jobs queued behind it wait as well.
constexpr int kCallTimeoutMs = 5000;

// The session bus's address without D-Bus autolaunching a bus of its own when there is none.
std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return address;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    // Used when the environment names no bus but the runtime directory holds a socket, giving for
    // example "unix:path=/run/user/1000/bus".
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    std::error_code error;
    if (std::filesystem::exists(socket, error)) return "unix:path=" + socket.string();
  }
  return {};
}

// A variant type is its type string (what G_VARIANT_TYPE casts to, without its check).
const GVariantType* VariantType(const char* text) {
  return reinterpret_cast<const GVariantType*>(text);
}

// Packs the message into the argument tuple of Notify. The new values are floating references that
// their container takes over, and the call takes over the tuple, so nothing here is unreferenced.
GVariant* NotifyArguments(const GioLibrary& gio, const DesktopNotifier::Message& message) {
  GVariantBuilder hints;
  gio.variantBuilderInit(&hints, VariantType("a{sv}"));
  const auto hint = [&](const char* key, GVariant* value) {
    gio.variantBuilderAdd(&hints, "{sv}", key, value);
  };
  hint("desktop-entry", gio.variantNewString("parking"));
  hint("image-path", gio.variantNewString(message.iconPath.c_str()));
  hint("suppress-sound", gio.variantNewBoolean(!message.sound));
  if (message.sound) hint("sound-name", gio.variantNewString("message-new-instant"));
  return gio.variantNew("(susssasa{sv}i)", message.appName.c_str(), 0u, message.iconPath.c_str(),
                        message.title.c_str(), message.body.c_str(), nullptr, &hints, -1);
}

}  // namespace

DesktopNotifier::DesktopNotifier() : worker_([this] { Work(); }) {}

// Jobs already queued still run before the join returns, so destruction can take as long as they
// do.
DesktopNotifier::~DesktopNotifier() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void DesktopNotifier::Send(Message message, std::string busAddress) {
  // The job owns its copies of the message and address; the session bus is looked up on the
  // worker, when the job runs.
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
  // An empty queue isn't enough: a job leaves it before it runs, and busy_ covers that time.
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
    // The job must run unlocked: Fail takes the same mutex and would deadlock, and Post would
    // block for the job's whole length.
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void DesktopNotifier::Deliver(const Message& message, const std::string& busAddress) {
  if (busAddress.empty()) return Fail("no session bus");
  std::string loadError;
  // Loaded for the first message and kept for later ones; after a failure the next message tries
  // again.
  if (!gio_ && !(gio_ = GioLibrary::Load(loadError))) return Fail(loadError);
  const GioLibrary& gio = *gio_;
  GError* error = nullptr;
  GDBusConnection* bus = gio.connectionNewForAddressSync(
      busAddress.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (bus) {
    GVariant* reply = gio.connectionCallSync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify", NotifyArguments(gio, message),
        VariantType("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (reply) gio.variantUnref(reply);
    gio.connectionCloseSync(bus, nullptr, nullptr);
    gio.objectUnref(bus);
  }
  // A failed connection and a failed call both end here. Fail copies the text before the error is
  // freed.
  if (error) {
    Fail(error->message);
    gio.errorFree(error);
  }
}
