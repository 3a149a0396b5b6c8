#pragma once

#include <QString>

namespace salvent {

class TVynGrid;

/// The texts of all the grid's rows, with tabs between the cells, under a line of column names or captions.
QString ExportGridText(TVynGrid& grid, bool prettyNames);

}  // namespace salvent
