#pragma once

#include <QWidget>

#include "ui/toolkit/forms/ClassRegistry.h"
#include "ui/toolkit/forms/ComponentOwner.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {

class TForm;

/// A reusable group of controls that lies on a form or on another frame.
class TFrame : public QWidget, public TComponentOwner {
  Q_OBJECT

public:
  using TClass = TClassOf<TFrame, QWidget*>;

  explicit TFrame(QWidget* owner = nullptr);

  void Localize() override;

  /// Replaces the frame's layout; controls that the new one leaves out are hidden.
  void SetLayout(const TLayoutItem& content, int margin = 0) { InstallLayout(this, content, margin); }

  /// From now on the frame's form calls UpdateActions() whenever it updates its own.
  void RegisterAsActionClient();
  void UnregisterAsActionClient();
  virtual void UpdateActions() {}

  static void UpdateActionClients(const TForm* form);
};

}  // namespace salvent
