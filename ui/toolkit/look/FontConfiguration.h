#pragma once

#include <thread>

namespace salvent {

/// Reads the machine's font configuration on a thread of its own while the application object is made. Reading it is
/// most of what Qt's first look at the installed fonts costs, and the main thread needs the fonts only once it installs
/// the look.
class TFontConfigurationReader {
public:
  TFontConfigurationReader();
  ~TFontConfigurationReader();

  TFontConfigurationReader(const TFontConfigurationReader&) = delete;
  TFontConfigurationReader& operator=(const TFontConfigurationReader&) = delete;

private:
  std::thread fThread;
};

/// Waits for the reading, if one was started: the configuration is read once, rather than by two threads at once.
void AwaitFontConfiguration();

}  // namespace salvent
