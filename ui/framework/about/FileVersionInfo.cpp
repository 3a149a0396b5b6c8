#include "ui/framework/about/FileVersionInfo.h"

#include <algorithm>

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QtEndian>

#include "platform/DateTime.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {
namespace {

constexpr const char* StringKeys[] = {"Comments",     "CompanyName",    "FileDescription", "FileVersion",
                                      "InternalName", "LegalCopyright", "LegalTrademarks", "OriginalFilename",
                                      "ProductName",  "ProductVersion"};

constexpr std::uint32_t FixedInfoSignature = 0xFEEF04BD;
/// The words of the fixed file information that are used.
enum TFixedWord { Signature = 0, FileFlags = 7, FileType = 9, FileDateHigh = 11, FileDateLow = 12 };

[[noreturn]] void ThrowParseError() {
  throw EFileVersionInfoError("Error parsing VERSIONINFO resource data");
}

QByteArray ReadOwnBlock() {
  QFile file(":/version/VERSION");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

/// Reads a block from front to back.
class TFileVersionInfo::TReader {
public:
  struct THeader {
    qsizetype end;
    int valueLength;
    QString key;
  };

  explicit TReader(const QByteArray& block) : fBlock(block) {}

  bool IsBefore(qsizetype end) const { return fPosition < end; }

  template <class Word>
  Word Read() {
    if (fPosition + qsizetype{sizeof(Word)} > fBlock.size()) ThrowParseError();
    return qFromLittleEndian<Word>(fBlock.constData() + std::exchange(fPosition, fPosition + sizeof(Word)));
  }

  QString ReadText() {
    QString text;
    while (const auto unit = Read<quint16>()) text += QChar(unit);
    return text;
  }

  THeader ReadHeader() {
    const qsizetype start = fPosition;
    const int length = Read<quint16>();
    const int valueLength = Read<quint16>();
    Read<quint16>();  // The value's type.
    THeader header{start + length, valueLength, ReadText()};
    if (header.end < fPosition) ThrowParseError();
    SkipTo(fPosition);
    return header;
  }

  /// Goes forward to the 4-byte boundary at or after the position.
  void SkipTo(qsizetype position) { fPosition = (std::max(fPosition, position) + 3) / 4 * 4; }

private:
  const QByteArray& fBlock;
  qsizetype fPosition = 0;
};

TFileVersionInfo::TFileVersionInfo(const QByteArray& block) {
  TReader reader(block);
  const auto root = reader.ReadHeader();
  if (!SameText(root.key, u"VS_VERSION_INFO") || root.valueLength != sizeof fFixedInfo) return;
  for (std::uint32_t& word : fFixedInfo) word = reader.Read<quint32>();
  if (fFixedInfo[Signature] != FixedInfoSignature) ThrowParseError();

  while (reader.IsBefore(root.end)) {
    const auto child = reader.ReadHeader();
    if (SameText(child.key, u"StringFileInfo")) {
      ReadStringTables(reader, child.end);
    } else if (SameText(child.key, u"VarFileInfo")) {
      ReadTranslation(reader, child.end);
    } else {
      break;
    }
  }
}

void TFileVersionInfo::ReadStringTables(TReader& reader, qsizetype end) {
  while (reader.IsBefore(end)) {
    const auto table = reader.ReadHeader();
    if (table.valueLength != 0 || table.key.size() != 8) ThrowParseError();
    const auto [language, isNew] = fLanguages.try_emplace(table.key.left(4).toUpper());
    if (!isNew) throw EStringListError("String list does not allow duplicates");

    while (reader.IsBefore(table.end)) {
      const auto item = reader.ReadHeader();
      language->second.emplace(item.key.toUpper(), item.valueLength != 0 ? reader.ReadText() : QString());
      reader.SkipTo(item.end);
    }
  }
}

void TFileVersionInfo::ReadTranslation(TReader& reader, qsizetype end) {
  while (reader.IsBefore(end)) {
    const auto item = reader.ReadHeader();
    if (SameText(item.key, u"Translation") && item.valueLength >= 4) {
      fFileLocaleID = Format("%.4x", int{reader.Read<quint16>()});
    }
    reader.SkipTo(item.end);
  }
}

const TFileVersionInfo& TFileVersionInfo::Instance() {
  static const TFileVersionInfo instance(ReadOwnBlock());
  return instance;
}

QString TFileVersionInfo::GetStringFileInfo(TVerInfoData data, const QString& versionInfoKey,
                                            const QString& localeId) const {
  switch (data) {
    case viFlags: return Flags();
    case viBuildTime: return BuildTime();
    case viUserDefined: return FindString(versionInfoKey, localeId);
    default: return FindString(StringKeys[static_cast<int>(data)], localeId);
  }
}

QString TFileVersionInfo::FindString(const QString& key, const QString& localeId) const {
  static const QHash<QString, QString> languageOfLocale{{"en", "0409"}, {"ru", "0419"}, {"uk", "0422"}};
  if (fLanguages.empty()) return {};
  const auto language = fLanguages.find(languageOfLocale.value(localeId, fFileLocaleID));
  const TStringTable& table = (language != fLanguages.end() ? language : fLanguages.begin())->second;
  const auto item = table.find(key.toUpper());
  return item != table.end() ? item->second : QString();
}

QString TFileVersionInfo::Flags() const {
  constexpr std::pair<std::uint32_t, const char*> flagNames[] = {{0x01, "Debug Build"},   {0x10, "InfoInferred"},
                                                                 {0x04, "Patched Build"}, {0x02, "Pre-Release Build"},
                                                                 {0x08, "Private Build"}, {0x20, "Special Build"}};
  constexpr std::uint32_t libraryType = 0x02;
  QStringList names;
  for (const auto& [flag, name] : flagNames) {
    if (fFixedInfo[FileFlags] & flag) names.append(name);
  }
  if (fFixedInfo[FileType] & libraryType) names.append("DLL");
  return names.join(", ");
}

QString TFileVersionInfo::BuildTime() const {
  // The date counts hundreds of nanoseconds from 1601.
  constexpr qint64 secondsBefore1970 = 11'644'473'600;
  const quint64 date = quint64{fFixedInfo[FileDateHigh]} << 32 | fFixedInfo[FileDateLow];
  if (date == 0) return {};
  const auto local = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(date / 10'000'000) - secondsBefore1970);
  return DateTimeToStr(UnixDateDelta + static_cast<double>(local.toSecsSinceEpoch() + local.offsetFromUtc()) / 86'400);
}

QString GetStringFileInfo(TVerInfoData data, const QString& versionInfoKey, const QString& localeId) {
  return TFileVersionInfo::Instance().GetStringFileInfo(data, versionInfoKey, localeId);
}

}  // namespace salvent
