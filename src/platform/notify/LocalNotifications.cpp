/*
 * Keeps a list of reminders, saved as JSON in the preferences, and shows each through the desktop
 * when its time comes. While the game runs, CompleteAsyncWork compares due times with the clock
 * and passes what is due to the notifier's worker thread. The destructor gives what still lies
 * ahead to the user's service manager as timers and marks it handedOver; the first
 * CompleteAsyncWork of the next run stops those timers and takes the reminders back. Due times are
 * absolute clock seconds, so they keep their meaning across runs.
 */
#include "platform/notify/LocalNotifications.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/ExecutableFolder.h"
#include "platform/engine/KitKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/WallClock.h"
#include "platform/notify/ChildProcess.h"

namespace {

// The keys must match those FromJson reads; handedOver is saved because the next run needs it to
// know which timers to stop.
nlohmann::json ToJson(const Notification& n) {
  const auto& c = n.smallIconColor;
  return {{"id", n.id},
          {"title", n.title},
          {"message", n.message},
          {"ticker", n.ticker},
          {"sound", n.sound},
          {"vibration", n.vibration},
          {"lights", n.lights},
          {"smallIcon", n.smallIcon},
          {"smallIconColor", {c.r, c.g, c.b, c.a}},
          {"largeIcon", n.largeIcon},
          {"dueAt", n.dueAt},
          {"handedOver", n.handedOver}};
}

// An entry needs id, title, message and dueAt: at() throws without them, and Load then drops the
// list. The other fields fall back to defaults.
Notification FromJson(const nlohmann::json& j) {
  Notification n;
  n.id = j.at("id").get<int32_t>();
  n.title = j.at("title").get<std::string>();
  n.message = j.at("message").get<std::string>();
  n.ticker = j.value("ticker", "");
  n.sound = j.value("sound", true);
  n.vibration = j.value("vibration", true);
  n.lights = j.value("lights", true);
  n.smallIcon = j.value("smallIcon", "");
  const auto color = j.value("smallIconColor", std::array<uint8_t, 4>{255, 255, 255, 255});
  n.smallIconColor = {color[0], color[1], color[2], color[3]};
  n.largeIcon = j.value("largeIcon", "");
  n.dueAt = j.at("dueAt").get<int64_t>();
  n.handedOver = j.value("handedOver", false);
  return n;
}

// Clock arithmetic that saturates instead of overflowing.
int64_t Add(int64_t a, int64_t b) {
  // Addition overflows only when both operands have the same sign, so the sign of b tells which
  // end was passed: a huge delay added to the current time gives INT64_MAX.
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? INT64_MAX : INT64_MIN;
}
int64_t Subtract(int64_t a, int64_t b) {
  // Here overflow needs operands of opposite signs, so a negative b means the result was too
  // large.
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? INT64_MAX : INT64_MIN;
}

}  // namespace

LocalNotifications::LocalNotifications(Engine&) : clock_(&WallClock::System()) {
  Load();
}

// An entry already handed over is skipped: its timer from an earlier run still stands when this
// run ended before its first CompleteAsyncWork.
LocalNotifications::~LocalNotifications() {
  const int64_t now = clock_->Now();
  bool changed = false;
  for (Notification& notification : pending_) {
    if (notification.handedOver || notification.dueAt <= now) continue;
    // The flag follows the outcome, so a reminder that was not accepted is never treated as having
    // a timer.
    notification.handedOver = HandOver(notification, Subtract(notification.dueAt, now));
    changed |= notification.handedOver;
  }
  if (changed) Save();
}

LocalNotifications& LocalNotifications::Get() {
  return Engine::Get().GetOrAddSubsystem<LocalNotifications>();
}

// Null brings the system clock back. The clock is not owned and the destructor reads it too, so it
// must outlive this object or be reset first.
void LocalNotifications::setClock(const WallClock* clock) {
  clock_ = clock ? clock : &WallClock::System();
}

std::filesystem::path LocalNotifications::DefaultIconFolder() {
  return FindDataFolder("icons").value_or(ExecutableFolder() / "icons");
}

std::filesystem::path LocalNotifications::DefaultServiceManagerSocket() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // HandOver takes the empty path as having no service manager to hand over to.
  if (!runtime || !*runtime) return {};
  return std::filesystem::path(runtime) / "systemd" / "private";
}

// A name reaches the file path only when it is one of kSmallIcons; whatever else a save holds
// becomes parking.png.
std::filesystem::path LocalNotifications::IconFile(std::string_view icon) const {
  const bool small = std::find(kSmallIcons.begin(), kSmallIcons.end(), icon) != kSmallIcons.end();
  return settings_.iconFolder / (small ? std::string(icon) + ".png" : std::string("parking.png"));
}

void LocalNotifications::Load() {
  const Prefs* prefs = Prefs::Current();
  const std::string& key = KitKeys::Get().pendingNotifications;
  if (!prefs || key.empty() || !prefs->HasKey(key)) return;
  try {
    for (const auto& entry : nlohmann::json::parse(prefs->GetString(key)))
      pending_.push_back(FromJson(entry));
  } catch (const nlohmann::json::exception& e) {
    // Entries before the bad one are already in the list; clearing it keeps the load all or
    // nothing.
    pending_.clear();
    Log::Write(std::string("notifications: the saved schedule is unreadable, dropped: ") +
               e.what());
  }
}

// Writes the whole list, so callers finish changing pending_ first and then save once.
void LocalNotifications::Save() const {
  Prefs* prefs = Prefs::Current();
  const std::string& key = KitKeys::Get().pendingNotifications;
  if (!prefs || key.empty()) return;
  nlohmann::json list = nlohmann::json::array();
  for (const Notification& notification : pending_) list.push_back(ToJson(notification));
  prefs->SetString(key, list.dump());
  prefs->Flush();
}

// Must run before the due check in CompleteAsyncWork, which would otherwise show a second time
// what a timer has shown. For a timer due at 1000, a start at 1200 drops the reminder, while a
// start at 900 stops the timer and leaves the showing to the game.
void LocalNotifications::TakeBack() {
  const int64_t now = clock_->Now();
  bool changed = false;
  for (Notification& notification : pending_) {
    if (!notification.handedOver) continue;
    StopTimer(notification);
    changed = true;
  }
  // What fell due meanwhile was shown by its timer.
  const auto shownByTimer = [&](const Notification& n) { return n.dueAt <= now; };
  if (changed) {
    std::erase_if(pending_, shownByTimer);
    Save();
  }
}

int32_t LocalNotifications::Schedule(Notification notification, std::chrono::seconds delay) {
  if (!notification.smallIcon.empty() && std::find(kSmallIcons.begin(), kSmallIcons.end(),
                                                   notification.smallIcon) == kSmallIcons.end()) {
    Log::Write("notifications: no small icon '" + notification.smallIcon + "'");
    notification.smallIcon.clear();
  }
  // Keeps ids unique in the list: a reminder with the same id is replaced, not doubled.
  std::erase_if(pending_, [&](const Notification& n) { return n.id == notification.id; });
  // At clock time 1000 a delay of 60 gives 1060; a delay of -5 counts as 0 and falls due at the
  // next CompleteAsyncWork.
  notification.dueAt = Add(clock_->Now(), std::max<int64_t>(delay.count(), 0));
  notification.handedOver = false;
  pending_.push_back(std::move(notification));
  Save();
  return pending_.back().id;
}

// The stop is only queued on the notifier's worker; the flag is cleared without waiting for its
// result. Saving is left to the caller.
void LocalNotifications::StopTimer(Notification& notification) {
  notifier_.Run(
      {settings_.systemctl, "--user", "--quiet", "stop", UnitName(notification.id) + ".timer"});
  notification.handedOver = false;
}

// A cancel before the first frame's take-back also stops the system's timer, which would
// otherwise show the notification while the game is closed.
void LocalNotifications::Cancel(int32_t id) {
  // Goes before the erase, since handedOver is lost with the entry.
  for (Notification& notification : pending_) {
    if (notification.id == id && notification.handedOver) StopTimer(notification);
  }
  const size_t removed =
      std::erase_if(pending_, [id](const Notification& n) { return n.id == id; });
  if (removed > 0) Save();
}

void LocalNotifications::CompleteAsyncWork() {
  if (!takenBack_) {
    takenBack_ = true;
    TakeBack();
  }
  if (!pending_.empty()) {
    const int64_t now = clock_->Now();
    const auto due = [now](const Notification& n) { return n.dueAt <= now; };
    // Asked first so that the preferences are written only in calls where something falls due.
    if (std::any_of(pending_.begin(), pending_.end(), due)) {
      for (const Notification& notification : pending_) {
        if (due(notification)) Deliver(notification);
      }
      // Uses the same `now` as the loop above, so exactly what was delivered goes. Delivery is
      // only queued by then, and one that fails is not tried again.
      std::erase_if(pending_, due);
      Save();
    }
  }
  // The errors are collected on each call, but only the first of a run is logged, so an absent
  // service does not fill the log.
  for (const std::string& error : notifier_.TakeErrors()) {
    if (failureLogged_) break;
    failureLogged_ = true;
    Log::Write("notifications: the desktop's notification service is not reachable (" + error +
               "); the game plays on without it");
  }
}

void LocalNotifications::Deliver(const Notification& notification) {
  notifier_.Send({settings_.appName, IconFile(notification.largeIcon).string(), notification.title,
                  notification.message, notification.sound},
                 settings_.busAddress);
}

// HandOver and StopTimer both find the timer by this name, so a changed format would put timers
// set by an earlier build out of StopTimer's reach.
std::string LocalNotifications::UnitName(int32_t id) const {
  // One save's timers never touch another's (a second data folder, the tests).
  const Prefs* prefs = Prefs::Current();
  const size_t save = std::hash<std::string>{}(prefs ? prefs->file().string() : std::string());
  // Sixteen hexadecimal digits, padded with zeros, and the terminating zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016zx", save);
  return "parking-reminder-" + std::string(hex) + "-" + std::to_string(id);
}

// Waits for the program on the calling thread, unlike StopTimer, because the destructor needs the
// answer before it saves.
bool LocalNotifications::HandOver(const Notification& notification, int64_t secondsLeft) const {
  if (!settings_.handOverAtQuit || settings_.serviceManagerSocket.empty()) return false;
  std::error_code error;
  // The error_code form does not throw in the destructor's path; a failed look counts as no
  // socket.
  if (!std::filesystem::exists(settings_.serviceManagerSocket, error)) return false;
  const std::string icon = IconFile(notification.largeIcon).string();
  // The timer counts from now, hence seconds left and not the due time: due at 1060 and asked at
  // 1000 gives "60s". What follows the first "--" is the command the timer runs, and --collect
  // unloads the unit even after a failure, which frees its name.
  const int status = RunProgram(
      {settings_.systemdRun, "--user", "--quiet", "--collect",
       "--unit=" + UnitName(notification.id), "--on-active=" + std::to_string(secondsLeft) + "s",
       "--timer-property=AccuracySec=1s", "--description=" + settings_.appName + " reminder", "--",
       settings_.notifySend, "--app-name=" + settings_.appName, "--icon=" + icon,
       // The title and message come from the save: never options, whatever they start with.
       "--hint=string:desktop-entry:parking", "--", notification.title, notification.message});
  if (status != 0) Log::Write("notifications: the service manager did not take a reminder");
  return status == 0;
}
