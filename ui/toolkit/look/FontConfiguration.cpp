#include "ui/toolkit/look/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace salvent {
namespace {

std::thread* reading = nullptr;

}  // namespace

TFontConfigurationReader::TFontConfigurationReader() : fThread([] { FcInit(); }) {
  reading = &fThread;
}

TFontConfigurationReader::~TFontConfigurationReader() {
  if (fThread.joinable()) fThread.join();
  if (reading == &fThread) reading = nullptr;
}

void AwaitFontConfiguration() {
  if (reading && reading->joinable()) reading->join();
  reading = nullptr;
}

}  // namespace salvent
