// Two copies of the built game on one data folder (on a display; skipped without one). The first holds the folder;
// a second one started meanwhile says "Vaskor is already open" in the system's language, in a small window or, with
// no display to show one, on stderr, and exits with 3 having written nothing: the folder's entries, sizes and times
// are as they were, the stale temporary file a start would remove included. The first goes on and saves on quit.
//
// While the second copies run the first is stopped (SIGSTOP): it keeps the lock but writes nothing, so that any
// change to the folder is the second copy's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/resources.h"
#include "localization/language.h"
#include "tests/app/game_process.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

// Last: Xlib's macros (None, Status, Success) would clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
using engine::test::EnvOverride;
using engine::test::ReadText;

constexpr int kExitAlreadyOpen = 3;

// Every entry of the folder with its size and time of last change, to the nanosecond.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
  std::vector<std::string> rows;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    struct stat info {};
    stat(entry.path().c_str(), &info);
    rows.push_back(entry.path().filename().string() + " " + std::to_string(info.st_size) + " bytes, changed " +
                   std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The text of a key as the language file of that language has it.
std::string TextOf(const std::string& language, const std::string& key) {
  const std::string name = "text_" + language;
  const std::optional<std::string> file = engine::Resources::LoadText(name);
  if (!file) return "(no " + name + ")";
  const Tarvo::Localization::Language table = Tarvo::Localization::Language::FromXml(*file, name);
  const auto found = table.LanDictionary.find(key);
  return found == table.LanDictionary.end() ? "(no " + key + " in " + name + ")" : found->second;
}

// The top-level windows titled "Vaskor" on the display (the first copy's, a second copy's small window), asked of
// the X server itself: the small window's title is UTF-8 only, which xdotool's search does not read.
class Display {
 public:
  // Other tests open and close windows on the same display meanwhile: a window gone between the listing and the
  // question about it is a BadWindow error, which Xlib's own handler answers by ending the process (the copies it
  // started then outlive it, holding its output open). Such a window is simply not one of ours.
  Display() : _display(XOpenDisplay(nullptr)) { XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; }); }
  ~Display() {
    if (_display) XCloseDisplay(_display);
  }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  bool IsOpen() const { return _display != nullptr; }

  std::set<::Window> VaskorWindows() const {
    std::set<::Window> found;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(_display, DefaultRootWindow(_display), &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i)
      if (Title(children[i]) == "Vaskor") found.insert(children[i]);
    if (children) XFree(children);
    return found;
  }

  // Game windows (this test's first copy's, other tests' games) carry their process id; SDL's small window does not.
  bool CarriesAProcessId(::Window window) const {
    return Property(window, "_NET_WM_PID", XA_CARDINAL, 1).has_value();
  }

  bool IsShown(::Window window) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(_display, window, &attributes) && attributes.map_state == IsViewable;
  }

  // What the window manager's close button sends.
  void Close(::Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(_display, window, False, NoEventMask, &event);
    XFlush(_display);
  }

 private:
  std::string Title(::Window window) const {
    return Property(window, "_NET_WM_NAME", XInternAtom(_display, "UTF8_STRING", False), 256).value_or("");
  }

  // A window's property of that type, up to `longs` 32-bit units of it; nothing when it has none.
  std::optional<std::string> Property(::Window window, const char* name, Atom type, long longs) const {
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    std::optional<std::string> property;
    if (XGetWindowProperty(_display, window, XInternAtom(_display, name, False), 0, longs, False, type, &actualType,
                           &format, &items, &after, &value) == Success &&
        value && items > 0)
      // Xlib hands 32-bit items over as longs.
      property.emplace(reinterpret_cast<const char*>(value),
                       items * (format == 32 ? sizeof(long) : static_cast<unsigned long>(format / 8)));
    if (value) XFree(value);
    return property;
  }

  ::Display* _display;
};

// A started copy that is killed if the test ends before it did.
struct Running {
  pid_t pid = -1;
  explicit Running(pid_t started) : pid(started) {}
  ~Running() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
};

class SecondCopyTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "no display (set DISPLAY, e.g. Xvfb): the first copy needs one";
    std::filesystem::create_directories(folder);
  }

  engine::test::ScratchFolder home;  // XDG_DATA_HOME; the second copies' stderr goes here, outside the data folder
  const std::filesystem::path folder = home / "Tarvo" / "Vaskor";
  EnvOverride dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  EnvOverride audio{"SDL_AUDIODRIVER", "dummy"};
  EnvOverride driver{"SDL_VIDEODRIVER", nullptr};
  // In a sanitizer build the GL driver's own leaks would turn the exit codes (see app_smoke_test.cpp).
  EnvOverride leaks{"ASAN_OPTIONS", "detect_leaks=0"};
};

TEST_F(SecondCopyTest, StopsHavingWrittenNothingAndTheFirstGoesOn) {
  std::optional<EnvOverride> firstLocale(std::in_place, "SDL_PREFERRED_LOCALES", "en_GB");
  Running firstCopy(app::test::StartGame(home / "first-stderr.txt"));
  const pid_t first = firstCopy.pid;
  ASSERT_GT(first, 0) << "cannot start " << VASKOR_APP;
  firstLocale.reset();
  bool menuOpen = false;
  for (auto waited = 0ms; waited < 20s && !menuOpen; waited += 100ms) {
    std::this_thread::sleep_for(100ms);
    menuOpen =
        ReadText(folder / "player.log").find("[AchievementManager] Reading achievement list") != std::string::npos;
  }
  ASSERT_TRUE(menuOpen) << "the first copy did not open the menu:\n" << ReadText(folder / "player.log");
  std::this_thread::sleep_for(300ms);  // a few frames of the menu
  const Display x;
  ASSERT_TRUE(x.IsOpen());
  const std::set<::Window> firstWindows = x.VaskorWindows();

  // What a start removes: a temporary file of a save a killed run left an hour ago.
  engine::test::WriteText(folder / "preferences.sqlite3.tmp-Ab12Cd", "half a save");
  std::filesystem::last_write_time(folder / "preferences.sqlite3.tmp-Ab12Cd",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_EQ(kill(first, SIGSTOP), 0);
  int stopped = 0;
  ASSERT_EQ(waitpid(first, &stopped, WUNTRACED), first);
  ASSERT_TRUE(WIFSTOPPED(stopped));
  const std::string firstLog = ReadText(folder / "player.log");
  const std::vector<std::string> before = Listing(folder);
  EXPECT_TRUE(std::find_if(before.begin(), before.end(),
                           [](const std::string& row) { return row.starts_with("vaskor.lock "); }) != before.end());

  // With no display the small window cannot open: the text goes to stderr, in the system's language.
  struct Case {
    const char* locales;   // SDL_PREFERRED_LOCALES
    const char* language;  // whose language file the text comes from
  };
  for (const Case& c : {Case{"en_GB", "en"}, Case{"de_DE", "de"}, Case{"ru_RU", "rus"}, Case{"pt_BR,en_US", "pt"},
                        Case{"ja_JP", "en"}}) {
    SCOPED_TRACE(c.locales);
    EnvOverride locales("SDL_PREFERRED_LOCALES", c.locales);
    EnvOverride display("DISPLAY", ":9999");  // no such X server
    EnvOverride wayland("WAYLAND_DISPLAY", "vaskor-no-such-display");
    const pid_t second = app::test::StartGame(home / "second-stderr.txt");
    ASSERT_GT(second, 0);
    const std::optional<int> status = app::test::WaitForExit(second, 20s);  // killed if it did not end
    const std::string errors = ReadText(home / "second-stderr.txt");
    std::cout << errors;
    ASSERT_TRUE(status.has_value()) << "the second copy did not stop:\n" << errors;
    ASSERT_TRUE(WIFEXITED(*status)) << errors;
    EXPECT_EQ(WEXITSTATUS(*status), kExitAlreadyOpen) << errors;
    const std::vector<std::string> lines = Lines(errors);
    const std::string expected = TextOf(c.language, "txtAlreadyOpen");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << expected << " in:\n" << errors;
    EXPECT_EQ(Listing(folder), before);
  }

  // On the display: the small window, closed as its close button would.
  {
    EnvOverride locales("SDL_PREFERRED_LOCALES", "fr_FR");
    Running secondCopy(app::test::StartGame(home / "second-stderr.txt"));
    const pid_t second = secondCopy.pid;
    ASSERT_GT(second, 0);
    std::optional<::Window> window;
    int ended = 0;
    bool exited = false;
    for (auto waited = 0ms; waited < 20s && !window && !exited; waited += 100ms) {
      std::this_thread::sleep_for(100ms);
      for (const ::Window shown : x.VaskorWindows())
        if (!firstWindows.contains(shown) && !x.CarriesAProcessId(shown) && x.IsShown(shown)) window = shown;
      exited = waitpid(second, &ended, WNOHANG) == second;
    }
    const std::string errors = ReadText(home / "second-stderr.txt");
    if (exited) secondCopy.pid = -1;
    if (!window && exited && errors.find("No window could say so") != std::string::npos) {
      GTEST_SKIP() << "this X server cannot draw SDL's small window (it needs core fonts: xfonts-base, installed "
                      "before the server started):\n"
                   << errors;
    }
    ASSERT_TRUE(window.has_value()) << "no small window opened:\n" << errors;
    std::this_thread::sleep_for(300ms);  // it stays up until it is closed
    EXPECT_FALSE(waitpid(second, &ended, WNOHANG) == second) << "it went before it was closed";
    x.Close(*window);
    const std::optional<int> status = app::test::WaitForExit(second, 20s);
    secondCopy.pid = -1;
    ASSERT_TRUE(status.has_value()) << "the second copy did not stop once its window was closed";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), kExitAlreadyOpen);
    const std::string shownErrors = ReadText(home / "second-stderr.txt");
    std::cout << shownErrors;
    const std::vector<std::string> lines = Lines(shownErrors);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), TextOf("fr", "txtAlreadyOpen")), 0)
        << "said on stderr although the window showed it:\n"
        << shownErrors;
    EXPECT_EQ(Listing(folder), before);
  }

  // The first copy was never touched: it goes on, and its orderly quit saves its store.
  ASSERT_EQ(kill(first, SIGCONT), 0);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(kill(first, SIGTERM), 0);
  const std::optional<int> firstStatus = app::test::WaitForExit(first, 20s);
  firstCopy.pid = -1;
  ASSERT_TRUE(firstStatus.has_value()) << "the first copy did not quit on SIGTERM";
  ASSERT_TRUE(WIFEXITED(*firstStatus));
  EXPECT_EQ(WEXITSTATUS(*firstStatus), 0) << ReadText(home / "first-stderr.txt");
  EXPECT_NE(Listing(folder), before);  // it saved after the second copies had gone
  const std::string log = ReadText(folder / "player.log");
  EXPECT_TRUE(log.starts_with(firstLog)) << log;
  EXPECT_EQ(log.find("another copy"), std::string::npos) << log;
  app::test::ExpectFirstRunSaved(folder);
}

}  // namespace
