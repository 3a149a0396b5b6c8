#pragma once

#include <QLabel>

#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

/// The program's picture, with its description, version, legal notice and user under it.
class TdlgAbout : public TdlgBase {
  Q_OBJECT

public:
  TdlgAbout(QObject* owner, QString version, QString userId);

  /// Shows the box modally.
  static void Display(QObject* owner, const QString& version, const QString& userId);

  bool CanWorkOffline() const override { return true; }

protected:
  void FormCreate() override;

private:
  QString fVersion;
  QString fUserId;

  QLabel* Picture = Add<QLabel>("Picture");
  QWidget* InfoPanel = Add<QWidget>("InfoPanel");
  QLabel* AppName = Add<QLabel>("AppName", "All rights reserved.");
  QLabel* Version = Add<QLabel>("Version", "Version");  ///< Hidden; holds the word for translation.
  QLabel* UserId = Add<QLabel>("UserId", "User ID:");
  QLabel* RegisteredUser = Add<QLabel>("RegisteredUser", "not registered");
  QPushButton* CloseButton = AddButton("Close", "Close", mrCancel);
};

}  // namespace salvent
