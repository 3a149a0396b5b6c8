#pragma once

#include <map>
#include <utility>

#include <QString>

#include "platform/Xml.h"

namespace salvent {

class TAction;
class TKelmaIface;
class TVynStore;
class TfmBaseMain;

/// Adapts the interface to the role of the user from a description embedded in the program, one section per role: the
/// texts of the engine's enumerations, tables, transactions and fields, the store's tables and columns, the main
/// window's actions and any translated text; it may add columns and rewrite cells too. It puts the actions and the
/// texts back when the role changes or the connection closes; the rest lasts as long as the objects changed.
///
/// The program embeds no description, so in it nothing is ever changed.
class TUICustomizer {
public:
  TUICustomizer() = delete;

  /// Where the description is read: an embedded resource, or for a test a file.
  static inline QString DescriptionPath = ":/customize/CustomizeUI.xml";

  /// Applies the section of the user's role, unless that role has been applied since the last Reset(). True when a
  /// section was applied. Without an interface model the engine's objects are left alone.
  static bool Customize(TfmBaseMain& form, TVynStore& store, TKelmaIface* iface);
  static bool CustomizeForRole(const QString& role, TfmBaseMain& form, TVynStore& store, TKelmaIface* iface);
  /// Restores the actions and the texts and forgets the role.
  static void Reset(TfmBaseMain& form);

  /// The role applied or looked for last; empty after Reset().
  static const QString& UserRole() { return fUserRole; }

private:
  struct TPreservedAction {
    QString Caption;
    QString Hint;
    QString Fields;
    QString HiddenFields;
  };
  struct TPreservedConst {
    QString Text;
    bool Empty = false;  ///< The translator had no such text.
  };

  static void CustomizeIfaceEnum(TKelmaIface& iface, const TXmlNode& element);
  static void CustomizeIfaceMessage(TKelmaIface& iface, bool transaction, const TXmlNode& element);
  static void CustomizeVynTable(TVynStore& store, const TXmlNode& element);
  static void CustomizeAction(TfmBaseMain& form, const TXmlNode& element);
  static void CustomizeConst(const TXmlNode& element);
  /// A value that begins with "$" names a text of the translation section "CustomizeUI.xml".
  static QString LocalizeStr(const QString& value, const QString& fallback);
  /// Null when the window has no component of that name; throws for one that isn't an action.
  static TAction* FindAction(TfmBaseMain& form, const QString& name);

  static inline QString fUserRole;
  /// By the action's own name, compared exactly: the state before the first change.
  static inline std::map<QString, TPreservedAction> fPreservedActions;
  /// By section and key, compared exactly.
  static inline std::map<std::pair<QString, QString>, TPreservedConst> fPreservedConsts;
};

}  // namespace salvent
