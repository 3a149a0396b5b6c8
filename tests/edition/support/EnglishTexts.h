#pragma once

#include <QStringList>

class QWidget;

namespace test {

/// The shown texts of a window that are still English, each after the name of its control: the title, the captions
/// of labels, buttons, check boxes, group boxes and tabs, and the headers of grids and trees. Editors hold data, and
/// codes in capitals (RUB, SWAP, F9, T0) and variables read the same in Russian.
QStringList EnglishTexts(QWidget& window);

}  // namespace test
