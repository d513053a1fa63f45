#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Subsystem.h"
#include "platform/notify/DesktopNotifier.h"
#include "platform/notify/Notification.h"

class Engine;
class WallClock;

// Local notifications: scheduled by id, kept in the store so that they outlive the run. One
// that falls due while the game runs goes to the desktop's notification service at once. When
// the game quits with some pending and the user's service manager runs, each is handed to it as
// a transient timer that shows it while the game is closed; the next start takes them back
// (stopping the timers): one whose time has come was shown by its timer, the others wait in the
// game again. Without a service manager, what fell due while closed is shown at the next start.
// Without a notification service the game plays on; the first failure is logged.
class LocalNotifications : public Subsystem {
 public:
  struct Settings {
    std::string appName = "Parking";
    std::filesystem::path iconFolder = DefaultIconFolder();
    std::string busAddress;  // empty: the user's session bus
    bool handOverAtQuit = true;
    // Present while the user's service manager runs.
    std::filesystem::path serviceManagerSocket = DefaultServiceManagerSocket();
    std::string systemdRun = "systemd-run";
    std::string systemctl = "systemctl";
    std::string notifySend = "notify-send";
  };

  static constexpr std::array<std::string_view, 1> kSmallIcons{"princess"};
  // The large icon that names the game's own icon.
  static constexpr std::string_view kAppIcon = "app_icon";

  explicit LocalNotifications(Engine& engine);
  ~LocalNotifications() override;  // hands what is pending over (see above)
  // The running engine's notifications; its first frame takes back what the last run left.
  static LocalNotifications& Get();

  const Settings& settings() const { return settings_; }
  void setSettings(Settings settings) { settings_ = std::move(settings); }
  // Null returns to the machine's clock.
  void setClock(const WallClock* clock);

  // Replaces any pending notification with the same id; returns the id.
  int32_t Schedule(Notification notification, std::chrono::seconds delay);
  void Cancel(int32_t id);
  const std::vector<Notification>& pending() const { return pending_; }
  // The file shown for an icon name: the game's icon for "app_icon", else the small icon's.
  std::filesystem::path IconFile(std::string_view icon) const;

  // Shows what has fallen due; logs the notification service's first failure.
  void CompleteAsyncWork() override;
  // Blocks until queued deliveries have reached the notification service (tests, quit).
  void WaitForDeliveries() { notifier_.WaitUntilIdle(); }

  static std::filesystem::path DefaultIconFolder();
  static std::filesystem::path DefaultServiceManagerSocket();

 private:
  void Load();
  void Save() const;
  void TakeBack();
  void StopTimer(Notification& notification);
  void Deliver(const Notification& notification);
  bool HandOver(const Notification& notification, int64_t secondsLeft) const;
  std::string UnitName(int32_t id) const;

  Settings settings_;
  const WallClock* clock_;
  std::vector<Notification> pending_;
  bool takenBack_ = false;
  bool failureLogged_ = false;
  DesktopNotifier notifier_;
};
