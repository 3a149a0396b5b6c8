#pragma once

namespace salvent {

class IExpressionEvaluator;
class IVynRender;
class TVynColumn;
class TVynColumnList;
class TVynItem;
class TVynRecord;
class TVynStore;
class TVynTable;
class TVynView;
class TVynViewHandler;
class TVynViewLink;
struct TVynEvent;

}  // namespace salvent
