#pragma once

#include <QTimeEdit>

#include "ui/controls/edits/SectionEdit.h"

namespace salvent {

/// A time box that takes a time however it is typed or pasted. Digits typed over the whole text start from the
/// earliest time, so that what is not typed is zero.
class TTimeEdit : public TSectionEdit<QTimeEdit> {
  Q_OBJECT

public:
  using TSectionEdit::TSectionEdit;
};

}  // namespace salvent
