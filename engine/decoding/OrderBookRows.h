#pragma once

#include "engine/model/KelmaMessage.h"

// An order-book table holds the books of many openings, and each reply replaces the rows of one.
namespace salvent {

/// Deletes the opening's rows, on the first row of its reply. Returns whether that row, of `fieldCount` fields, only
/// stands for an empty book.
bool ClearOrderBook(const TKelmaMessage& book, const TRowSource& source, int fieldCount);

/// Gives a new row the fields before `firstField`, which it repeats from the row before.
void CopyOrderBookFields(const TKelmaMessage& book, TVynRecord& row, int firstField);

}  // namespace salvent
