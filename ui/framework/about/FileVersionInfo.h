#pragma once

#include <array>
#include <cstdint>
#include <map>

#include <QByteArray>
#include <QString>

#include "platform/Exceptions.h"

namespace salvent {

struct EFileVersionInfoError : Exception {
  using Exception::Exception;
};

enum class TVerInfoData {
  viComments,
  viCompanyName,
  viFileDescription,
  viFileVersion,
  viInternalName,
  viLegalCopyright,
  viLegalTrademarks,
  viOriginalFilename,
  viProductName,
  viProductVersion,
  viUserDefined,
  viFlags,
  viBuildTime,
};
using enum TVerInfoData;

/// The contents of a version block in the standard VERSIONINFO layout.
class TFileVersionInfo {
public:
  /// Throws EFileVersionInfoError for a damaged block. One of another kind has no items.
  explicit TFileVersionInfo(const QByteArray& block);

  /// The program's own block.
  static const TFileVersionInfo& Instance();

  /// `versionInfoKey` names the viUserDefined item. `localeId` is "en", "ru" or "uk"; any other is the block's own
  /// language. Without a table for the language, the first table answers.
  QString GetStringFileInfo(TVerInfoData data, const QString& versionInfoKey = {}, const QString& localeId = {}) const;

private:
  class TReader;
  /// By upper-case key.
  using TStringTable = std::map<QString, QString>;

  void ReadStringTables(TReader& reader, qsizetype end);
  void ReadTranslation(TReader& reader, qsizetype end);
  QString FindString(const QString& key, const QString& localeId) const;
  QString Flags() const;
  QString BuildTime() const;

  std::array<std::uint32_t, 13> fFixedInfo{};
  QString fFileLocaleID;
  std::map<QString, TStringTable> fLanguages;
};

/// Asks TFileVersionInfo::Instance().
QString GetStringFileInfo(TVerInfoData data, const QString& versionInfoKey = {}, const QString& localeId = {});

}  // namespace salvent
