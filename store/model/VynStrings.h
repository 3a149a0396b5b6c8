#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QByteArrayView>
#include <QString>

#include "platform/Text.h"
#include "store/VynFwd.h"

namespace salvent {

class TVynDictionary;

/// The counted text to which the slots of dtMemoString values point.
class TVynSharedText {
public:
  /// A new text with one reference, which leaves the dictionary, if any, with its last.
  static TVynSharedText* Create(QByteArrayView text, TVynDictionary* dictionary = nullptr);

  QByteArrayView Text() const { return fText; }
  TVynSharedText* AddRef();
  void Release();

private:
  friend TVynDictionary;

  std::string fText;
  TVynDictionary* fDictionary = nullptr;
  int fReferences = 1;
};

/// Keeps one copy of each text that records repeat, for as long as a record holds it.
class TVynDictionary {
public:
  static constexpr int DefaultSize = 11'027;

  explicit TVynDictionary(int size) : fSize(size) {}
  TVynDictionary(const TVynDictionary&) = delete;
  TVynDictionary& operator=(const TVynDictionary&) = delete;
  ~TVynDictionary() { Clear(); }

  /// A new reference to the one copy of the text.
  TVynSharedText* Refer(QByteArrayView text);
  /// Forgets every text; those still held live on unshared.
  void Clear();

  int Count() const { return static_cast<int>(fTexts.size()); }
  /// An estimate in bytes, for diagnostics.
  int Memory() const;

private:
  friend TVynSharedText;

  std::unordered_map<std::string_view, TVynSharedText*> fTexts;
  int fSize;
};

/// The dictionaries of a store by name, so that columns of different tables can share one.
class TVynStringManager {
public:
  using TDictionaries = std::map<QString, std::shared_ptr<TVynDictionary>, TextLess>;

  /// The dictionary that the column names, created at its first use; null when it names none.
  TVynDictionary* GetDictionary(const TVynColumn* column);
  /// A new reference to the text as the column keeps it.
  TVynSharedText* ReferString(const TVynColumn* column, QByteArrayView text);

  const TDictionaries& Dictionaries() const { return fDictionaries; }
  void Clear() { fDictionaries.clear(); }

private:
  TDictionaries fDictionaries;
};

}  // namespace salvent
