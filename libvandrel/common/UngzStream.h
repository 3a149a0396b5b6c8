#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct z_stream_s;

namespace vandrel {

/// Reads gzip data from memory. A source that is not gzip is passed through unchanged. Damaged or truncated data
/// throws EDecompressionError.
class TungzStream {
public:
  /// The source must outlive the stream.
  explicit TungzStream(std::string_view source);
  ~TungzStream();

  /// Returns fewer bytes than asked for only at the end of the data.
  size_t Read(char* buffer, size_t count);
  std::string ReadAll();

  /// The bytes delivered so far.
  uint64_t Size() const { return fSize; }
  const std::string& FileName() const { return fFileName; }
  const std::string& Comments() const { return fComments; }

private:
  void ReadHeader();
  size_t Inflate(char* buffer, size_t count);
  void CheckTrailer();
  std::string_view Take(size_t count, const char* errorText);
  std::string TakeText();

  std::string_view fSource;
  std::unique_ptr<z_stream_s> fZRec;  ///< Null when the source is passed through.
  bool fFinished = false;
  uint32_t fCRC = 0;
  uint64_t fSize = 0;
  std::string fFileName;
  std::string fComments;
};

}  // namespace vandrel
