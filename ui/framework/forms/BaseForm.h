#pragma once

#include <memory>
#include <vector>

#include "ui/framework/forms/KelmaForm.h"

namespace salvent {

/// The base of ordinary windows and of dialogs: translated as soon as it is constructed.
class TfmBase : public TKelmaForm {
  Q_OBJECT

public:
  explicit TfmBase(QObject* owner = nullptr) : TKelmaForm(owner) {}

  void Localize() override;

  /// Keeps an object for as long as the form lives.
  template <class T>
  T* FreeOnDestroy(std::unique_ptr<T> object) {
    return static_cast<T*>(fFreeOnDestroy.emplace_back(std::move(object)).get());
  }

private:
  std::vector<std::shared_ptr<void>> fFreeOnDestroy;
};

}  // namespace salvent
