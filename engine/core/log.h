// The log: information, warning and error lines to stderr, to the log file and to any sinks tests add.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view text);            // one line; safe from any thread
inline void Info(std::string_view text) { Write(Level::Info, text); }        // information line
inline void Warning(std::string_view text) { Write(Level::Warning, text); }  // warning line
inline void Error(std::string_view text) { Write(Level::Error, text); }      // error line

bool OpenFile(const std::string& path);    // appends every later line to this file ("player.log"); false (errno) if not
void CloseFile();                          // stops writing to the file
void SetStderr(bool enabled);              // stderr echo, on by default
const char* LevelName(Level level);        // "info", "warning", "error"

using Sink = std::function<void(Level, std::string_view)>;
int AddSink(Sink sink);                    // returns an id for RemoveSink
void RemoveSink(int id);

// Collects the lines written while it lives; tests read them back.
class Capture {
 public:
  struct Line {
    Level level;
    std::string text;
  };
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::vector<Line> Lines() const;                         // every line so far, in order
  std::vector<std::string> Texts(Level level) const;       // the texts of one level
  bool Contains(std::string_view text) const;              // some line equals text exactly
  int Count(std::string_view text) const;                  // lines equal to text
  void Clear();

 private:
  mutable std::mutex _mutex;
  std::vector<Line> _lines;
  int _sinkId = -1;
};

}  // namespace engine::log
