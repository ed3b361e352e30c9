/*
 * Checks which addresses may leave the game and that an accepted one arrives unchanged. The first
 * test installs a handler that collects addresses in place of the system opener; the second clears
 * the way to the real route by putting a script named xdg-open first on PATH and reading back what
 * it wrote. Both the handler and PATH are process-wide state, so each test puts them back before
 * it ends.
 */
#include "engine/device/url_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "tests/utility/desktop_only.h"

namespace engine {
namespace {

TEST(OpenUrl, OpensOnlyWebAndMailLinks) {
  struct Case {
    const char* url;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/vaskor", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:team@example.org?subject=Hi%20there&body=b", true},
      {"MailTo:team@example.org", true},
      {"https://", false},  // a scheme and nothing to open
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"", false},
      {"https://example.org/\n--help", false},  // a line break could smuggle an argument to the opener
      {"https://example.org/\x7f", false},
      {" https://example.org", false},
      {"httpsx://example.org", false},
  };
  std::vector<std::string> opened;
  // The handler keeps a reference to the local vector, so it must be removed before the test
  // returns.
  SetUrlHandler([&](const std::string& url) { opened.push_back(url); });
  log::Capture capture;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsOpenableUrl(c.url), c.openable);
    EXPECT_EQ(OpenUrl(c.url), c.openable);
    if (c.openable) expected.push_back(c.url);
  }
  SetUrlHandler({});
  EXPECT_EQ(opened, expected) << "accepted links pass unchanged, refused ones never reach the opener";
  // Of the 16 cases 5 are accepted, so 11 warnings are expected: one for each refusal, although
  // both functions are called on every address.
  EXPECT_EQ(capture.Texts(log::Level::Warning).size(), std::size(cases) - expected.size());
}

// Puts a stand-in xdg-open first on PATH that writes the address it was given into a file.
class StubOpener {
 public:
  StubOpener() {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/vaskor-url-XXXXXX";
    _folder = ::mkdtemp(pattern);
    const std::filesystem::path script = _folder / "xdg-open";
    // The script writes to a temporary name and then renames it, so once the result file exists
    // its text is complete. The stream is a temporary, closed at the end of this statement, before
    // the script can be run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (_folder / "opened.tmp").string() << "\"\nmv \""
                          << (_folder / "opened.tmp").string() << "\" \"" << Result().string() << "\"\n";
    // A newly written file has no execute permission, and the PATH lookup needs it.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    if (const char* path = std::getenv("PATH")) _oldPath = path;
    ::setenv("PATH", (_folder.string() + ":" + _oldPath).c_str(), 1);
  }
  ~StubOpener() {
    ::setenv("PATH", _oldPath.c_str(), 1);
    std::filesystem::remove_all(_folder);
  }
  std::filesystem::path Result() const { return _folder / "opened.txt"; }
  std::string WaitForUrl() const {  // the opener runs detached: wait for it, a few seconds at most
    // At most 500 rounds of 10 ms, about five seconds. If the file never appears, the read below
    // gives an empty string and the comparison in the test fails.
    for (int i = 0; i < 500 && !std::filesystem::exists(Result()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream file(Result());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path _folder;
  std::string _oldPath;
};

TEST(OpenUrl, HandsTheAddressToTheSystemOpener) {
  VASKOR_DESKTOP_ONLY("the system opener is a desktop program");
  // The stub must be alive before OpenUrl is called and until the result is read, since its
  // destructor restores PATH and deletes the folder.
  StubOpener opener;
  const std::string url = "mailto:team@example.org?subject=Vaskor&body=two%20words";
  EXPECT_TRUE(OpenUrl(url));
  EXPECT_EQ(opener.WaitForUrl(), url);
}

}  // namespace
}  // namespace engine
