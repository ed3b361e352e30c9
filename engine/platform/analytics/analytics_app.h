// App: the analytics service's application handle. There is one, the default, for the whole process; the game
// keeps a pointer to it once the dependency check has succeeded.
#pragma once

#include <string>

namespace engine::analytics {

class App {
 public:
  static App* GetInstance();                      // the default application handle; never null
  const std::string& Name() const { return _name; }   // "[DEFAULT]"

 private:
  App() = default;
  std::string _name = "[DEFAULT]";
};

}  // namespace engine::analytics
