#pragma once

#include <QDateEdit>

#include "ui/controls/edits/SectionEdit.h"

namespace salvent {

/// A date box that takes a date however it is typed or pasted, in the order of its own format. Digits typed over the
/// whole text start from the first of January of the year shown, so that a date typed without its year keeps that
/// year.
class TDateEdit : public TSectionEdit<QDateEdit> {
  Q_OBJECT

public:
  using TSectionEdit::TSectionEdit;
};

}  // namespace salvent
