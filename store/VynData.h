#pragma once

// All that it takes to build, fill and read tables and views. Headers forward-declare through VynFwd.h instead.
#include "store/model/VynErrors.h"
#include "store/model/VynStore.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "store/views/VynViewLink.h"
