#pragma once

#include <span>
#include <vector>

#include <QString>

#include "foundation/translation/Texts.h"
#include "platform/Xml.h"

namespace salvent {

/// Something that the main window's caption can show, known by the name of its caption.
struct TAppTitleKind {
  TText Caption;
  bool DefaultVisible;

  const char* Key() const { return Caption.name; }
};

/// "UserId", "UserName", "UserRole", "ProfileName" and "MarketName".
std::span<const TAppTitleKind> AppTitleKinds();

struct TAppTitleConstant {
  QString Key() const { return Kind->Key(); }
  /// The translated caption.
  QString Name() const;

  const TAppTitleKind* Kind;
  bool Visible;
};

/// Every kind once, in the order in which the caption shows them.
struct TAppTitleConstants {
  TAppTitleConstants() { SetDefaults(); }

  TAppTitleConstant* Find(const QString& key);
  /// Appends the kinds that are missing.
  void SetDefaults();
  void Load(const TXmlNode& node);
  void Save(const TXmlNode& node) const;

  std::vector<TAppTitleConstant> Items;
};

}  // namespace salvent
