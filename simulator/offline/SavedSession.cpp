#include "simulator/offline/SavedSession.h"

#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>
#include <strings.h>
#include <utility>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Win1251.h"

namespace simulator {
namespace {

std::string Param(std::string_view params, const std::string& name) {
  const std::string prefix = name + "=";
  std::istringstream lines{std::string(params)};
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (strncasecmp(line.c_str(), prefix.c_str(), prefix.size()) == 0) return line.substr(prefix.size());
  }
  return {};
}

/// A named pipe or a device in place of a saved file is refused at once, as a missing one is, rather than hold up the
/// program that connects.
std::string ReadFile(const std::filesystem::path& path) {
  std::optional<std::string> content = vandrel::ReadRegularFile(path);
  if (!content) throw std::runtime_error("Cannot read " + vandrel::FromUtf8(path.string()));
  return std::move(*content);
}

}  // namespace

SavedSession::SavedSession(std::string_view connectParams) {
  const std::filesystem::path folder = vandrel::ToUtf8(Param(connectParams, "OfflinePath"));
  const std::string ending = Param(connectParams, "SystemIndex") == "1" ? "1.bin" : ".bin";

  structure = ReadFile(folder / ("Interface" + ending));
  const auto size = static_cast<uint32_t>(structure.size());
  structure.insert(0, reinterpret_cast<const char*>(&size), sizeof size);
  serverInfo = ReadFile(folder / ("ServInfo" + ending));

  pugi::xml_document handles;
  handles.load_string(ReadFile(folder / ("Handles" + ending)).c_str());
  firmId = vandrel::FromUtf8(handles.child("Snapshot").attribute("FirmId").value());
}

}  // namespace simulator
