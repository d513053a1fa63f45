/*
 * Follows reminders from scheduling to the desktop, across several runs of the game on one store.
 * The fixtures build on each other: the base sets the clock and starts or restarts the engine, one
 * subclass adds a private session bus with a real daemon, another replaces the service manager's
 * programs with scripts, and the last one lets such a script run the command it is given. Time
 * moves only when a test changes the clock, and reminders are delivered only when frames run.
 * Destroying the engine stands for quitting, which is when pending reminders are handed over if a
 * service manager is configured.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/notify/LocalNotifications.h"
#include "rewards/SetClock.h"
#include "support/ChildProcess.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kHour = 3600;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteScript(const fs::path& file, const std::string& body) {
  // The temporary stream closes at the end of this statement. The script is then complete on disk
  // and no longer open for writing, which Linux requires before it will execute it.
  std::ofstream(file) << "#!/bin/sh\n" << body;
  fs::permissions(file, fs::perms::owner_all);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A closing newline adds no empty line, and empty text gives no lines, so a file that does not
  // exist yet counts as zero.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Notification Reminder(int32_t id, std::string title) {
  Notification n;
  n.id = id;
  n.title = std::move(title);
  n.message = "Your Free Reward is ready to open!";
  n.smallIcon = "princess";
  n.largeIcon = "app_icon";
  return n;
}

// Notifications on a real store, with the clock set and the service manager kept out unless a
// test brings a stand-in.
class NotificationsBase : public ::testing::Test {
 protected:
  TemporaryStore store;
  TempDir scratch;
  LogLines log;
  SetClock clock;
  // Declared after the store, the log and the clock, so it is destroyed before them; whatever its
  // shutdown saves, logs or times still finds them alive.
  std::unique_ptr<Engine> engine;

  virtual LocalNotifications::Settings Settings() {
    LocalNotifications::Settings settings;
    settings.iconFolder = fs::path(PARKING_BINARY_DIR) / "icons";
    // The empty path stands for having no service manager, so quitting hands nothing over.
    settings.serviceManagerSocket.clear();
    // Nothing listens at this path, so a delivery fails unless a subclass names a real bus.
    settings.busAddress = "unix:path=" + (scratch.path() / "no-bus").string();
    return settings;
  }
  // A fresh run of the game on the same store.
  LocalNotifications& Start() {
    // The old run has to end before the new one begins. Assigning the new engine directly would
    // construct it while the old one still existed.
    engine.reset();
    engine = std::make_unique<Engine>(PARKING_ASSETS_DIR);
    LocalNotifications& notifications = LocalNotifications::Get();
    notifications.setClock(&clock);
    // Settings() is virtual, so each start picks up the subclass's version and also repeats its
    // side effects, such as writing scripts.
    notifications.setSettings(Settings());
    return notifications;
  }
  // The first tick passes due reminders to the worker and the wait lets it finish. Without the
  // second tick a test could read the log before the errors are in it.
  void Frame() {
    engine->Tick(kFrame);
    LocalNotifications::Get().WaitForDeliveries();
    engine->Tick(kFrame);  // the worker's errors reach the log
  }
};

// Against a private session bus with a real notification daemon (dunst) that writes down what it
// is shown.
class DesktopNotificationsTest : public NotificationsBase {
 protected:
  fs::path bus;
  fs::path shown;
  pid_t busPid = 0;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the notification daemon needs a display";
    bus = scratch.path() / "bus";
    shown = scratch.path() / "shown";
    // The script gets the title, body and icon as its second to fourth arguments and appends one
    // line per notification, in the form that Expected() builds.
    WriteScript(scratch.path() / "record",
                "printf '%s|%s|%s\\n' \"$2\" \"$3\" \"$4\" >> " + shown.string() + "\n");
    std::ofstream(scratch.path() / "dunstrc")
        << "[global]\n    startup_notification = false\n"
        << "[record]\n    summary = \"*\"\n    script = " << (scratch.path() / "record").string()
        << "\n";
    // The bus starts the daemon when the first notification comes.
    fs::create_directories(scratch.path() / "services");
    std::ofstream(scratch.path() / "services" / "notifications.service")
        << "[D-BUS Service]\nName=org.freedesktop.Notifications\n"
        << "Exec=/usr/bin/env DBUS_SESSION_BUS_ADDRESS=unix:path=" << bus.string()
        << " /usr/bin/dunst -config " << (scratch.path() / "dunstrc").string() << "\n";
    // Debian's session bus, listening where the test says, with the test's daemon first.
    std::ofstream(scratch.path() / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        << " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        << "<busconfig><servicedir>" << (scratch.path() / "services").string() << "</servicedir>"
        << "<include>/usr/share/dbus-1/session.conf</include>"
        << "<listen>unix:path=" << bus.string() << "</listen></busconfig>\n";
    // With --fork the command returns while the bus goes on running, and --print-pid=1 writes the
    // process id to standard output, where it is read below.
    const ProcessResult started = RunProcess(
        "/usr/bin/dbus-daemon",
        {"--config-file=" + (scratch.path() / "bus.conf").string(), "--fork", "--print-pid=1"},
        scratch);
    ASSERT_EQ(started.status, 0) << started.err;
    busPid = std::stoi(started.out);
  }
  void TearDown() override {
    // TearDown also runs after a skipped or failed SetUp, when the id is still 0. kill(0, ...)
    // would signal the test's own process group.
    if (busPid > 0) kill(busPid, SIGTERM);  // the daemon leaves with its bus
  }
  LocalNotifications::Settings Settings() override {
    LocalNotifications::Settings settings = NotificationsBase::Settings();
    settings.busAddress = "unix:path=" + bus.string();
    return settings;
  }
  // What the daemon was shown: "title|body|icon" lines, once `count` have come. The bus starts
  // the daemon on the first notification, which on a loaded machine can take many seconds.
  std::vector<std::string> Shown(size_t count) {
    // At most 3000 * 20 ms, about a minute. On a timeout the lines so far are returned, and the
    // caller's comparison fails with them in view.
    for (int i = 0; i < 3000 && Lines(ReadFile(shown)).size() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Lines(ReadFile(shown));
  }
  std::string Expected(const std::string& title) const {
    return title + "|Your Free Reward is ready to open!|" +
           (fs::path(PARKING_BINARY_DIR) / "icons" / "parking.png").string();
  }
};

TEST_F(DesktopNotificationsTest, ADueReminderReachesTheDesktopWithTheGamesIcon) {
  LocalNotifications& notifications = Start();
  EXPECT_EQ(notifications.Schedule(Reminder(1, "Zendrik"), std::chrono::hours(1)), 1);
  Frame();
  // This lands exactly on the due time: a reminder is due once its moment is reached, not only
  // after it.
  clock.now += kHour;
  Frame();
  EXPECT_THAT(Shown(1), ElementsAre(Expected("Zendrik")));
  EXPECT_TRUE(notifications.pending().empty());
  EXPECT_TRUE(fs::exists(fs::path(PARKING_BINARY_DIR) / "icons" / "princess.png"));
}

TEST_F(DesktopNotificationsTest, ACancelledReminderIsNeverShown) {
  LocalNotifications& notifications = Start();
  notifications.Schedule(Reminder(1, "Cancelled"), std::chrono::hours(1));
  // The second reminder is the proof: once it has arrived, the cancelled one, due at the same
  // moment, would be expected among the lines too.
  notifications.Schedule(Reminder(2, "Kept"), std::chrono::hours(1));
  notifications.Cancel(1);
  clock.now += kHour;
  Frame();
  EXPECT_THAT(Shown(1), ElementsAre(Expected("Kept")));
}

TEST_F(DesktopNotificationsTest, AReminderDueWhileClosedIsShownAtTheNextStart) {
  Start().Schedule(Reminder(1, "Zendrik"), std::chrono::hours(24));
  Frame();
  engine.reset();  // the game quits; no service manager takes the reminder
  // Six hours past the 24 it was scheduled for.
  clock.now += 30 * kHour;
  LocalNotifications& next = Start();
  // The reminder is back from the store as soon as the game starts, before a frame has run.
  ASSERT_EQ(next.pending().size(), 1u);
  Frame();
  EXPECT_THAT(Shown(1), ElementsAre(Expected("Zendrik")));
}

// Without the service manager's programs: stand-ins that write down their arguments.
class HandOverTest : public NotificationsBase {
 protected:
  fs::path calls;

  LocalNotifications::Settings Settings() override {
    LocalNotifications::Settings settings = NotificationsBase::Settings();
    calls = scratch.path() / "calls";
    settings.serviceManagerSocket = scratch.path() / "manager";
    // An ordinary file takes the place of the manager's socket; the scripts below answer for its
    // programs.
    std::ofstream(settings.serviceManagerSocket).put('\n');
    for (const char* program : {"systemd-run", "systemctl"}) {
      // The script appends, and the file is not cleared at a restart, so the tests count calls
      // over several runs together.
      WriteScript(scratch.path() / program,
                  "echo " + std::string(program) + " \"$@\" >> " + calls.string() + "\n");
    }
    settings.systemdRun = (scratch.path() / "systemd-run").string();
    settings.systemctl = (scratch.path() / "systemctl").string();
    return settings;
  }
};

TEST_F(HandOverTest, AtQuitAPendingReminderBecomesATimerThatTheNextStartTakesBack) {
  Start().Schedule(Reminder(1, "Zendrik"), std::chrono::hours(24));
  Frame();
  // One of the 24 hours passes in the game, so the timer is given the remaining 23: 23 * 3600 =
  // 82800 seconds.
  clock.now += kHour;
  engine.reset();
  const std::vector<std::string> handedOver = Lines(ReadFile(calls));
  ASSERT_EQ(handedOver.size(), 1u);
  EXPECT_THAT(handedOver[0],
              HasSubstr("systemd-run --user --quiet --collect --unit=parking-reminder-"));
  EXPECT_THAT(handedOver[0], HasSubstr("--on-active=82800s"));
  EXPECT_THAT(handedOver[0], HasSubstr("-- notify-send --app-name=Parking --icon="));
  EXPECT_THAT(handedOver[0], HasSubstr("Zendrik Your Free Reward is ready to open!"));

  // Back before it fell due: the game stops the timer and keeps the reminder itself.
  LocalNotifications& next = Start();
  Frame();
  const std::vector<std::string> all = Lines(ReadFile(calls));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_THAT(all[1], HasSubstr("systemctl --user --quiet stop parking-reminder-"));
  EXPECT_THAT(all[1], HasSubstr("-1.timer"));
  ASSERT_EQ(next.pending().size(), 1u);
  // The mark has to go once the timer is stopped, since the reminder is again the game's own to
  // show.
  EXPECT_FALSE(next.pending()[0].handedOver);
}

TEST_F(HandOverTest, AReminderItsTimerShowedIsNotShownAgain) {
  Start().Schedule(Reminder(1, "Zendrik"), std::chrono::hours(24));
  Frame();
  engine.reset();
  // The timer was due after 24 hours, so at this start it counts as having shown the reminder,
  // which is dropped and not delivered late.
  clock.now += 30 * kHour;
  LocalNotifications& next = Start();
  Frame();
  EXPECT_TRUE(next.pending().empty());
  // The saved list is emptied as well, so a further start cannot bring the reminder back.
  EXPECT_EQ(store.prefs.GetString("LocalNotifications.pending"), "[]");
}

TEST_F(HandOverTest, ACancelBeforeTheFirstFrameStopsTheTimerItWasHandedTo) {
  Start().Schedule(Reminder(1, "Zendrik"), std::chrono::hours(24));
  Frame();
  engine.reset();
  LocalNotifications& next = Start();
  // The cancel comes before the new run's first frame, the point where the timer has not been
  // taken back yet. Dropping only the game's own entry would leave the timer to fire.
  next.Cancel(1);
  Frame();
  clock.now += 30 * kHour;
  Frame();
  const std::vector<std::string> all = Lines(ReadFile(calls));
  // One call to set the timer and one to stop it: the stop is not repeated by the frames that
  // follow.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_THAT(all[1], HasSubstr("systemctl --user --quiet stop parking-reminder-"));
  EXPECT_TRUE(next.pending().empty());
  EXPECT_EQ(store.prefs.GetString("LocalNotifications.pending"), "[]");
}

// The timer's command run as its timer would run it, with a notify-send that reads its command
// line as the real one does: options up to "--" or the first other word, then title and message.
class TimerCommandTest : public HandOverTest {
 protected:
  fs::path shown;

  LocalNotifications::Settings Settings() override {
    // The base version has to run first, because it writes a systemd-run that only records; the
    // script below then replaces it.
    LocalNotifications::Settings settings = HandOverTest::Settings();
    shown = scratch.path() / "shown";
    // Drops the words up to and including the first "--" and runs the rest at once, so the test
    // need not wait for the delay.
    WriteScript(scratch.path() / "systemd-run",
                "while [ \"$1\" != -- ]; do shift; done\nshift\nexec \"$@\"\n");
    WriteScript(
        scratch.path() / "notify-send",
        "options=\nwhile [ $# -gt 0 ]; do\n"
        "  case \"$1\" in --) shift; break ;; -*) options=\"$options $1\" ;; *) break ;; esac\n"
        "  shift\ndone\n"
        "printf 'options:%s\\ntitle:%s\\nmessage:%s\\n' \"$options\" \"$1\" \"$2\" > " +
            shown.string() + "\n");
    settings.notifySend = (scratch.path() / "notify-send").string();
    return settings;
  }
};

TEST_F(TimerCommandTest, ASavedTitleOrMessageThatLooksLikeAnOptionIsShownAsText) {
  // Both texts have the form of notify-send options, one naming an icon file and the other an
  // urgency. They must come out as title and message, not among the options.
  Notification reminder = Reminder(1, "-i/etc/shadow");
  reminder.message = "--urgency=critical";
  Start().Schedule(reminder, std::chrono::hours(24));
  Frame();
  engine.reset();
  const std::vector<std::string> lines = Lines(ReadFile(shown));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[0], Not(HasSubstr("shadow")));
  EXPECT_THAT(lines[0], Not(HasSubstr("urgency")));
  EXPECT_EQ(lines[1], "title:-i/etc/shadow");
  EXPECT_EQ(lines[2], "message:--urgency=critical");
}

TEST_F(NotificationsBase, WithoutANotificationServiceTheFailureIsLoggedOnce) {
  LocalNotifications& notifications = Start();
  // With no delay, both are due in the first frame, so two deliveries fail together.
  notifications.Schedule(Reminder(1, "One"), std::chrono::seconds(0));
  notifications.Schedule(Reminder(2, "Two"), std::chrono::seconds(0));
  Frame();
  // A third failure, after the first has been logged, shows that the message is held back across
  // frames and not just within one.
  notifications.Schedule(Reminder(3, "Three"), std::chrono::seconds(0));
  Frame();
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& line) {
                            return line.starts_with("notifications: the desktop's");
                          }),
            1);
  // A reminder that could not be delivered is dropped all the same, not kept for another try.
  EXPECT_TRUE(notifications.pending().empty());
}

}  // namespace
